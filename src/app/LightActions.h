// CLightActions: the main window's share of the lighting editor. Each
// handler reads one control of the editor of the selected device page,
// changes one field of the page's lighting settings and has the page store
// them, save its profile, apply it and send the settings to the device.
#pragma once

#include "app/ControlName.h"
#include "app/LightTarget.h"
#include "profile/ProfileRecords.h"
#include "uilib/UiEvent.h"

namespace app {

class CLightActions {
public:
    using TNotifyUI = DuiLib::TNotifyUI;

    CLightActions(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip) : m_pm(pm), m_strip(strip) {}

    // The mode, custom group and sub-mode lists.
    void OnLightModeSelect(TNotifyUI& msg, const ControlName& name);
    // "deng_light_slider", "deng_speed_slider" let go: stored and sent once.
    void OnLightSlider(TNotifyUI& msg, const ControlName& name);
    // The same sliders dragged: the picture previews the level; nothing is
    // stored or sent until the slider is let go.
    void OnLightSliderMoving(TNotifyUI& msg, const ControlName& name);
    void OnLightPaletteColor(TNotifyUI& msg, const ControlName& name);
    // "deng_edit_R", "_G", "_B" left.
    void OnLightColorEdit(TNotifyUI& msg, const ControlName& name);
    // "color_option_" N clicked.
    void OnLightColorOption(TNotifyUI& msg, const ControlName& name);
    // Direction and seven-colour options.
    void OnLightOptionCheck(TNotifyUI& msg, const ControlName& name);
    // "custom_bright_color_btn", "custom_off_color_btn": the keyboard's
    // custom colour group all in the current colour, or all black.
    void OnLightCustomColorButton(TNotifyUI& msg, const ControlName& name);
    // A rubber band drawn over the keyboard's keys on the lighting panel: the
    // keys it touched take the current colour in the custom colour group.
    void OnKeySelectionEnd(TNotifyUI& msg, const ControlName& name);

private:
    using Target = LightTarget;
    Target Current() const { return CurrentLightTarget(m_pm, m_strip); }
    // The page keeps settings, saves and applies its profile and, with
    // send, writes the settings to the device.
    static void Store(const Target& t, const profile::LightInfo& settings, bool send = true);
    static void Send(const Target& t);
    // Red, green and blue from colour, seven colours off; the editor shows
    // them and the page stores them. clearSync: a direct edit ends a
    // synchronised mode.
    static void TakeColour(const Target& t, uint32_t colour, bool clearSync);

    DuiLib::CPaintManagerUI& m_pm;
    CSelectorStrip& m_strip;
};

}  // namespace app
