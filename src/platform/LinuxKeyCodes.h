// The keys of the Linux input layer (the key codes of the kernel's input
// events, which X11 and Wayland report plus 8) as the program's key tables
// know them: the set-1 scan code with the extended flag of keys sent with the
// E0 prefix, and the virtual-key code.
#pragma once

#include <cstdint>
#include <span>

#include "platform/InputCapture.h"

namespace platform {

struct LinuxKeyRow {
    uint16_t linuxCode;
    const char* name;  // the kernel's name, for tests and traces
    uint8_t scanCode;
    bool extended;
    uint16_t vkCode;
};

// Every key the tables know, one row per Linux key code.
std::span<const LinuxKeyRow> LinuxKeyTable();

// The row of a Linux key code, or nullptr.
const LinuxKeyRow* FindLinuxKey(uint16_t linuxCode);

// The hook record of a press or release of a Linux key; false when the
// tables do not know the key.
bool KeyRecordOfLinuxKey(uint16_t linuxCode, bool release, uint32_t time, KeyHookRecord& record);

}  // namespace platform
