// The keyboard page's transfers over its link, each in one of the fixed
// shapes (read state, write a block) and each returning the link's result
// code (1 success). Nothing a transfer read is kept unless every read of it
// succeeded.
#pragma once

#include <cstdint>
#include <vector>

#include "device/DeviceLink.h"
#include "devices/KeyboardSettings.h"
#include "devices/KeyboardTables.h"

namespace devices {

// Begin, device information, key table and LED table, End; tables get the
// tables and their maps. A keyboard claiming more device keys than one
// transfer holds (3N > 512) gets its End and nothing else.
int ReadKeyboardTables(device::DeviceLink& link, KeyboardTables& tables);

// The device information alone (Begin, 0x03, End).
int ReadDeviceInfo(device::DeviceLink& link, KeyboardTables& tables);

// Begin, the active slot number, that slot's block, End.
int ReadSettingsBlock(device::DeviceLink& link, uint8_t& slot, SettingsBlock& block);

// Writes block as slot's block. Byte 0 of slot 0 is the active slot number:
// block[0] goes there, so writing slot 0 with byte 0 = 0 makes slot 0 the
// one the keyboard uses. Byte 0 of a later slot is the last byte of the one
// before it (that slot's custom colour group): it is read from the keyboard
// first and written back as it was, so the write changes only its own slot.
// Returns the write's result (or the read's, when that failed; nothing is
// written then).
int WriteSettingsBlock(device::DeviceLink& link, int slot, SettingsBlock block);

// Writes the key table (3N bytes) into the keyboard's key map page.
int WriteKeyTableBytes(device::DeviceLink& link, const std::vector<uint8_t>& table, int page);

// Writes the macro image from offset 0.
int WriteMacroImage(device::DeviceLink& link, const std::vector<uint8_t>& image);

// Writes a custom colour group (3N bytes) on the streaming lock.
int WriteCustomGroup(device::DeviceLink& link, const std::vector<uint8_t>& colours, int group);

}  // namespace devices
