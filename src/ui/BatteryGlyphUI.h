// CBatteryGlyphUI: the battery picture of the power status. A bar inside the
// battery's body is filled in proportion to the charge, in the fill colour,
// or in the low colour at low charge; the control's background image (the
// battery's outline, with a bolt while charging) is drawn over the bar.
#pragma once

#include <cstdint>

#include "uilib/ControlUI.h"

namespace DuiLib {

class CBatteryGlyphUI : public CControlUI {
public:
    // A charge of this many percent or less shows in the low colour.
    static constexpr int kLowLevel = 20;

    std::string GetClass() const override { return "BatteryGlyph"; }
    void* GetInterface(const std::string& name) override;
    // "fillcolor" and "lowcolor" beside the control's own attributes.
    bool SetAttribute(const std::string& name, const std::string& value) override;

    // The charge in percent, taken into 0..100.
    void SetLevel(int percent);
    int GetLevel() const { return m_level; }
    // The part of the control the bar covers at the current charge (empty at
    // 0 %) and its colour.
    UiRect FillRect() const;
    uint32_t FillColour() const;

    void PaintBkColor(HDC hDC) override;

private:
    int m_level = 0;
    uint32_t m_fillColour = 0xFF18C8FF;
    uint32_t m_lowColour = 0xFFE0604A;
};

}  // namespace DuiLib
