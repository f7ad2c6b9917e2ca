/*
 * Answers each 64-byte command packet against the simulated device's memory areas, and maps the
 * text names of device kinds and keyboard settings to their values. Handle logs the packet,
 * decides from FirmwareFaults whether this packet is disturbed, checks its report id and checksum,
 * and passes command, length, offset and data to Apply. Apply reads or writes one area through
 * ReadArea or WriteArea. ChangeSetting, ChooseSlot, SetSensor and PressDpiButton change the same
 * memory a device's own keys would, so later reads through Handle see their results.
 */
#include "firmware/FirmwareModel.h"

#include <algorithm>
#include <cstring>

namespace sim {
namespace {

constexpr uint8_t kReportId = 0x04;

// Written as length <= size - offset so that no sum can overflow; e.g. with size 34, offset 30
// takes length 4 but rejects 5, and offset == size passes only with length 0.
bool InRange(std::size_t offset, std::size_t length, std::size_t size) {
    return offset <= size && length <= size - offset;
}

// Copies length bytes from offset into out and leaves out untouched when the range is rejected; a
// zero length is accepted and copies nothing.
uint8_t ReadArea(const uint8_t* area, std::size_t size, uint16_t offset, uint8_t length,
                 uint8_t* out) {
    if (!InRange(offset, length, size)) {
        return FirmwareModel::kStatusRejected;
    }
    if (length > 0) {
        std::memcpy(out, area + offset, length);
    }
    return FirmwareModel::kStatusOk;
}

// Uses the same bounds rule as ReadArea, copying the other way; a rejected write leaves the area
// unchanged.
uint8_t WriteArea(uint8_t* area, std::size_t size, uint16_t offset, uint8_t length,
                  const uint8_t* data) {
    if (!InRange(offset, length, size)) {
        return FirmwareModel::kStatusRejected;
    }
    if (length > 0) {
        std::memcpy(area + offset, data, length);
    }
    return FirmwareModel::kStatusOk;
}

}  // namespace

// Leaves kind unchanged when it returns false.
bool ParseSimKind(const std::string& text, SimKind& kind) {
    if (text == "keyboard") {
        kind = SimKind::kKeyboard;
    } else if (text == "mouse") {
        kind = SimKind::kMouse;
    } else if (text == "pad") {
        kind = SimKind::kMousePad;
    } else if (text == "headset") {
        kind = SimKind::kHeadset;
    } else {
        return false;
    }
    return true;
}

const char* SimKindName(SimKind kind) {
    switch (kind) {
        case SimKind::kKeyboard:
            return "keyboard";
        case SimKind::kMouse:
            return "mouse";
        case SimKind::kMousePad:
            return "pad";
        case SimKind::kHeadset:
            return "headset";
    }
    // Reached only for a value outside the four enumerators.
    return "";
}

namespace {

struct SettingName {
    const char* word;
    SimSetting setting;
    int offset;  // in the keyboard's (and the pad's) settings block
    int max;
};

// Offsets are bytes within one slot block; max is the largest value ChangeSetting accepts, checked
// before speed is reversed.
constexpr SettingName kSettings[] = {
    {"mode", SimSetting::kMode, 1, 255},      {"brightness", SimSetting::kBrightness, 2, 4},
    {"speed", SimSetting::kSpeed, 3, 4},      {"winlock", SimSetting::kWinLock, 21, 1},
    {"wlock", SimSetting::kWLock, 19, 1},     {"sixkey", SimSetting::kSixKey, 20, 1},
    {"polling", SimSetting::kPolling, 22, 3},
};

constexpr int kSlotStride = 25;
constexpr int kSlotCount = 16;
constexpr int kSubModeByte = 17;

const SettingName* Find(SimSetting setting) {
    for (const SettingName& entry : kSettings) {
        if (entry.setting == setting) {
            return &entry;
        }
    }
    return nullptr;
}

// The pad's slots have the keyboard's shape; only their lighting (mode,
// brightness, speed) is changed on the pad itself.
constexpr int kLightingBytesEnd = 9;

// Every setting exists on the keyboard; the mouse and headset have none.
bool HasSetting(SimKind kind, const SettingName& entry) {
    return kind == SimKind::kKeyboard ||
           (kind == SimKind::kMousePad && entry.offset < kLightingBytesEnd);
}

}  // namespace

bool ParseSimSetting(const std::string& text, SimSetting& setting) {
    for (const SettingName& entry : kSettings) {
        if (text == entry.word) {
            setting = entry.setting;
            return true;
        }
    }
    return false;
}

const char* SimSettingName(SimSetting setting) {
    const SettingName* entry = Find(setting);
    return entry != nullptr ? entry->word : "";
}

bool FirmwareModel::ChangeSetting(SimSetting setting, int value) {
    const SettingName* entry = Find(setting);
    // Unknown settings, negative values, values above the entry's max and settings the kind lacks
    // all return false with memory unchanged.
    if (entry == nullptr || value < 0 || value > entry->max || !HasSetting(m_kind, *entry)) {
        return false;
    }
    // The block keeps the speed level reversed: 4 is the slowest.
    const int stored = setting == SimSetting::kSpeed ? 4 - value : value;
    // The active slot byte modulo 16 picks the block; e.g. active slot 2 with brightness (offset
    // 2) writes byte 52, and speed 1 is stored there as 3.
    m_params[static_cast<std::size_t>(m_params[0] % kSlotCount * kSlotStride + entry->offset)] =
        static_cast<uint8_t>(stored);
    return true;
}

bool FirmwareModel::ChooseSlot(int slot, int subMode) {
    if (slot < 0 || slot >= kSlotCount || subMode < -1 || subMode > 15) {
        return false;
    }
    m_params[0] = static_cast<uint8_t>(slot);
    // With subMode -1 only the active slot changes; e.g. slot 3 with sub-mode 5 writes 5 to byte
    // 92.
    if (subMode >= 0) {
        m_params[static_cast<std::size_t>(slot * kSlotStride + kSubModeByte)] =
            static_cast<uint8_t>(subMode);
    }
    return true;
}

bool FirmwareModel::SetSensor(uint16_t code, uint8_t step, uint16_t sliderMax, uint16_t minimum) {
    if (m_kind != SimKind::kMouse) {
        return false;
    }
    // Stores low byte first, the order FirmwareVersion reads bytes 1-2 in.
    auto put16 = [this](std::size_t at, uint16_t value) {
        m_info[at] = static_cast<uint8_t>(value & 0xFF);
        m_info[at + 1] = static_cast<uint8_t>(value >> 8);
    };
    put16(9, code);
    m_info[11] = step;
    put16(12, sliderMax);
    put16(14, minimum);
    return true;
}

namespace {

// The mouse's settings block of a slot: 128 bytes apart, the current stage
// at 12, five 9-byte stages from 14 (byte 0 of each: enabled).
constexpr int kMouseSlotStride = 128;
constexpr int kMouseStageByte = 12;
constexpr int kMouseStages = 14;
constexpr int kMouseStageBytes = 9;
constexpr int kMouseStageCount = 5;

}  // namespace

int FirmwareModel::PressDpiButton() {
    if (m_kind != SimKind::kMouse) {
        return -1;
    }
    // The active slot byte modulo 8 (1024 / 128) picks the block, which keeps it inside parameter
    // memory.
    const std::size_t slot =
        static_cast<std::size_t>(m_params[0] % (kParamSize / kMouseSlotStride)) * kMouseSlotStride;
    uint8_t& current = m_params[slot + kMouseStageByte];
    // Tries the five stages after current in turn, wrapping round; step 5 comes back to current
    // itself, so a lone enabled stage stays chosen. E.g. current 4 with stages 0 and 2 enabled
    // moves to 0.
    for (int step = 1; step <= kMouseStageCount; ++step) {
        const int next = (current + step) % kMouseStageCount;
        if (m_params[slot + kMouseStages + static_cast<std::size_t>(next * kMouseStageBytes)] !=
            0) {
            current = static_cast<uint8_t>(next);
            return next;
        }
    }
    // With no stage enabled, current is left as it was.
    return -1;
}

// The memory areas stay empty until LoadDefaults sizes and fills them.
FirmwareModel::FirmwareModel(SimKind kind) : m_kind(kind) {
    LoadDefaults();
}

std::vector<std::vector<uint8_t>> FirmwareModel::Handle(const uint8_t* request,
                                                        std::size_t length) {
    // Short requests are padded with zeros and long ones are cut to 64 bytes; the log and every
    // check see this padded packet.
    uint8_t packet[kPacket] = {};
    std::memcpy(packet, request, std::min(length, kPacket));
    m_requests.emplace_back(packet, packet + kPacket);
    // Keeps only the newest kRequestLog packets.
    if (m_requests.size() > kRequestLog) {
        m_requests.pop_front();
    }

    // A packet is disturbed once afterPackets has reached zero; until then each packet counts it
    // down and is answered normally. With every fault field at its default, a disturbed packet is
    // answered as usual.
    const bool faulty = m_faults.afterPackets <= 0;
    if (!faulty) {
        --m_faults.afterPackets;
    }
    m_lastReplyDelayMs = faulty ? m_faults.replyDelayMs : 0;
    if (faulty && m_faults.noReply) {
        return {};
    }

    // Bytes 3-6 echo command, length and offset so that the host can pair the answer with its
    // request.
    std::vector<uint8_t> reply(kPacket, 0);
    reply[0] = kReportId;
    reply[3] = packet[3];
    reply[4] = packet[4];
    reply[5] = packet[5];
    reply[6] = packet[6];

    uint32_t sum = 0;
    for (std::size_t i = 3; i < kPacket; ++i) {
        sum += packet[i];
    }
    // The checksum is the 16-bit little-endian sum of bytes 3-63; e.g. if they add up to 0x0123,
    // byte 1 must be 0x23 and byte 2 0x01. A short packet or a wrong report id is also counted as
    // a checksum error.
    const uint16_t checksum = static_cast<uint16_t>(packet[1] | packet[2] << 8);
    uint8_t status;
    if (length < kPacket || packet[0] != kReportId || checksum != (sum & 0xFFFF)) {
        ++m_checksumErrors;
        status = kStatusRejected;
    } else {
        const uint16_t offset = static_cast<uint16_t>(packet[5] | packet[6] << 8);
        // At most 56 data bytes fit after the 8-byte header, whatever byte 4 claims.
        const uint8_t dataLength = std::min<uint8_t>(packet[4], kPacket - 8);
        status = Apply(packet[3], dataLength, offset, packet + 8, reply.data() + 8);
    }
    reply[7] = status;

    std::vector<std::vector<uint8_t>> replies;
    // Faults are applied after the command has run, so memory changes even when the reply is
    // disturbed.
    if (faulty && m_faults.status != 0) {
        reply[7] = m_faults.status;
    }
    if (faulty && m_faults.wrongEcho) {
        reply[3] = static_cast<uint8_t>(packet[3] ^ 0x40);
    }
    // These replies go out before the real answer; each has the command byte's bit 0x40 flipped
    // and data filled with kOtherReplyData.
    for (int i = 0; faulty && i < m_faults.otherRepliesFirst; ++i) {
        // Another exchange's answer: its own command byte and data.
        std::vector<uint8_t> other(kPacket, kOtherReplyData);
        other[0] = kReportId;
        other[3] = static_cast<uint8_t>(packet[3] ^ 0x40);
        other[4] = packet[4];
        other[5] = packet[5];
        other[6] = packet[6];
        other[7] = kStatusOk;
        replies.push_back(std::move(other));
    }
    // Here the real answer comes first and a copy with status 0xFE follows it.
    if (faulty && m_faults.extraStatusFE) {
        std::vector<uint8_t> extra = reply;
        extra[7] = 0xFE;
        replies.push_back(std::move(reply));
        replies.push_back(std::move(extra));
        return replies;
    }
    replies.push_back(std::move(reply));
    return replies;
}

// Each memory command maps to one area; reads return through out and writes take data, both
// bounded by ReadArea and WriteArea. Any command not listed is rejected.
uint8_t FirmwareModel::Apply(uint8_t command, uint8_t length, uint16_t offset, const uint8_t* data,
                             uint8_t* out) {
    switch (command) {
        case 0x01:
            m_inTransaction = true;
            return kStatusOk;
        // Counts a transaction only when a begin (0x01) came before it; an end without a begin
        // still returns ok.
        case 0x02:
            if (m_inTransaction) {
                ++m_transactions;
            }
            m_inTransaction = false;
            return kStatusOk;
        case 0x03:
            return ReadArea(m_info.data(), m_info.size(), offset, length, out);
        case 0x05:
            return ReadArea(m_params.data(), m_params.size(), offset, length, out);
        case 0x06:
            return WriteArea(m_params.data(), m_params.size(), offset, length, data);
        case 0x07:
            return ReadArea(m_keyTable.data(), m_keyTable.size(), offset, length, out);
        case 0x09:
            return WriteArea(m_keyMap.data(), m_keyMap.size(), offset, length, data);
        case 0x0B:
            return WriteArea(m_customLight.data(), m_customLight.size(), offset, length, data);
        case 0x12: {
            uint8_t status = WriteArea(m_frame.data(), m_frame.size(), offset, length, data);
            if (status == kStatusOk) {
                ++m_frameChunks;
                // Only a chunk at offset 0 counts as the start of a new frame.
                m_framesBegun += offset == 0 ? 1 : 0;
            }
            return status;
        }
        case 0x15:
            return WriteArea(m_macros.data(), m_macros.size(), offset, length, data);
        case 0x17:
            return WriteArea(m_recoil.data(), m_recoil.size(), offset, length, data);
        case 0x1A:
            return ReadArea(m_status.data(), m_status.size(), offset, length, out);
        case 0x1B:
            return ReadArea(m_ledTable.data(), m_ledTable.size(), offset, length, out);
        case 0x1C:
            m_hostLight = true;
            return kStatusOk;
        // Writes out[0] whatever length the request gives.
        case 0xAA:
            // Asked over the cable, the device itself answers: it is there.
            out[0] = 0xFF;
            return kStatusOk;
        default:
            return kStatusRejected;
    }
}

}  // namespace sim
