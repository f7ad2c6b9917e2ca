/*
 * Turns bus messages named kCommandMessage into changes to a RecorderState, and builds the
 * outgoing messages. A message with data counts only as a level block of three little-endian int32
 * values (r, g, b), each clamped. A message without data chooses its action by wParam, setting a
 * flag or taking a single level from lParam. Outgoing frames and groups are packed the same way,
 * four bytes per value with the lowest byte first.
 */
#include "RecorderCommands.h"

namespace audiorecord {
namespace {

// The caller must ensure at + 3 is in range. For example, bytes 01 00 00 00 give 1, and FF FF FF
// FF give -1.
int32_t ReadInt32(const std::vector<uint8_t>& data, std::size_t at) {
    return static_cast<int32_t>(uint32_t{data[at]} | uint32_t{data[at + 1]} << 8 |
                                uint32_t{data[at + 2]} << 16 | uint32_t{data[at + 3]} << 24);
}

// Frame and Groups are passed here, so both are std::array of int32_t. N values become N*4 bytes,
// which is the reverse of ReadInt32.
template <std::size_t N>
platform::BusMessage BlockMessage(int64_t kind, const std::array<int32_t, N>& values) {
    platform::BusMessage message;
    message.name = kCommandMessage;
    message.wParam = kind;
    message.data.reserve(N * 4);
    for (int32_t value : values) {
        const auto u = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            message.data.push_back(static_cast<uint8_t>(u >> shift));
        }
    }
    return message;
}

}  // namespace

bool ReadLevelBlock(const std::vector<uint8_t>& data, GroupLevels& levels) {
    // A short block is refused before any level changes. Bytes past the first 12 are ignored.
    if (data.size() < 12) {
        return false;
    }
    levels.r = ClampLevel(ReadInt32(data, 0));
    levels.g = ClampLevel(ReadInt32(data, 4));
    levels.b = ClampLevel(ReadInt32(data, 8));
    return true;
}

bool TakeMessage(const platform::BusMessage& message, RecorderState& state) {
    if (message.name != kCommandMessage) {
        return false;
    }
    // A message with data is never looked up in the switch below: any kind other than kLevelBlock
    // is refused.
    if (!message.data.empty()) {
        return message.wParam == kLevelBlock && ReadLevelBlock(message.data, state.levels);
    }
    switch (message.wParam) {
        case kHello:
            state.greeted = true;
            return true;
        case kStartSending:
            state.sending = true;
            return true;
        case kStopSending:
            state.sending = false;
            return true;
        case kOpenCapture:
            state.capturing = true;
            return true;
        // Closing the capture also stops sending.
        case kCloseCapture:
            state.capturing = false;
            state.sending = false;
            return true;
        case kGoodbye:
            state.leaving = true;
            return true;
        case kLevelR:
            state.levels.r = ClampLevel(message.lParam);
            return true;
        case kLevelG:
            state.levels.g = ClampLevel(message.lParam);
            return true;
        case kLevelB:
            state.levels.b = ClampLevel(message.lParam);
            return true;
        default:
            return false;
    }
}

platform::BusMessage GreetingMessage(int64_t processId) {
    platform::BusMessage message;
    message.name = kCommandMessage;
    message.wParam = kHello;
    message.lParam = processId;
    return message;
}

platform::BusMessage FrameMessage(const Frame& frame) {
    return BlockMessage(kSpectrumBlock, frame);
}

platform::BusMessage GroupsMessage(const Groups& groups) {
    return BlockMessage(kGroupBlock, groups);
}

}  // namespace audiorecord
