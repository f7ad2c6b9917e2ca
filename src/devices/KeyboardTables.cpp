/*
 * Fills the two 170-entry maps that join the picture's key positions to device keys and LEDs. Each
 * position's default assignment code is matched against the key table's 3-byte entries, and the
 * LED of the key that matches is then looked up.
 */
#include "devices/KeyboardTables.h"

#include "profile/DefaultKeyCodes.h"

namespace devices {

void BuildKeyboardMaps(KeyboardTables& tables) {
    tables.positionMap = KeyboardTables::Unmapped();
    tables.ledMap = KeyboardTables::Unmapped();
    const int n = tables.KeyCount();
    // A key table shorter than 3N bytes leaves both maps with no key at any position.
    if (static_cast<int>(tables.keyTable.size()) < 3 * n) {
        return;
    }
    for (int j = 0; j < kKeyPositions; ++j) {
        const profile::AssignmentCode code = profile::KeyboardDefaultCode(j);
        for (int k = 0; k < n && k < kNoKey; ++k) {
            const uint8_t* entry = tables.keyTable.data() + 3 * k;
            if (entry[0] == code.type && entry[1] == code.param1 && entry[2] == code.param2) {
                tables.positionMap[j] = static_cast<uint8_t>(k);
                break;
            }
        }
        const uint8_t key = tables.positionMap[j];
        if (key != kNoKey && tables.ledTable[key] < n) {
            tables.ledMap[j] = tables.ledTable[key];
        }
    }
}

}  // namespace devices
