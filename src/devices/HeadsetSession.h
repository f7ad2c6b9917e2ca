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

    HeadsetAudio m_audio;
    HeadsetAudioSettings m_settings;
    std::atomic<int> m_lastApplyCalls{0};
};

}  // namespace devices
