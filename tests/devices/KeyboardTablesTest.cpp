// Joining the picture's key positions to a keyboard's own key and LED tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/KeyboardTables.h"

namespace {

using devices::KeyboardTables;
using devices::kNoKey;

// One device key code as the key table holds it: a family byte and two more bytes, three bytes a
// key.
struct Code {
    uint8_t family, p1, p2;
};

// Esc, F1, A and the left Shift of the position table; "none" is 0x20 0 0.
constexpr Code kEsc{0x20, 0x00, 0x29};
constexpr Code kF1{0x20, 0x00, 0x3A};
constexpr Code kA{0x20, 0x00, 0x04};
constexpr Code kLeftShift{0x20, 0x02, 0x00};
constexpr Code kNone{0x20, 0x00, 0x00};
constexpr Code kUnknown{0x55, 0x01, 0x02};
// Picture positions whose default codes are the ones above; the cases below pair each constant
// with its position.
constexpr int kPosEsc = 0;
constexpr int kPosF1 = 1;
constexpr int kPosA = 64;
constexpr int kPosLeftShift = 84;
// Positions whose default code is "none".
constexpr int kPosEmpty18 = 18;
constexpr int kPosEmpty169 = 169;

// Appends each code as three bytes, so the Nth code is device key N and ledTable[N] is its LED,
// then builds the maps. Example: keys {kA, kEsc, kF1} with LEDs {2, 0, 1} give position 64 key 0
// and LED 2.
KeyboardTables Tables(const std::vector<Code>& keys, const std::vector<uint8_t>& leds) {
    KeyboardTables tables;
    for (const Code& code : keys) {
        tables.keyTable.insert(tables.keyTable.end(), {code.family, code.p1, code.p2});
    }
    tables.ledTable = leds;
    devices::BuildKeyboardMaps(tables);
    return tables;
}

// Each expected entry is a position, the device key index it should find and that key's LED, with
// kNoKey for none.
struct MapCase {
    const char* name;
    std::vector<Code> keys;
    std::vector<uint8_t> leds;
    // position -> expected device key and LED (kNoKey: none)
    std::vector<std::array<int, 3>> expected;
};

TEST(KeyboardMapsTest, PositionsFindTheirKeyAndItsLed) {
    const MapCase cases[] = {
        {"no device keys: nothing is mapped",
         {},
         {},
         {{kPosEsc, kNoKey, kNoKey}, {kPosEmpty18, kNoKey, kNoKey}}},
        {"keys in any order, LEDs wired in another",
         {kA, kEsc, kF1},
         {2, 0, 1},
         {{kPosA, 0, 2}, {kPosEsc, 1, 0}, {kPosF1, 2, 1}, {kPosLeftShift, kNoKey, kNoKey}}},
        {"the first match wins; empty positions share a key without a code",
         {kNone, kLeftShift, kNone},
         {1, 0, 2},
         {{kPosEmpty18, 0, 1}, {kPosEmpty169, 0, 1}, {kPosLeftShift, 1, 0}}},
        {"an LED beyond the frame's N LEDs is not taken",
         {kEsc, kF1},
         {1, 2},
         {{kPosEsc, 0, 1}, {kPosF1, 1, kNoKey}}},
        {"an LED index of 255 is no LED", {kEsc}, {255}, {{kPosEsc, 0, kNoKey}}},
        {"a code no position has maps nothing",
         {kUnknown, kA},
         {0, 1},
         {{kPosA, 1, 1}, {kPosEsc, kNoKey, kNoKey}}},
    };
    // For every listed position the key map, the LED map and HasKey must agree; in the kNone case
    // both empty positions take key 0, the first match, and its LED 1.
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.name);
        const KeyboardTables tables = Tables(c.keys, c.leds);
        for (const auto& [position, key, led] : c.expected) {
            EXPECT_EQ(tables.positionMap[position], key) << "position " << position;
            EXPECT_EQ(tables.ledMap[position], led) << "position " << position;
            EXPECT_EQ(tables.HasKey(position), key != kNoKey) << "position " << position;
        }
    }
}

// The LED table claims two device keys but only one three-byte code is present, so even Esc stays
// unmapped; HasKey is false just outside both ends of the position range.
TEST(KeyboardMapsTest, TablesShorterThanTheirCountMapNothing) {
    KeyboardTables tables;
    tables.keyTable = {kEsc.family, kEsc.p1, kEsc.p2};
    tables.ledTable = {0, 1};  // two device keys claimed, one key code read
    devices::BuildKeyboardMaps(tables);
    EXPECT_EQ(tables.positionMap[kPosEsc], kNoKey);
    EXPECT_FALSE(tables.HasKey(-1));
    EXPECT_FALSE(tables.HasKey(devices::kKeyPositions));
}

}  // namespace
