// The properties the library answers: on which device class each lives, what
// kind of value it holds and the range a written integer must keep.
#pragma once

#include <string_view>

namespace osconf {

enum class PropertyKind {
    kMaxVol,    // the channel's highest level in dB (read only)
    kMinVol,    // its lowest level in dB (read only)
    kVolStep,   // its step in dB (read only)
    kLevel,     // its level in dB, from the scalar (read; an integer write is accepted)
    kScalar,    // its level as a fraction 0..1 (a float when written)
    kMute,      // its mute, 0 or 1
    kInteger,   // an effect setting, an integer in [min, max]
    kFeatures,  // the comma-separated feature list (read only)
};

// Which device classes answer a property.
enum PropertySides : unsigned { kSideA = 1, kSideB = 2, kSideAB = 3 };

struct PropertySpec {
    std::string_view name;
    unsigned sides;
    PropertyKind kind;
    bool monitoring;  // an "AA" property: the microphone monitoring channel
    int min;
    int max;
};

// The property of that name, or null when the library has none.
const PropertySpec* FindProperty(std::string_view name);

// Volume properties reply in single-byte text, every other one in UTF-16.
bool RepliesNarrow(PropertyKind kind);

}  // namespace osconf
