// The keyboard's 26-byte settings block: what the page writes for its
// lighting and system settings, and what it takes from a block the keyboard
// sends.
#include <gtest/gtest.h>

#include <vector>

#include "devices/KeyboardSettings.h"

namespace {

using devices::DecodeSettingsBlock;
using devices::EncodeSettingsBlock;
using devices::SettingsBlock;
using devices::SystemSettings;
using profile::LightInfo;

// The device codes of the keyboard's modes: mode i is sent as code i + 100
// (the shipped definitions give the identity, which hides a confusion of the
// two).
std::vector<int> Codes() {
    std::vector<int> codes;
    for (int i = 0; i < 31; ++i) {
        codes.push_back(i + 100);
    }
    return codes;
}

TEST(KeyboardSettingsBlockTest, WrittenBlockCarriesLightingAndSystemSettings) {
    LightInfo light;
    light.selectItem = 6;
    light.light = 3;
    light.speed = 1;
    light.fx = 1;
    light.multiColor = 1;
    light.red = 0x11;
    light.green = 0x22;
    light.blue = 0x33;
    light.zzccLedMode = 2;
    light.customGroup = 4;
    SystemSettings system;
    system.wFlag = 1;
    system.key6Flag = 0;
    system.winFlag = 7;  // any non-zero flag is on
    system.pollingRate = 2;
    system.repeat = 20;  // repeat rate and delay are not in the block
    system.repeatDelay = 3;
    const SettingsBlock block = EncodeSettingsBlock(light, system, Codes(), 0x5A);
    const SettingsBlock expected = {
        0x5A,                                // byte 0: given (it is the slot before's)
        106,                                 // device code of mode 6
        3,                                   // brightness
        3,                                   // 4 - speed
        1,    1,                             // direction, multi-colour
        0x11, 0x22, 0x33,                    // colour
        0,    0,    0,    0, 0, 0, 0, 0, 0,  // 9..17
        2,                                   // ZZCC LED mode
        1,    0,    1,                       // WFlag, Key6Flag, WinFlag
        2,                                   // polling rate option
        0,    0,                             // 23, 24
        4,                                   // custom colour group
    };
    EXPECT_EQ(block, expected);
}

TEST(KeyboardSettingsBlockTest, WrittenValuesTheKeyboardCannotTakeAreHeld) {
    struct Case {
        const char* name;
        uint8_t mode, brightness, speed, group;
        uint16_t polling;
        std::array<int, 5> bytes;  // bytes 1, 2, 3, 22, 25
    };
    const Case cases[] = {
        {"host-rendered music mode", 29, 2, 2, 0, 0, {0xFE, 2, 2, 0, 0}},
        {"host-rendered music colour mode", 30, 2, 2, 0, 0, {0xFE, 2, 2, 0, 0}},
        {"levels above 4 are held at 4", 1, 9, 200, 0, 0, {101, 4, 0, 0, 0}},
        {"polling rate 5 is the first option", 1, 0, 4, 0, 5, {101, 0, 0, 0, 0}},
        {"a group beyond the five is group 0", 1, 0, 0, 5, 3, {101, 0, 4, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LightInfo light;
        light.selectItem = c.mode;
        light.light = c.brightness;
        light.speed = c.speed;
        light.customGroup = c.group;
        SystemSettings system;
        system.pollingRate = c.polling;
        const SettingsBlock block = EncodeSettingsBlock(light, system, Codes(), 0);
        EXPECT_EQ((std::array<int, 5>{block[1], block[2], block[3], block[22], block[25]}),
                  c.bytes);
    }
}

TEST(KeyboardSettingsBlockTest, ReadBlockGivesLightingAndFlags) {
    struct Case {
        const char* name;
        std::vector<int> codes;
        uint8_t modeByte, brightness, speedByte, group;
        // expected mode, brightness, speed, group
        std::array<int, 4> light;
    };
    const std::vector<int> identity;  // no definitions: codes are the indexes
    const Case cases[] = {
        {"a code of the list gives its index", Codes(), 106, 2, 1, 3, {6, 2, 3, 3}},
        {"0xFE keeps the current mode", Codes(), 0xFE, 2, 1, 3, {9, 2, 3, 3}},
        {"a code missing from the list is the index itself", Codes(), 12, 2, 1, 3, {12, 2, 3, 3}},
        {"a code beyond every mode keeps the current mode", Codes(), 77, 2, 1, 3, {9, 2, 3, 3}},
        {"without definitions the code is the index", identity, 20, 2, 1, 3, {20, 2, 3, 3}},
        {"levels above 4 are held at 4 (speed 0)", Codes(), 101, 9, 9, 0, {1, 4, 0, 0}},
        {"a group beyond the five keeps the current one", Codes(), 101, 0, 4, 9, {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsBlock block{};
        block[1] = c.modeByte;
        block[2] = c.brightness;
        block[3] = c.speedByte;
        block[6] = 0xAB;
        block[18] = 5;
        block[19] = 1;
        block[21] = 1;
        block[22] = 3;
        block[25] = c.group;
        LightInfo light;
        light.selectItem = 9;
        light.customGroup = 1;
        SystemSettings system;
        system.pollingRate = 1;
        system.repeat = 12;
        DecodeSettingsBlock(block, c.codes, light, system);
        EXPECT_EQ(
            (std::array<int, 4>{light.selectItem, light.light, light.speed, light.customGroup}),
            c.light);
        EXPECT_EQ(light.red, 0xAB);
        EXPECT_EQ(light.zzccLedMode, 5);
        EXPECT_EQ(system.wFlag, 1);
        EXPECT_EQ(system.key6Flag, 0);
        EXPECT_EQ(system.winFlag, 1);
        EXPECT_EQ(system.pollingRate, 3) << "the rate the keyboard runs at";
        EXPECT_EQ(system.repeat, 12);
    }
    // A polling rate beyond the four options keeps the current one.
    SettingsBlock block{};
    block[22] = 4;
    LightInfo light;
    SystemSettings system;
    system.pollingRate = 2;
    DecodeSettingsBlock(block, Codes(), light, system);
    EXPECT_EQ(system.pollingRate, 2);
}

TEST(KeyboardSettingsBlockTest, SystemSettingsRoundTripThroughTheProfileWords) {
    SystemSettings settings{31, 3, 1, 2, 1, 0};
    const profile::SystemWords words = settings.ToWords();
    EXPECT_EQ(words.a, 31u | 3u << 16);
    EXPECT_EQ(words.b, 1u | 2u << 16);
    EXPECT_EQ(words.c, 1u);
    EXPECT_EQ(SystemSettings::FromWords(words), settings);
}

}  // namespace
