// Chosen frames of every lighting mode of every device kind, computed by the
// frame-dump tool's engine run, against values worked out by hand from the
// effects' formulas. The tool's defaults: brightness 4 (L = 255), speed 2,
// direction 1 (forward), colour 255,255,255, foreground 255,0,0, background
// black; a pass lasts 1 ms and the keyboard and mouse count a tick every
// second pass, the pad and headset every pass. Wheel entries: W[i] with
// s = i / 32, k = i % 32 (UP and DOWN as the wheel's table gives them).
#include <gtest/gtest.h>

#include <sstream>

#include "DumpOptions.h"
#include "FrameDump.h"
#include "support/TempFolder.h"

namespace {

using devices::LedColor;

// One checked pixel: the dump's arguments, the 0-based frame index, that frame's time stamp, the
// LED index, the expected colour, and the hand-worked formula shown when the check fails.
struct Golden {
    const char* args;
    int frame;
    int timeMs;  // -1: not checked
    int led;
    LedColor expected;
    const char* formula;
};

// Splits on runs of whitespace, so no argument may contain a space. An empty text gives no words.
std::vector<std::string> Split(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// Runs the dump for a row's arguments, with as many frames as the row needs.
std::vector<lightdump::DumpedFrame> Dump(const std::string& args, int frames) {
    // Appends --frames so the engine computes exactly the frames the row needs. A parse or compute
    // failure is recorded, but whatever was dumped is still returned, possibly nothing. Callers
    // then stop on the frame count.
    lightdump::DumpOptions options;
    std::string error;
    std::vector<std::string> words = Split(args);
    words.push_back("--frames");
    words.push_back(std::to_string(frames));
    EXPECT_TRUE(lightdump::ParseDumpOptions(words, &options, &error)) << error;
    std::vector<lightdump::DumpedFrame> dumped;
    EXPECT_TRUE(lightdump::ComputeFrames(options, &dumped, &error)) << error;
    return dumped;
}

// Keyboard rows tick every second 1 ms pass, so a frame's time is (frame + 1) × ticks × 2 ms. At
// speed 4, T10[4] = 1 tick puts frame 0 at 2 ms and frame 9 at 20 ms. At speed 0, T10[0] = 10
// ticks is 20 passes a frame, so frame 2 falls at 60 ms. The mode 29 rows show the level held to
// 0..2000: 5000 lights every row, and -40 lights none.
const Golden kKeyboard[] = {
    {"--mode 1 --speed 4 --multicolour",
     0,
     2,
     0,
     {255, 81, 0, 255},
     "T10[4]=1 tick; step=1; b=step+1+7*2 (Esc, column 2)=16: W[16]=(255,UP[16],0), A=L"},
    {"--mode 1 --speed 4 --multicolour",
     9,
     20,
     41,
     {255, 0, 182, 255},
     "step=10; b=11+7*22=165: W[165]=(255,0,DOWN[5])"},
    {"--mode 1 --speed 4 --colour 10,20,30 --brightness 2",
     0,
     2,
     0,
     {10, 20, 30, 40},
     "single colour: x=step+1+7*2=16; A=L*B96[16]>>8=135*77>>8"},
    {"--mode 1 --speed 4 --direction 0 --multicolour",
     0,
     2,
     0,
     {255, 65, 0, 255},
     "backward from 0: step=192-1=191; b=(192+14)%192=14: W[14]"},
    {"--mode 1 --speed 0 --multicolour",
     2,
     60,
     0,
     {255, 99, 0, 255},
     "T10[0]=10 ticks=20 passes a frame; step=3; b=4+14=18: W[18]"},
    {"--mode 2 --speed 4 --multicolour", 0, 2, 0, {255, 14, 0, 255}, "W[step+2c]=W[1+4]"},
    {"--mode 2 --speed 4",
     30,
     62,
     0,
     {255, 255, 255, 123},
     "Step(128): step=31; x=31+7*2=45; A=255*T192[45]>>8=255*124>>8"},
    {"--mode 3 --speed 4 --multicolour",
     0,
     2,
     0,
     {0, 255, 50, 255},
     "Esc is path entry 15: a=step+5*15=76: W[76]=(0,255,UP[12])"},
    {"--mode 3 --speed 4 --multicolour",
     0,
     2,
     84,
     {255, 0, 20, 255},
     "left Shift is path entry 75: a=(1+375)%192=184: W[184]=(255,0,DOWN[24])"},
    {"--mode 3 --speed 4", 0, 2, 0, {255, 255, 255, 88}, "x=1+5*15=76; A=255*B96[76]>>8=255*89>>8"},
    {"--mode 4 --speed 4", 199, 400, 5, {255, 26, 0, 255}, "step=200%192=8: W[8], A=L"},
    {"--mode 5 --speed 4",
     40,
     82,
     0,
     {255, 255, 255, 118},
     "step=41; A=255*B128[41]>>8=255*119>>8"},
    {"--mode 5 --speed 4 --multicolour",
     63,
     128,
     0,
     {255, 65, 0, 254},
     "C(7*2)=W[14]; step=64: A=255*B128[64]>>8=255*255>>8"},
    {"--mode 6 --colour 1,2,3 --brightness 1",
     0,
     10,
     120,
     {1, 2, 3, 80},
     "single colour: every entry (r,g,b) at L=80"},
    {"--mode 6 --multicolour",
     0,
     10,
     84,
     {0, 2, 255, 255},
     "left Shift lies in band 1: W[138-12*1]=W[126]=(0,DOWN[30],255)"},
    {"--mode 6 --multicolour", 0, 10, 120, {0, 0, 0, 0}, "G1 lies in band 0 but not on the path"},
    {"--mode 7 --speed 4 --press 50",
     9,
     20,
     50,
     {255, 255, 255, 149},
     "ripple rising 15 a frame: 150; A=255*150>>8"},
    {"--mode 7 --speed 4 --press 50",
     10,
     22,
     50,
     {255, 255, 255, 144},
     "released before frame 10: falling 5: 145; A=255*145>>8"},
    {"--mode 8 --speed 4 --press 50",
     1,
     4,
     70,
     {255, 255, 255, 214},
     "front A moved from column 9 row 2 to column 8 row 3 (70): 255, faded 40: 215"},
    {"--mode 8 --speed 4 --press 50",
     1,
     4,
     50,
     {255, 255, 255, 174},
     "the pressed key: 255-40-40=175"},
    {"--mode 9 --speed 4 --press 50", 1, 4, 50, {255, 255, 255, 174}, "255-40-40=175"},
    {"--mode 9 --speed 4 --press 50",
     1,
     4,
     70,
     {255, 255, 255, 0},
     "the fronts are cleared after spreading: nothing moves on"},
    {"--mode 11 --speed 4",
     0,
     2,
     4,
     {255, 0, 170, 255},
     "seeded 5*33=165, +1=166: W[166]=(255,0,DOWN[6])"},
    {"--mode 11 --speed 4",
     0,
     2,
     5,
     {255, 22, 0, 255},
     "165 lies in 161..222: 165+97-256=6, +1=7: W[7]"},
    {"--mode 12 --speed 4", 0, 2, 105, {0, 12, 255, 255}, "row 5: b=step+1+24*5=122: W[122]"},
    {"--mode 13 --speed 4",
     2,
     6,
     125,
     {255, 255, 255, 214},
     "bit 6 of column 10 moved up and right: column 11 row 5 (125) lit at frame 2, faded 40"},
    {"--mode 13 --speed 4", 4, 10, 125, {255, 255, 255, 134}, "255-3*40=135"},
    {"--mode 14 --speed 4",
     1,
     4,
     21,
     {255, 255, 255, 174},
     "script step 0 (column 1) lit at frame 0; faded twice: 175"},
    {"--mode 15 --speed 4",
     13,
     28,
     0,
     {255, 255, 255, 254},
     "start phase 188 (column 2 slot 0); +2; round at 192 (frame 1); 2*12=24: T192[24]=255"},
    {"--mode 16 --speed 4",
     2,
     18,
     44,
     {255, 255, 255, 214},
     "T3: 3 ticks=6 passes a frame; front B from column 1 row 0 to column 3 row 2 (44)"},
    {"--mode 17 --submode 2", 0, 10, 0, {0, 255, 18, 255}, "sub-mode 2: W[70]=(0,255,UP[6])"},
    {"--mode 17 --submode 7",
     0,
     10,
     0,
     {255, 0, 85, 255},
     "any other sub-mode: W[174]=(255,0,DOWN[14])"},
    {"--mode 18 --speed 4", 0, 6, 0, {255, 26, 0, 255}, "T3; band 0: a=step+7=8: W[8]"},
    {"--mode 18 --speed 4", 0, 6, 43, {255, 73, 0, 255}, "band 1: a=8+7=15: W[15]"},
    {"--mode 20 --brightness 3", 0, 10, 7, {0, 0, 0, 195}, "A := L over the (empty) group"},
    {"--mode 21 --speed 4",
     1,
     4,
     0,
     {255, 255, 255, 213},
     "step=2 at frame 1: snake[2]=Esc marked 254, faded 40: 214; A=255*214>>8"},
    {"--mode 21 --speed 4 --direction 0",
     33,
     68,
     105,
     {255, 255, 255, 213},
     "backward from 169: step 136 at frame 33 is left Ctrl"},
    {"--mode 22 --speed 4",
     0,
     2,
     84,
     {255, 255, 255, 123},
     "start phase 192-8*1-35*4=44, +1: A=255*T192[45]>>8=255*124>>8"},
    {"--mode 23 --speed 4 --colour 9,8,7",
     699,
     1400,
     3,
     {9, 8, 7, 255},
     "blink on at the first frame, for 7*200 ms"},
    {"--mode 23 --speed 4 --colour 9,8,7",
     700,
     1402,
     3,
     {0, 0, 0, 0},
     "off 1400 ms after the first toggle"},
    {"--mode 24 --speed 4",
     0,
     2,
     22,
     {255, 255, 255, 249},
     "falling row 1 lights column 2 row 1 (22): 255-5=250"},
    {"--mode 24 --speed 4 --multicolour", 0, 2, 22, {255, 7, 0, 255}, "index 0+3: W[3] at L"},
    {"--mode 25 --speed 4 --press 50", 0, 2, 50, {255, 255, 255, 14}, "as mode 7: 15; 255*15>>8"},
    {"--mode 26 --speed 4",
     191,
     384,
     0,
     {0, 255, 0, 254},
     "palette 1 since the step came round at frame 127; B128[64]=255"},
    {"--mode 27 --speed 4", 0, 2, 0, {0, 255, 0, 255}, "first toggle: palette 0+1"},
    {"--mode 28", 0, 10, 0, {0, 0, 0, 0}, "off"},
    {"--mode 29 --levels 1000",
     0,
     4,
     63,
     {255, 0, 0, 254},
     "every 2 ticks; h=600-1000*600/2000=300: rows 3..5 lit 255 in the foreground"},
    {"--mode 29 --levels 1000",
     0,
     4,
     21,
     {0, 0, 0, 255},
     "row 1 lies above the bar: the background at A=L"},
    {"--mode 29 --levels 5000", 0, 4, 0, {255, 0, 0, 254}, "held to 2000: h=0, every row lit"},
    {"--mode 29 --levels -40", 0, 4, 105, {0, 0, 0, 255}, "held to 0: h=600, nothing lit"},
    {"--mode 30 --groups 10,20,30 --speed 0",
     1,
     4,
     9,
     {10, 20, 30, 255},
     "speed 0: entry 1, every tick (2 passes)"},
    {"--mode 30 --groups 10,20,30 --speed 1",
     1,
     2,
     9,
     {10, 20, 30, 255},
     "other speeds: entry 0, every pass"},
    {"--mode 0", 5, 6, 0, {0, 0, 0, 0}, "no generator, empty effect sequence: dark"},
    {"--mode 19", 5, 6, 0, {0, 0, 0, 0}, "no generator, empty effect sequence: dark"},
};

// The pad and headset tick every pass and the mouse every second pass. At speed 4 (7 ticks), frame
// 0 therefore falls at 7 ms on the pad and headset and at 14 ms on the mouse. The same mode number
// can mean a different effect on each kind.
const Golden kOtherKinds[] = {
    {"--kind mouse --mode 0 --speed 4 --multicolour",
     0,
     14,
     13,
     {255, 5, 0, 255},
     "7 ticks=14 passes; group 0 is LEDs 0 and 13: b=step+1=2: W[2]"},
    {"--kind mouse --mode 0 --speed 4 --multicolour",
     0,
     14,
     14,
     {104, 255, 0, 255},
     "group 6 is LEDs 6, 14, 7: b=2+7*6=44: W[44]=(DOWN[12],255,0)"},
    {"--kind mouse --mode 4 --speed 4 --colour 1,2,3",
     0,
     14,
     0,
     {1, 2, 3, 255},
     "the mouse's mode 4 is its blink (on at once), not the keyboard's spectrum"},
    {"--kind mouse --mode 5 --speed 4",
     1,
     28,
     12,
     {255, 255, 255, 214},
     "comet: the ring's head on group 1 (LEDs 1, 12): 255, faded 40"},
    {"--kind mouse --mode 5 --speed 4", 1, 28, 0, {255, 255, 255, 174}, "its tail: 255-40-40"},
    {"--kind mouse --mode 6 --speed 4",
     17,
     252,
     3,
     {255, 255, 255, 239},
     "pulse: 15 a frame up to 255 at frame 16, then down 15: 240"},
    {"--kind mouse --mode 10", 0, 1, 0, {0, 0, 0, 0}, "beyond the table: empty effect sequence"},
    {"--kind pad --mode 0 --speed 4 --multicolour",
     0,
     7,
     14,
     {0, 194, 255, 255},
     "a tick a pass: 7 passes; W[step+1+7*14]=W[100]=(0,DOWN[4],255)"},
    {"--kind pad --mode 7 --speed 4",
     0,
     7,
     1,
     {255, 255, 255, 214},
     "comet over pairs: LEDs 0 and 1 lit 255, faded 40"},
    {"--kind pad --mode 5", 0, 1, 0, {0, 0, 0, 0}, "the pad's mode 5 is the effect sequence"},
    {"--kind headset --mode 1 --speed 4",
     0,
     7,
     12,
     {255, 3, 0, 255},
     "the pad's table: spectrum W[1]"},
};

// Reruns the engine from the start for every row and checks only the last of row.frame + 1 frames,
// so rows do not depend on each other. The trace attaches the arguments, frame, LED and formula to
// any failure.
void CheckRows(const Golden* rows, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const Golden& row = rows[i];
        SCOPED_TRACE(testing::Message() << row.args << ", frame " << row.frame << ", LED "
                                        << row.led << ": " << row.formula);
        const auto frames = Dump(row.args, row.frame + 1);
        // An ASSERT here returns from CheckRows, so a row with the wrong frame count also skips
        // the rows after it.
        ASSERT_EQ(frames.size(), static_cast<std::size_t>(row.frame + 1));
        const lightdump::DumpedFrame& frame = frames.back();
        // A negative timeMs skips the time check. Every row in both tables gives one.
        if (row.timeMs >= 0) {
            EXPECT_EQ(frame.timeMs, static_cast<uint64_t>(row.timeMs));
        }
        // Checks the LED index before reading leds. Like the frame count check, a failure here
        // ends the table.
        ASSERT_LT(row.led, static_cast<int>(frame.leds.size()));
        const LedColor got = frame.leds[static_cast<std::size_t>(row.led)];
        // Each channel is passed through int() so a byte-sized channel prints as a number rather
        // than a character.
        EXPECT_EQ(got, row.expected)
            << "got " << int(got.R) << "," << int(got.G) << "," << int(got.B) << "," << int(got.A);
    }
}

TEST(GoldenFramesTest, KeyboardModes) {
    CheckRows(kKeyboard, std::size(kKeyboard));
}

TEST(GoldenFramesTest, MousePadAndHeadsetModes) {
    CheckRows(kOtherKinds, std::size(kOtherKinds));
}

// A user effect: a static step of 100 ms, then a spectrum.
TEST(GoldenFramesTest, EffectSequenceStepsFollowTheirTime) {
    testing_support::TempFolder folder;
    // Step 0 is a static 9,8,7 at brightness 2 for 100 ms. Step 1 is given at brightness 4 and
    // speed 4 for 1000 ms.
    const auto file = folder.Write("effect.light",
                                   R"({"LEDEffectList": [
              {"LEDREGMode": 1, "LEDBrightness": 2, "red": 9, "green": 8, "blue": 7, "Time": 100},
              {"LEDREGMode": 5, "LEDBrightness": 4, "LEDSpeed": 4, "Time": 1000}]})");
    // Mode 0 has no generator of its own, so the frames come from the --effect sequence. 102
    // frames reach just past the end of step 0.
    const auto frames = Dump("--mode 0 --effect " + file.string(), 102);
    ASSERT_EQ(frames.size(), 102u);
    // Step 0 runs from the first pass (1 ms) until 100 ms have passed.
    EXPECT_EQ(frames[99].leds[0], (LedColor{9, 8, 7, 135})) << "static at L=135";
    // Frames 99 and 100 both still show step 0. The sequence moves on only at frame 101.
    EXPECT_EQ(frames[100].leds[0], (LedColor{9, 8, 7, 135})) << "its 100th ms";
    EXPECT_EQ(frames[101].leds[0], (LedColor{255, 3, 0, 255})) << "spectrum: T10[4]=1, W[1]";
}

