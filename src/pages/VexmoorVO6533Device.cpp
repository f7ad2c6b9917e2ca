/*
 * Ties the headset's page to its HeadsetSession. InitPage binds the voice and magic editors from
 * the page's controls, and RefreshUi reloads the session's name lists and shows lighting and
 * audio. Each On handler passes one user change to the session and then redraws every audio
 * control through ShowAudio. ShowAudio reads the settings, library state and feature set from the
 * session each time, so the controls show what the session holds rather than what the user
 * entered. The editors, manager and session are optional, and each path checks the ones it touches
 * first.
 */
#include "pages/VexmoorVO6533Device.h"

#include "devices/HeadsetSession.h"
#include "pages/PageEditors.h"
#include "profile/WideText.h"
#include "uilib/OptionUI.h"
#include "uilib/PaintManagerUI.h"

namespace pages {
namespace {

// The line under the audio editors for where the library's start ended.
std::string AudioNote(devices::AudioState state, const devices::AudioFeatures& features) {
    // Returns a text key for the note line. Only kReady without features.partial yields an empty
    // key, which ShowSurround uses to hide its line; a partial library still gets a warning.
    switch (state) {
        case devices::AudioState::kNoLibrary:
            return "hs_audio_no_library";
        case devices::AudioState::kInitFailed:
            return "hs_audio_init_failed";
        case devices::AudioState::kNoHeadset:
            return "hs_audio_no_headset";
        case devices::AudioState::kReady:
            return features.partial ? "hs_audio_partial" : "";
        case devices::AudioState::kNotStarted:
            break;
    }
    // kNotStarted, and any state value not listed above, ends here with the starting note.
    return "hs_audio_starting";
}

}  // namespace

std::string CVexmoorVO6533Device::GetClass() const {
    return "VexmoorVO6533Device";
}

// Answers for its own class name with itself and leaves every other name to the USB device base.
void* CVexmoorVO6533Device::GetInterface(const std::string& name) {
    if (name == "VexmoorVO6533Device") {
        return this;
    }
    return CVexmoorUSBDevice::GetInterface(name);
}

devices::HeadsetSession* CVexmoorVO6533Device::Headset() {
    // Null both without a session and when the session is some other kind, since dynamic_cast of a
    // pointer yields null on a mismatch; every audio handler uses this to skip its work.
    return HasSession() ? dynamic_cast<devices::HeadsetSession*>(&Session()) : nullptr;
}

void CVexmoorVO6533Device::InitPage() {
    // The base page is set up first. With no paint manager the editors stay null, and the handlers
    // that need them do nothing.
    CVexmoorUSBDevice::InitPage();
    if (m_pManager == nullptr) {
        return;
    }
    PageAnchors anchors;
    anchors.Bind(*m_pManager, this);
    m_voiceEditor = anchors.VoiceEditor();
    m_magicEditor = anchors.MagicEditor();
}

void CVexmoorVO6533Device::RefreshUi() {
    if (!HasSession()) {
        return;
    }
    // Runs before the editors are filled, so what they read from the session comes after the
    // reload.
    Session().LoadNameLists();
    // The light editor is used only when it implements IPageLightSetup, and audio is shown only
    // for a headset session.
    if (auto* editor = dynamic_cast<IPageLightSetup*>(m_lightEditor)) {
        editor->ShowLightSettings(Session().Lighting());
    }
    if (devices::HeadsetSession* headset = Headset()) {
        ShowAudio(*headset);
    }
}

// The profile's settings, whatever the library offers: what the headset
// lacks stays visible, disabled.
void CVexmoorVO6533Device::ShowAudio(devices::HeadsetSession& headset) {
    const devices::HeadsetAudioSettings settings = headset.AudioSettings();
    const devices::AudioState state = headset.AudioStatus();
    const devices::AudioFeatures features = headset.AudioFeatureSet();
    const std::string note = AudioNote(state, features);
    const profile::SystemSetStages& s = settings.stages;
    // With a custom EQ the stored index is selected in the name list and the layout is editable.
    // Otherwise -1 selects no name and the layout is disabled.
    const bool custom = s.eqType == profile::CVo6533Profiledata::kCustomEqType;
    if (m_voiceEditor != nullptr) {
        m_voiceEditor->SelectEqOption(s.eqType);
        for (int band = 0; band < devices::kEqBands; ++band) {
            m_voiceEditor->SetBand(band, settings.bands[static_cast<size_t>(band)]);
        }
        m_voiceEditor->SetCustomNames(settings.customNames, custom ? s.customEqSeletIndex : -1);
        m_voiceEditor->SetCustomLayoutEnabled(custom);
        m_voiceEditor->SetMicOption(s.micInSelect != 0);
        m_voiceEditor->SetMicLevel(s.micInValue);
        m_voiceEditor->SetMonitorOption(s.micMoniterSelect != 0);
        m_voiceEditor->SetMonitorLevel(s.micMoniterValue);
        // The microphone row counts as available when either mute or volume is offered. The voice
        // editor always gets the note, which is empty when the library is fully ready.
        m_voiceEditor->ShowAvailable(features.eq, features.micMute || features.micVolume,
                                     features.micMonitor, note);
    }
    if (m_magicEditor != nullptr) {
        m_magicEditor->SetEffectOn(s.magicEnable != 0);
        m_magicEditor->SelectEffect(s.magicType);
        // The magic editor and the surround controls get the note only when their own feature is
        // missing, so a working feature shows no warning even on a partial library.
        m_magicEditor->ShowAvailable(features.magicVoice, features.magicVoice ? "" : note);
    }
    ShowSurround(s.surroundEnable != 0, features.surround, features.surround ? "" : note);
}

void CVexmoorVO6533Device::ShowSurround(bool on, bool available, const std::string& note) {
    if (m_pManager == nullptr) {
        return;
    }
    // Each surround control is looked up by name on every call and skipped when it is absent or of
    // another type.
    if (auto* option = dynamic_cast<DuiLib::COptionUI*>(
            m_pManager->FindSubControlByName(this, "virtual_surround_option"))) {
        option->Selected(on, false);
        option->SetEnabled(available);
    }
    if (DuiLib::CControlUI* card = m_pManager->FindSubControlByName(this, "hs_surround_card")) {
        card->SetEnabled(available);
    }
    if (DuiLib::CControlUI* line = m_pManager->FindSubControlByName(this, "hs_surround_note")) {
        line->SetText(note);
        // An empty note hides the line instead of leaving a blank row.
        line->SetVisible(!note.empty());
    }
}

bool CVexmoorVO6533Device::SurroundOptionOn() {
    auto* option = m_pManager != nullptr
                       ? dynamic_cast<DuiLib::COptionUI*>(
                             m_pManager->FindSubControlByName(this, "virtual_surround_option"))
                       : nullptr;
    // False when there is no manager, or when the option control is missing or not a COptionUI.
    return option != nullptr && option->IsSelected();
}

void CVexmoorVO6533Device::OnEqChoice(int choice) {
    if (devices::HeadsetSession* headset = Headset()) {
        headset->SelectEqChoice(choice);
        ShowAudio(*headset);
    }
}

void CVexmoorVO6533Device::OnBandReleased(int band) {
    devices::HeadsetSession* headset = Headset();
    if (headset == nullptr || m_voiceEditor == nullptr) {
        return;
    }
    // The new value is read back from the editor, so the band index alone identifies the change.
    // ShowAudio then shows what the session stored, which may differ from it.
    headset->ChangeBand(band, m_voiceEditor->GetBand(band));
    ShowAudio(*headset);
}

void CVexmoorVO6533Device::OnCurveSelected() {
    devices::HeadsetSession* headset = Headset();
    if (headset == nullptr || m_voiceEditor == nullptr) {
        return;
    }
    // Loads the curve whose name is selected in the editor.
    headset->LoadCustomCurve(m_voiceEditor->SelectedCustomName());
    ShowAudio(*headset);
}

int CVexmoorVO6533Device::OnSaveCurve() {
    devices::HeadsetSession* headset = Headset();
    if (headset == nullptr || m_voiceEditor == nullptr) {
        return -1;
    }
    // The typed name is converted from UTF-8 to wide text for the session.
    const auto saved = headset->SaveCustomCurve(profile::Utf8ToWide(m_voiceEditor->NameText()));
    // Only a successful save redraws the editors. The enum's value is returned as it stands, and
    // the -1 above also covers a missing session or editor.
    if (saved == devices::HeadsetSession::CurveSave::kSaved) {
        ShowAudio(*headset);
    }
    return static_cast<int>(saved);
}

void CVexmoorVO6533Device::OnDeleteCurve() {
    if (devices::HeadsetSession* headset = Headset()) {
        headset->DeleteCustomCurve();
        ShowAudio(*headset);
    }
}

void CVexmoorVO6533Device::OnMicOption() {
    // The mic, monitor and voice-effect handlers read the new value from their editor, so they
    // also require that editor.
    if (devices::HeadsetSession* headset = Headset(); headset != nullptr && m_voiceEditor) {
        headset->SetMicOn(m_voiceEditor->MicOptionOn());
        ShowAudio(*headset);
    }
}

void CVexmoorVO6533Device::OnMicLevel() {
    if (devices::HeadsetSession* headset = Headset(); headset != nullptr && m_voiceEditor) {
        headset->SetMicLevel(m_voiceEditor->GetMicLevel());
        ShowAudio(*headset);
    }
}

void CVexmoorVO6533Device::OnMonitorOption() {
    if (devices::HeadsetSession* headset = Headset(); headset != nullptr && m_voiceEditor) {
        headset->SetMonitorOn(m_voiceEditor->MonitorOptionOn());
        ShowAudio(*headset);
    }
}

void CVexmoorVO6533Device::OnMonitorLevel() {
    if (devices::HeadsetSession* headset = Headset(); headset != nullptr && m_voiceEditor) {
        headset->SetMonitorLevel(m_voiceEditor->GetMonitorLevel());
        ShowAudio(*headset);
    }
}

void CVexmoorVO6533Device::OnSurroundOption() {
    if (devices::HeadsetSession* headset = Headset()) {
        // The surround state is read from the option control itself; with no such control this
        // sends false.
        headset->SetSurroundOn(SurroundOptionOn());
        ShowAudio(*headset);
    }
}

void CVexmoorVO6533Device::OnVoiceEffectOption() {
    if (devices::HeadsetSession* headset = Headset(); headset != nullptr && m_magicEditor) {
        headset->SetVoiceEffectOn(m_magicEditor->IsEffectOn());
        ShowAudio(*headset);
    }
}

void CVexmoorVO6533Device::OnVoiceEffect(int effect) {
    if (devices::HeadsetSession* headset = Headset()) {
        // The effect and the EQ choice arrive as arguments, so these handlers need only the
        // session.
        headset->SelectVoiceEffect(effect);
        ShowAudio(*headset);
    }
}

}  // namespace pages
