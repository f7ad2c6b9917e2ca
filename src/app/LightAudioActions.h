// CLightAudioActions: the feature of the lighting editor's audio panel (the
// settings of the audio-reactive mode). Each handler reads the panel of the
// selected page's editor, changes one of its settings and has the device's
// session take them and save them; the keyboard renders the audio mode on
// the host, so nothing is sent to the device here.
#pragma once

#include "app/ControlName.h"
#include "app/LightTarget.h"
#include "app/MessageRouter.h"
#include "profile/ProfileRecords.h"
#include "uilib/UiEvent.h"

namespace app {

class CLightAudioActions : public IWindowFeature {
public:
    using TNotifyUI = DuiLib::TNotifyUI;

    CLightAudioActions(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip)
        : m_pm(pm), m_strip(strip) {}

    void RegisterRoutes(CNotifyRouter& notify, CMessageRouter& messages) override;

    // "light_combo_audiomodeSelect".
    void OnAudioModeSelect(TNotifyUI& msg, const ControlName& name);
    // "deng_7audiocolor_check", "audio_BkColor_check", "audio_FgColor_check".
    void OnAudioLightOption(TNotifyUI& msg, const ControlName& name);
    // A colour picked in "deng_audioColor_Pallet".
    void OnAudioPaletteColor(TNotifyUI& msg, const ControlName& name);
    // "deng_audioedit_R", "_G", "_B" left.
    void OnAudioColorEdit(TNotifyUI& msg, const ControlName& name);
    // "audiocolor_option_" N clicked.
    void OnAudioColorOption(TNotifyUI& msg, const ControlName& name);
    // "Close_bkColor_btn": the background black.
    void OnAudioBackgroundOff(TNotifyUI& msg, const ControlName& name);

private:
    // The editor's panel read back; false without a page or a panel.
    bool Read(LightTarget& t, bool takeColour, profile::AudioLightInfo& audio) const;
    static void Store(const LightTarget& t, const profile::AudioLightInfo& audio);
    // The edited colour (foreground or background, by the colour type) takes
    // c; a new foreground ends the seven colours.
    static void TakeColour(profile::AudioLightInfo& audio, uint32_t c);

    DuiLib::CPaintManagerUI& m_pm;
    CSelectorStrip& m_strip;
};

}  // namespace app
