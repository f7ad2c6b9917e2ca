// HeadsetAudio: the headset's audio side as its session drives it through the
// audio configuration library: the start (the library initialised, every
// property given a value, the current values read), and the profile's audio
// settings (equaliser, microphone, monitoring, voice effect) brought to the
// headset. It remembers what the headset holds, so that a switch of profiles
// writes only what differs. Calls may come from any thread; they are taken
// one at a time.
#pragma once

#include <array>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "devices/HeadsetAudioLibrary.h"
#include "profile/CVo6533Profiledata.h"

namespace devices {

constexpr int kEqBands = profile::CVo6533Profiledata::kBands;
using EqBands = std::array<int, kEqBands>;

// The headset's audio settings as the profile keeps them: the eight stored
// values, the ten bands of the chosen equaliser and the custom curves' names.
struct HeadsetAudioSettings {
    profile::SystemSetStages stages;
    EqBands bands{};
    std::vector<std::wstring> customNames;
    // The custom curve the list shows selected (-1: none).
    int customSelected = -1;
};

constexpr int kMinBandGain = -20;
constexpr int kMaxBandGain = 20;

// The library's values read at the start, as text: levels and ranges "%.2f",
// switches "%d". Empty until read; a failed read keeps the previous text.
struct HeadsetLibraryValues {
    std::string micMax, micMin, micStep, micVolume, micScalar, micMute;
    std::string monitorMax, monitorMin, monitorStep, monitorVolume, monitorScalar, monitorMute;
    std::string magicEnable, magicSelection;
};

// The bands of built-in equaliser preset type (1..12); type 5 (flat) for any
// other type.
const EqBands& EqPresetBands(int type);
// "EQ_Slider1" .. "EQ_Slider10" for band 0..9.
const char* EqBandProperty(int band);

class HeadsetAudio {
public:
    void SetLibrary(IHeadsetAudioLibrary* library);

    // The library initialised (loaded the first time), every property given
    // a value where it has none yet, the current values read. What the
    // headset held before is forgotten: it may have been changed meanwhile.
    AudioState Start();
    AudioState State() const;
    AudioFeatures Features() const;
    HeadsetLibraryValues Values() const;

    // The settings brought to the headset: what the headset lacks is left
    // out, what it holds already is not written again. The number of library
    // calls made.
    int Apply(const HeadsetAudioSettings& settings);

    // The user's changes, each written at once whatever the headset was
    // thought to hold (kNoLibrary before a successful start).
    AudioResult Write(AudioDevice device, const char* property, int32_t value,
                      const AudioParameter& parameter = {});
    // A level 0..100 % as the library's scalar; the level in dB it gives
    // (readBack) read again into the values.
    AudioResult WriteLevel(AudioDevice device, const char* property, int percent,
                           const AudioParameter& parameter, const char* readBack,
                           const AudioParameter& readParameter);
    // "Enable_EQ_GFX" on and the ten bands; the number of calls.
    int WriteEqualiser(const EqBands& bands);

private:
    using Key = std::pair<AudioDevice, std::string>;
    void EnsureValues();
    void ReadValues();
    void ReadText(AudioDevice device, const char* property, std::string& text,
                  const AudioParameter& parameter = {});
    // Writes value unless the headset is known to hold it; counts the call.
    void WriteIntOnce(AudioDevice device, const char* property, int32_t value,
                      const AudioParameter& parameter = {});
    void WriteLevelOnce(AudioDevice device, const char* property, int percent,
                        const AudioParameter& parameter);
    void ApplyEqualiser(const EqBands& bands);
    bool Ready() const;
    AudioResult WriteNow(AudioDevice device, const char* property, int32_t value,
                         const AudioParameter& parameter);

    mutable std::mutex m_mutex;
    IHeadsetAudioLibrary* m_library = nullptr;
    HeadsetLibraryValues m_values;
    // What the headset holds, as last read or written (levels in percent).
    std::map<Key, int> m_held;
    int m_calls = 0;
};

}  // namespace devices
