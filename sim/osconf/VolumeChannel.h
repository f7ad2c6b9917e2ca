// The headset's volume channels and how a level in dB follows from a scalar.
#pragma once

#include <algorithm>
#include <cmath>

#include "osconf/PropertyTable.h"

namespace osconf {

// The speaker (class 0), the microphone input (class 1) and the microphone
// monitoring, the microphone's playback into the headset (class 1, the "AA"
// properties).
enum class Channel { kSpeaker, kMic, kMonitor };

// A channel's range in dB.
struct ChannelRange {
    double minDb = 0;
    double maxDb = 0;
    double stepDb = 0;
};

inline Channel ChannelFor(int deviceClass, const PropertySpec& spec) {
    if (deviceClass == 0) {
        return Channel::kSpeaker;
    }
    return spec.monitoring ? Channel::kMonitor : Channel::kMic;
}

// The level in dB of a scalar 0..1: the range's minimum plus the scalar's
// share of the range, on the range's steps.
inline double LevelOf(const ChannelRange& range, double scalar) {
    const double span = (range.maxDb - range.minDb) * scalar;
    double level = range.minDb + span;
    if (range.stepDb > 0) {
        level = range.minDb + std::round(span / range.stepDb) * range.stepDb;
    }
    return std::min(level, range.maxDb);
}

}  // namespace osconf
