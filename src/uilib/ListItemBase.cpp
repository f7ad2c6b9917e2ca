/*
 * Adds list-item behaviour to a base control. At the end it is instantiated for CControlUI and
 * CHorizontalLayoutUI. The item keeps its own selected flag, its index and its owner. Select
 * reports a new selection to the owner by that index. DoEvent turns double-click and Return into
 * Activate, a button press into selection, and a button release into an "itemclick" notification.
 * The painting methods take their colours and images from the owner's list info, according to
 * whether the item is selected or hot.
 */
#include "uilib/ListItemBase.h"

#include "uilib/ControlUI.h"
#include "uilib/HorizontalLayoutUI.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/RenderEngine.h"

namespace DuiLib {

// A disabled item refuses and returns false. Asking for the state the item already has returns
// true without repainting. Only selecting tells the owner; deselecting just clears the flag.
template <class Base>
bool CListItemBase<Base>::Select(bool select, bool triggerEvent) {
    if (!this->IsEnabled()) {
        return false;
    }
    if (select == m_bSelected) {
        return true;
    }
    m_bSelected = select;
    if (select && m_pOwner != nullptr) {
        m_pOwner->SelectItem(m_iIndex, false, triggerEvent);
    }
    this->Invalidate();
    return true;
}

// Unlike Select, this neither compares with the current state nor tells the owner, so it repaints
// on every call while enabled.
template <class Base>
bool CListItemBase<Base>::SelectMulti(bool select) {
    if (!this->IsEnabled()) {
        return false;
    }
    m_bSelected = select;
    this->Invalidate();
    return true;
}

template <class Base>
bool CListItemBase<Base>::SetAttribute(const std::string& name, const std::string& value) {
    // The flag is set directly, with no owner call and no repaint; every other attribute goes to
    // the base.
    if (EqualsNoCase(name, "selected")) {
        m_bSelected = ParseBool(value);
        return true;
    }
    return Base::SetAttribute(name, value);
}

template <class Base>
bool CListItemBase<Base>::Activate() {
    // "itemactivate" is sent only when the base accepts the activation.
    if (!Base::Activate()) {
        return false;
    }
    this->SendNotify("itemactivate");
    return true;
}

template <class Base>
void CListItemBase<Base>::DoEvent(TEventUI& event) {
    // While the item ignores the mouse, mouse events between the two markers go to the owner (or
    // to the base when there is none) and are handled no further here.
    if (!this->IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN &&
        event.Type < UIEVENT__MOUSEEND) {
        if (m_pOwner != nullptr) {
            m_pOwner->DoEvent(event);
        } else {
            Base::DoEvent(event);
        }
        return;
    }
    switch (event.Type) {
        case UIEVENT_DBLCLICK:
            if (this->IsEnabled()) {
                Activate();
                this->Invalidate();
            }
            return;
        case UIEVENT_KEYDOWN:
            // Only Return on an enabled item is taken; other keys fall through and reach the owner
            // below.
            if (this->IsEnabled() && event.chKey == kVkReturn) {
                Activate();
                this->Invalidate();
                return;
            }
            break;
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_RBUTTONDOWN:
            if (this->IsEnabled()) {
                // Ctrl with a multi-select owner hands the item to the owner's SelectMultiItem;
                // otherwise Select runs with its default arguments.
                if (m_pOwner != nullptr && m_pOwner->IsMultiSelect() &&
                    (event.wKeyState & kKeyControl) != 0) {
                    m_pOwner->SelectMultiItem(m_iIndex);
                } else {
                    Select();
                }
                this->Invalidate();
            }
            return;
        case UIEVENT_BUTTONUP:
            if (this->IsEnabled()) {
                this->SendNotify("itemclick");
            }
            return;
        // Mouse moves stop here, reaching neither TrackHover nor the base.
        case UIEVENT_MOUSEMOVE:
            return;
        default:
            break;
    }
    if (this->TrackHover(event) != PointerStep::kOther) {
        return;
    }
    // Keys not taken above, and the scroll wheel, go to the owner.
    if (m_pOwner != nullptr &&
        (event.Type == UIEVENT_KEYDOWN || event.Type == UIEVENT_SCROLLWHEEL)) {
        m_pOwner->DoEvent(event);
        return;
    }
    Base::DoEvent(event);
}

template <class Base>
void CListItemBase<Base>::KeepContextMenu(const TEventUI& event) {
    if (this->IsContextMenuUsed()) {
        this->SendNotify("menu", event.wParam, event.lParam);
    }
}

template <class Base>
void CListItemBase<Base>::PaintBkColor(HDC hDC) {
    // The base background is painted first, then the owner's colour over the whole item; selected
    // wins over hot.
    Base::PaintBkColor(hDC);
    if (m_pOwner == nullptr) {
        return;
    }
    TListInfoUI* info = m_pOwner->GetListInfo();
    uint32_t color = info->dwBkColor;
    if (m_bSelected) {
        color = info->dwSelectedBkColor;
    } else if ((this->m_uButtonState & UISTATE_HOT) != 0) {
        color = info->dwHotBkColor;
    }
    CRenderEngine::DrawColor(hDC, this->m_rcItem, color);
}

template <class Base>
void CListItemBase<Base>::PaintStatusImage(HDC hDC) {
    if (m_pOwner == nullptr) {
        return;
    }
    TListInfoUI* info = m_pOwner->GetListInfo();
    // A selected, hot item whose owner has no selected image shows the hot image, because the else
    // branch is then taken.
    if (m_bSelected && !info->sSelectedImage.empty()) {
        this->DrawImage(hDC, info->sSelectedImage);
    } else if ((this->m_uButtonState & UISTATE_HOT) != 0 && !info->sHotImage.empty()) {
        this->DrawImage(hDC, info->sHotImage);
    }
}

// The two kinds of item the library has.
template class CListItemBase<CControlUI>;
template class CListItemBase<CHorizontalLayoutUI>;

}  // namespace DuiLib
