/*
 * Binds the headset's audio configuration library, loaded at most once from the SDK platform
 * folder. Initialise resolves the library, initialises it, picks one playback and one capture
 * device descriptor, and reads their supported features. Read, WriteInt and WriteScalar then pass
 * a named property through PropertyControl to the chosen device. Every public call holds m_mutex,
 * and Call, which they share, refuses everything until Initialise has reached kReady.
 */
#include "headset/ConfLibBinding.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Trace.h"

namespace headset {
namespace {

using devices::AudioDevice;
using devices::AudioResult;
using devices::AudioState;

constexpr const char* kLibraryName = "libosConfLib.so";
constexpr int32_t kRead = 0;
constexpr int32_t kWrite = 1;
constexpr int32_t kPlaybackClass = 0;
constexpr int32_t kCaptureClass = 1;
// The playback device types in the order they are preferred; the capture type.
constexpr uint32_t kPlaybackTypes[] = {1, 12, 7, 4};
constexpr uint32_t kCaptureType = 2;
// The value in a descriptor's fourth word that marks a playback device as usable; capture devices
// are not checked for it.
constexpr uint32_t kUsable = 1;
// More devices than any headset has: a count beyond it is not walked.
constexpr uint32_t kMaxDevices = 64;

// Properties the library answers in single-byte text; the others in UTF-16.
constexpr const char* kSingleByteReplies[] = {
    "GetMaxVol",   "GetMinVol",   "GetVolStep",   "VolumeControl",   "VolumeScalarControl",
    "GetAAMaxVol", "GetAAMinVol", "GetAAVolStep", "AAVolumeControl", "AAVolumeScalarControl",
};

// An exact, case-sensitive match against the list; any other property is decoded as UTF-16.
bool SingleByteReply(const char* property) {
    return std::any_of(std::begin(kSingleByteReplies), std::end(kSingleByteReplies),
                       [property](const char* name) { return std::strcmp(name, property) == 0; });
}

// Maps the library's codes 0 to 5; any other code, negative ones included, becomes kFailed.
AudioResult ResultOf(int32_t code) {
    switch (code) {
        case 0:
            return AudioResult::kOk;
        case 1:
            return AudioResult::kUnsupported;
        case 2:
            return AudioResult::kNoValue;
        case 3:
            return AudioResult::kBadDevice;
        case 4:
            return AudioResult::kNotInitialised;
        case 5:
            return AudioResult::kOutOfRange;
        default:
            return AudioResult::kFailed;
    }
}

// Widens each byte to one UTF-16 unit, so "Mute" becomes four units, followed by the terminator
// that c_str supplies.
std::u16string Utf16Of(const char* ascii) {
    std::u16string text;
    for (const char* c = ascii; *c != '\0'; ++c) {
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    }
    return text;
}

// The reply's text up to its terminator; false when the reply fills the
// buffer without one (it is then not taken at all).
bool SingleByteText(const uint8_t* buffer, size_t size, std::string& text) {
    // Only the first terminator counts; any bytes after it are ignored.
    const auto* end = static_cast<const uint8_t*>(std::memchr(buffer, 0, size));
    if (end == nullptr) {
        return false;
    }
    text.assign(reinterpret_cast<const char*>(buffer), static_cast<size_t>(end - buffer));
    return true;
}

// UTF-16 replies hold numbers and feature names: anything beyond ASCII is
// kept as "?".
bool Utf16Text(const uint8_t* buffer, size_t size, std::string& text) {
    text.clear();
    // Reads two bytes at a time in host byte order; memcpy avoids an unaligned read, and an odd
    // last byte is never looked at.
    for (size_t i = 0; i + 1 < size; i += 2) {
        uint16_t unit = 0;
        std::memcpy(&unit, buffer + i, sizeof unit);
        if (unit == 0) {
            return true;
        }
        text.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    return false;
}

// Sets the flag whose name matches exactly; an unknown name sets nothing, but CheckFeatures still
// counts it as a piece.
void TakeFeature(const std::string& name, devices::AudioFeatures& f) {
    struct Name {
        const char* text;
        bool devices::AudioFeatures::*flag;
    };
    static constexpr Name kNames[] = {
        {"Volume", &devices::AudioFeatures::volume},
        {"Mute", &devices::AudioFeatures::mute},
        {"MicVolume", &devices::AudioFeatures::micVolume},
        {"MicMute", &devices::AudioFeatures::micMute},
        {"MicMonitor", &devices::AudioFeatures::micMonitor},
        {"EQ", &devices::AudioFeatures::eq},
        {"Surround", &devices::AudioFeatures::surround},
        {"Reverb", &devices::AudioFeatures::reverb},
        {"NoiseCancel", &devices::AudioFeatures::noiseCancel},
        {"MagicVoice", &devices::AudioFeatures::magicVoice},
    };
    for (const Name& n : kNames) {
        if (name == n.text) {
            f.*n.flag = true;
        }
    }
}

// Strips spaces only, at both ends: " EQ " gives "EQ", and an all-space piece gives an empty one,
// which CheckFeatures skips.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

ConfLibBinding& ConfLibBinding::Instance() {
    // A function-local static, built on the first call and shared by every later caller.
    static ConfLibBinding binding(platform::SdkPlatformFolder() / kLibraryName);
    return binding;
}

void ConfLibBinding::UseSimulatedHeadset() {
    platform::SetLibraryEnvironment("ZENTOR_OSCONF", "simulated", false);
}

ConfLibBinding::ConfLibBinding(std::filesystem::path libraryFile)
    : m_file(std::move(libraryFile)) {}

// Loaded once: a library that is missing or lacks an export stays "no
// library" for the process.
bool ConfLibBinding::Load() {
    // m_property is set only when every export resolved, so it tells each later call whether the
    // single attempt succeeded.
    if (m_loadTried) {
        return m_property != nullptr;
    }
    m_loadTried = true;
    if (!m_library.Open(m_file)) {
        platform::TraceF("耳机音频库未加载：%s", m_library.Error().c_str());
        return false;
    }
    // Counts successful opens, which the guard above keeps to at most one; Loads reports it.
    ++m_loads;
    auto init = reinterpret_cast<InitFn>(m_library.Symbol("ConfLibInit"));
    auto createList = reinterpret_cast<CreateListFn>(m_library.Symbol("CreateDeviceList"));
    auto count = reinterpret_cast<CountFn>(m_library.Symbol("GetDeviceCount"));
    auto byId = reinterpret_cast<ByIdFn>(m_library.Symbol("GetDeviceById"));
    auto property = reinterpret_cast<PropertyFn>(m_library.Symbol("PropertyControl"));
    if (init == nullptr || createList == nullptr || count == nullptr || byId == nullptr ||
        property == nullptr) {
        platform::TraceF("耳机音频库缺少导出函数：%s", m_file.c_str());
        return false;
    }
    // The pointers are stored together, only after all five resolved.
    m_init = init;
    m_createList = createList;
    m_count = count;
    m_byId = byId;
    m_property = property;
    return true;
}

AudioState ConfLibBinding::Initialise() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Cleared first because ChooseDevices fills only a zero descriptor and CheckFeatures only sets
    // flags; without this, a repeated Initialise would keep the old devices and features.
    m_playback = {};
    m_capture = {};
    m_features = {};
    if (!Load()) {
        m_state = AudioState::kNoLibrary;
        return m_state;
    }
    if (m_init() != 0) {
        // The failure is traced once per process, however often Initialise is retried.
        if (!m_initFailureTold) {
            m_initFailureTold = true;
            platform::Trace("ConfLibInit called failed!");
        }
        m_state = AudioState::kInitFailed;
        return m_state;
    }
    m_createList();
    ChooseDevices();
    // A zero second word marks an empty descriptor; the headset counts as present when either
    // class found a device.
    if (m_playback.words[1] == 0 && m_capture.words[1] == 0) {
        m_state = AudioState::kNoHeadset;
        return m_state;
    }
    m_state = AudioState::kReady;
    // Both devices add to the same flags, so a feature that either device reports is kept.
    CheckFeatures(m_capture);
    CheckFeatures(m_playback);
    return m_state;
}

// The playback device: the first usable one of the most preferred type; the
// capture device: the first of its type. A class without one leaves its
// descriptor zero, so no call goes to a device that is gone.
void ConfLibBinding::ChooseDevices() {
    uint32_t count = 0;
    // A failed count leaves the playback descriptor zero; a count above kMaxDevices is cut to it.
    if (m_count(kPlaybackClass, &count) == 0) {
        count = std::min(count, kMaxDevices);
        for (uint32_t type : kPlaybackTypes) {
            // The scan stops once a device is taken, so less preferred types skip theirs. With no
            // type 1 and a usable type 12 at index 5, index 5 wins even if a type 7 sits at index
            // 0.
            for (uint32_t index = 0; index < count && m_playback.words[1] == 0; ++index) {
                ConfDevice device{};
                if (m_byId(kPlaybackClass, index, &device) == 0 && device.words[1] == type &&
                    device.words[3] == kUsable) {
                    m_playback = device;
                }
            }
        }
    }
    count = 0;
    if (m_count(kCaptureClass, &count) == 0) {
        count = std::min(count, kMaxDevices);
        // No usable check here: the first device of kCaptureType is taken.
        for (uint32_t index = 0; index < count && m_capture.words[1] == 0; ++index) {
            ConfDevice device{};
            if (m_byId(kCaptureClass, index, &device) == 0 && device.words[1] == kCaptureType) {
                m_capture = device;
            }
        }
    }
}

void ConfLibBinding::CheckFeatures(const ConfDevice& device) {
    // A zero descriptor, meaning no device of this class, gets no feature query.
    if (device.words[1] < 1) {
        return;
    }
    std::vector<uint8_t> buffer(kFeatureBufferSize, 0);
    void* value = buffer.data();
    const std::u16string name = Utf16Of("GetSupportFeature");
    std::string reply;
    // A failed call or a reply without a terminator leaves the flags unchanged.
    if (m_property(device, reinterpret_cast<const uint16_t*>(name.c_str()), &value,
                   kFeatureBufferSize, nullptr, 0, kRead) != 0 ||
        !Utf16Text(buffer.data(), buffer.size(), reply)) {
        platform::Trace("耳机音频设备的功能列表读取失败");
        return;
    }
    int pieces = 0;
    size_t start = 0;
    // With <= and comma clamped to the size, the piece after the last comma is taken too. "Volume,
    // Mute" yields two pieces, and an empty reply yields none.
    while (start <= reply.size()) {
        const size_t comma = std::min(reply.find(',', start), reply.size());
        const std::string piece = Trimmed(reply.substr(start, comma - start));
        if (!piece.empty()) {
            ++pieces;
            TakeFeature(piece, m_features);
        }
        start = comma + 1;
    }
    // Pieces are counted per device, so a short list from either device marks the features as
    // partial.
    if (pieces < kFullFeatureCount) {
        m_features.partial = true;
        platform::Trace("UpdateAPOAvailable failed!");
    }
}

AudioState ConfLibBinding::State() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state;
}

devices::AudioFeatures ConfLibBinding::Features() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_features;
}

