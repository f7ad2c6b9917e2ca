/*
 * Serves the library's backend calls from the process's simulated headset. Only devices labelled
 * 'A' and 'B' reach the headset's channel states and effect map; any other label is refused for
 * values and gets a fixed two-entry feature list. Open consumes an armed init fault, Enumerate
 * honours the no-device fault, and Record logs each call before deciding whether a once fault
 * fails it.
 */
#include "osconf/SimHeadsetBackend.h"

namespace osconf {

namespace {

// The label alone decides, not the device's index or class.
bool IsHeadset(const BackendDevice& device) {
    return device.label == 'A' || device.label == 'B';
}

}  // namespace

ConfResult SimHeadsetBackend::Open() {
    // TakeInitFault clears the flag, so only the first Open after "fault init" fails.
    return m_headset.TakeInitFault() ? kConfNotInitialised : kConfSuccess;
}

std::vector<BackendDevice> SimHeadsetBackend::Enumerate() {
    // Checked on every call, so "fault nodevice" empties the next enumeration without a new Open.
    if (m_headset.NoDevice()) {
        return {};
    }
    return {{0, 7, 1, 'O'}, {0, 1, 1, 'A'}, {1, 2, 1, 'B'}};
}

SimHeadset::ChannelState* SimHeadsetBackend::ChannelOf(const BackendDevice& device,
                                                       Channel channel) {
    // The device only grants access; the channel argument picks the state, so A and B both reach
    // the same three channels.
    return IsHeadset(device) ? &m_headset.ChannelAt(channel) : nullptr;
}

ConfResult SimHeadsetBackend::ReadRange(const BackendDevice& device, Channel channel,
                                        ChannelRange& range) {
    const auto* state = ChannelOf(device, channel);
    if (state == nullptr) {
        return kConfUnsupported;
    }
    range = state->range;
    return kConfSuccess;
}

ConfResult SimHeadsetBackend::ReadScalar(const BackendDevice& device, Channel channel,
                                         double& scalar) {
    const auto* state = ChannelOf(device, channel);
    if (state == nullptr) {
        return kConfUnsupported;
    }
    scalar = state->scalar;
    return kConfSuccess;
}

ConfResult SimHeadsetBackend::WriteScalar(const BackendDevice& device, Channel channel,
                                          double scalar) {
    auto* state = ChannelOf(device, channel);
    if (state == nullptr) {
        return kConfUnsupported;
    }
    state->scalar = scalar;
    return kConfSuccess;
}

ConfResult SimHeadsetBackend::ReadMute(const BackendDevice& device, Channel channel, int& muted) {
    const auto* state = ChannelOf(device, channel);
    if (state == nullptr) {
        return kConfUnsupported;
    }
    muted = state->muted;
    return kConfSuccess;
}

ConfResult SimHeadsetBackend::WriteMute(const BackendDevice& device, Channel channel, int muted) {
    auto* state = ChannelOf(device, channel);
    if (state == nullptr) {
        return kConfUnsupported;
    }
    state->muted = muted;
    return kConfSuccess;
}

ConfResult SimHeadsetBackend::ReadInteger(const BackendDevice& device, std::string_view name,
                                          int& value) {
    if (!IsHeadset(device)) {
        return kConfUnsupported;
    }
    const auto stored = m_headset.Integer(device.label, name);
    if (!stored) {
        // An effect never written reports no value rather than unsupported, so callers can tell an
        // empty setting from a device without effects.
        return kConfNoValue;
    }
    value = *stored;
    return kConfSuccess;
}

ConfResult SimHeadsetBackend::WriteInteger(const BackendDevice& device, std::string_view name,
                                           int value) {
    if (!IsHeadset(device)) {
        return kConfUnsupported;
    }
    m_headset.SetInteger(device.label, name, value);
    return kConfSuccess;
}

ConfResult SimHeadsetBackend::ReadFeatures(const BackendDevice& device,
                                           std::vector<std::string>& features) {
    // Only headset devices see the feature-count fault; any other device reports Volume and Mute.
    features =
        IsHeadset(device) ? m_headset.Features() : std::vector<std::string>{"Volume", "Mute"};
    return kConfSuccess;
}

ConfResult SimHeadsetBackend::Record(std::string_view call, std::string_view property) {
    // Logged before the fault check, so a call failed by a once fault is still logged and counted.
    m_headset.Log(call);
    return m_headset.TakeOnceFault(property) ? kConfUnsupported : kConfSuccess;
}

}  // namespace osconf
