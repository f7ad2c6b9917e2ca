/*
 * Implements the base control. It holds geometry, colours, text and images, reports changes to its
 * manager through Invalidate (repaint of its rect) and NeedUpdate or NeedParentUpdate (layout
 * again), and paints in a fixed order: background colour, background image, status image, text,
 * border. Attributes from layout files go through a name table, and ApplyAttributeList parses
 * name="value" lists into it. TrackHover and TrackPointer turn pointer events into PointerStep
 * results by setting and clearing the hot, pushed and captured bits of m_uButtonState. Text is
 * translated through the resource manager unless it was set as plain text.
 */
#include "uilib/ControlUI.h"

#include "uilib/AttributeTable.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/RenderEngine.h"
#include "uilib/ResourceManager.h"

namespace DuiLib {
namespace {

// Sets or clears bits of state; true when that changed it.
bool ChangeState(unsigned& state, unsigned bits, bool on) {
    const unsigned next = on ? (state | bits) : (state & ~bits);
    const bool changed = next != state;
    state = next;
    return changed;
}

const AttributeTable<CControlUI>& ControlAttributes() {
    static const AttributeTable<CControlUI> table = {
        {"name", [](CControlUI& c, const std::string& v) { c.SetName(v); }},
        {"text", [](CControlUI& c, const std::string& v) { c.SetText(v); }},
        {"tooltip", [](CControlUI& c, const std::string& v) { c.SetToolTip(v); }},
        {"userdata", [](CControlUI& c, const std::string& v) { c.SetUserData(v); }},
        {"visible", [](CControlUI& c, const std::string& v) { c.SetVisible(ParseBool(v)); }},
        {"enabled", [](CControlUI& c, const std::string& v) { c.SetEnabled(ParseBool(v)); }},
        {"mouse", [](CControlUI& c, const std::string& v) { c.SetMouseEnabled(ParseBool(v)); }},
        {"keyboard",
         [](CControlUI& c, const std::string& v) { c.SetKeyboardEnabled(ParseBool(v)); }},
        {"menu", [](CControlUI& c, const std::string& v) { c.SetContextMenuUsed(ParseBool(v)); }},
        {"float", [](CControlUI& c, const std::string& v) { c.SetFloat(ParseBool(v)); }},
        {"pos",
         [](CControlUI& c, const std::string& v) {
             // pos is a rect: left and top become the fixed offset, width and height the fixed
             // size. Example: 10,20,110,50 gives offset 10,20 and size 100 by 30.
             UiRect rc = ParseRect(v);
             c.SetFixedXY({rc.left, rc.top});
             c.SetFixedWidth(rc.Width());
             c.SetFixedHeight(rc.Height());
         }},
        {"width", [](CControlUI& c, const std::string& v) { c.SetFixedWidth(ParseInt(v)); }},
        {"height", [](CControlUI& c, const std::string& v) { c.SetFixedHeight(ParseInt(v)); }},
        {"minwidth", [](CControlUI& c, const std::string& v) { c.SetMinWidth(ParseInt(v)); }},
        {"minheight", [](CControlUI& c, const std::string& v) { c.SetMinHeight(ParseInt(v)); }},
        {"maxwidth", [](CControlUI& c, const std::string& v) { c.SetMaxWidth(ParseInt(v)); }},
        {"maxheight", [](CControlUI& c, const std::string& v) { c.SetMaxHeight(ParseInt(v)); }},
        {"padding", [](CControlUI& c, const std::string& v) { c.SetPadding(ParseRect(v)); }},
        {"bkcolor", [](CControlUI& c, const std::string& v) { c.SetBkColor(ParseColorValue(v)); }},
        {"forecolor",
         [](CControlUI& c, const std::string& v) { c.SetForeColor(ParseColorValue(v)); }},
        {"bordercolor",
         [](CControlUI& c, const std::string& v) { c.SetBorderColor(ParseColorValue(v)); }},
        {"focusbordercolor",
         [](CControlUI& c, const std::string& v) { c.SetFocusBorderColor(ParseColorValue(v)); }},
        {"bordersize", [](CControlUI& c, const std::string& v) { c.SetBorderSize(ParseInt(v)); }},
        {"borderround",
         [](CControlUI& c, const std::string& v) { c.SetBorderRound(ParseSize(v)); }},
        {"bkimage", [](CControlUI& c, const std::string& v) { c.SetBkImage(v); }},
        {"cursor",
         [](CControlUI& c, const std::string& v) {
             // Any other name gives the arrow.
             c.SetCursor(EqualsNoCase(v, "hand")     ? kCursorHand
                         : EqualsNoCase(v, "ibeam")  ? kCursorIBeam
                         : EqualsNoCase(v, "sizewe") ? kCursorSizeWE
                         : EqualsNoCase(v, "sizens") ? kCursorSizeNS
                                                     : kCursorArrow);
         }},
        {"foreimage", [](CControlUI& c, const std::string& v) { c.SetForeImage(v); }},
    };
    return table;
}

}  // namespace

CControlUI::CControlUI() = default;

CControlUI::~CControlUI() {
    // Passes itself to the manager's ReapObjects before it goes away.
    if (m_pManager != nullptr) {
        m_pManager->ReapObjects(this);
    }
}

void* CControlUI::GetInterface(const std::string& name) {
    return name == "Control" ? this : nullptr;
}

std::string CControlUI::GetText() const {
    // Plain text is returned as stored; other text is translated on each call.
    return m_bPlainText ? m_sText : CResourceManager::GetInstance().Translate(m_sText);
}

size_t CControlUI::TextSignature() const {
    // The hash is recomputed only when m_contentEdits has moved since it was last stored;
    // SetBkImage also moves that count.
    if (m_textHashedAt != m_contentEdits + 1) {
        m_textHash = std::hash<std::string>()(m_sText);
        m_textHashedAt = m_contentEdits + 1;
    }
    const size_t text = m_textHash;
    // Translated text mixes in the texts generation, so the signature changes with the generation
    // even when m_sText does not.
    return m_bPlainText ? text
                        : text ^ (CResourceManager::GetInstance().GetTextsGeneration() + 1) *
                                     0x9e3779b97f4a7c15ULL;
}

void CControlUI::SetText(const std::string& text) {
    // The same text in translated mode changes nothing; the same text after SetPlainText still
    // switches back to translated and counts an edit.
    if (m_sText == text && !m_bPlainText) {
        return;
    }
    m_sText = text;
    m_bPlainText = false;
    ++m_contentEdits;
    Invalidate();
}

void CControlUI::SetPlainText(const std::string& text) {
    // SetText clears the plain flag and counts an edit, and only then is the flag set, so
    // TextSignature rehashes.
    SetText(text);
    m_bPlainText = true;
}

std::string CControlUI::GetToolTip() const {
    return CResourceManager::GetInstance().Translate(m_sToolTip);
}

void CControlUI::SetVisible(bool visible) {
    if (m_bVisible == visible) {
        return;
    }
    // wasVisible is compared with IsVisible after the change, so the parent lays out again only
    // when IsVisible really flips.
    bool wasVisible = IsVisible();
    m_bVisible = visible;
    // Hiding the focused control clears the manager's focus.
    if (!visible && m_pManager != nullptr && IsFocused()) {
        m_pManager->SetFocus(nullptr);
    }
    if (wasVisible != IsVisible()) {
        NeedParentUpdate();
    }
}

void CControlUI::SetInternVisible(bool visible) {
    m_bInternVisible = visible;
    if (!visible && m_pManager != nullptr && IsFocused()) {
        m_pManager->SetFocus(nullptr);
    }
}

void CControlUI::SetEnabled(bool enabled) {
    if (m_bEnabled == enabled) {
        return;
    }
    m_bEnabled = enabled;
    if (enabled) {
        m_uButtonState &= ~UISTATE_DISABLED;
    } else {
        // Disabling replaces every state bit with DISABLED, dropping hot, pushed and captured;
        // enabling clears only DISABLED.
        m_uButtonState = UISTATE_DISABLED;
    }
    Invalidate();
}

bool CControlUI::IsFocused() const {
    return m_pManager != nullptr && m_pManager->GetFocus() == this;
}

void CControlUI::SetFocus() {
    if (m_pManager != nullptr) {
        m_pManager->SetFocus(this);
    }
}

// The base activation succeeds only for a visible, enabled control.
bool CControlUI::Activate() {
    return IsVisible() && IsEnabled();
}

void CControlUI::SetPos(const UiRect& rc, bool needInvalidate) {
    // An inverted rect collapses to zero width or height. Example: left 50 and right 40 give right
    // 50.
    UiRect next = rc;
    if (next.right < next.left) {
        next.right = next.left;
    }
    if (next.bottom < next.top) {
        next.bottom = next.top;
    }
    // The update flag clears even when the rect is unchanged.
    m_bUpdateNeeded = false;
    if (next == m_rcItem) {
        return;
    }
    UiRect old = m_rcItem;
    m_rcItem = next;
    if (needInvalidate && m_pManager != nullptr && IsVisible()) {
        // Repaints the union of the old and new rects so the area left behind is redrawn too.
        m_pManager->Invalidate(old.Union(m_rcItem));
    }
}

UiSize CControlUI::EstimateSize(UiSize) {
    // The base estimate is the fixed size; the container's layout treats only positive sizes as
    // fixed.
    return m_cxyFixed;
}

void CControlUI::SetPadding(const UiRect& padding) {
    m_rcPadding = padding;
    NeedParentUpdate();
}

void CControlUI::SetFloat(bool isFloat) {
    m_bFloat = isFloat;
    NeedParentUpdate();
}

void CControlUI::SetFixedXY(UiPoint xy) {
    m_fixedXY = xy;
    NeedParentUpdate();
}

void CControlUI::SetFixedWidth(int cx) {
    // A negative size is ignored, and an equal one skips the relayout.
    if (cx < 0 || cx == m_cxyFixed.cx) {
        return;
    }
    m_cxyFixed.cx = cx;
    NeedParentUpdate();
}

void CControlUI::SetFixedHeight(int cy) {
    if (cy < 0 || cy == m_cxyFixed.cy) {
        return;
    }
    m_cxyFixed.cy = cy;
    NeedParentUpdate();
}

void CControlUI::SetBkColor(uint32_t color) {
    m_dwBackColor = color;
    Invalidate();
}

void CControlUI::SetForeColor(uint32_t color) {
    m_dwForeColor = color;
    Invalidate();
}

void CControlUI::SetBorderColor(uint32_t color) {
    m_dwBorderColor = color;
    Invalidate();
}

void CControlUI::SetFocusBorderColor(uint32_t color) {
    m_dwFocusBorderColor = color;
    Invalidate();
}

void CControlUI::SetBorderSize(int size) {
    m_nBorderSize = size;
    Invalidate();
}

void CControlUI::SetBorderRound(UiSize round) {
    m_cxyBorderRound = round;
    Invalidate();
}

void CControlUI::SetBkImage(const std::string& image) {
    m_sBkImage = image;
    ++m_contentEdits;
    Invalidate();
}

void CControlUI::SetForeImage(const std::string& image) {
    m_sForeImage = image;
    Invalidate();
}

void CControlUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
    m_pManager = manager;
    m_pParent = parent;
    // DoInit runs only when asked and when there is a parent.
    if (init && m_pParent != nullptr) {
        DoInit();
    }
}

