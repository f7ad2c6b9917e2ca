#include "devices/HeadsetSession.h"

#include "platform/Trace.h"

namespace devices {

HeadsetSession::HeadsetSession() : PadSession(kDeviceHeadset) {
    SetProfileData(std::make_unique<profile::CVo6533Profiledata>());
}

HeadsetSession::~HeadsetSession() {
    StopWorkers();
}

void HeadsetSession::SetAudioLibrary(IHeadsetAudioLibrary* library) {
    m_audio.SetLibrary(library);
}

profile::CVo6533Profiledata& HeadsetSession::Vo6533Data() {
    return static_cast<profile::CVo6533Profiledata&>(ProfileData());
}

HeadsetAudioSettings HeadsetSession::AudioSettings() const {
    auto lock = StateLock();
    return m_settings;
}

// The stored values, the bands of the chosen equaliser (the selected custom
// curve's for the custom type) and the custom curves' names.
void HeadsetSession::ApplyProfile() {
    PadSession::ApplyProfile();
    profile::CVo6533Profiledata& data = Vo6533Data();
    HeadsetAudioSettings settings;
    settings.stages = data.ReadSystemSetStages();
    const int type = settings.stages.eqType;
    const std::vector<int> bands = type == profile::CVo6533Profiledata::kCustomEqType
                                       ? data.ReadCustomEqValues(settings.stages.customEqSeletIndex)
                                       : data.ReadEqValues(type);
    for (size_t b = 0; b < bands.size() && b < settings.bands.size(); ++b) {
        settings.bands[b] = bands[b];
    }
    settings.customNames = data.ReadCustomEqNames();
    m_settings = settings;
}

void HeadsetSession::ResetProfile() {
    PadSession::ResetProfile();
    ApplyAudio();
}

Ticket HeadsetSession::ApplyAudio(DoneCallback done) {
    return PostJob(
        "apply audio",
        [this](platform::Event&) {
            RunApplyAudio();
            return CommandOutcome{};
        },
        std::move(done), false);
}

void HeadsetSession::RunApplyAudio() {
    const int calls = m_audio.Apply(AudioSettings());
    m_lastApplyCalls = calls;
    if (calls > 0) {
        platform::TraceF("耳机音频设置已应用：%d 次调用", calls);
    }
}

// The audio side does not need the link: a headset whose lighting does not
// answer still has its sound settings brought to it.
CommandOutcome HeadsetSession::RunFirstContact(platform::Event& stop, uint64_t edits) {
    const CommandOutcome lighting = PadSession::RunFirstContact(stop, edits);
    if (stop.IsSet()) {
        return lighting;
    }
    const AudioState state = m_audio.Start();
    if (state == AudioState::kReady) {
        RunApplyAudio();
    }
    Tell([](ISessionObserver& o) { o.OnSessionRefresh(); });
    return lighting;
}

CommandOutcome HeadsetSession::RunWriteProfile() {
    RunApplyAudio();
    return PadSession::RunWriteProfile();
}

}  // namespace devices
