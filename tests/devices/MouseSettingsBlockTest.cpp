// The mouse's settings block as the page writes it (66 bytes) and reads it
// (71 bytes): every byte of a written block, the values held to their
// ranges, and what a block read back gives.
#include <gtest/gtest.h>

#include "devices/MouseSettings.h"

namespace {

using devices::DecodeMouseBlock;
using devices::EncodeMouseBlock;
using devices::MouseBlock;
using devices::MouseBlockContent;

// The mouse's mode codes of the light definitions (index i has code i here,
// except mode 3, which the mouse numbers 7).
const std::vector<int> kModeCodes = {0, 1, 2, 7, 4, 5, 6, 3, 8, 9};

MouseBlockContent Content() {
    MouseBlockContent c;
    c.light.selectItem = 3;
    c.light.light = 2;
    c.light.speed = 1;
    c.light.fx = 1;
    c.light.multiColor = 0;
    c.light.red = 0x11;
    c.light.green = 0x22;
    c.light.blue = 0x33;
    c.reportRate = 4;
    c.currentStage = 2;
    c.stages = {{1, 0, 0x0107, 0x0107, 0xFF, 0x00, 0x10}, {0, 1, 16, 32, 0x00, 0xFF, 0x20}};
    c.screenWidth = 1920;
    c.screenHeight = 1080;
    c.correctMinSq = 5;
    c.correctPixThresh = 9;
    return c;
}

TEST(MouseSettingsBlockTest, AWrittenBlockHoldsEveryValueAtItsPlace) {
    const MouseBlock block = EncodeMouseBlock(Content(), kModeCodes, 0, 1);
    // value, mode code, brightness, 4 - speed, direction, multi-colour, RGB,
    // 0, 0, report rate, current stage, 0
    const uint8_t kHead[] = {0x00, 7, 2, 3, 1, 0, 0x11, 0x22, 0x33, 0, 0, 4, 2, 0};
    // stage 0: on, one value, X 0x0107, Y 0x0107, colour; stage 1: off, X and Y apart
    const uint8_t kStages[] = {1, 0, 0x07, 0x01, 0x07, 0x01, 0xFF, 0x00, 0x10,
                               0, 1, 16,   0,    32,   0,    0x00, 0xFF, 0x20};
    // flag, width 1920, height 1080, correction minimum square and pixel threshold
    const uint8_t kTail[] = {1, 0x80, 0x07, 0x38, 0x04, 5, 9};
    EXPECT_TRUE(std::equal(std::begin(kHead), std::end(kHead), block.begin()));
    EXPECT_TRUE(std::equal(std::begin(kStages), std::end(kStages), block.begin() + 14));
    for (int i = 14 + 18; i < 59; ++i) {
        EXPECT_EQ(block[static_cast<std::size_t>(i)], 0) << "missing stages are zero, byte " << i;
    }
    EXPECT_TRUE(std::equal(std::begin(kTail), std::end(kTail), block.begin() + 59));
}

TEST(MouseSettingsBlockTest, ValuesOutOfRangeAreWrittenWithinIt) {
    const struct {
        const char* name;
        void (*change)(MouseBlockContent&);
        int byte;
        int value;
    } cases[] = {
        {"mode 12 takes mode 0's code", [](MouseBlockContent& c) { c.light.selectItem = 12; }, 1,
         0},
        {"mode 10 takes mode 0's code", [](MouseBlockContent& c) { c.light.selectItem = 10; }, 1,
         0},
        {"report rate 7 is the first option", [](MouseBlockContent& c) { c.reportRate = 7; }, 11,
         0},
        {"report rate -1 is the first option", [](MouseBlockContent& c) { c.reportRate = -1; }, 11,
         0},
        {"stage 9 is the last stage", [](MouseBlockContent& c) { c.currentStage = 9; }, 12, 4},
        {"brightness 9 is level 4", [](MouseBlockContent& c) { c.light.light = 9; }, 2, 4},
        {"speed 9 is level 4", [](MouseBlockContent& c) { c.light.speed = 9; }, 3, 0},
        {"six stages write five",
         [](MouseBlockContent& c) {
             c.stages.resize(6, {1, 0, 0xAA, 0xAA, 1, 1, 1});
         },
         59, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MouseBlockContent content = Content();
        c.change(content);
        EXPECT_EQ(EncodeMouseBlock(content, kModeCodes, 0, 1)[static_cast<std::size_t>(c.byte)],
                  c.value);
    }
}

TEST(MouseSettingsBlockTest, TheFirstSelectedCorrectionIsWritten) {
    MouseBlockContent content;
    devices::TakeCorrection({{1, 2, 0, L"Off"}, {3, 4, 1, L"Standard"}, {5, 6, 1, L"Other"}},
                            content);
    EXPECT_EQ(content.correctPixThresh, 3);
    EXPECT_EQ(content.correctMinSq, 4);
    devices::TakeCorrection({{1, 2, 0, L"Off"}}, content);
    EXPECT_EQ(content.correctPixThresh, 0);
    EXPECT_EQ(content.correctMinSq, 0);
}

TEST(MouseSettingsBlockTest, AReadBlockGivesTheLightingTheReportRateAndTheCurrentStage) {
    devices::MouseBlockRead block{};
    // slot, mode code 7 (mode 3), brightness 9, 4 - speed 1, direction, multi-colour, RGB
    const uint8_t kHead[] = {0, 7, 9, 1, 1, 1, 0x40, 0x50, 0x60};
    std::copy(std::begin(kHead), std::end(kHead), block.begin());
    block[11] = 3;
    block[12] = 7;
    MouseBlockContent read;
    const profile::LightInfo& light = read.light;
    DecodeMouseBlock(block, kModeCodes, read);
    EXPECT_EQ(light.selectItem, 3);
    EXPECT_EQ(light.light, 4);
    EXPECT_EQ(light.speed, 3);
    EXPECT_EQ(light.fx, 1);
    EXPECT_EQ(light.multiColor, 1);
    EXPECT_EQ(light.red, 0x40);
    EXPECT_EQ(light.blue, 0x60);
    EXPECT_EQ(read.reportRate, 3);
    EXPECT_EQ(read.currentStage, 4) << "a stage beyond the five is the last";

    // A code that names no mode keeps the mode the page has, a rate beyond
    // the options the rate it has.
    block[1] = 0xFE;
    block[11] = 9;
    read.light.selectItem = 5;
    DecodeMouseBlock(block, kModeCodes, read);
    EXPECT_EQ(light.selectItem, 5);
    EXPECT_EQ(read.reportRate, 3);
}

}  // namespace
