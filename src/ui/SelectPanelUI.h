// CSelectPanelUI: the container of a device picture's key buttons. Dragging
// over it with the button down spans a rubber band; on release every key
// button touching the band is selected, the others deselected, and the panel
// raises "click_select_end".
//
// As a device picture it repaints often, for its lights alone: it keeps what
// lies under the lights and what lies over them (the case, the keys, their
// legends) as two images at the window's scale and, while nothing of them
// changes, paints only those two and the lights between them. Where it
// paints opaque, the window paints nothing behind it.
#pragma once

#include "uilib/LayeredPaint.h"
#include "uilib/VerticalLayoutUI.h"

namespace DuiLib {

class CSelectPanelUI : public CVerticalLayoutUI {
public:
    std::string GetClass() const override { return "SelectPanel"; }
    void* GetInterface(const std::string& name) override;

    void DoEvent(TEventUI& event) override;
    void DoPaint(HDC hDC, const UiRect& rcPaint) override;
    bool PaintsOpaque(HDC hDC, const UiRect& rc) override;
    // How many times the two kept layers were painted anew.
    int LayerBuilds() const { return m_layers.Builds(); }

    const UiRect& GetSelectionRect() const { return m_rcSelect; }
    bool IsSelecting() const { return m_bSelecting; }

private:
    static constexpr uint32_t kBandFill = 0x3018C8FF;
    static constexpr uint32_t kBandFrame = 0xFF18C8FF;

    void ApplySelection();
    void InvalidateBand(const UiRect& band);
    void PaintBand(HDC hDC);
    // The look of the panel and its children apart from the lights, worked
    // out once a paint.
    size_t LookSignature();
    void PaintLayer(HDC hDC, bool under);

    UiPoint m_ptAnchor;
    UiPoint m_ptCurrent;
    bool m_bSelecting = false;
    bool m_bBandShown = false;
    int m_nArmed = 0;
    UiRect m_rcSelect;
    CLayeredPaint m_layers;
    std::vector<CLayeredPaint::Light> m_lights;
    size_t m_look = 0;
    int m_lookPaint = -1;
};

}  // namespace DuiLib
