/*
 * Performs the keyboard's reads and writes over a DeviceLink, most of them wrapped in
 * ReadStateSequence or WriteBlockSequence. The readers fill local copies and hand them to the
 * caller only when the whole sequence succeeded, so a failed read leaves the caller's tables, slot
 * and block untouched. Profile slots are addressed in the parameter area in 25-byte steps.
 */
#include "devices/KeyboardTransfers.h"

#include "devices/TransferShapes.h"

namespace devices {
namespace {

using device::kResultSuccess;

bool SlotInRange(int slot) {
    return slot >= 0 && slot < kSlotCount;
}

// Slot 3 starts at offset 75. Slot 15 starts at 375, so its 26-byte block ends at byte 400.
uint16_t SlotOffset(int slot) {
    return static_cast<uint16_t>(slot * kSlotStride);
}

}  // namespace

int ReadKeyboardTables(device::DeviceLink& link, KeyboardTables& tables) {
    KeyboardTables read;
    const int result = ReadStateSequence(link, [&] {
        int r = link.ReadInfo(read.info.data());
        if (r != kResultSuccess) {
            return r;
        }
        const int n = InfoKeyCount(read.info);
        // The data size is set to the key table's length before the table reads. If the link
        // refuses the size, the sequence ends with kResultFailed.
        if (!link.SetDataSize(static_cast<uint16_t>(3 * n))) {
            return static_cast<int>(device::kResultFailed);
        }
        read.keyTable.assign(static_cast<std::size_t>(3 * n), 0);
        read.ledTable.assign(static_cast<std::size_t>(n), 0);
        r = link.ReadKeyMap(read.keyTable.data());
        if (r != kResultSuccess) {
            return r;
        }
        return link.ReadLedIndex(read.ledTable.data());
    });
    if (result != kResultSuccess) {
        return result;
    }
    // The flag is set and the maps are built only after success, and the move replaces the
    // caller's tables as a whole.
    read.read = true;
    BuildKeyboardMaps(read);
    tables = std::move(read);
    return result;
}

int ReadDeviceInfo(device::DeviceLink& link, KeyboardTables& tables) {
    std::array<uint8_t, device::DeviceLink::kInfoSize> info{};
    const int result = ReadStateSequence(link, [&] { return link.ReadInfo(info.data()); });
    if (result == kResultSuccess) {
        tables.info = info;
    }
    return result;
}

int ReadSettingsBlock(device::DeviceLink& link, uint8_t& slot, SettingsBlock& block) {
    uint8_t active = 0;
    SettingsBlock read{};
    const int result = ReadStateSequence(link, [&] {
        // The active slot number is read from offset 0 first, and then the block is read at that
        // slot's offset: for example, active slot 2 reads 26 bytes from offset 50.
        const int r = link.ReadParam(&active, 1, 0);
        if (r != kResultSuccess) {
            return r;
        }
        return link.ReadParam(read.data(), kSettingsBlockSize, SlotOffset(active));
    });
    if (result == kResultSuccess) {
        slot = active;
        block = read;
    }
    return result;
}

int WriteSettingsBlock(device::DeviceLink& link, int slot, SettingsBlock block) {
    if (!SlotInRange(slot)) {
        return device::kResultFailed;
    }
    return WriteBlockSequence(link, [&] {
        // block is a copy taken by value, so overwriting block[0] with the keyboard's byte leaves
        // the caller's block unchanged.
        if (slot > 0) {
            const int r = link.ReadParam(&block[0], 1, SlotOffset(slot));
            if (r != kResultSuccess) {
                return r;
            }
        }
        return link.WriteParam(block.data(), kSettingsBlockSize, SlotOffset(slot));
    });
}

int WriteKeyTableBytes(device::DeviceLink& link, const std::vector<uint8_t>& table, int page) {
    if (!link.SetDataSize(static_cast<uint16_t>(table.size()))) {
        return device::kResultFailed;
    }
    return WriteBlockSequence(link, [&] { return link.WriteKeyMap(table.data(), page); });
}

int WriteMacroImage(device::DeviceLink& link, const std::vector<uint8_t>& image) {
    return WriteBlockSequence(
        link, [&] { return link.WriteMacro(image.data(), static_cast<uint32_t>(image.size())); });
}

// Unlike the other writers this one is not wrapped in a sequence. It goes straight to
// WriteCustomLight with the 512-byte group stride.
int WriteCustomGroup(device::DeviceLink& link, const std::vector<uint8_t>& colours, int group) {
    if (group < 0 || group >= kCustomGroupCount) {
        return device::kResultFailed;
    }
    return link.WriteCustomLight(colours.data(), static_cast<uint32_t>(colours.size()), group,
                                 kCustomGroupStride);
}

}  // namespace devices
