/*
 * Handles the audio panel of the lighting editor. Each handler calls Read, which resolves the page
 * and editor and reads the panel's current settings. It then changes one setting and calls Store,
 * which shows the settings again, sets them as the session's audio lighting and saves the profile.
 * Nothing here commits to the device. TakeColour sends a picked colour to the foreground or the
 * background by colorTypeFlags.
 */
#include "app/LightAudioActions.h"

#include "app/NotifyRouter.h"
#include "lighting/ColourLevel.h"
#include "lighting/LightControlUI.h"
#include "pages/VexmoorUSBDevice.h"

namespace app {

void CLightAudioActions::RegisterRoutes(CNotifyRouter& notify, CMessageRouter&) {
    using Match = CNotifyRouter::Match;
    notify.AddAll("colorchanged", Match::kName, {"deng_audioColor_Pallet"}, "OnAudioPaletteColor",
                  this, &CLightAudioActions::OnAudioPaletteColor);
    notify.AddAll("click", Match::kPrefix, {"audiocolor_option_"}, "OnAudioColorOption", this,
                  &CLightAudioActions::OnAudioColorOption);
    notify.AddAll("click", Match::kName, {"Close_bkColor_btn"}, "OnAudioBackgroundOff", this,
                  &CLightAudioActions::OnAudioBackgroundOff);
    notify.AddAll("selectchanged", Match::kName,
                  {"deng_7audiocolor_check", "audio_BkColor_check", "audio_FgColor_check"},
                  "OnAudioLightOption", this, &CLightAudioActions::OnAudioLightOption);
    notify.AddAll("itemselect", Match::kName, {"light_combo_audiomodeSelect"}, "OnAudioModeSelect",
                  this, &CLightAudioActions::OnAudioModeSelect);
    notify.AddAll("killfocus", Match::kName,
                  {"deng_audioedit_R", "deng_audioedit_G", "deng_audioedit_B"}, "OnAudioColorEdit",
                  this, &CLightAudioActions::OnAudioColorEdit);
}

// t is assigned even when false is returned. takeColour is passed through to the editor's
// GetAudioSettings.
bool CLightAudioActions::Read(LightTarget& t, bool takeColour,
                              profile::AudioLightInfo& audio) const {
    t = CurrentLightTarget(m_pm, m_strip);
    return t.page != nullptr && t.editor->GetAudioSettings(takeColour, audio);
}

void CLightAudioActions::Store(const LightTarget& t, const profile::AudioLightInfo& audio) {
    // The panel is refreshed first, so it shows the changed values, such as a cleared seven-colour
    // flag.
    t.editor->ShowAudioSettings(audio);
    t.page->Session().SetAudioLighting(audio);
    t.page->Session().Save();
}

void CLightAudioActions::TakeColour(profile::AudioLightInfo& audio, uint32_t c) {
    const auto r = static_cast<uint8_t>(c >> 16);
    const auto g = static_cast<uint8_t>(c >> 8);
    const auto b = static_cast<uint8_t>(c);
    // A zero colour type edits the background, and the seven-colour flag is left alone.
    if (audio.colorTypeFlags == 0) {
        audio.bkColorR = r;
        audio.bkColorG = g;
        audio.bkColorB = b;
        return;
    }
    // The seven colours end only when the foreground really changes. For example, a foreground of
    // 10, 20, 30 and c = 0x0A141E leave the flag as it was.
    if (audio.fgColorR != r || audio.fgColorG != g || audio.fgColorB != b) {
        audio.sevenColorFlags = 0;
    }
    audio.fgColorR = r;
    audio.fgColorG = g;
    audio.fgColorB = b;
}

void CLightAudioActions::OnAudioModeSelect(TNotifyUI&, const ControlName&) {
    LightTarget t;
    profile::AudioLightInfo audio;
    if (Read(t, true, audio)) {
        Store(t, audio);
    }
}

void CLightAudioActions::OnAudioLightOption(TNotifyUI&, const ControlName& name) {
    LightTarget t;
    profile::AudioLightInfo audio;
    // Choosing which colour to edit keeps the colour button out of it.
    if (Read(t, name.full == "deng_7audiocolor_check", audio)) {
        Store(t, audio);
    }
}

void CLightAudioActions::OnAudioPaletteColor(TNotifyUI&, const ControlName&) {
    LightTarget t;
    profile::AudioLightInfo audio;
    if (Read(t, true, audio)) {
        TakeColour(audio, t.editor->GetAudioPaletteColour());
        Store(t, audio);
    }
}

void CLightAudioActions::OnAudioColorOption(TNotifyUI&, const ControlName& name) {
    LightTarget t;
    profile::AudioLightInfo audio;
    if (name.index >= 0 && Read(t, true, audio)) {
        TakeColour(audio, t.editor->GetAudioOptionColour(name.index));
        // A colour option ends the foreground's seven colours even when the colour is the same as
        // before, unlike a palette pick.
        if (audio.colorTypeFlags != 0) {
            audio.sevenColorFlags = 0;
        }
        Store(t, audio);
    }
}

void CLightAudioActions::OnAudioColorEdit(TNotifyUI&, const ControlName& name) {
    LightTarget t;
    profile::AudioLightInfo audio;
    // Read with takeColour false; the value comes from the edited field's text.
    if (!Read(t, false, audio)) {
        return;
    }
    const int channel = name.full == "deng_audioedit_R"   ? 0
                        : name.full == "deng_audioedit_G" ? 1
                                                          : 2;
    // The parsed level is cast to a byte for the chosen channel.
    const auto value = static_cast<uint8_t>(
        lighting::ParseColourLevel(t.editor->GetAudioColourText(channel)).value);
    uint8_t* foreground[] = {&audio.fgColorR, &audio.fgColorG, &audio.fgColorB};
    uint8_t* background[] = {&audio.bkColorR, &audio.bkColorG, &audio.bkColorB};
    // As in TakeColour, colorTypeFlags chooses foreground or background. Only a foreground edit
    // clears the seven-colour flag.
    if (audio.colorTypeFlags != 0) {
        *foreground[channel] = value;
        audio.sevenColorFlags = 0;
    } else {
        *background[channel] = value;
    }
    Store(t, audio);
}

void CLightAudioActions::OnAudioBackgroundOff(TNotifyUI&, const ControlName&) {
    LightTarget t;
    profile::AudioLightInfo audio;
    if (Read(t, true, audio)) {
        // Only the background turns black; the foreground and the seven-colour flag keep what the
        // panel read.
        audio.bkColorR = 0;
        audio.bkColorG = 0;
        audio.bkColorB = 0;
        Store(t, audio);
    }
}

}  // namespace app