// The custom colour mode shows a group of a keyboard profile by key position:
// the group the profile selects unless one is given, the alpha replaced by the
// brightness, positions the group leaves out dark.
TEST(GoldenFramesTest, CustomColourModeShowsTheProfilesGroup) {
    testing_support::TempFolder folder;
    // The profile selects group 1. Group 0 has one colour and group 1 has two, and group 1's first
    // entry carries alpha 0.
    const auto file = folder.Write("custom.json", R"({"Device": [{"CustomLightMode": {
        "CustomLightModeGroupIndex": 1,
        "LightColorInfo": [
          [{"Red": 1, "Green": 2, "Blue": 3, "Alpha": 255}],
          [{"Red": 9, "Green": 8, "Blue": 7, "Alpha": 0},
           {"Red": 40, "Green": 50, "Blue": 60, "Alpha": 255}]]}}]})");
    struct Case {
        std::string group;
        LedColor first;
        LedColor second;
    };
    // Brightness 2 gives L = 135, and that replaces every alpha, even group 1's 0. With group 0,
    // LED 1 lies past its single entry and is dark.
    const Case cases[] = {
        {"", {9, 8, 7, 135}, {40, 50, 60, 135}},  // the selected group 1, L=135
        {" --group 0", {1, 2, 3, 135}, {0, 0, 0, 135}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        // c.group begins with a space, so Split keeps it separate from the file path. An empty
        // c.group leaves the group to the profile's own selection.
        const auto frames = Dump("--mode 20 --brightness 2 --custom " + file.string() + c.group, 1);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].leds[0], c.first);
        EXPECT_EQ(frames[0].leds[1], c.second);
        // LED 2 lies past both groups, so it is dark, yet still at alpha 135.
        EXPECT_EQ(frames[0].leds[2], (LedColor{0, 0, 0, 135}));
    }
}

}  // namespace
