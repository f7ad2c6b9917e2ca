/*
 * Implements a text label whose alignment, wrapping, font, colours and padding come from setters
 * or from layout attributes. Each setter stores its value and repaints. Width changes go to the
 * parent's layout instead: this happens on setting auto-width, and on every text change while it
 * is on. Painting asks GetShownText for the text, font, style and box, and picks the colour from
 * the enabled state.
 */
#include "uilib/LabelUI.h"

#include "uilib/AttributeTable.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/RenderEngine.h"

namespace DuiLib {
namespace {

// Both horizontal bits are cleared first, so "left" or any unknown value leaves the text
// left-aligned.
void SetHorizontalAlign(CLabelUI& c, const std::string& v) {
    unsigned style = c.GetTextStyle() & ~(DT_CENTER | DT_RIGHT);
    if (EqualsNoCase(v, "center")) {
        style |= DT_CENTER;
    } else if (EqualsNoCase(v, "right")) {
        style |= DT_RIGHT;
    }
    c.SetTextStyle(style);
}

// Anything other than "center", "vcenter" or "bottom" clears both bits and leaves the text at the
// top.
void SetVerticalAlign(CLabelUI& c, const std::string& v) {
    unsigned style = c.GetTextStyle() & ~(DT_VCENTER | DT_BOTTOM);
    if (EqualsNoCase(v, "center") || EqualsNoCase(v, "vcenter")) {
        style |= DT_VCENTER;
    } else if (EqualsNoCase(v, "bottom")) {
        style |= DT_BOTTOM;
    }
    c.SetTextStyle(style);
}

void SetStyleBit(CLabelUI& c, unsigned bit, bool on) {
    c.SetTextStyle(on ? (c.GetTextStyle() | bit) : (c.GetTextStyle() & ~bit));
}

// Built once, on first use, and shared by every label.
const AttributeTable<CLabelUI>& LabelAttributes() {
    static const AttributeTable<CLabelUI> table = {
        {"align", SetHorizontalAlign},
        {"valign", SetVerticalAlign},
        {"endellipsis",
         [](CLabelUI& c, const std::string& v) { SetStyleBit(c, DT_END_ELLIPSIS, ParseBool(v)); }},
        {"wordbreak",
         [](CLabelUI& c, const std::string& v) {
             // Wrapping and single-line are kept opposite: "true" turns on wrapping and turns off
             // single-line.
             SetStyleBit(c, DT_WORDBREAK, ParseBool(v));
             SetStyleBit(c, DT_SINGLELINE, !ParseBool(v));
         }},
        {"font", [](CLabelUI& c, const std::string& v) { c.SetFont(ParseInt(v, -1)); }},
        {"textcolor",
         [](CLabelUI& c, const std::string& v) { c.SetTextColor(ParseColorValue(v)); }},
        {"disabledtextcolor",
         [](CLabelUI& c, const std::string& v) { c.SetDisabledTextColor(ParseColorValue(v)); }},
        {"textpadding", [](CLabelUI& c, const std::string& v) { c.SetTextPadding(ParseRect(v)); }},
        {"autocalcwidth",
         [](CLabelUI& c, const std::string& v) { c.SetAutoCalcWidth(ParseBool(v)); }},
    };
    return table;
}

}  // namespace

// By default the text is one line, centred vertically.
CLabelUI::CLabelUI() : m_uTextStyle(DT_VCENTER | DT_SINGLELINE) {}

void* CLabelUI::GetInterface(const std::string& name) {
    return name == "Label" ? this : CControlUI::GetInterface(name);
}

void CLabelUI::SetText(const std::string& text) {
    CControlUI::SetText(text);
    // Only an auto-width label changes size with its text, so only then must the parent lay it out
    // again.
    if (m_bAutoCalcWidth) {
        NeedParentUpdate();
    }
}

void CLabelUI::SetTextStyle(unsigned style) {
    m_uTextStyle = style;
    Invalidate();
}

void CLabelUI::SetTextColor(uint32_t color) {
    m_dwTextColor = color;
    Invalidate();
}

void CLabelUI::SetDisabledTextColor(uint32_t color) {
    m_dwDisabledTextColor = color;
    Invalidate();
}

void CLabelUI::SetFont(int font) {
    m_iFont = font;
    Invalidate();
}

void CLabelUI::SetTextPadding(const UiRect& padding) {
    m_rcTextPadding = padding;
    Invalidate();
}

void CLabelUI::SetAutoCalcWidth(bool autoCalc) {
    m_bAutoCalcWidth = autoCalc;
    NeedParentUpdate();
}

UiSize CLabelUI::EstimateSize(UiSize available) {
    UiSize size = CControlUI::EstimateSize(available);
    if (m_bAutoCalcWidth) {
        // The text's measured width plus both side paddings, e.g. 80 + 4 + 6 = 90; the height
        // stays as the base control gives it.
        size.cx = CRenderEngine::MeasureText(GetText(), m_iFont).cx + m_rcTextPadding.left +
                  m_rcTextPadding.right;
    }
    return size;
}

bool CLabelUI::SetAttribute(const std::string& name, const std::string& value) {
    // The label's own attributes are tried first; names the table lacks go to the base control.
    return ApplyAttribute(LabelAttributes(), *this, name, value) ||
           CControlUI::SetAttribute(name, value);
}

uint32_t CLabelUI::CurrentTextColor() const {
    if (!IsEnabled()) {
        // A colour of 0 means unset: the manager's default is used, or a fixed colour when the
        // label has no manager.
        if (m_dwDisabledTextColor != 0) {
            return m_dwDisabledTextColor;
        }
        return m_pManager != nullptr ? m_pManager->GetDefaultDisabledColor() : 0xFF6A7078;
    }
    if (m_dwTextColor != 0) {
        return m_dwTextColor;
    }
    return m_pManager != nullptr ? m_pManager->GetDefaultTextColor() : 0xFFE8E8E8;
}

bool CLabelUI::GetShownText(TShownText& shown) const {
    shown = {GetText(), m_iFont, m_uTextStyle, m_rcItem.Deflate(m_rcTextPadding)};
    // False for empty text, so PaintText draws nothing; the box is the item rect less the padding.
    return !shown.text.empty();
}

void CLabelUI::PaintText(HDC hDC) {
    TShownText shown;
    if (!GetShownText(shown)) {
        return;
    }
    CRenderEngine::DrawText(hDC, shown.box, shown.text, CurrentTextColor(), shown.font,
                            shown.style);
}

}  // namespace DuiLib
