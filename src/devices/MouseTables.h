// The mouse's own tables: its device information (key count, macro area,
// the sensor and its DPI scale), its device key table (the code each device
// key sends out of the box) and the button map that joins the eleven button
// positions of the picture to the device keys.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "device/DeviceLink.h"
#include "devices/MouseDpi.h"

namespace devices {

constexpr int kMouseButtonCount = 11;
// A button position the mouse has no device key for.
constexpr uint8_t kNoMouseKey = 170;

struct MouseTables {
    std::array<uint8_t, device::DeviceLink::kInfoSize> info{};
    // N entries of three bytes.
    std::vector<uint8_t> keyTable;
    std::array<uint8_t, kMouseButtonCount> buttonMap = Unmapped();
    // Whether the tables were read from the mouse.
    bool read = false;

    int KeyCount() const { return static_cast<int>(keyTable.size() / 3); }
    int MacroCapacity() const { return info[6] * 128; }
    bool HasButton(int position) const {
        return position >= 0 && position < kMouseButtonCount && buttonMap[position] != kNoMouseKey;
    }
    // The sensor and its scale (bytes 9-15); no step until the tables were read.
    DpiScale Scale() const;

    static std::array<uint8_t, kMouseButtonCount> Unmapped() {
        std::array<uint8_t, kMouseButtonCount> map;
        map.fill(kNoMouseKey);
        return map;
    }
};

// Builds the button map: position j gets the first device key whose code is
// j's default code. Every position starts without a key, so a mouse with
// fewer device keys than buttons leaves the others without one.
void BuildMouseButtonMap(MouseTables& tables);

}  // namespace devices
