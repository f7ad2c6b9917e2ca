/*
 * A single-line text box built on the label control. Its text lives in m_sText as UTF-8, while the
 * caret m_iCaret counts Unicode code points, so each edit converts to UTF-32, changes the
 * characters and converts back. DoEvent turns focus, mouse and key events into caret moves or into
 * InsertText and EraseChars. Those two change the text, mark it plain and count the edit, and
 * DoEvent sends "textchanged" only when something changed. Painting uses a fixed fill and a state
 * frame when no images are set, shows a prompt while the edit is empty and unfocused, masks text
 * in password mode and scrolls long text to keep the caret in view.
 */
#include "uilib/EditUI.h"

#include <QString>
#include <algorithm>

#include "uilib/AttributeTable.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/RenderEngine.h"
#include "uilib/ResourceManager.h"

namespace DuiLib {
namespace {

// Character positions count Unicode code points.
std::u32string ToChars(const std::string& text) {
    // For example "né" is three UTF-8 bytes but two characters, so the caret after it is at 2.
    return QString::fromStdString(text).toStdU32String();
}

std::string FromChars(const std::u32string& chars) {
    return QString::fromStdU32String(chars).toStdString();
}

// The names this class adds to the label's attributes; SetAttribute tries them first. maxchar
// falls back to 255 when ParseInt cannot read the value, and nativebkcolor sets the ordinary
// background colour.
const AttributeTable<CEditUI>& EditAttributes() {
    static const AttributeTable<CEditUI> table = {
        {"readonly", [](CEditUI& c, const std::string& v) { c.SetReadOnly(ParseBool(v)); }},
        {"password", [](CEditUI& c, const std::string& v) { c.SetPasswordMode(ParseBool(v)); }},
        {"numberonly", [](CEditUI& c, const std::string& v) { c.SetNumberOnly(ParseBool(v)); }},
        {"maxchar", [](CEditUI& c, const std::string& v) { c.SetMaxChar(ParseInt(v, 255)); }},
        {"prompttext", [](CEditUI& c, const std::string& v) { c.SetPromptText(v); }},
        {"prompttextcolor",
         [](CEditUI& c, const std::string& v) { c.SetPromptTextColor(ParseColorValue(v)); }},
        {"normalimage", [](CEditUI& c, const std::string& v) { c.SetNormalImage(v); }},
        {"hotimage", [](CEditUI& c, const std::string& v) { c.SetHotImage(v); }},
        {"focusedimage", [](CEditUI& c, const std::string& v) { c.SetFocusedImage(v); }},
        {"disabledimage", [](CEditUI& c, const std::string& v) { c.SetDisabledImage(v); }},
        {"nativebkcolor",
         [](CEditUI& c, const std::string& v) { c.SetBkColor(ParseColorValue(v)); }},
    };
    return table;
}

}  // namespace

// A vertically centred single line, with 8 px side padding inside a 6 px rounded frame and an
// I-beam pointer.
CEditUI::CEditUI() {
    m_uTextStyle = DT_SINGLELINE | DT_VCENTER;
    m_rcTextPadding = {8, 0, 8, 0};
    m_cxyBorderRound = {6, 6};
    m_cursor = kCursorIBeam;
}

void* CEditUI::GetInterface(const std::string& name) {
    return name == "Edit" ? this : CLabelUI::GetInterface(name);
}

// The caret goes to the end of the new text, counted in characters, not bytes.
void CEditUI::SetText(const std::string& text) {
    CLabelUI::SetText(text);
    m_iCaret = static_cast<int>(ToChars(m_sText).size());
}

void CEditUI::SetReadOnly(bool readOnly) {
    m_bReadOnly = readOnly;
    Invalidate();
}

void CEditUI::SetPasswordMode(bool password) {
    m_bPassword = password;
    Invalidate();
}

void CEditUI::SetPromptText(const std::string& text) {
    m_sPrompt = text;
    Invalidate();
}

// Only the start is used: there is no selection, just a caret, clamped into 0..length.
void CEditUI::SetSel(int start, int) {
    m_iCaret = std::clamp(start, 0, static_cast<int>(ToChars(m_sText).size()));
    Invalidate();
}

// Refuses input while read-only or disabled. Control characters and DEL are dropped, so a pasted
// newline or tab vanishes. In number-only mode every character other than ASCII 0-9 is dropped as
// well, so '-' and '.' cannot be typed.
bool CEditUI::InsertText(const std::string& text) {
    if (m_bReadOnly || !IsEnabled()) {
        return false;
    }
    std::u32string chars = ToChars(m_sText);
    std::u32string added;
    for (char32_t c : ToChars(text)) {
        if (c < 0x20 || c == 0x7F) {
            continue;
        }
        if (m_bNumberOnly && (c < U'0' || c > U'9')) {
            continue;
        }
        added.push_back(c);
    }
    // A maxchar of 0 or less means no limit. With maxchar 10 and 8 characters present, inserting
    // "12345" leaves room for 2 and adds "12".
    int room = m_iMaxChar > 0 ? m_iMaxChar - static_cast<int>(chars.size()) : 1 << 30;
    if (room <= 0 || added.empty()) {
        return false;
    }
    if (static_cast<int>(added.size()) > room) {
        added.resize(static_cast<size_t>(room));
    }
    // The caret is clamped so the insert position always lies inside the current text.
    m_iCaret = std::clamp(m_iCaret, 0, static_cast<int>(chars.size()));
    chars.insert(static_cast<size_t>(m_iCaret), added);
    m_iCaret += static_cast<int>(added.size());
    m_sText = FromChars(chars);
    // Typed text belongs to the user and is never taken for a language key; the edit count makes
    // TextSignature recompute.
    m_bPlainText = true;
    ++m_contentEdits;
    Invalidate();
    return true;
}

bool CEditUI::EraseChars(int from, int count) {
    if (m_bReadOnly || !IsEnabled()) {
        return false;
    }
    std::u32string chars = ToChars(m_sText);
    // from must lie inside the text and count must be positive.
    if (from < 0 || count <= 0 || from >= static_cast<int>(chars.size())) {
        return false;
    }
    // A count that runs past the end erases only up to the end, because std::u32string::erase
    // stops there. The caret lands where the erased run began.
    chars.erase(static_cast<size_t>(from), static_cast<size_t>(count));
    m_iCaret = from;
    m_sText = FromChars(chars);
    m_bPlainText = true;
    ++m_contentEdits;
    Invalidate();
    return true;
}

// In password mode each character becomes one U+25CF dot, so measuring and hit-testing work on the
// dots as shown.
std::string CEditUI::DisplayText() const {
    if (!m_bPassword) {
        return m_sText;
    }
    std::string dots;
    for (size_t i = 0; i < ToChars(m_sText).size(); ++i) {
        dots += "\u25CF";
    }
    return dots;
}

// Returns the character boundary nearest x: the first character whose middle lies right of x gets
// the caret placed before it. With text starting at 10 and "a" spanning 0..8, a click at x=13 lies
// left of 14 and gives 0. Each step measures two prefixes, so the cost grows with the square of
// the length.
int CEditUI::CaretFromPoint(int x) const {
    std::u32string chars = ToChars(DisplayText());
    int left = m_rcItem.left + m_rcTextPadding.left;
    for (size_t i = 0; i < chars.size(); ++i) {
        int before = CRenderEngine::MeasureText(FromChars(chars.substr(0, i)), m_iFont).cx;
        int after = CRenderEngine::MeasureText(FromChars(chars.substr(0, i + 1)), m_iFont).cx;
        if (x < left + (before + after) / 2) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(chars.size());
}

void CEditUI::DoEvent(TEventUI& event) {
    // The length is taken before any edit, so the caret moves below use the length as it stood
    // when the event came.
    int length = static_cast<int>(ToChars(m_sText).size());
    switch (event.Type) {
        // Focus puts the caret at the end of the text.
        case UIEVENT_SETFOCUS:
            m_iCaret = length;
            Invalidate();
            SendNotify("setfocus");
            return;
        case UIEVENT_KILLFOCUS:
            Invalidate();
            SendNotify("killfocus");
            return;
        // A press takes the focus when the edit does not have it, then places the caret under the
        // pointer; a disabled edit ignores the press.
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_DBLCLICK:
            if (IsEnabled()) {
                if (!IsFocused()) {
                    SetFocus();
                }
                m_iCaret = CaretFromPoint(event.ptMouse.x);
                Invalidate();
            }
            return;
        // These events are handled here and not passed on to the label.
        case UIEVENT_BUTTONUP:
        case UIEVENT_MOUSEMOVE:
            return;
        // Only the hot state changes, which chooses the hot image or frame colour.
        case UIEVENT_MOUSEENTER:
        case UIEVENT_MOUSELEAVE:
            TrackHover(event);
            return;
        // textchanged is sent only when InsertText changed something, so filtered or overflowing
        // input sends nothing.
        case UIEVENT_CHAR:
            if (InsertText(event.text)) {
                SendNotify("textchanged");
            }
            return;
        case UIEVENT_KEYDOWN:
            switch (event.chKey) {
                // Backspace removes the character before the caret; at position 0 nothing happens.
                case kVkBack:
                    if (m_iCaret > 0 && EraseChars(m_iCaret - 1, 1)) {
                        SendNotify("textchanged");
                    }
                    return;
                case kVkDelete:
                    // Delete removes the character at the caret; EraseChars refuses at the end of
                    // the text.
                    if (EraseChars(m_iCaret, 1)) {
                        SendNotify("textchanged");
                    }
                    return;
                // Caret keys work even while read-only, so the text can still be moved through.
                case kVkLeft:
                    m_iCaret = std::max(0, m_iCaret - 1);
                    Invalidate();
                    return;
                case kVkRight:
                    m_iCaret = std::min(length, m_iCaret + 1);
                    Invalidate();
                    return;
                case kVkHome:
                    m_iCaret = 0;
                    Invalidate();
                    return;
                case kVkEnd:
                    m_iCaret = length;
                    Invalidate();
                    return;
                case kVkReturn:
                    SendNotify("return");
                    return;
                // Every other key stops here without reaching the label.
                default:
                    return;
            }
        default:
            break;
    }
    CLabelUI::DoEvent(event);
}

// The edit's own table is tried first, so its names win over a label attribute of the same name.
bool CEditUI::SetAttribute(const std::string& name, const std::string& value) {
    return ApplyAttribute(EditAttributes(), *this, name, value) ||
           CLabelUI::SetAttribute(name, value);
}

void CEditUI::PaintBkColor(HDC hDC) {
    // With no normal image and no background colour, the edit still gets a fixed opaque rounded
    // fill.
    if (m_sNormalImage.empty() && m_dwBackColor == 0) {
        CRenderEngine::FillRoundRect(hDC, m_rcItem, m_cxyBorderRound.cx, 0xFF101216);
        return;
    }
    CLabelUI::PaintBkColor(hDC);
}

void CEditUI::PaintStatusImage(HDC hDC) {
    // Image priority is disabled, then focused, then hot, then normal; a state whose image is
    // empty falls through to the next one.
    const std::string* image = &m_sNormalImage;
    if (!IsEnabled() && !m_sDisabledImage.empty()) {
        image = &m_sDisabledImage;
    } else if (IsFocused() && !m_sFocusedImage.empty()) {
        image = &m_sFocusedImage;
    } else if ((m_uButtonState & UISTATE_HOT) != 0 && !m_sHotImage.empty()) {
        image = &m_sHotImage;
    }
    if (!image->empty()) {
        DrawImage(hDC, *image);
        return;
    }
    // Without an image and without a border size, a 1 px rounded frame shows the state, choosing
    // the focused colour first, then hot, then idle.
    if (m_nBorderSize == 0) {
        uint32_t frame = IsFocused()
                             ? 0xFF18C8FF
                             : ((m_uButtonState & UISTATE_HOT) != 0 ? 0xFF4A505A : 0xFF2F343D);
        CRenderEngine::DrawRoundRect(hDC, m_rcItem, m_cxyBorderRound.cx, 1, frame);
    }
}

// Reports what PaintText draws: ellipsis is off because long text scrolls, and the translated
// prompt stands in while the edit is empty and unfocused.
bool CEditUI::GetShownText(TShownText& shown) const {
    shown = {DisplayText(), m_iFont, m_uTextStyle & ~DT_END_ELLIPSIS,
             m_rcItem.Deflate(m_rcTextPadding)};
    if (shown.text.empty() && !IsFocused()) {
        shown.text = CResourceManager::GetInstance().Translate(m_sPrompt);
    }
    return !shown.text.empty();
}

void CEditUI::PaintText(HDC hDC) {
    UiRect box = m_rcItem.Deflate(m_rcTextPadding);
    std::string shown = DisplayText();
    // The prompt shows only while the text is empty and the edit unfocused; it keeps the full text
    // style, ellipsis included.
    if (shown.empty() && !IsFocused() && !m_sPrompt.empty()) {
        CRenderEngine::DrawText(hDC, box, CResourceManager::GetInstance().Translate(m_sPrompt),
                                m_dwPromptColor, m_iFont, m_uTextStyle);
        return;
    }
    std::u32string chars = ToChars(shown);
    // caretX is the width of the shown text before the caret, with the caret clamped to the shown
    // length.
    int caretX =
        CRenderEngine::MeasureText(
            FromChars(chars.substr(
                0, static_cast<size_t>(std::clamp(m_iCaret, 0, static_cast<int>(chars.size()))))),
            m_iFont)
            .cx;
    // Long texts scroll so the caret stays in view.
    int shift = std::max(0, caretX - box.Width() + 2);
    // The shift keeps the caret 2 px inside the right edge: with a box 100 wide and caretX 150,
    // shift is 52 and the caret lands at left + 98. Only the left edge moves; the right edge stays
    // at the box.
    UiRect textBox{box.left - shift, box.top, box.right, box.bottom};
    CRenderEngine::DrawText(hDC, textBox, shown, CurrentTextColor(), m_iFont,
                            m_uTextStyle & ~DT_END_ELLIPSIS);
    // The caret is drawn only while the edit is focused and editable. It is as tall as "Ag"
    // measures and centred vertically like the DT_VCENTER text.
    if (IsFocused() && !m_bReadOnly) {
        int x = box.left + caretX - shift;
        int h = CRenderEngine::MeasureText("Ag", m_iFont).cy;
        int top = (box.top + box.bottom - h) / 2;
        CRenderEngine::DrawLine(hDC, {x, top}, {x, top + h}, 1, 0xFF18C8FF);
    }
}

}  // namespace DuiLib
