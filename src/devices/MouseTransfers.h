// The mouse page's transfers over its link. Through the receiver every
// transfer first asks whether the mouse is there and stops when it is not;
// the opening Begin and the closing End each go out only when the mouse is
// there at that moment (by cable always). Each returns the link's result
// code (1 success); -101 when the receiver cannot reach the mouse. Nothing a
// transfer read is kept unless every read of it succeeded.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "device/DeviceLink.h"
#include "devices/MouseSettings.h"
#include "devices/MouseTables.h"

namespace devices {

// Presence, Begin, the commands, presence, End. The commands run only after a
// successful Begin; their result is returned.
int MouseTransfer(device::DeviceLink& link, const std::function<int()>& commands);

// Device information and key table; tables get them and the button map. A
// mouse claiming more device keys than one transfer holds (3N > 512) gets its
// End and nothing else.
int ReadMouseTables(device::DeviceLink& link, MouseTables& tables);

// The device information alone.
int ReadMouseInfo(device::DeviceLink& link, MouseTables& tables);

// The active slot number, then that slot's block.
int ReadMouseBlock(device::DeviceLink& link, uint8_t& slot, MouseBlockRead& block);

// Writes block as slot's block (66 bytes at slot * 128).
int WriteMouseBlock(device::DeviceLink& link, int slot, const MouseBlock& block);

// The key table (3N bytes), and the macro image from offset 0.
int WriteMouseKeyTable(device::DeviceLink& link, const std::vector<uint8_t>& table, int page);
int WriteMouseMacroImage(device::DeviceLink& link, const std::vector<uint8_t>& image);

}  // namespace devices
