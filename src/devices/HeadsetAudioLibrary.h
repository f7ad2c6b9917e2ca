// IHeadsetAudioLibrary: the headset's audio configuration library as the
// headset's session uses it: initialised once per first contact, then
// properties read as text and written as integers or scalars on one of the
// headset's two audio devices. The binding that loads the real library lives
// above this folder; tests give a session their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace devices {

// kPlayback: the headset's playback device (equaliser, reverb, surround,
// speaker). kCapture: its microphone device (microphone level and mute,
// monitoring, noise cancellation, voice effects).
enum class AudioDevice { kPlayback = 0, kCapture = 1 };

// The library's results, and kNoLibrary when no library is loaded (or its
// initialisation failed): nothing was called then.
enum class AudioResult {
    kOk,
    kUnsupported,
    kNoValue,
    kBadDevice,
    kNotInitialised,
    kOutOfRange,
    kFailed,
    kNoLibrary
};

// Where initialisation ended.
enum class AudioState {
    kNotStarted,  // not initialised yet
    kNoLibrary,   // the library is missing, lacks an export, or failed to load
    kInitFailed,  // its initialisation failed ("ConfLibInit called failed!")
    kNoHeadset,   // initialised, but it finds no headset
    kReady,
};

// What the headset's audio devices offer, from their feature lists. A
// feature the headset lacks answers "unsupported"; its controls are shown
// disabled.
struct AudioFeatures {
    bool volume = false;
    bool mute = false;
    bool micVolume = false;
    bool micMute = false;
    bool micMonitor = false;
    bool eq = false;
    bool surround = false;
    bool reverb = false;
    bool noiseCancel = false;
    bool magicVoice = false;
    // A feature list shorter than the library's full one (seven items or more).
    bool partial = false;
};

// A property call's parameter words; empty for a call without parameter.
using AudioParameter = std::vector<int32_t>;

class IHeadsetAudioLibrary {
public:
    virtual ~IHeadsetAudioLibrary() = default;
    // Loads the library the first time, initialises it, finds the headset's
    // two devices and reads their features.
    virtual AudioState Initialise() = 0;
    virtual AudioState State() const = 0;
    virtual AudioFeatures Features() const = 0;
    // A property's value as text (numbers with "."), within what the library
    // answered.
    virtual AudioResult Read(AudioDevice device, const char* property, std::string& text,
                             const AudioParameter& parameter = {}) = 0;
    virtual AudioResult WriteInt(AudioDevice device, const char* property, int32_t value,
                                 const AudioParameter& parameter = {}) = 0;
    // The scalar volumes: 0..1.
    virtual AudioResult WriteScalar(AudioDevice device, const char* property, float value,
                                    const AudioParameter& parameter = {}) = 0;
};

}  // namespace devices
