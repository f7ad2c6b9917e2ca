#include "app/LightAudioActions.h"

#include "lighting/ColourLevel.h"
#include "lighting/LightControlUI.h"
#include "pages/VexmoorUSBDevice.h"

namespace app {

bool CLightAudioActions::Read(LightTarget& t, bool takeColour,
                              profile::AudioLightInfo& audio) const {
    t = CurrentLightTarget(m_pm, m_strip);
    return t.page != nullptr && t.editor->GetAudioSettings(takeColour, audio);
}

void CLightAudioActions::Store(const LightTarget& t, const profile::AudioLightInfo& audio) {
    const profile::AudioLightWords words = profile::ToWords(audio);
    t.page->SetAudioLight(static_cast<int>(words.w1), static_cast<int>(words.w2), words.colourType);
    t.page->SaveProfile();
    t.page->ApplyProfile();
}

void CLightAudioActions::TakeColour(profile::AudioLightInfo& audio, uint32_t c) {
    const auto r = static_cast<uint8_t>(c >> 16);
    const auto g = static_cast<uint8_t>(c >> 8);
    const auto b = static_cast<uint8_t>(c);
    if (audio.colorTypeFlags == 0) {
        audio.bkColorR = r;
        audio.bkColorG = g;
        audio.bkColorB = b;
        return;
    }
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
        if (audio.colorTypeFlags != 0) {
            audio.sevenColorFlags = 0;
        }
        Store(t, audio);
    }
}

void CLightAudioActions::OnAudioColorEdit(TNotifyUI&, const ControlName& name) {
    LightTarget t;
    profile::AudioLightInfo audio;
    if (!Read(t, false, audio)) {
        return;
    }
    const int channel = name.full == "deng_audioedit_R"   ? 0
                        : name.full == "deng_audioedit_G" ? 1
                                                          : 2;
    const auto value = static_cast<uint8_t>(
        lighting::ParseColourLevel(t.editor->GetAudioColourText(channel)).value);
    uint8_t* foreground[] = {&audio.fgColorR, &audio.fgColorG, &audio.fgColorB};
    uint8_t* background[] = {&audio.bkColorR, &audio.bkColorG, &audio.bkColorB};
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
        audio.bkColorR = 0;
        audio.bkColorG = 0;
        audio.bkColorB = 0;
        Store(t, audio);
    }
}

}  // namespace app
