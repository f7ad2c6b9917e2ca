/*
 * Checks each exported call and turns property calls into backend reads and writes whose results
 * come back as reply text. Init installs a backend and CreateDeviceList fills m_devices.
 * GetDeviceById packs a device's class, its index within that class and the current m_generation
 * into a descriptor, and FindDevice unpacks it on every property call. Release, Init and
 * CreateDeviceList each raise m_generation, so a descriptor handed out before any of them is
 * refused. PropertyControl finds the table entry; Read logs the call, gets text through ReadText
 * and writes it out with WriteReply, while Write checks the value before logging and storing it.
 */
#include "osconf/ConfLibrary.h"

#include <cstring>

#include "osconf/ConfReply.h"

namespace osconf {

namespace {

// words[0] of a descriptor: this tag, the class and the index in the class.
constexpr uint32_t kDescriptorTag = 0x0C760000u;
// The longest property name read, in 16-bit units with the terminator.
constexpr size_t kMaxNameUnits = 64;

bool ValidClass(int32_t deviceClass) {
    return deviceClass == 0 || deviceClass == 1;
}

// The caller's UTF-16 name as single-byte text; false when it has no
// terminator within kMaxNameUnits. Units beyond ASCII become '?', which no
// property name holds.
bool ReadName(const ConfChar* name, std::string& text) {
    // Reads at most kMaxNameUnits units, so a 63-character name with its terminator passes and a
    // 64-character one fails. text is appended to, so the caller passes it empty.
    for (size_t i = 0; i < kMaxNameUnits; ++i) {
        if (name[i] == 0) {
            return true;
        }
        text += name[i] < 0x80 ? static_cast<char>(name[i]) : '?';
    }
    return false;
}

// The names are joined by commas, with no spaces and no trailing comma: {"a","b"} gives "a,b", and
// an empty list gives an empty reply.
std::string JoinFeatures(const std::vector<std::string>& features) {
    std::string text;
    for (const auto& feature : features) {
        text += text.empty() ? "" : ",";
        text += feature;
    }
    return text;
}

}  // namespace

ConfLibrary::~ConfLibrary() {
    // Not UnInit: at the process's end the simulated headset a backend logs
    // to may be gone already.
    Release();
}

// Raising the generation makes FindDevice refuse every descriptor handed out before this, even if
// a later Init lists the very same devices.
void ConfLibrary::Release() {
    if (m_backend) {
        m_backend->Close();
        m_backend.reset();
    }
    m_devices.clear();
    m_callback = nullptr;
    m_callbackContext = nullptr;
    ++m_generation;
}

ConfResult ConfLibrary::Init(std::unique_ptr<ConfBackend> backend) {
    // The old backend is closed first, so a null or failing Init leaves the library uninitialised,
    // not on the previous backend.
    Release();
    if (!backend) {
        return kConfNotInitialised;
    }
    // Logged before Open, so the attempt shows even when Open fails. The backend is then destroyed
    // with this scope, and m_backend stays empty.
    backend->Record("init", {});
    const ConfResult opened = backend->Open();
    if (opened != kConfSuccess) {
        return opened;
    }
    m_backend = std::move(backend);
    ++m_generation;
    return kConfSuccess;
}

ConfResult ConfLibrary::UnInit() {
    if (!m_backend) {
        return kConfNotInitialised;
    }
    m_backend->Record("uninit", {});
    Release();
    return kConfSuccess;
}

ConfResult ConfLibrary::CreateDeviceList() {
    if (!m_backend) {
        return kConfNotInitialised;
    }
    m_backend->Record("list", {});
    // The whole list is replaced, which leaves earlier DevicesOf pointers stale; the generation
    // bump keeps old descriptors from reaching them.
    m_devices = m_backend->Enumerate();
    ++m_generation;
    return kConfSuccess;
}

// The pointers keep list order, so an index counts only devices of one class. If the list is
// playback, capture, playback, then class 0 index 1 is the third entry.
std::vector<const BackendDevice*> ConfLibrary::DevicesOf(int32_t deviceClass) const {
    std::vector<const BackendDevice*> devices;
    for (const auto& device : m_devices) {
        if (device.deviceClass == deviceClass) {
            devices.push_back(&device);
        }
    }
    return devices;
}

ConfResult ConfLibrary::GetDeviceCount(int32_t deviceClass, uint32_t* count) {
    if (!m_backend) {
        return kConfNotInitialised;
    }
    if (!ValidClass(deviceClass) || count == nullptr) {
        return kConfOutOfRange;
    }
    m_backend->Record("count " + std::to_string(deviceClass), {});
    *count = static_cast<uint32_t>(DevicesOf(deviceClass).size());
    return kConfSuccess;
}

ConfResult ConfLibrary::GetDeviceById(int32_t deviceClass, uint32_t index, ConfDevice* device) {
    if (!m_backend) {
        return kConfNotInitialised;
    }
    // An invalid class gives an empty list, so the index check below returns kConfOutOfRange and
    // nothing is logged.
    const auto devices =
        ValidClass(deviceClass) ? DevicesOf(deviceClass) : std::vector<const BackendDevice*>{};
    if (device == nullptr || index >= devices.size() || index > 0xFF) {
        return kConfOutOfRange;
    }
    m_backend->Record("device " + std::to_string(deviceClass) + " " + std::to_string(index), {});
    // Example: class 1, index 2 gives 0x0C760102. The index can take only the low byte, hence the
    // 0xFF limit above.
    device->words[0] = kDescriptorTag | (static_cast<uint32_t>(deviceClass) << 8) | index;
    device->words[1] = devices[index]->type;
    device->words[2] = m_generation;
    device->words[3] = devices[index]->state;
    return kConfSuccess;
}

const BackendDevice* ConfLibrary::FindDevice(const ConfDevice& descriptor) const {
    const uint32_t word = descriptor.words[0];
    // A descriptor from an earlier list or init, or from another process, fails the generation
    // check here.
    if ((word & 0xFFFF0000u) != kDescriptorTag || descriptor.words[2] != m_generation) {
        return nullptr;
    }
    // Bits 8 to 15 give the class; a class with no devices gives an empty list, so the index check
    // returns null.
    const auto devices = DevicesOf(static_cast<int32_t>((word >> 8) & 0xFF));
    const uint32_t index = word & 0xFF;
    if (index >= devices.size() || devices[index]->type != descriptor.words[1]) {
        return nullptr;
    }
    return devices[index];
}

ConfResult ConfLibrary::CheckDevice(const ConfDevice& device) const {
    if (!m_backend) {
        return kConfNotInitialised;
    }
    return FindDevice(device) ? kConfSuccess : kConfBadDevice;
}

ConfResult ConfLibrary::RegisterCallback(ConfCallback callback, void* context) {
    if (!m_backend) {
        return kConfNotInitialised;
    }
    m_callback = callback;
    m_callbackContext = context;
    return kConfSuccess;
}

ConfResult ConfLibrary::PropertyControl(const ConfDevice& descriptor, const ConfChar* name,
                                        void** value, uint32_t valueSize, void** parameter,
                                        uint32_t parameterSize, int32_t direction) {
    if (!m_backend) {
        return kConfNotInitialised;
    }
    // The checks run in this order, so a call with both a stale descriptor and a bad name reports
    // kConfBadDevice.
    const BackendDevice* device = FindDevice(descriptor);
    if (device == nullptr) {
        return kConfBadDevice;
    }
    std::string text;
    // A unit beyond ASCII becomes '?', matches no entry and ends as kConfUnsupported; a name with
    // no terminator in range is kConfOutOfRange.
    if (name == nullptr || !ReadName(name, text)) {
        return kConfOutOfRange;
    }
    if ((direction != kConfRead && direction != kConfWrite) || value == nullptr ||
        *value == nullptr) {
        return kConfOutOfRange;
    }
    // The parameter (-1, 0, 1, or 4, -1, 0) selects nothing here; it only
    // has to be readable when one is passed.
    if (parameterSize > 0 && (parameter == nullptr || *parameter == nullptr)) {
        return kConfOutOfRange;
    }
    const PropertySpec* spec = FindProperty(text);
    // Class 0 takes the side-A entries and class 1 the side-B ones, so EQ_Slider1 on a capture
    // device is kConfUnsupported.
    const unsigned side = device->deviceClass == 0 ? kSideA : kSideB;
    if (spec == nullptr || (spec->sides & side) == 0) {
        return kConfUnsupported;
    }
    if (direction == kConfWrite) {
        return Write(*device, *spec, *value, valueSize);
    }
    return Read(*device, *spec, *value, valueSize);
}

ConfResult ConfLibrary::ReadText(const BackendDevice& device, const PropertySpec& spec,
                                 std::string& text) {
    const Channel channel = ChannelFor(device.deviceClass, spec);
    ChannelRange range;
    double scalar = 0;
    int number = 0;
    ConfResult result = kConfSuccess;
    switch (spec.kind) {
        case PropertyKind::kMaxVol:
        case PropertyKind::kMinVol:
        case PropertyKind::kVolStep:
            // The text is formed even when the backend fails; Read discards it then, so only a
            // successful result is ever written.
            result = m_backend->ReadRange(device, channel, range);
            text = FormatFixed2(spec.kind == PropertyKind::kMaxVol   ? range.maxDb
                                : spec.kind == PropertyKind::kMinVol ? range.minDb
                                                                     : range.stepDb);
            return result;
        case PropertyKind::kLevel:
            result = m_backend->ReadRange(device, channel, range);
            if (result == kConfSuccess) {
                result = m_backend->ReadScalar(device, channel, scalar);
            }
            text = FormatFixed2(LevelOf(range, scalar));
            return result;
        case PropertyKind::kScalar:
            result = m_backend->ReadScalar(device, channel, scalar);
            text = FormatFixed2(scalar);
            return result;
        case PropertyKind::kMute:
            result = m_backend->ReadMute(device, channel, number);
            text = std::to_string(number);
            return result;
        case PropertyKind::kInteger:
            result = m_backend->ReadInteger(device, spec.name, number);
            text = std::to_string(number);
            return result;
        case PropertyKind::kFeatures: {
            std::vector<std::string> features;
            result = m_backend->ReadFeatures(device, features);
            text = JoinFeatures(features);
            return result;
        }
    }
    return kConfUnsupported;
}

ConfResult ConfLibrary::Read(const BackendDevice& device, const PropertySpec& spec, void* value,
                             uint32_t valueSize) {
    // Logged before any value is read; if Record does not return kConfSuccess, the call ends with
    // the buffer untouched.
    const ConfResult entered = m_backend->Record(
        std::string("read ") + device.label + " " + std::string(spec.name), spec.name);
    if (entered != kConfSuccess) {
        return entered;
    }
    std::string text;
    const ConfResult result = ReadText(device, spec, text);
    if (result != kConfSuccess) {
        return result;
    }
    return WriteReply(text, RepliesNarrow(spec.kind), value, valueSize,
                      m_backend->UnterminatedReplies());
}

ConfResult ConfLibrary::Write(const BackendDevice& device, const PropertySpec& spec,
                              const void* value, uint32_t valueSize) {
    // The range queries and the feature list can only be read, so writing them is kConfUnsupported
    // whatever the value.
    switch (spec.kind) {
        case PropertyKind::kLevel:
        case PropertyKind::kScalar:
        case PropertyKind::kMute:
        case PropertyKind::kInteger:
            break;
        default:
            return kConfUnsupported;
    }
    if (valueSize < 4) {
        return kConfOutOfRange;
    }
    int32_t number = 0;
    float scalar = 0;
    // The same first 4 bytes are copied as both int32 and float; the spec's kind decides which one
    // is used.
    std::memcpy(&number, value, sizeof number);
    std::memcpy(&scalar, value, sizeof scalar);
    const bool isScalar = spec.kind == PropertyKind::kScalar;
    // Scalars must lie in 0 to 1, and the negated test also turns away NaN. Mute and integer
    // values must lie in spec.min to spec.max, so EQ_Slider3=25 fails against -20 to 20. Levels
    // are not checked here.
    if (isScalar ? !(scalar >= 0.0f && scalar <= 1.0f)
                 : spec.kind != PropertyKind::kLevel && (number < spec.min || number > spec.max)) {
        return kConfOutOfRange;
    }
    // For a device labelled B, writing 0.5 to VolumeScalarControl logs "write B
    // VolumeScalarControl=0.50".
    const std::string shown = isScalar ? FormatFixed2(scalar) : std::to_string(number);
    const ConfResult entered = m_backend->Record(
        std::string("write ") + device.label + " " + std::string(spec.name) + "=" + shown,
        spec.name);
    if (entered != kConfSuccess) {
        return entered;
    }
    const Channel channel = ChannelFor(device.deviceClass, spec);
    switch (spec.kind) {
        case PropertyKind::kLevel: {
            // The level follows the scalar; the integer write only asks that
            // the channel exists (the program writes 0 on first use).
            ChannelRange range;
            return m_backend->ReadRange(device, channel, range);
        }
        case PropertyKind::kScalar:
            return m_backend->WriteScalar(device, channel, scalar);
        case PropertyKind::kMute:
            return m_backend->WriteMute(device, channel, number);
        default:
            return m_backend->WriteInteger(device, spec.name, number);
    }
}

}  // namespace osconf