void CControlUI::Invalidate() {
    if (m_pManager != nullptr && IsVisible()) {
        m_pManager->Invalidate(m_rcItem);
    }
}

void CControlUI::NeedUpdate() {
    m_bUpdateNeeded = true;
    if (m_pManager != nullptr) {
        m_pManager->NeedUpdate();
    }
}

void CControlUI::NeedParentUpdate() {
    // A layout property of this control changes its parent's layout, so the parent lays out again
    // and repaints; a control without a parent marks itself.
    if (m_pParent != nullptr) {
        m_pParent->NeedUpdate();
        m_pParent->Invalidate();
    } else {
        NeedUpdate();
    }
    Invalidate();
}

void CControlUI::Event(TEventUI& event) {
    DoEvent(event);
}

void CControlUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
        case UIEVENT_SETFOCUS:
        case UIEVENT_KILLFOCUS:
            Invalidate();
            return;
        case UIEVENT_TIMER:
            SendNotify("timer", event.wParam, event.lParam);
            return;
        case UIEVENT_CONTEXTMENU:
            if (m_bMenuUsed) {
                SendNotify("menu", event.wParam, event.lParam);
                return;
            }
            break;
        default:
            break;
    }
    // Wheel events and context-menu events not taken above bubble to the parent's DoEvent; others
    // stop here.
    if (m_pParent != nullptr &&
        (event.Type == UIEVENT_SCROLLWHEEL || event.Type == UIEVENT_CONTEXTMENU)) {
        m_pParent->DoEvent(event);
    }
}

