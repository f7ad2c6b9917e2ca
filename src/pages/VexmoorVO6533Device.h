// CVexmoorVO6533Device: the page of the VO6533 headset, a view over its
// HeadsetSession. It shows the headset's lighting on the picture's thirteen
// lights and in the lighting editor, like the mouse pad's page, and the
// profile's audio settings in the equaliser and microphone editor and the
// voice effect editor; what the headset's audio library does not offer is
// shown disabled with a line that says why.
#pragma once

#include "pages/VexmoorUSBDevice.h"

namespace devices {
class HeadsetSession;
}  // namespace devices

namespace pages {

class IPageMagicEditor;
class IPageVoiceEditor;

class CVexmoorVO6533Device : public CVexmoorUSBDevice {
public:
    std::string GetClass() const override;
    void* GetInterface(const std::string& name) override;

    void InitPage() override;
    void RefreshUi() override;

    // The user's changes in the headset's editors (the main window routes
    // them here): each reaches the headset through the session, and the
    // editors then show what the session kept (a change the headset refused
    // shows the setting as it was).
    void OnEqChoice(int choice);
    void OnBandReleased(int band);
    void OnCurveSelected();
    // 1 saved, 0 the name is taken, -1 nothing to save.
    int OnSaveCurve();
    void OnDeleteCurve();
    void OnMicOption();
    void OnMicLevel();
    void OnMonitorOption();
    void OnMonitorLevel();
    void OnSurroundOption();
    void OnVoiceEffectOption();
    void OnVoiceEffect(int effect);

    // The headset's session (nullptr without one).
    devices::HeadsetSession* Headset();
    IPageVoiceEditor* VoiceEditor() const { return m_voiceEditor; }
    IPageMagicEditor* MagicEditor() const { return m_magicEditor; }

private:
    void ShowAudio(devices::HeadsetSession& headset);
    void ShowSurround(bool on, bool available, const std::string& note);
    bool SurroundOptionOn();

    IPageVoiceEditor* m_voiceEditor = nullptr;
    IPageMagicEditor* m_magicEditor = nullptr;
};

}  // namespace pages
