// CLightActions: the lighting editor's feature. Each handler reads one
// control of the editor of the selected device page, changes one field of
// the lighting and has the device's session take it, save it in the profile
// and write it to the device; what the device did not take is told.
#pragma once

#include "app/ControlName.h"
#include "app/LightTarget.h"
#include "app/MessageRouter.h"
#include "profile/ProfileRecords.h"
#include "uilib/UiEvent.h"

namespace app {

class COutcomeTeller;

class CLightActions : public IWindowFeature {
public:
    using TNotifyUI = DuiLib::TNotifyUI;

    CLightActions(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip, COutcomeTeller& teller)
        : m_pm(pm), m_strip(strip), m_teller(teller) {}

    void RegisterRoutes(CNotifyRouter& notify, CMessageRouter& messages) override;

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
    // The session takes the settings and saves them and, with send, writes
    // them to the device.
    void Store(const Target& t, const profile::LightInfo& settings, bool send = true);
    void Send(const Target& t);
    // Red, green and blue from colour, seven colours off; the editor shows
    // them and the session takes them. A colour picked for one device takes
    // it out of the lighting in step, where it would not show.
    void TakeColour(const Target& t, uint32_t colour);

    DuiLib::CPaintManagerUI& m_pm;
    CSelectorStrip& m_strip;
    COutcomeTeller& m_teller;
};

}  // namespace app
