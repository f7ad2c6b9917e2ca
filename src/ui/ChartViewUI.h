// CChartViewUI: a chart area that shows, in its histogram view, a shadow
// image along its bottom (above a text strip when texts are shown), and in
// its line view a path of points joined by lines, scaled to fit the area
// with the same scale on both axes, the origin marked and one point
// highlighted.
#pragma once

#include <vector>

#include "uilib/ControlUI.h"

namespace DuiLib {

class CChartViewUI : public CControlUI {
public:
    enum ViewKind { kPie = 0, kHistogram = 1, kLine = 2 };
    // The text strip under the bars when texts are shown.
    static constexpr int kTextStrip = 25;

    int GetViewKind() const { return m_nViewKind; }
    const std::string& GetShadowImage() const { return m_sShadowImage; }
    int GetShadowImageHeight() const { return m_nShadowImageHeight; }
    bool IsShowText() const { return m_bShowText; }
    // The strip the shadow image is drawn in.
    UiRect ShadowRect() const;

    // The line view's points, in the chart's own units (y grows downwards),
    // and the point drawn highlighted (-1 for none).
    void SetLinePoints(std::vector<UiPoint> points, int highlighted);
    const std::vector<UiPoint>& GetLinePoints() const { return m_points; }
    int GetHighlighted() const { return m_highlighted; }
    // Where point i is drawn in the control; {0, 0} outside the list.
    UiPoint LinePointAt(int index) const;

    bool SetAttribute(const std::string& name, const std::string& value) override;
    void DoPaint(HDC hDC, const UiRect& rcPaint) override;

private:
    void PaintLine(HDC hDC);

    int m_nViewKind = kPie;
    std::string m_sShadowImage;
    int m_nShadowImageHeight = 0;
    bool m_bShowText = true;
    std::vector<UiPoint> m_points;
    int m_highlighted = -1;
    uint32_t m_lineColor = 0xFF18C8FF;
    uint32_t m_gridColor = 0xFF2A2E37;
};

}  // namespace DuiLib
