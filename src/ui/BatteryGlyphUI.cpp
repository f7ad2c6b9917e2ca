#include "ui/BatteryGlyphUI.h"

#include <algorithm>

#include "uilib/RenderEngine.h"
#include "uilib/UiTypes.h"

namespace DuiLib {
namespace {

// The battery pictures are drawn 28 x 20; the inside of the body, which the
// bar fills at 100 %, spans x 5..21 and y 7..14 of them. The picture is
// stretched over the control, and so is the bar.
constexpr int kPictureWidth = 28;
constexpr int kPictureHeight = 20;
constexpr int kBodyLeft = 5;
constexpr int kBodyRight = 21;
constexpr int kBodyTop = 7;
constexpr int kBodyBottom = 14;

int Scaled(int start, int length, int units, int of) {
    return start + (length * units + of / 2) / of;
}

}  // namespace

void* CBatteryGlyphUI::GetInterface(const std::string& name) {
    if (name == "BatteryGlyph") {
        return this;
    }
    return CControlUI::GetInterface(name);
}

bool CBatteryGlyphUI::SetAttribute(const std::string& name, const std::string& value) {
    if (name == "fillcolor") {
        m_fillColour = ParseColorValue(value);
        return true;
    }
    if (name == "lowcolor") {
        m_lowColour = ParseColorValue(value);
        return true;
    }
    return CControlUI::SetAttribute(name, value);
}

void CBatteryGlyphUI::SetLevel(int percent) {
    const int level = std::clamp(percent, 0, 100);
    if (level != m_level) {
        m_level = level;
        Invalidate();
    }
}

UiRect CBatteryGlyphUI::FillRect() const {
    const int width = m_rcItem.right - m_rcItem.left;
    const int height = m_rcItem.bottom - m_rcItem.top;
    const int left = Scaled(m_rcItem.left, width, kBodyLeft, kPictureWidth);
    const int right = Scaled(m_rcItem.left, width, kBodyRight, kPictureWidth);
    UiRect bar{left, Scaled(m_rcItem.top, height, kBodyTop, kPictureHeight), left,
               Scaled(m_rcItem.top, height, kBodyBottom, kPictureHeight)};
    bar.right = left + ((right - left) * m_level + 50) / 100;
    return bar;
}

uint32_t CBatteryGlyphUI::FillColour() const {
    return m_level <= kLowLevel ? m_lowColour : m_fillColour;
}

// The bar is drawn in the background colour's step, under the outline.
void CBatteryGlyphUI::PaintBkColor(HDC hDC) {
    CControlUI::PaintBkColor(hDC);
    const UiRect bar = FillRect();
    if (bar.right > bar.left) {
        CRenderEngine::DrawColor(hDC, bar, FillColour());
    }
}

}  // namespace DuiLib
