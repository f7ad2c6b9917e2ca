/*
 * Draws a chart control in the view chosen by the "view" attribute. The histogram view adds a
 * shadow image along the bottom. The line view scales its points through LineScale and draws axes,
 * a path and dots. LinePointAt uses the same scaling as painting, so it reports exactly where a
 * point appears.
 */
#include "ui/ChartViewUI.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "uilib/RenderEngine.h"

namespace DuiLib {

bool CChartViewUI::SetAttribute(const std::string& name, const std::string& value) {
    // The base class sees every attribute first; the names handled below report true whatever it
    // returned.
    const bool known = CControlUI::SetAttribute(name, value);
    if (name == "view") {
        if (value == "pie") {
            m_nViewKind = kPie;
        } else if (value == "histpgram") {
            m_nViewKind = kHistogram;
        } else if (value == "line") {
            m_nViewKind = kLine;
        }
        // Any other view value leaves the kind unchanged.
        return true;
    }
    if (name == "shadowimage") {
        m_sShadowImage = value;
        return true;
    }
    if (name == "shadowimageheight") {
        m_nShadowImageHeight = ParseInt(value);
        return true;
    }
    if (name == "linecolor") {
        m_lineColor = ParseColorValue(value);
        return true;
    }
    if (name == "gridcolor") {
        m_gridColor = ParseColorValue(value);
        return true;
    }
    if (name == "showtext") {
        m_bShowText = value == "true";
        return true;
    }
    return known;
}

UiRect CChartViewUI::ShadowRect() const {
    // Example: a bottom of 200, a shadow height of 30 and texts shown give a strip from y 145 to
    // 175.
    const int strip = m_bShowText ? kTextStrip : 0;
    return {m_rcItem.left, m_rcItem.bottom - m_nShadowImageHeight - strip, m_rcItem.right,
            m_rcItem.bottom - strip};
}

void CChartViewUI::DoPaint(HDC hDC, const UiRect& rcPaint) {
    if (!rcPaint.Intersects(m_rcItem)) {
        return;
    }
    CControlUI::DoPaint(hDC, rcPaint);
    if (m_nViewKind == kLine) {
        PaintLine(hDC);
        return;
    }
    if (m_nViewKind == kHistogram && !m_sShadowImage.empty()) {
        const UiRect strip = ShadowRect();
        char dest[64];
        // dest is relative to the control's top-left corner.
        std::snprintf(dest, sizeof(dest), "dest='%d,%d,%d,%d'", strip.left - m_rcItem.left,
                      strip.top - m_rcItem.top, strip.right - m_rcItem.left,
                      strip.bottom - m_rcItem.top);
        if (!CRenderEngine::DrawImageString(hDC, m_pManager, m_rcItem, rcPaint, m_sShadowImage,
                                            dest)) {
            // The image is dropped after a failed draw, so later paints do not try it again.
            m_sShadowImage.clear();
        }
    }
}

void CChartViewUI::SetLinePoints(std::vector<UiPoint> points, int highlighted) {
    m_points = std::move(points);
    // An index outside the list becomes -1, so no point is highlighted.
    m_highlighted =
        highlighted >= 0 && highlighted < static_cast<int>(m_points.size()) ? highlighted : -1;
    Invalidate();
}

namespace {

constexpr int kMargin = 12;
constexpr int kDot = 3;

// The placing of chart units into the control: one scale for both axes, the
// path centred.
struct LineScale {
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    double scale = 1.0;
    UiRect area;

    // Example: an area 100 wide, x from 0 to 10 and a scale of 2.5 give a path 25 wide, starting
    // at area.left + 37.5. A point at x 4 lands at area.left + 48 after rounding.
    UiPoint Place(UiPoint p) const {
        const double width = (maxX - minX) * scale;
        const double height = (maxY - minY) * scale;
        const double left = area.left + (area.Width() - width) / 2;
        const double top = area.top + (area.Height() - height) / 2;
        return {static_cast<int>(left + (p.x - minX) * scale + 0.5),
                static_cast<int>(top + (p.y - minY) * scale + 0.5)};
    }
};

LineScale ScaleFor(const std::vector<UiPoint>& points, const UiRect& item) {
    LineScale s;
    s.area = {item.left + kMargin, item.top + kMargin, item.right - kMargin, item.bottom - kMargin};
    for (const UiPoint& p : points) {
        // The bounds start at 0, so the origin is always inside the scaled box.
        s.minX = std::min(s.minX, p.x);
        s.minY = std::min(s.minY, p.y);
        s.maxX = std::max(s.maxX, p.x);
        s.maxY = std::max(s.maxY, p.y);
    }
    // A span of at least 1 avoids dividing by zero when all points share a coordinate.
    const int spanX = std::max(1, s.maxX - s.minX);
    const int spanY = std::max(1, s.maxY - s.minY);
    // The smaller ratio fits both axes. Example: an area 100 by 50 with spans 10 and 20 gives
    // min(10, 2.5) = 2.5. An area narrowed below zero by the margins gives a negative ratio, which
    // is clamped to 0.
    s.scale = std::max(0.0, std::min(static_cast<double>(s.area.Width()) / spanX,
                                     static_cast<double>(s.area.Height()) / spanY));
    return s;
}

}  // namespace

UiPoint CChartViewUI::LinePointAt(int index) const {
    if (index < 0 || index >= static_cast<int>(m_points.size())) {
        return {};
    }
    return ScaleFor(m_points, m_rcItem).Place(m_points[static_cast<size_t>(index)]);
}

void CChartViewUI::PaintLine(HDC hDC) {
    // With no points, or too small a control, only the base painting is shown.
    if (m_points.empty() || m_rcItem.Width() <= 2 * kMargin || m_rcItem.Height() <= 2 * kMargin) {
        return;
    }
    const LineScale s = ScaleFor(m_points, m_rcItem);
    // The axes through the origin, where the first shot is fired.
    const UiPoint origin = s.Place({0, 0});
    CRenderEngine::DrawLine(hDC, {s.area.left, origin.y}, {s.area.right, origin.y}, 1, m_gridColor);
    CRenderEngine::DrawLine(hDC, {origin.x, s.area.top}, {origin.x, s.area.bottom}, 1, m_gridColor);
    // The path starts at the origin, so the first segment joins the origin to the first point.
    UiPoint from = origin;
    for (const UiPoint& p : m_points) {
        const UiPoint to = s.Place(p);
        CRenderEngine::DrawLine(hDC, from, to, 2, m_lineColor);
        from = to;
    }
    for (size_t i = 0; i < m_points.size(); ++i) {
        const UiPoint at = s.Place(m_points[i]);
        const bool lit = static_cast<int>(i) == m_highlighted;
        const int r = lit ? kDot + 2 : kDot;
        // The extra pixel makes the dot 2r + 1 wide, centred on the point.
        const UiRect dot{at.x - r, at.y - r, at.x + r + 1, at.y + r + 1};
        // The highlighted dot has radius 5, a white outline, and is filled inside in the line
        // colour.
        CRenderEngine::DrawRoundRect(hDC, dot, r, lit ? 2 : 1, lit ? 0xFFFFFFFF : m_lineColor);
        if (lit) {
            CRenderEngine::DrawColor(
                hDC, {dot.left + 2, dot.top + 2, dot.right - 2, dot.bottom - 2}, m_lineColor);
        }
    }
}

}  // namespace DuiLib
