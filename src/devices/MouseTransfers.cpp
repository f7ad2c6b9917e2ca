/*
 * Wraps each mouse read or write in MouseTransfer, which checks presence, opens with Begin, runs
 * the commands, checks presence again and closes with End. The readers fill local copies and hand
 * them to the caller only on success. Slot blocks are addressed at slot * 128 in the parameter
 * memory.
 */
#include "devices/MouseTransfers.h"

namespace devices {
namespace {

using device::kResultSuccess;

// Slots the page may address: 128 bytes apart within the 16-bit offsets.
constexpr int kMouseSlotLimit = 256;

}  // namespace

int MouseTransfer(device::DeviceLink& link, const std::function<int()>& commands) {
    if (!link.IsOpen()) {
        return device::kResultFailed;
    }
    // By cable the query answers "present" without asking.
    if (!link.QueryWireless()) {
        // Begin is never sent to a wireless mouse that does not answer.
        return device::kResultUnreachable;
    }
    int result = link.Begin();
    if (result != kResultSuccess) {
        return result;
    }
    result = commands();
    // End goes out only when the mouse is still there. If it vanished after the commands
    // succeeded, the call reports unreachable; a failed command keeps its own code.
    if (link.QueryWireless()) {
        link.End();
    } else if (result == kResultSuccess) {
        result = device::kResultUnreachable;
    }
    return result;
}

int ReadMouseTables(device::DeviceLink& link, MouseTables& tables) {
    MouseTables read;
    const int result = MouseTransfer(link, [&] {
        int r = link.ReadInfo(read.info.data());
        if (r != kResultSuccess) {
            return r;
        }
        // Info byte 5 is the key count N. The transfer size is set to 3N first, so 20 keys need 60
        // bytes, and N = 0 skips the key map read.
        const int n = read.info[5];
        if (!link.SetDataSize(static_cast<uint16_t>(3 * n))) {
            return static_cast<int>(device::kResultFailed);
        }
        read.keyTable.assign(static_cast<std::size_t>(3 * n), 0);
        return n == 0 ? kResultSuccess : link.ReadKeyMap(read.keyTable.data());
    });
    if (result != kResultSuccess) {
        return result;
    }
    read.read = true;
    BuildMouseButtonMap(read);
    tables = std::move(read);
    return result;
}

int ReadMouseInfo(device::DeviceLink& link, MouseTables& tables) {
    std::array<uint8_t, device::DeviceLink::kInfoSize> info{};
    const int result = MouseTransfer(link, [&] { return link.ReadInfo(info.data()); });
    if (result == kResultSuccess) {
        tables.info = info;
    }
    return result;
}

int ReadMouseBlock(device::DeviceLink& link, uint8_t& slot, MouseBlockRead& block) {
    uint8_t active = 0;
    MouseBlockRead read{};
    const int result = MouseTransfer(link, [&] {
        const int r = link.ReadParam(&active, 1, 0);
        if (r != kResultSuccess) {
            return r;
        }
        // The block is read from the slot the mouse reported, so active slot 2 reads 71 bytes from
        // offset 256.
        return link.ReadParam(read.data(), kMouseBlockRead,
                              static_cast<uint16_t>(active * kMouseSlotStride));
    });
    if (result == kResultSuccess) {
        slot = active;
        block = read;
    }
    return result;
}

int WriteMouseBlock(device::DeviceLink& link, int slot, const MouseBlock& block) {
    // Slot 255 is at offset 32640; slot 256 would need 65536, which no longer fits the 16-bit
    // offset.
    if (slot < 0 || slot >= kMouseSlotLimit) {
        return device::kResultFailed;
    }
    return MouseTransfer(link, [&] {
        return link.WriteParam(block.data(), kMouseBlockWritten,
                               static_cast<uint16_t>(slot * kMouseSlotStride));
    });
}

int WriteMouseKeyTable(device::DeviceLink& link, const std::vector<uint8_t>& table, int page) {
    // The data size is set before the presence check, so it goes to the link even when the mouse
    // then proves absent.
    if (!link.SetDataSize(static_cast<uint16_t>(table.size()))) {
        return device::kResultFailed;
    }
    return MouseTransfer(link, [&] { return link.WriteKeyMap(table.data(), page); });
}

int WriteMouseMacroImage(device::DeviceLink& link, const std::vector<uint8_t>& image) {
    return MouseTransfer(
        link, [&] { return link.WriteMacro(image.data(), static_cast<uint32_t>(image.size())); });
}

}  // namespace devices
