// The firmware version a device told its session when it was read: the
// keyboard's and the mouse's device information, the pad's block.
#pragma once

#include <cstdint>
#include <string>

namespace devices {
class DeviceSession;
}

namespace app {

// 0 while the device has not told it (or tells none: the headset).
uint32_t FirmwareVersion(devices::DeviceSession& session);

// As the settings window shows it: "V" and four hexadecimal digits ("V0107").
std::string FirmwareVersionText(uint32_t version);

}  // namespace app