bool CControlUI::SetAttribute(const std::string& name, const std::string& value) {
    return ApplyAttribute(ControlAttributes(), *this, name, value);
}

bool CControlUI::ApplyAttributeList(const std::string& list) {
    bool ok = true;
    size_t pos = 0;
    // Parses name="value" or name='value' pairs split by spaces, tabs or newlines; a value runs to
    // the next matching quote, so it cannot hold that quote.
    while (pos < list.size()) {
        while (pos < list.size() && (list[pos] == ' ' || list[pos] == '\t' || list[pos] == '\n')) {
            ++pos;
        }
        if (pos >= list.size()) {
            break;
        }
        size_t eq = list.find('=', pos);
        // A missing '=' or a value with no opening quote fails the whole list at once, but pairs
        // already applied stay applied.
        if (eq == std::string::npos || eq + 1 >= list.size()) {
            return false;
        }
        std::string name = list.substr(pos, eq - pos);
        char quote = list[eq + 1];
        if (quote != '"' && quote != '\'') {
            return false;
        }
        size_t end = list.find(quote, eq + 2);
        if (end == std::string::npos) {
            return false;
        }
        // An unknown name makes the result false, yet later pairs still apply. Example: a="1"
        // zz="2" b="3" applies a and b and returns false when zz is unknown.
        ok = SetAttribute(name, list.substr(eq + 2, end - eq - 2)) && ok;
        pos = end + 1;
    }
    return ok;
}

