/*
 * Drives the headset's audio properties through IHeadsetAudioLibrary and keeps m_held, a map from
 * device and property name to the integer (or percent) the headset is known to hold. Start clears
 * that map and initialises the library. Only when the library reports kReady does Start give every
 * supported property in FirstUseProperties a value and read the text values the session shows.
 * Apply then writes a profile's settings through the Once writers, which skip values already held
 * and count each call made, while Write, WriteLevel and WriteEqualiser write at once. Every public
 * method takes m_mutex; the private helpers expect it held and never lock.
 */
#include "devices/HeadsetAudio.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/Trace.h"

namespace devices {
namespace {

// kA and kB are short names for the playback and capture devices, used in the property tables and
// calls below.
constexpr AudioDevice kA = AudioDevice::kPlayback;
constexpr AudioDevice kB = AudioDevice::kCapture;

// Built-in equaliser curves, one row of ten band gains per preset type 1..12, stored at index type
// - 1; EqPresetBands picks the row.
constexpr EqBands kPresets[12] = {
    {7, 11, 2, -3, -1, 4, 9, 12, 9, 5},   {7, 11, 6, -3, -11, -1, 6, 13, 6, 13},
    {10, 4, 0, -3, -4, -3, -2, -1, 0, 0}, {2, 1, -2, -3, -5, -7, 0, 4, 9, 8},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},       {7, 14, -13, -6, -1, 8, 13, 7, 2, 6},
    {14, 10, 4, 0, -4, -3, -1, 1, 2, 3},  {2, 1, -2, -3, -5, -1, 7, 11, 15, 13},
    {8, 2, -4, -8, 1, 3, 8, 11, 14, 16},  {-3, 4, 10, 0, -11, 3, 9, 13, 6, 0},
    {18, 14, 8, 2, -3, -6, -1, 2, 5, 6},  {2, 1, -2, -4, -8, 4, 12, 16, 18, 15},
};
// The type used for any out-of-range preset; its row, index 4, is the all-zero one.
constexpr int kFlatPreset = 5;

// Property names of the ten bands in band order; EqBandProperty, ApplyEqualiser and WriteEqualiser
// index it by band 0..9.
constexpr const char* kBandProperties[kEqBands] = {
    "EQ_Slider1", "EQ_Slider2", "EQ_Slider3", "EQ_Slider4", "EQ_Slider5",
    "EQ_Slider6", "EQ_Slider7", "EQ_Slider8", "EQ_Slider9", "EQ_Slider10",
};

// A property the headset must hold a value for, and the feature it belongs to.
struct FirstUse {
    AudioDevice device;
    const char* property;
    // Pointer to the AudioFeatures flag that must be set for this property to be read or seeded;
    // EnsureValues tests it with features.*feature.
    bool AudioFeatures::*feature;
    // Parameter words passed with both the read and the seeding write of this property.
    AudioParameter parameter;
    // Read as a level (a fraction 0..1) rather than an integer.
    bool level = false;
};

// Built once, on the first call, by the lambda into a function-local static, then shared.
// EnsureValues walks it in this order: surround, noise cancellation, microphone volume, equaliser
// switch, the ten bands, reverb, mute, monitoring, voice effect.
const std::vector<FirstUse>& FirstUseProperties() {
    static const std::vector<FirstUse> list = [] {
        std::vector<FirstUse> l = {
            {kA, "XearSurrHP_Enable", &AudioFeatures::surround, {}},
            {kA, "XearSurrHP_Room", &AudioFeatures::surround, {}},
            {kA, "XearSurrHP_Mode", &AudioFeatures::surround, {}},
            {kA, "VirtualSurroundEffectControl", &AudioFeatures::surround, {4, -1, 0}},
            {kB, "Enable_ENC_LFX", &AudioFeatures::noiseCancel, {0}},
            {kB, "ENC_SELFCALIB", &AudioFeatures::noiseCancel, {0}},
            {kB, "VolumeControl", &AudioFeatures::micVolume, {-1}},
            {kA, "Enable_EQ_GFX", &AudioFeatures::eq, {}},
        };
        for (const char* band : kBandProperties) {
            l.push_back({kA, band, &AudioFeatures::eq, {}});
        }
        const std::vector<FirstUse> rest = {
            {kA, "Enable_RFX_GFX", &AudioFeatures::reverb, {}},
            {kA, "RFX_ENVIRONMENT", &AudioFeatures::reverb, {}},
            {kA, "RFX_ROOMSIZE", &AudioFeatures::reverb, {}},
            {kB, "MuteControl", &AudioFeatures::micMute, {}},
            {kB, "VolumeScalarControl", &AudioFeatures::micVolume, {-1}, true},
            {kB, "AAVolumeControl", &AudioFeatures::micMonitor, {0}},
            {kB, "AAMuteControl", &AudioFeatures::micMonitor, {}},
            {kB, "AAVolumeScalarControl", &AudioFeatures::micMonitor, {0}, true},
            {kB, "Enable_MAGICVOICE", &AudioFeatures::magicVoice, {}},
            {kB, "MagicVoice_Selection", &AudioFeatures::magicVoice, {}},
        };
        l.insert(l.end(), rest.begin(), rest.end());
        return l;
    }();
    return list;
}

// Numbers as the library writes them ("." whatever the locale).
bool ParseNumber(const std::string& text, double& value) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // Leading spaces are skipped because from_chars rejects them. Trailing text after the number
    // is accepted, so " 12.50 dB" gives 12.5.
    while (begin < end && *begin == ' ') {
        ++begin;
    }
    const auto [last, error] = std::from_chars(begin, end, value);
    // Fails when no characters were consumed, when the value is out of range, or when the value is
    // infinity or NaN, which from_chars can produce from "inf" or "nan".
    return error == std::errc() && last != begin && std::isfinite(value);
}

