// Small types every part of a device's session shares: the device kinds and
// the colour of one LED of a lighting frame.
#pragma once

#include <cstdint>

namespace devices {

// Kinds of device.
enum DeviceKind : int {
    kDeviceKeyboard = 1,
    kDeviceMouse = 2,
    kDeviceMousePad = 3,
    kDeviceHeadset = 7,
};

// One LED of a frame. A is the intensity R, G and B are scaled by
// (value * A >> 8) when the frame is streamed.
struct LedColor {
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;
    uint8_t A = 0;

    // As the picture's key buttons take a colour: R | G << 8 | B << 16.
    uint32_t Rgb() const { return R | (G << 8) | (static_cast<uint32_t>(B) << 16); }
    bool operator==(const LedColor&) const = default;
};
static_assert(sizeof(LedColor) == 4);

// The most LEDs a device has (a streamed frame is at most 510 bytes).
constexpr int kMaxLedCount = 170;

}  // namespace devices
