// The keyboard's own tables and the maps that join the picture to them: the
// device information, the device key table (the code each device key sends
// out of the box, which names the physical key), the LED table (the LED of
// each device key), and for each of the picture's 170 key positions the
// device key and the LED that serve it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "device/DeviceLink.h"

namespace devices {

constexpr int kKeyPositions = 170;
// A position the keyboard has no key or no LED for.
constexpr uint8_t kNoKey = 255;

struct KeyboardTables {
    std::array<uint8_t, device::DeviceLink::kInfoSize> info{};
    // N entries of three bytes, and N bytes.
    std::vector<uint8_t> keyTable;
    std::vector<uint8_t> ledTable;
    std::array<uint8_t, kKeyPositions> positionMap = Unmapped();
    std::array<uint8_t, kKeyPositions> ledMap = Unmapped();
    // Whether the tables were read from the keyboard (until then every
    // position of the picture is shown and nothing is streamed).
    bool read = false;

    // N, the number of device keys, which is also the number of LEDs of a
    // streamed frame.
    int KeyCount() const { return static_cast<int>(ledTable.size()); }
    // The macro area of the keyboard in bytes.
    int MacroCapacity() const { return info[6] * 128; }
    bool HasKey(int position) const {
        return position >= 0 && position < kKeyPositions && positionMap[position] != kNoKey;
    }

    static std::array<uint8_t, kKeyPositions> Unmapped() {
        std::array<uint8_t, kKeyPositions> map;
        map.fill(kNoKey);
        return map;
    }
};

// N as the device information gives it (byte 5).
inline int InfoKeyCount(const std::array<uint8_t, device::DeviceLink::kInfoSize>& info) {
    return info[5];
}

// Builds both maps from the key and LED tables. Position j gets the first
// device key whose code is j's default code; several positions may share a
// key that way (the first match wins for each of them). An LED index the
// keyboard gives that is not below N is not taken: a frame has N LEDs.
void BuildKeyboardMaps(KeyboardTables& tables);

}  // namespace devices
