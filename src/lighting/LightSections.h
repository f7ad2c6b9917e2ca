// Which parts of the lighting editor a mode of a device kind uses: the
// enabled state of its sections, which optional sections are shown, the
// colour tab and the texts of the two direction options.
#pragma once

namespace lighting {

struct LightSections {
    bool effect = true;
    bool seven = false;
    bool colour = false;
    bool palette = false;
    bool brightness = false;
    bool speed = false;
    bool direction = false;
    // "light_color_layout" enabled.
    bool colourLayout = true;
    // The mode can be given to every device ("deng_same_mode").
    bool sameMode = false;
    bool speedShown = true;
    bool subModeShown = false;
    bool customShown = false;
    bool audioShown = false;
    // "light_color_tablayout": 0 colour controls, 1 audio colour controls.
    int colourTab = 0;
    // Language keys of "deng_FXL_check" and "deng_FXR_check"; null keeps
    // the texts as they are (the mouse, mouse pad and headset).
    const char* leftText = nullptr;
    const char* rightText = nullptr;
};

// The sections for mode (a position in the device's mode list) of kind (1
// keyboard, 2 mouse, 3 mouse pad, 7 headset); any other kind gets the
// mouse pad's table.
LightSections SectionsFor(int kind, int mode);

}  // namespace lighting