// A fraction gets fixed two decimals, -3.456 giving "-3.46". Otherwise the value is rounded to the
// nearest integer, halves away from zero, so 6.5 gives "7".
std::string Formatted(double value, bool fraction) {
    char text[48];
    const auto result =
        fraction
            ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2)
            : std::to_chars(text, text + sizeof text, static_cast<long long>(std::lround(value)));
    return std::string(text, result.ptr);
}

}  // namespace

// Types 1..12 select row type - 1. Anything else, 0 or 13 say, becomes 5 and so selects row 4, the
// flat curve.
const EqBands& EqPresetBands(int type) {
    return kPresets[(type >= 1 && type <= 12 ? type : kFlatPreset) - 1];
}

// An out-of-range band gives an empty name instead of indexing past the table.
const char* EqBandProperty(int band) {
    return band >= 0 && band < kEqBands ? kBandProperties[band] : "";
}

// A new library makes the held values meaningless, since they were read or written through the old
// one.
void HeadsetAudio::SetLibrary(IHeadsetAudioLibrary* library) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_library = library;
    m_held.clear();
}

// kNoLibrary when none is set; otherwise whatever state the library itself reports.
AudioState HeadsetAudio::State() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_library != nullptr ? m_library->State() : AudioState::kNoLibrary;
}

// All flags stay false unless a library is set and ready, so callers can test features without
// checking State first.
AudioFeatures HeadsetAudio::Features() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_library != nullptr && m_library->State() == AudioState::kReady ? m_library->Features()
                                                                            : AudioFeatures{};
}

HeadsetLibraryValues HeadsetAudio::Values() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_values;
}

// m_held is cleared even when the start fails, so nothing believed about the headset survives a
// restart.
AudioState HeadsetAudio::Start() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_held.clear();
    if (m_library == nullptr) {
        return AudioState::kNoLibrary;
    }
    const AudioState state = m_library->Initialise();
    if (state != AudioState::kReady) {
        return state;
    }
    // Seeding runs before ReadValues so that the read picks up the zeros just written.
    EnsureValues();
    ReadValues();
    return state;
}

// A property without a value gets 0, so that the headset's processing has
// one; a read that fails otherwise (the headset is busy, unplugged) must not
// overwrite what the user set, a muted microphone's level say.
void HeadsetAudio::EnsureValues() {
    // The features come straight from the library, without the ready check Features() makes,
    // because Start calls this only after kReady.
    const AudioFeatures features = m_library->Features();
    for (const FirstUse& use : FirstUseProperties()) {
        if (!(features.*use.feature)) {
            continue;
        }
        std::string text;
        const AudioResult read = m_library->Read(use.device, use.property, text, use.parameter);
        double value = 0;
        // A level arrives as a fraction and is held in percent, 0.756 giving 76, the same unit
        // WriteLevelOnce compares against.
        if (read == AudioResult::kOk && ParseNumber(text, value)) {
            m_held[{use.device, use.property}] =
                static_cast<int>(std::lround(use.level ? value * 100 : value));
        } else if (read == AudioResult::kNoValue) {
            const AudioResult written =
                m_library->WriteInt(use.device, use.property, 0, use.parameter);
            if (written == AudioResult::kOk) {
                m_held[{use.device, use.property}] = 0;
            }
        }
    }
}