ConfLibBinding::ConfDevice ConfLibBinding::Device(AudioDevice device) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return device == AudioDevice::kPlayback ? m_playback : m_capture;
}

int ConfLibBinding::Loads() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_loads;
}

AudioResult ConfLibBinding::Call(AudioDevice device, const char* property, void* value,
                                 uint32_t valueSize, const devices::AudioParameter& parameter,
                                 int32_t direction) {
    // m_state is read here without locking because Read, WriteInt and WriteScalar already hold
    // m_mutex.
    if (m_state != AudioState::kReady) {
        return AudioResult::kNoLibrary;
    }
    const ConfDevice& target = device == AudioDevice::kPlayback ? m_playback : m_capture;
    // A class with no chosen device answers kBadDevice without reaching the library.
    if (target.words[1] == 0) {
        return AudioResult::kBadDevice;
    }
    // The parameter is copied into a zeroed buffer of kValueBufferSize bytes, cut to that size; a
    // non-empty parameter is always sent as the whole buffer.
    std::array<int32_t, kValueBufferSize / sizeof(int32_t)> words{};
    std::copy_n(parameter.begin(), std::min(parameter.size(), words.size()), words.begin());
    void* parameterBuffer = words.data();
    const std::u16string name = Utf16Of(property);
    // The value and the parameter each go as the address of a pointer to their buffer; an empty
    // parameter sends null and size zero.
    return ResultOf(m_property(target, reinterpret_cast<const uint16_t*>(name.c_str()), &value,
                               valueSize, parameter.empty() ? nullptr : &parameterBuffer,
                               parameter.empty() ? 0 : static_cast<uint32_t>(sizeof words),
                               direction));
}

