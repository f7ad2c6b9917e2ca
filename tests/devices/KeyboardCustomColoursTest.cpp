// A custom colour group as the keyboard's group area takes it: each mapped
// position's colour at three times its LED, nothing for positions without a
// key and nothing past the keyboard's own LEDs; painting keeps the colour at
// full strength for the profile.
#include <gtest/gtest.h>

#include "devices/KeyboardCustomColours.h"

namespace {

using devices::KeyboardCustomColours;
using devices::KeyboardTables;

// A keyboard of four LEDs: position 0 on LED 2, position 5 on LED 0,
// position 7 on LED 9 (a LED it does not have), the rest without a key.
KeyboardTables FourLeds() {
    KeyboardTables tables;
    tables.ledTable = {0, 1, 2, 3};
    tables.ledMap[0] = 2;
    tables.ledMap[5] = 0;
    tables.ledMap[7] = 9;
    return tables;
}

TEST(KeyboardCustomColoursTest, DeviceBytesFollowTheLedMapWithinTheKeyboardsLeds) {
    KeyboardCustomColours colours;
    EXPECT_TRUE(colours.Paint(0, 10, 20, 30));
    EXPECT_TRUE(colours.Paint(5, 40, 50, 60));
    EXPECT_TRUE(colours.Paint(7, 70, 80, 90));
    EXPECT_TRUE(colours.Paint(3, 1, 2, 3));
    const std::vector<uint8_t> expected = {
        40, 50, 60,  // LED 0: position 5
        0,  0,  0,   // LED 1: no position
        10, 20, 30,  // LED 2: position 0
        0,  0,  0,   // LED 3: no position (position 3 has no key)
    };
    EXPECT_EQ(colours.DeviceBytes(FourLeds()), expected);
}

TEST(KeyboardCustomColoursTest, PaintingAndFillingKeepFullStrengthAndRefuseOtherPositions) {
    KeyboardCustomColours colours;
    const struct {
        int position;
        bool taken;
    } cases[] = {{0, true}, {169, true}, {170, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(colours.Paint(c.position, 1, 2, 3), c.taken);
    }
    EXPECT_EQ(colours.Colours().size(), 170u);
    EXPECT_EQ(colours.Colours()[169], (profile::CustomColor{1, 2, 3, 255}));
    colours.Fill(0, 0, 0);
    for (const profile::CustomColor& c : colours.Colours()) {
        ASSERT_EQ(c, (profile::CustomColor{0, 0, 0, 255}));
    }
}

}  // namespace