CControlUI* CControlUI::FindControl(const FindProc& proc, unsigned flags) {
    if ((flags & UIFIND_VISIBLE) != 0 && !IsVisible()) {
        return nullptr;
    }
    if ((flags & UIFIND_ENABLED) != 0 && !IsEnabled()) {
        return nullptr;
    }
    // A leaf control tests only itself; proc alone decides a match, hit test or not.
    return proc(this) ? this : nullptr;
}

void CControlUI::DoPaint(HDC hDC, const UiRect& rcPaint) {
    if (!rcPaint.Intersects(m_rcItem)) {
        return;
    }
    PaintBkColor(hDC);
    PaintBkImage(hDC);
    PaintStatusImage(hDC);
    PaintText(hDC);
    PaintBorder(hDC);
}

void CControlUI::PaintBkColor(HDC hDC) {
    const uint32_t color = CurrentBkColor();
    // A colour of 0 paints nothing; rounding uses only the cx radius.
    if (color == 0) {
        return;
    }
    if (m_cxyBorderRound.cx > 0) {
        CRenderEngine::FillRoundRect(hDC, m_rcItem, m_cxyBorderRound.cx, color);
    } else {
        CRenderEngine::DrawColor(hDC, m_rcItem, color);
    }
}

void CControlUI::PaintBkImage(HDC hDC) {
    if (!m_sBkImage.empty()) {
        DrawImage(hDC, m_sBkImage);
    }
}

