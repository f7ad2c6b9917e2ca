// The mouse pad's transfers over its link (the headset's lighting and status
// take the same). Each returns the link's result code (1 success); nothing a
// transfer read is kept unless every read of it succeeded.
#pragma once

#include <array>
#include <cstdint>

#include "device/DeviceLink.h"
#include "devices/PadSettings.h"

namespace devices {

// Begin, the device information, End.
int ReadPadInfo(device::DeviceLink& link, std::array<uint8_t, device::DeviceLink::kInfoSize>& info);

// The active slot number, then that slot's block (26 bytes at slot * 25).
int ReadPadBlock(device::DeviceLink& link, uint8_t& slot, PadBlockRead& block);

// Writes block as slot's block (21 bytes at slot * 25); a slot beyond the
// pad's sixteen is refused without a transfer.
int WritePadBlock(device::DeviceLink& link, int slot, const PadBlock& block);

}  // namespace devices
