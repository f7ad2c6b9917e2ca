/*
 * Maps the backend's channels onto named ALSA mixer controls of one headset card and converts
 * between the mixer's raw volume steps and a scalar from 0 to 1. Enumerate must run first: it
 * reopens the mixer and picks each channel's control, and until it succeeds every control is
 * empty, so each call answers kConfUnsupported. The device argument of the other methods is
 * ignored, and all of them act on the controls the last Enumerate chose.
 */
#include "osconf/AlsaBackend.h"

#include <algorithm>
#include <cmath>

namespace osconf {

// Tries the names in order and returns the first with a volume in that direction, or an empty
// name, which the rest of the class reads as "no control".
std::string AlsaBackend::FirstWithVolume(std::initializer_list<const char*> names,
                                         MixerDirection direction) {
    for (const char* name : names) {
        if (m_mixer->HasVolume(name, direction)) {
            return name;
        }
    }
    return {};
}

std::vector<BackendDevice> AlsaBackend::Enumerate() {
    // Clears the state of the previous card first, so a failed search leaves no stale controls
    // behind.
    m_mixer->Close();
    for (auto& control : m_controls) {
        control = Control{};
    }
    const auto card = m_finder.FindCard();
    if (!card || !m_mixer->Open(*card)) {
        return {};
    }
    const auto playback = MixerDirection::kPlayback;
    const auto capture = MixerDirection::kCapture;
    m_controls[static_cast<int>(Channel::kSpeaker)] = {
        FirstWithVolume({"PCM", "Headset", "Speaker", "Master"}, playback), playback};
    m_controls[static_cast<int>(Channel::kMic)] = {FirstWithVolume({"Mic", "Capture"}, capture),
                                                   capture};
    // Monitoring feeds the microphone back to the playback side, hence the "Mic" element read in
    // the playback direction.
    m_controls[static_cast<int>(Channel::kMonitor)] = {FirstWithVolume({"Mic"}, playback),
                                                       playback};
    // Only the speaker and the microphone are reported as devices; each state is 1 when a control
    // was found and 0 otherwise.
    const uint32_t speakerState = ControlOf(Channel::kSpeaker).element.empty() ? 0 : 1;
    const uint32_t micState = ControlOf(Channel::kMic).element.empty() ? 0 : 1;
    return {{0, 1, speakerState, 'A'}, {1, 2, micState, 'B'}};
}

bool AlsaBackend::RawRange(const Control& control, long& min, long& max) {
    // Requiring max above min keeps the callers' divisions by max - min from dividing by zero.
    return m_mixer->VolumeRange(control.element, control.direction, min, max) && max > min;
}

ConfResult AlsaBackend::ReadRange(const BackendDevice&, Channel channel, ChannelRange& range) {
    const Control& control = ControlOf(channel);
    if (control.element.empty()) {
        return kConfUnsupported;
    }
    long min = 0;
    long max = 0;
    if (!RawRange(control, min, max) ||
        !m_mixer->VolumeRangeDb(control.element, control.direction, range.minDb, range.maxDb)) {
        return kConfBadDevice;
    }
    // dB per raw step: a raw range of 0..31 over -46.5..0 dB gives 1.5 dB.
    range.stepDb = (range.maxDb - range.minDb) / static_cast<double>(max - min);
    return kConfSuccess;
}

ConfResult AlsaBackend::ReadScalar(const BackendDevice&, Channel channel, double& scalar) {
    const Control& control = ControlOf(channel);
    if (control.element.empty()) {
        return kConfUnsupported;
    }
    long min = 0;
    long max = 0;
    long value = 0;
    if (!RawRange(control, min, max) ||
        !m_mixer->GetVolume(control.element, control.direction, value)) {
        return kConfBadDevice;
    }
    // Raw value to 0..1: min 0, max 31 and value 16 give about 0.516; the clamp covers a raw value
    // outside the reported range.
    scalar =
        std::clamp(static_cast<double>(value - min) / static_cast<double>(max - min), 0.0, 1.0);
    return kConfSuccess;
}

ConfResult AlsaBackend::WriteScalar(const BackendDevice&, Channel channel, double scalar) {
    const Control& control = ControlOf(channel);
    if (control.element.empty()) {
        return kConfUnsupported;
    }
    long min = 0;
    long max = 0;
    if (!RawRange(control, min, max)) {
        return kConfBadDevice;
    }
    // Inverse of ReadScalar: 0.5 over 0..31 gives 0 + lround(15.5) = 16, since halves round away
    // from zero.
    const long value = min + std::lround(scalar * static_cast<double>(max - min));
    return m_mixer->SetVolume(control.element, control.direction, value) ? kConfSuccess
                                                                         : kConfBadDevice;
}

ConfResult AlsaBackend::ReadMute(const BackendDevice&, Channel channel, int& muted) {
    const Control& control = ControlOf(channel);
    if (control.element.empty() || !m_mixer->HasSwitch(control.element, control.direction)) {
        return kConfUnsupported;
    }
    bool on = false;
    if (!m_mixer->GetSwitch(control.element, control.direction, on)) {
        return kConfBadDevice;
    }
    // An ALSA switch that is on lets sound pass, so muted is its inverse.
    muted = on ? 0 : 1;
    return kConfSuccess;
}

ConfResult AlsaBackend::WriteMute(const BackendDevice&, Channel channel, int muted) {
    const Control& control = ControlOf(channel);
    if (control.element.empty() || !m_mixer->HasSwitch(control.element, control.direction)) {
        return kConfUnsupported;
    }
    return m_mixer->SetSwitch(control.element, control.direction, muted == 0) ? kConfSuccess
                                                                              : kConfBadDevice;
}

ConfResult AlsaBackend::ReadFeatures(const BackendDevice&, std::vector<std::string>& features) {
    features.clear();
    const auto add = [&](Channel channel, const char* volume, const char* mute) {
        const Control& control = ControlOf(channel);
        if (control.element.empty()) {
            return;
        }
        features.emplace_back(volume);
        // The monitor passes no mute name, so only its volume feature is listed.
        if (mute != nullptr && m_mixer->HasSwitch(control.element, control.direction)) {
            features.emplace_back(mute);
        }
    };
    add(Channel::kSpeaker, "Volume", "Mute");
    add(Channel::kMic, "MicVolume", "MicMute");
    add(Channel::kMonitor, "MicMonitor", nullptr);
    return kConfSuccess;
}

}  // namespace osconf
