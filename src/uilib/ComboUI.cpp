/*
 * Implements a combo box whose items are its container children. The closed control paints the
 * selected item's text, and Activate opens or closes a CComboWnd holding the list. A non-null
 * m_pWindow is what marks the list as open. Selection lives in m_iCurSel, with -1 for none, and
 * SelectItem changes it and raises itemselect.
 */
#include "uilib/ComboUI.h"

#include <QTimer>
#include <QWidget>

#include "uilib/AttributeTable.h"
#include "uilib/ComboWnd.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/RenderEngine.h"

namespace DuiLib {
namespace {

const AttributeTable<CComboUI>& ComboAttributes() {
    static const AttributeTable<CComboUI> table = {
        {"normalimage", [](CComboUI& c, const std::string& v) { c.SetNormalImage(v); }},
        {"hotimage", [](CComboUI& c, const std::string& v) { c.SetHotImage(v); }},
        {"pushedimage", [](CComboUI& c, const std::string& v) { c.SetPushedImage(v); }},
        {"disabledimage", [](CComboUI& c, const std::string& v) { c.SetDisabledImage(v); }},
        {"textpadding", [](CComboUI& c, const std::string& v) { c.SetTextPadding(ParseRect(v)); }},
        {"textcolor",
         [](CComboUI& c, const std::string& v) { c.SetTextColor(ParseColorValue(v)); }},
        {"font", [](CComboUI& c, const std::string& v) { c.SetFont(ParseInt(v, -1)); }},
        {"dropboxsize", [](CComboUI& c, const std::string& v) { c.SetDropBoxSize(ParseSize(v)); }},
        {"dropboxbkcolor",
         [](CComboUI& c, const std::string& v) { c.SetDropBoxBkColor(ParseColorValue(v)); }},
    };
    return table;
}

}  // namespace

CComboUI::CComboUI() {
    m_cxyBorderRound = {6, 6};
    m_ListInfo.dwSelectedBkColor = 0xFF18C8FF;
}

CComboUI::~CComboUI() {
    // An open drop-down is deleted with the combo.
    delete m_pWindow;
    m_pWindow = nullptr;
}

void* CComboUI::GetInterface(const std::string& name) {
    if (name == "Combo" || name == "IListOwner") {
        return this;
    }
    return CContainerUI::GetInterface(name);
}

bool CComboUI::RemoveAt(int index, bool doNotDestroy) {
    // The list window is gone before any item leaves the container.
    CloseDropDown();
    return CListOwnerBase::RemoveAt(index, doNotDestroy);
}

void CComboUI::RemoveAll() {
    CloseDropDown();
    CListOwnerBase::RemoveAll();
}

bool CComboUI::SelectItem(int index, bool, bool triggerEvent) {
    // Selecting the current index again returns true and raises nothing.
    if (index == m_iCurSel) {
        return true;
    }
    int old = m_iCurSel;
    if (IListItemUI* previous = ItemAt(old)) {
        // The old item is unmarked before the new index is checked. Clearing with a negative index
        // repaints but raises no itemselect.
        previous->SelectMulti(false);
    }
    if (index < 0) {
        m_iCurSel = -1;
        Invalidate();
        return true;
    }
    IListItemUI* item = ItemAt(index);
    // A missing or disabled item is refused with false.
    if (item == nullptr || !item->AsControl()->IsEnabled()) {
        return false;
    }
    m_iCurSel = index;
    item->Select(true, triggerEvent);
    Invalidate();
    // Qt drops the queued close if the host is destroyed first, since the host is the call's
    // context object.
    if (m_pWindow != nullptr) {
        // Chosen in the drop-down: it closes once the press is handled.
        QTimer::singleShot(0, m_pWindow->GetPaintManager().GetHost(), [this] { CloseDropDown(); });
    }
    // Moving from item 2 to item 5 sends wParam 5 and lParam 2; with no selection before, lParam
    // is -1.
    if (triggerEvent && m_pManager != nullptr) {
        m_pManager->SendNotify(this, "itemselect", static_cast<WPARAM>(index),
                               static_cast<LPARAM>(old));
    }
    return true;
}

bool CComboUI::SelectMultiItem(int index, bool takeFocus) {
    return SelectItem(index, takeFocus);
}

bool CComboUI::UnSelectItem(int index) {
    if (index != m_iCurSel) {
        return false;
    }
    // Only the current index can be unselected; doing so leaves the combo with no selection.
    return SelectItem(-1);
}

std::string CComboUI::GetSelectedText() const {
    CControlUI* item = GetItemAt(m_iCurSel);
    return item != nullptr ? item->GetText() : std::string();
}

void CComboUI::ShowDropDown() {
    if (m_pWindow != nullptr || GetCount() == 0) {
        return;
    }
    m_pWindow = new CComboWnd(this);
    m_pWindow->Show();
}

void CComboUI::CloseDropDown() {
    CComboWnd* window = m_pWindow;
    // Cleared before Release and delete, so any call that reaches IsDropped or CloseDropDown
    // during the teardown sees the list as closed and does not delete it again.
    m_pWindow = nullptr;
    if (window != nullptr) {
        window->Release();
        delete window;
        Invalidate();
    }
}

bool CComboUI::Activate() {
    if (!CControlUI::Activate()) {
        return false;
    }
    if (m_pWindow != nullptr) {
        CloseDropDown();
    } else {
        ShowDropDown();
    }
    return true;
}

void CComboUI::SetPos(const UiRect& rc, bool needInvalidate) {
    // The items are placed by the drop-down, not here.
    CControlUI::SetPos(rc, needInvalidate);
}

void CComboUI::DoEvent(TEventUI& event) {
    // With kDrag tracking, every step other than kOther is consumed here, and only the press
    // itself toggles the list.
    switch (TrackPointer(event, PressStyle::kDrag)) {
        case PointerStep::kOther:
            break;
        case PointerStep::kPressed:
            // The press opens or closes the list; a double click does not
            // toggle it once more.
            if (event.Type == UIEVENT_BUTTONDOWN) {
                Activate();
            }
            return;
        default:
            return;
    }
    // While the list is open its items hand their wheel turns to the combo:
    // they scroll the list, not the window below it.
    if (event.Type == UIEVENT_SCROLLWHEEL && m_pWindow != nullptr) {
        // kWheelUp scrolls the list up; any other wheel value scrolls it down.
        m_pWindow->Scroll(event.wParam == kWheelUp);
        return;
    }
    if (SelectByKey(event, false)) {
        return;
    }
    CControlUI::DoEvent(event);
}

bool CComboUI::SetAttribute(const std::string& name, const std::string& value) {
    return ApplyAttribute(ComboAttributes(), *this, name, value) ||
           CListOwnerBase::SetAttribute(name, value);
}

CControlUI* CComboUI::FindControl(const FindProc& proc, unsigned flags) {
    if ((flags & UIFIND_HITTEST) != 0) {
        // A hit test treats the combo as one control, so a press anywhere on it reaches the combo
        // rather than a child. Other searches, by name for example, still look through the items.
        return CControlUI::FindControl(proc, flags);
    }
    return CContainerUI::FindControl(proc, flags);
}

void CComboUI::DoPaint(HDC hDC, const UiRect& rcPaint) {
    // Paints only as a plain control; the children are not painted here.
    CControlUI::DoPaint(hDC, rcPaint);
}

void CComboUI::PaintStatusImage(HDC hDC) {
    const std::string* image = &m_sNormalImage;
    if (!IsEnabled() && !m_sDisabledImage.empty()) {
        image = &m_sDisabledImage;
    } else if ((m_uButtonState & UISTATE_PUSHED) != 0 && !m_sPushedImage.empty()) {
        image = &m_sPushedImage;
    } else if ((m_uButtonState & UISTATE_HOT) != 0 && !m_sHotImage.empty()) {
        image = &m_sHotImage;
    }
    // The drawn fallback is used when no image applies or DrawImage reports failure.
    if (!image->empty() && DrawImage(hDC, *image)) {
        return;
    }
    bool hot = (m_uButtonState & (UISTATE_HOT | UISTATE_PUSHED)) != 0 || IsDropped();
    CRenderEngine::FillRoundRect(hDC, m_rcItem, 6, 0xFF1E2128);
    // The border takes the accent colour while the combo is hot, pushed or open.
    CRenderEngine::DrawRoundRect(hDC, m_rcItem, 6, 1, hot ? 0xFF18C8FF : 0xFF2F343D);
    int cx = m_rcItem.right - 15;
    int cy = (m_rcItem.top + m_rcItem.bottom) / 2;
    // Two lines form a downward chevron 15 pixels in from the right edge: down from (cx-4, cy-2)
    // to (cx, cy+2), then up to (cx+4, cy-2).
    CRenderEngine::DrawLine(hDC, {cx - 4, cy - 2}, {cx, cy + 2}, 2, 0xFF9AA0A8);
    CRenderEngine::DrawLine(hDC, {cx, cy + 2}, {cx + 4, cy - 2}, 2, 0xFF9AA0A8);
}

bool CComboUI::GetShownText(TShownText& shown) const {
    shown = {GetSelectedText(), m_iFont, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS,
             m_rcItem.Deflate(m_rcTextPadding)};
    // False with no selection or an empty item text; PaintText then draws nothing.
    return !shown.text.empty();
}

void CComboUI::PaintText(HDC hDC) {
    TShownText shown;
    if (!GetShownText(shown)) {
        return;
    }
    // A zero text colour falls back to the list's colour, and a disabled combo always uses the
    // list's disabled colour.
    uint32_t color = m_dwTextColor != 0 ? m_dwTextColor : m_ListInfo.dwTextColor;
    if (!IsEnabled()) {
        color = m_ListInfo.dwDisabledTextColor;
    }
    CRenderEngine::DrawText(hDC, shown.box, shown.text, color, shown.font, shown.style);
}

}  // namespace DuiLib
