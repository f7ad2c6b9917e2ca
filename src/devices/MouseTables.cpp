/*
 * Reads the sensor's DPI scale out of the device information bytes. Builds the button map by
 * matching each button position's default code against the three-byte entries of the device key
 * table.
 */
#include "devices/MouseTables.h"

#include "profile/DefaultKeyCodes.h"

namespace devices {
namespace {

uint16_t Word(const std::array<uint8_t, device::DeviceLink::kInfoSize>& info, int at) {
    return static_cast<uint16_t>(info[at] | info[at + 1] << 8);
}

}  // namespace

DpiScale MouseTables::Scale() const {
    if (!read) {
        return {};
    }
    // Little-endian words at bytes 9-10, 12-13 and 14-15, with the single byte 11 between them.
    return {Word(info, 9), info[11], Word(info, 12), Word(info, 14)};
}

void BuildMouseButtonMap(MouseTables& tables) {
    tables.buttonMap = MouseTables::Unmapped();
    const int n = tables.KeyCount();
    for (int j = 0; j < kMouseButtonCount; ++j) {
        const profile::AssignmentCode code = profile::MouseDefaultCode(j);
        // Keys from index 170 upward are never matched, because 170 itself marks an unmapped
        // position. The first matching key wins.
        for (int k = 0; k < n && k < kNoMouseKey; ++k) {
            const uint8_t* entry = tables.keyTable.data() + 3 * k;
            if (entry[0] == code.type && entry[1] == code.param1 && entry[2] == code.param2) {
                tables.buttonMap[j] = static_cast<uint8_t>(k);
                break;
            }
        }
    }
}

}  // namespace devices