AudioResult ConfLibBinding::Read(AudioDevice device, const char* property, std::string& text,
                                 const devices::AudioParameter& parameter) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::array<uint8_t, kValueBufferSize> buffer{};
    const AudioResult result =
        Call(device, property, buffer.data(), kValueBufferSize, parameter, kRead);
    if (result != AudioResult::kOk) {
        return result;
    }
    std::string reply;
    const bool terminated = SingleByteReply(property)
                                ? SingleByteText(buffer.data(), buffer.size(), reply)
                                : Utf16Text(buffer.data(), buffer.size(), reply);
    // An unterminated reply fails and leaves text as it was, even though the library answered kOk.
    if (!terminated) {
        platform::TraceF("耳机音频库的回答没有结尾：%s", property);
        return AudioResult::kFailed;
    }
    text = reply;
    return result;
}

AudioResult ConfLibBinding::WriteInt(AudioDevice device, const char* property, int32_t value,
                                     const devices::AudioParameter& parameter) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::array<uint8_t, kValueBufferSize> buffer{};
    // The int fills the start of a zeroed buffer; the library gets the full kValueBufferSize
    // bytes.
    std::memcpy(buffer.data(), &value, sizeof value);
    return Call(device, property, buffer.data(), kValueBufferSize, parameter, kWrite);
}

AudioResult ConfLibBinding::WriteScalar(AudioDevice device, const char* property, float value,
                                        const devices::AudioParameter& parameter) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::array<uint8_t, kValueBufferSize> buffer{};
    // The same layout as WriteInt, with the float's bytes in place of the int's.
    std::memcpy(buffer.data(), &value, sizeof value);
    return Call(device, property, buffer.data(), kValueBufferSize, parameter, kWrite);
}

}  // namespace headset
