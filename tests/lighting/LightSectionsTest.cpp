// The lighting editor's sections per device kind and mode: rows of each
// kind's table, the keyboard's optional sections and direction texts, and
// modes beyond the tables.
#include <gtest/gtest.h>

#include <string>

#include "lighting/LightSections.h"

namespace {

using lighting::LightSections;
using lighting::SectionsFor;

// effect, seven, colour, palette, brightness, speed, direction, same mode.
std::string Flags(const LightSections& s) {
    // Flags writes one '1' or '0' per field, in the order listed above. For example, "10001101"
    // (kind 1, mode 4) means effect, brightness, speed and same mode are shown, and seven, colour,
    // palette and direction are not.
    std::string f;
    for (bool b :
         {s.effect, s.seven, s.colour, s.palette, s.brightness, s.speed, s.direction, s.sameMode}) {
        f += b ? '1' : '0';
    }
    return f;
}

// Each row is kind, mode and the expected Flags string. The rows with only the effect bit set
// (kind 1 modes 19, 31 and 255, kind 2 mode 10, kind 3 mode 5, kind 7 mode 9) are the modes past
// each table. Kind 7 mode 3 gives the same string as kind 2 mode 3.
TEST(LightSectionsTest, EachKindFollowsItsTable) {
    const struct {
        int kind;
        int mode;
        const char* flags;
    } cases[] = {
        {1, 1, "11111110"},  {1, 4, "10001101"},   {1, 5, "11111101"},  {1, 6, "11111001"},
        {1, 12, "10001110"}, {1, 16, "11111000"},  {1, 18, "10001010"}, {1, 20, "10111000"},
        {1, 28, "10000001"}, {1, 29, "11111010"},  {1, 30, "10001000"}, {1, 19, "10000000"},
        {1, 31, "10000000"}, {1, 255, "10000000"}, {2, 0, "11111110"},  {2, 1, "10001101"},
        {2, 3, "10111001"},  {2, 6, "11111101"},   {2, 8, "10001100"},  {2, 9, "10000001"},
        {2, 10, "10000000"}, {3, 0, "11111110"},   {3, 4, "11111101"},  {3, 5, "10000000"},
        {3, 8, "10000001"},  {7, 3, "10111001"},   {7, 9, "10000000"},
    };
    for (const auto& c : cases) {
        // The kind and mode are streamed with each failure, so a failing row among the many cases
        // can be told apart.
        EXPECT_EQ(Flags(SectionsFor(c.kind, c.mode)), c.flags)
            << "kind " << c.kind << " mode " << c.mode;
    }
}

TEST(LightSectionsTest, TheKeyboardShowsItsOptionalSectionsByMode) {
    // Kind 1 mode 17 turns on the sub-mode section while hiding speed and the colour layout. Mode
    // 20 likewise hides speed once the custom section shows.
    const LightSections sub = SectionsFor(1, 17);
    EXPECT_TRUE(sub.subModeShown);
    EXPECT_FALSE(sub.speedShown);
    EXPECT_FALSE(sub.colourLayout);
    const LightSections custom = SectionsFor(1, 20);
    EXPECT_TRUE(custom.customShown);
    EXPECT_FALSE(custom.speedShown);
    // The audio mode picks colour tab 1; the plain wave mode below stays on tab 0.
    const LightSections audio = SectionsFor(1, 29);
    EXPECT_TRUE(audio.audioShown);
    EXPECT_EQ(audio.colourTab, 1);
    const LightSections wave = SectionsFor(1, 1);
    EXPECT_FALSE(wave.subModeShown || wave.customShown || wave.audioShown);
    EXPECT_TRUE(wave.speedShown);
    EXPECT_EQ(wave.colourTab, 0);
    // STREQ compares the text keys by content. Mode 12 sets rightText rather than leftText, and
    // modes 1 and 21 use different texts for the same left slot.
    EXPECT_STREQ(wave.leftText, "light_set_right_to_left_text");
    EXPECT_STREQ(SectionsFor(1, 24).leftText, "light_set_clockwise_text");
    EXPECT_STREQ(SectionsFor(1, 12).rightText, "light_set_up_to_down_text");
    EXPECT_STREQ(SectionsFor(1, 21).leftText, "light_set_up_to_down_text");
    EXPECT_STREQ(SectionsFor(1, 18).leftText, "light_set_outside_to_inside_text");
    // EXPECT_EQ against nullptr checks that kind 2 gets no left text pointer at all, not an empty
    // string.
    EXPECT_EQ(SectionsFor(2, 0).leftText, nullptr) << "the mouse keeps its texts";
}

}  // namespace
