// The main window's spectrum arithmetic: differences of two frames in a row,
// smoothed into 25 band levels, every third frame handed on; extreme values
// neither overflow nor wrap, and blocks of the wrong size are ignored.
#include "app/MusicBands.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using app::MusicBands;

std::vector<uint8_t> Block(const std::vector<int32_t>& values) {
    std::vector<uint8_t> bytes;
    for (int32_t v : values) {
        for (int s = 0; s < 32; s += 8) {
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> s));
        }
    }
    return bytes;
}

// A frame with value v in the four counted places of band j (the fifth, not
// counted, holds a value of its own).
std::vector<int32_t> BandFrame(int band, int32_t v) {
    std::vector<int32_t> frame(app::kSpectrumValues, 0);
    for (int k = 0; k < 4; ++k) {
        frame[static_cast<std::size_t>(5 * band + k)] = v;
    }
    frame[static_cast<std::size_t>(5 * band + 4)] = 123456;
    return frame;
}

bool Take(MusicBands& bands, const std::vector<int32_t>& frame) {
    const std::vector<uint8_t> bytes = Block(frame);
    return bands.TakeSpectrum(bytes.data(), bytes.size());
}

TEST(MusicBandsTest, LevelsFollowTheDifferencesOfFramesInARow) {
    struct Case {
        const char* name;
        std::vector<std::vector<int32_t>> frames;
        int band;
        int64_t level;
    } cases[] = {
        // (0 + 4 * 400) / 4
        {"one frame", {BandFrame(3, 400)}, 3, 400},
        // then (400 + 4 * 800) / 4: a sign that flips counts twice
        {"sign flipped", {BandFrame(3, 400), BandFrame(3, -400)}, 3, 900},
        // then the same frame again: nothing changed, the level decays to a quarter
        {"steady frame decays", {BandFrame(3, 400), BandFrame(3, 400)}, 3, 100},
        {"other bands stay", {BandFrame(3, 400)}, 4, 0},
        {"the fifth value does not count", {BandFrame(24, 0)}, 24, 0},
        // |INT32_MIN - INT32_MAX| * 4 fits in 64 bits; the level is held to an int
        {"extremes",
         {BandFrame(7, INT32_MAX), BandFrame(7, INT32_MIN), BandFrame(7, INT32_MAX)},
         7,
         INT_MAX},
    };
    for (const Case& c : cases) {
        MusicBands bands;
        for (const auto& frame : c.frames) {
            Take(bands, frame);
        }
        EXPECT_EQ(bands.Levels()[static_cast<std::size_t>(c.band)], c.level) << c.name;
    }
}

TEST(MusicBandsTest, EveryThirdFrameGoesToTheKeyboard) {
    MusicBands bands;
    EXPECT_FALSE(Take(bands, BandFrame(0, 800)));
    EXPECT_FALSE(Take(bands, BandFrame(0, -800)));
    ASSERT_TRUE(Take(bands, BandFrame(0, 800)));
    // 800, then (800 + 6400) / 4 = 1800, then (1800 + 6400) / 4 = 2050
    EXPECT_EQ(bands.Buffer()[0], 2050);
    for (std::size_t i = 1; i < bands.Buffer().size(); ++i) {
        ASSERT_EQ(bands.Buffer()[i], 0) << i;
    }
    EXPECT_FALSE(Take(bands, BandFrame(0, 800)));
}

TEST(MusicBandsTest, BlocksOfTheWrongSizeAreIgnored) {
    MusicBands bands;
    Take(bands, BandFrame(0, 400));
    const auto before = bands.Levels();
    std::vector<uint8_t> odd = Block(BandFrame(0, -400));
    odd.pop_back();
    EXPECT_FALSE(bands.TakeSpectrum(odd.data(), odd.size())) << "not a multiple of 4";
    EXPECT_FALSE(bands.TakeSpectrum(odd.data(), 3)) << "shorter than one value";
    EXPECT_FALSE(bands.TakeSpectrum(nullptr, 0)) << "empty";
    EXPECT_EQ(bands.Levels(), before);

    // A short block changes only the values it holds; a long one only its
    // first 500.
    std::vector<int32_t> longer = BandFrame(0, 400);
    longer.resize(700, 99999);
    EXPECT_FALSE(Take(bands, longer));
    EXPECT_EQ(bands.Levels()[0], 100);
    EXPECT_TRUE(Take(bands, {400, 400, 400, 400, 0, 100}));
    EXPECT_EQ(bands.Levels()[1], 25) << "(0 + 100) / 4";
    EXPECT_EQ(bands.Levels()[0], 25) << "unchanged values: 100 decays to a quarter";
}

TEST(MusicBandsTest, GroupBlocks) {
    std::array<int, app::kMusicGroupValues> values{};
    int count = 0;
    const std::vector<uint8_t> eight = Block({1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_TRUE(MusicBands::ReadGroups(eight.data(), eight.size(), values, count));
    EXPECT_EQ(count, 6);
    EXPECT_EQ(values[5], 6);
    const std::vector<uint8_t> two = Block({9, -1});
    ASSERT_TRUE(MusicBands::ReadGroups(two.data(), two.size(), values, count));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(values[1], -1);
    values.fill(7);
    EXPECT_FALSE(MusicBands::ReadGroups(two.data(), 7, values, count));
    EXPECT_FALSE(MusicBands::ReadGroups(two.data(), 0, values, count));
    EXPECT_EQ(values[0], 7);
}

}  // namespace