// text is replaced only on a kOk read that parses. The reply decides the format: "0.5" becomes
// "0.50" and "3" stays "3".
void HeadsetAudio::ReadText(AudioDevice device, const char* property, std::string& text,
                            const AudioParameter& parameter) {
    std::string reply;
    double value = 0;
    if (m_library->Read(device, property, reply, parameter) == AudioResult::kOk &&
        ParseNumber(reply, value)) {
        const bool fraction = reply.find('.') != std::string::npos;
        text = Formatted(value, fraction);
    }
}

void HeadsetAudio::ReadValues() {
    const AudioFeatures features = m_library->Features();
    HeadsetLibraryValues& v = m_values;
    // Each group is read only when its feature is present; the other strings keep their previous
    // text, empty until first read.
    if (features.micVolume) {
        ReadText(kB, "GetMaxVol", v.micMax);
        ReadText(kB, "GetMinVol", v.micMin);
        ReadText(kB, "GetVolStep", v.micStep);
        ReadText(kB, "VolumeControl", v.micVolume, {-1});
        ReadText(kB, "VolumeScalarControl", v.micScalar, {-1});
    }
    if (features.micMute) {
        ReadText(kB, "MuteControl", v.micMute);
    }
    if (features.micMonitor) {
        ReadText(kB, "GetAAMaxVol", v.monitorMax);
        ReadText(kB, "GetAAMinVol", v.monitorMin);
        ReadText(kB, "GetAAVolStep", v.monitorStep);
        ReadText(kB, "AAVolumeControl", v.monitorVolume, {0});
        ReadText(kB, "AAMuteControl", v.monitorMute);
        ReadText(kB, "AAVolumeScalarControl", v.monitorScalar, {0});
    }
    if (features.magicVoice) {
        ReadText(kB, "Enable_MAGICVOICE", v.magicEnable);
        ReadText(kB, "MagicVoice_Selection", v.magicSelection);
    }
}

void HeadsetAudio::WriteIntOnce(AudioDevice device, const char* property, int32_t value,
                                const AudioParameter& parameter) {
    const Key key{device, property};
    const auto held = m_held.find(key);
    // Skipped when the held value equals the new one; a key not held yet is always written.
    if (held != m_held.end() && held->second == value) {
        return;
    }
    // Counted before the call, so failed writes count too.
    ++m_calls;
    if (m_library->WriteInt(device, property, value, parameter) == AudioResult::kOk) {
        m_held[key] = value;
    } else {
        // Forgotten on failure, since the headset's value is then unknown; the next Apply tries
        // again.
        m_held.erase(key);
        platform::TraceF("耳机属性写入失败：%s", property);
    }
}

void HeadsetAudio::WriteLevelOnce(AudioDevice device, const char* property, int percent,
                                  const AudioParameter& parameter) {
    // Clamped first, so 120 and 100 share the held value 100; a percent of 75 is sent as 0.75f.
    percent = std::clamp(percent, 0, 100);
    const Key key{device, property};
    const auto held = m_held.find(key);
    if (held != m_held.end() && held->second == percent) {
        return;
    }
    ++m_calls;
    const float scalar = static_cast<float>(percent) / 100.0f;
    if (m_library->WriteScalar(device, property, scalar, parameter) == AudioResult::kOk) {
        m_held[key] = percent;
    } else {
        m_held.erase(key);
        platform::TraceF("耳机属性写入失败：%s", property);
    }
}

// The switch first, then bands 0..9, each skipped if already held.
void HeadsetAudio::ApplyEqualiser(const EqBands& bands) {
    WriteIntOnce(kA, "Enable_EQ_GFX", 1);
    for (int band = 0; band < kEqBands; ++band) {
        WriteIntOnce(kA, kBandProperties[band], bands[static_cast<size_t>(band)]);
    }
}

// Takes no lock. It is only called by methods that already hold m_mutex, which is not recursive.
bool HeadsetAudio::Ready() const {
    return m_library != nullptr && m_library->State() == AudioState::kReady;
}

AudioResult HeadsetAudio::WriteNow(AudioDevice device, const char* property, int32_t value,
                                   const AudioParameter& parameter) {
    // Writes whatever m_held says and adds nothing to m_calls; the held value follows the result
    // as in WriteIntOnce.
    const AudioResult result = m_library->WriteInt(device, property, value, parameter);
    if (result == AudioResult::kOk) {
        m_held[{device, property}] = value;
    } else {
        m_held.erase({device, property});
        platform::TraceF("耳机属性写入失败：%s", property);
    }
    return result;
}

