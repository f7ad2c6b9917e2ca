/*
 * Reads the pad's information and its active slot's block, and writes one slot's block, each
 * inside the Begin/End shapes of TransferShapes. A read copies into the caller's outputs only when
 * the whole sequence returned success, so a failed read leaves them untouched.
 */
#include "devices/PadTransfers.h"

#include "devices/TransferShapes.h"

namespace devices {
namespace {

using device::kResultSuccess;

// The slot's parameter offset is the slot times the stride, narrowed to 16 bits; slot 2 starts at
// 2 * kPadSlotStride.
uint16_t SlotOffset(int slot) {
    return static_cast<uint16_t>(slot * kPadSlotStride);
}

}  // namespace

int ReadPadInfo(device::DeviceLink& link,
                std::array<uint8_t, device::DeviceLink::kInfoSize>& info) {
    std::array<uint8_t, device::DeviceLink::kInfoSize> read{};
    const int result = ReadStateSequence(link, [&] { return link.ReadInfo(read.data()); });
    if (result == kResultSuccess) {
        info = read;
    }
    return result;
}

int ReadPadBlock(device::DeviceLink& link, uint8_t& slot, PadBlockRead& block) {
    uint8_t active = 0;
    PadBlockRead read{};
    const int result = ReadStateSequence(link, [&] {
        const int r = link.ReadParam(&active, 1, 0);
        if (r != kResultSuccess) {
            return r;
        }
        // The block's offset comes from the active byte just read, so both reads fall inside one
        // Begin/End.
        return link.ReadParam(read.data(), kPadBlockRead, SlotOffset(active));
    });
    if (result == kResultSuccess) {
        slot = active;
        block = read;
    }
    return result;
}

int WritePadBlock(device::DeviceLink& link, int slot, const PadBlock& block) {
    if (slot < 0 || slot >= kPadSlotCount) {
        return device::kResultFailed;
    }
    return WriteBlockSequence(
        link, [&] { return link.WriteParam(block.data(), kPadBlockWritten, SlotOffset(slot)); });
}

}  // namespace devices
