/*
 * Turns a label into a pressable button. Pointer steps from TrackPointer, and Space or Enter keys,
 * lead to Activate, which raises click. m_uButtonState picks which image and colours the paint
 * methods use. Button attributes are looked up in a table before the label's own.
 */
#include "uilib/ButtonUI.h"

#include "uilib/AttributeTable.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/RenderEngine.h"

namespace DuiLib {
namespace {

// Built once on first use; each entry maps an attribute name to a setter, and the colour entries
// go through ParseColorValue.
const AttributeTable<CButtonUI>& ButtonAttributes() {
    static const AttributeTable<CButtonUI> table = {
        {"normalimage", [](CButtonUI& c, const std::string& v) { c.SetNormalImage(v); }},
        {"hotimage", [](CButtonUI& c, const std::string& v) { c.SetHotImage(v); }},
        {"pushedimage", [](CButtonUI& c, const std::string& v) { c.SetPushedImage(v); }},
        {"focusedimage", [](CButtonUI& c, const std::string& v) { c.SetFocusedImage(v); }},
        {"disabledimage", [](CButtonUI& c, const std::string& v) { c.SetDisabledImage(v); }},
        {"hotbkcolor",
         [](CButtonUI& c, const std::string& v) { c.SetHotBkColor(ParseColorValue(v)); }},
        {"pushedbkcolor",
         [](CButtonUI& c, const std::string& v) { c.SetPushedBkColor(ParseColorValue(v)); }},
        {"hottextcolor",
         [](CButtonUI& c, const std::string& v) { c.SetHotTextColor(ParseColorValue(v)); }},
        {"pushedtextcolor",
         [](CButtonUI& c, const std::string& v) { c.SetPushedTextColor(ParseColorValue(v)); }},
    };
    return table;
}

}  // namespace

CButtonUI::CButtonUI() {
    m_uTextStyle = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
}

void* CButtonUI::GetInterface(const std::string& name) {
    return name == "Button" ? this : CLabelUI::GetInterface(name);
}

bool CButtonUI::Activate() {
    // When the base refuses activation, no click is raised.
    if (!CControlUI::Activate()) {
        return false;
    }
    SendNotify("click");
    return true;
}

void CButtonUI::SetEnabled(bool enabled) {
    CControlUI::SetEnabled(enabled);
    // Disabling forces the disabled state; enabling leaves m_uButtonState as it is.
    if (!enabled) {
        m_uButtonState = UISTATE_DISABLED;
    }
}

void CButtonUI::DoEvent(TEventUI& event) {
    const PointerStep step = TrackPointer(event);
    // Pointer steps are handled before keys and never reach the label.
    if (step != PointerStep::kOther) {
        OnPointerStep(step, event);
        return;
    }
    if (event.Type == UIEVENT_KEYDOWN && IsEnabled() &&
        (event.chKey == kVkSpace || event.chKey == kVkReturn)) {
        Activate();
        return;
    }
    CLabelUI::DoEvent(event);
}

void CButtonUI::OnPointerStep(PointerStep step, const TEventUI&) {
    if (step == PointerStep::kClicked) {
        Activate();
    } else if (m_bNotifyHover && step == PointerStep::kEntered) {
        SendNotify("msenter");
    } else if (m_bNotifyHover && step == PointerStep::kLeft) {
        SendNotify("msleave");
    }
}

bool CButtonUI::SetAttribute(const std::string& name, const std::string& value) {
    // A name the button table does not know falls through to the label, so label attributes work
    // on buttons too.
    return ApplyAttribute(ButtonAttributes(), *this, name, value) ||
           CLabelUI::SetAttribute(name, value);
}

void CButtonUI::SetImage(std::string& slot, const std::string& image) {
    slot = image;
    // Each image change is counted in m_contentEdits before the repaint is asked for.
    ++m_contentEdits;
    Invalidate();
}

uint32_t CButtonUI::CurrentBkColor() const {
    // A state colour of zero counts as unset: a hot button with m_dwHotBkColor 0 shows
    // m_dwBackColor. Pushed wins over hot when both flags are set.
    if ((m_uButtonState & UISTATE_PUSHED) != 0 && m_dwPushedBkColor != 0) {
        return m_dwPushedBkColor;
    }
    if ((m_uButtonState & UISTATE_HOT) != 0 && m_dwHotBkColor != 0) {
        return m_dwHotBkColor;
    }
    return m_dwBackColor;
}

uint32_t CButtonUI::CurrentTextColor() const {
    // A disabled button skips the state colours and takes the label's text colour.
    if (IsEnabled()) {
        if ((m_uButtonState & UISTATE_PUSHED) != 0 && m_dwPushedTextColor != 0) {
            return m_dwPushedTextColor;
        }
        if ((m_uButtonState & UISTATE_HOT) != 0 && m_dwHotTextColor != 0) {
            return m_dwHotTextColor;
        }
    }
    return CLabelUI::CurrentTextColor();
}

void CButtonUI::PaintStatusImage(HDC hDC) {
    const std::string* image = &m_sNormalImage;
    // Priority is disabled, pushed, hot, focused, then normal. A state without its own image keeps
    // the normal one, so a disabled button with no disabled image draws its normal image.
    if (!IsEnabled()) {
        if (!m_sDisabledImage.empty()) {
            image = &m_sDisabledImage;
        }
    } else if ((m_uButtonState & UISTATE_PUSHED) != 0 && !m_sPushedImage.empty()) {
        image = &m_sPushedImage;
    } else if ((m_uButtonState & UISTATE_HOT) != 0 && !m_sHotImage.empty()) {
        image = &m_sHotImage;
    } else if (IsFocused() && !m_sFocusedImage.empty()) {
        image = &m_sFocusedImage;
    }
    if (!image->empty()) {
        DrawImage(hDC, *image);
    }
}

}  // namespace DuiLib