AudioResult HeadsetAudio::Write(AudioDevice device, const char* property, int32_t value,
                                const AudioParameter& parameter) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // kNoLibrary both when no library is set and when it is not ready; the library is not called
    // then.
    if (!Ready()) {
        return AudioResult::kNoLibrary;
    }
    return WriteNow(device, property, value, parameter);
}

AudioResult HeadsetAudio::WriteLevel(AudioDevice device, const char* property, int percent,
                                     const AudioParameter& parameter, const char* readBack,
                                     const AudioParameter& readParameter) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!Ready()) {
        return AudioResult::kNoLibrary;
    }
    percent = std::clamp(percent, 0, 100);
    const float scalar = static_cast<float>(percent) / 100.0f;
    const AudioResult result = m_library->WriteScalar(device, property, scalar, parameter);
    if (result != AudioResult::kOk) {
        m_held.erase({device, property});
        platform::TraceF("耳机属性写入失败：%s", property);
        return result;
    }
    // Held in percent, like WriteLevelOnce, so a later Apply with the same level skips the write.
    m_held[{device, property}] = percent;
    // The read-back's target is chosen by name: AAVolumeControl fills monitorVolume, and any other
    // name fills micVolume.
    const bool monitor = std::string(readBack) == "AAVolumeControl";
    ReadText(device, readBack, monitor ? m_values.monitorVolume : m_values.micVolume,
             readParameter);
    return result;
}

int HeadsetAudio::WriteEqualiser(const EqBands& bands) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns 0 when nothing was attempted. Otherwise it returns 11, the switch plus ten bands,
    // whatever each write returned.
    if (!Ready() || !m_library->Features().eq) {
        return 0;
    }
    WriteNow(kA, "Enable_EQ_GFX", 1, {});
    for (int band = 0; band < kEqBands; ++band) {
        WriteNow(kA, kBandProperties[band], bands[static_cast<size_t>(band)], {});
    }
    return kEqBands + 1;
}

int HeadsetAudio::Apply(const HeadsetAudioSettings& settings) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Reset before the ready check so that a refused Apply reports 0 calls.
    m_calls = 0;
    if (m_library == nullptr || m_library->State() != AudioState::kReady) {
        return 0;
    }
    const AudioFeatures features = m_library->Features();
    const profile::SystemSetStages& s = settings.stages;
    if (features.eq) {
        ApplyEqualiser(settings.bands);
    }
    // The options are ticked for "on": the microphone is muted when its
    // option is not ticked, monitoring off when its option is not.
    if (features.micMute) {
        // A micInSelect of 1 writes mute 0; a micInSelect of 0 writes mute 1.
        WriteIntOnce(kB, "MuteControl", s.micInSelect != 0 ? 0 : 1);
    }
    if (features.micVolume) {
        WriteLevelOnce(kB, "VolumeScalarControl", s.micInValue, {-1});
    }
    if (features.micMonitor) {
        WriteIntOnce(kB, "AAMuteControl", s.micMoniterSelect != 0 ? 0 : 1);
        WriteLevelOnce(kB, "AAVolumeScalarControl", s.micMoniterValue, {0});
    }
    if (features.surround) {
        WriteIntOnce(kA, "XearSurrHP_Enable", s.surroundEnable != 0 ? 1 : 0);
        // Both surround switches receive the same 0 or 1.
        WriteIntOnce(kA, "VirtualSurroundEffectControl", s.surroundEnable != 0 ? 1 : 0, {4, -1, 0});
    }
    if (features.magicVoice) {
        const bool on = s.magicEnable != 0;
        const auto was = m_held.find({kB, "Enable_MAGICVOICE"});
        // Computed before the write below, because that write updates m_held. Echo is turned off
        // only when the effect goes from off or unknown to on, not on every Apply.
        const bool switchingOn = on && (was == m_held.end() || was->second == 0);
        WriteIntOnce(kB, "Enable_MAGICVOICE", on ? 1 : 0);
        if (switchingOn) {
            // The microphone's echo and a voice effect do not go together.
            WriteIntOnce(kB, "Enable_MICECHO", 0);
        }
        // Effect types 1..4 map to selections 0..3; any other type writes nothing.
        if (s.magicType >= 1 && s.magicType <= 4) {
            WriteIntOnce(kB, "MagicVoice_Selection", s.magicType - 1);
        }
    }
    // The library calls the Once writers made; 0 means everything was already held or skipped.
    return m_calls;
}

}  // namespace devices