void CControlUI::PaintStatusImage(HDC) {}

void CControlUI::PaintText(HDC) {}

bool CControlUI::GetShownText(TShownText&) const {
    return false;
}

void CControlUI::PaintBorder(HDC hDC) {
    // The focus border colour replaces the normal one only while focused and when non-zero.
    uint32_t color =
        IsFocused() && m_dwFocusBorderColor != 0 ? m_dwFocusBorderColor : m_dwBorderColor;
    if (m_nBorderSize <= 0 || color == 0) {
        return;
    }
    if (m_cxyBorderRound.cx > 0) {
        CRenderEngine::DrawRoundRect(hDC, m_rcItem, m_cxyBorderRound.cx, m_nBorderSize, color);
    } else {
        CRenderEngine::DrawRect(hDC, m_rcItem, m_nBorderSize, color);
    }
}

bool CControlUI::DrawImage(HDC hDC, const std::string& image, const std::string& modify) {
    // m_rcItem is passed as both rect arguments, so the image is drawn over the whole control.
    return CRenderEngine::DrawImageString(hDC, m_pManager, m_rcItem, m_rcItem, image, modify);
}

void CControlUI::SendNotify(const std::string& type, WPARAM wParam, LPARAM lParam) {
    if (m_pManager != nullptr) {
        m_pManager->SendNotify(this, type, wParam, lParam);
    }
}

PointerStep CControlUI::TrackHover(const TEventUI& event) {
    switch (event.Type) {
        case UIEVENT_MOUSEENTER:
            if (!IsEnabled()) {
                return PointerStep::kUnchanged;
            }
            // Repaints only if HOT actually flipped; the step is kEntered either way.
            if (ChangeState(m_uButtonState, UISTATE_HOT, true)) {
                Invalidate();
            }
            return PointerStep::kEntered;
        case UIEVENT_MOUSELEAVE:
            // Leaving a control that was not hot reports kUnchanged, so a disabled control that
            // ignored the enter never gets kLeft.
            if (!ChangeState(m_uButtonState, UISTATE_HOT, false)) {
                return PointerStep::kUnchanged;
            }
            Invalidate();
            return PointerStep::kLeft;
        default:
            return PointerStep::kOther;
    }
}

PointerStep CControlUI::TrackPointer(const TEventUI& event, PressStyle style) {
    const PointerStep hover = TrackHover(event);
    if (hover != PointerStep::kOther) {
        return hover;
    }
    // over tests the event's point against the current rect.
    const bool over = m_rcItem.Contains(event.ptMouse);
    const bool captured = (m_uButtonState & UISTATE_CAPTURED) != 0;
    bool changed = false;
    PointerStep step = PointerStep::kUnchanged;
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_DBLCLICK:
            // A press outside the rect or on a disabled control leaves the state alone and reports
            // kUnchanged.
            if (over && IsEnabled()) {
                changed = ChangeState(m_uButtonState, UISTATE_PUSHED | UISTATE_CAPTURED, true);
                step = PointerStep::kPressed;
            }
            break;
        case UIEVENT_MOUSEMOVE:
            if (captured) {
                // Button style makes pushed follow whether the pointer is over the control while
                // captured; drag style keeps pushed, and both report kDragged.
                changed = style == PressStyle::kButton &&
                          ChangeState(m_uButtonState, UISTATE_PUSHED, over);
                step = PointerStep::kDragged;
            }
            break;
        case UIEVENT_BUTTONUP:
            if (captured) {
                changed = ChangeState(m_uButtonState, UISTATE_PUSHED | UISTATE_CAPTURED, false);
                // Release clears pushed and captured, and over decides between a click and a plain
                // release.
                step = over ? PointerStep::kClicked : PointerStep::kReleased;
            }
            break;
        default:
            // Other events report kOther, as TrackHover already did for everything but enter and
            // leave.
            return PointerStep::kOther;
    }
    if (changed) {
        Invalidate();
    }
    return step;
}

}  // namespace DuiLib
