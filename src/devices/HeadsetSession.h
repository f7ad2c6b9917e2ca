// HeadsetSession: the USB headset. Its lighting and status go over its link
// the mouse pad's way; its audio (equaliser, microphone, monitoring, voice
// effect) goes through the audio configuration library. The profile keeps
// the audio settings; each first contact starts the library's side again and
// brings the headset to them, as does every profile switch or reset.
#pragma once

#include "devices/HeadsetAudio.h"
#include "devices/PadSession.h"

namespace devices {

class HeadsetSession : public PadSession {
public:
    HeadsetSession();
    ~HeadsetSession() override;

    // The library the audio goes through (nullptr: none; lighting still works).
    void SetAudioLibrary(IHeadsetAudioLibrary* library);

    HeadsetAudioSettings AudioSettings() const;
    AudioState AudioStatus() const { return m_audio.State(); }
    AudioFeatures AudioFeatureSet() const { return m_audio.Features(); }
    HeadsetLibraryValues LibraryValues() const { return m_audio.Values(); }

    // The user's changes in the headset's editors, on the caller's thread:
    // each goes to the headset at once, and what the headset took is kept
    // in the profile (saved). AudioSettings() then holds what to show.
    static constexpr int kMaxCustomCurves = 20;
    // Choice 1..12: that preset; 13: custom, with the selected curve if any.
    void SelectEqChoice(int choice);
    // A band moved: the equaliser becomes custom with no curve selected; the
    // band is written to the headset but kept only when saved as a curve.
    void ChangeBand(int band, int value);
    // The custom curve at index, written and selected.
    void LoadCustomCurve(int index);
    enum class CurveSave { kNothing = -1, kNameTaken = 0, kSaved = 1 };
    // With a name: a new curve of the bands shown (at most 20; a name is
    // taken whatever its letters' case). Without: the bands shown go into
    // the selected curve.
    CurveSave SaveCustomCurve(const std::wstring& name);
    // The selected curve removed; the first left is selected, or preset 1
    // when none is left; what is shown is written to the headset.
    void DeleteCustomCurve();
    // The microphone, monitoring, surround and voice effect: false, with
    // nothing kept, when the headset did not take the change.
    bool SetMicOn(bool on);
    bool SetMicLevel(int percent);
    bool SetMonitorOn(bool on);
    bool SetMonitorLevel(int percent);
    bool SetSurroundOn(bool on);
    bool SetVoiceEffectOn(bool on);
    bool SelectVoiceEffect(int effect);

    void ResetProfile() override;
    // The profile's audio settings brought to the headset, queued.
    Ticket ApplyAudio(DoneCallback done = {});
    // The library calls the last bringing made.
    int LastApplyCalls() const { return m_lastApplyCalls.load(); }

protected:
    void ApplyProfile() override;
    CommandOutcome RunFirstContact(platform::Event& stop, uint64_t edits) override;
    CommandOutcome RunWriteProfile() override;

private:
    profile::CVo6533Profiledata& Vo6533Data();
    void RunApplyAudio();
    // The stored values into the profile, saved (state lock held).
    void KeepStages();
    // The bands shown written to the headset (state lock held for reading).
    void WriteShownBands();

    HeadsetAudio m_audio;
    HeadsetAudioSettings m_settings;
    std::atomic<int> m_lastApplyCalls{0};
};

}  // namespace devices
