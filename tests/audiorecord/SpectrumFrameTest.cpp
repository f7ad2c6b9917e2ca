/*
 * Feeds sine blocks to a SpectrumAnalyser and checks the frame and group values it writes. Each of
 * kBands bands owns kValuesPerBand consecutive frame entries, and every entry after them stays
 * zero. Entries flip sign from frame to frame. Group values follow the group levels scaled by
 * loudness. AmplitudeValue maps amplitudes onto 0..kValueFull, and the sub-band edges step from
 * kLowestHz to kHighestHz.
 */
#include "SpectrumFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace audiorecord {
namespace {

// Pushes blocks of a sine of amplitude a at hz and returns the last frame.
Frame HearSine(SpectrumAnalyser& analyser, double hz, double a, int blocks,
               Groups* groups = nullptr, GroupLevels levels = {}) {
    // The sample counter n runs across blocks within one call, so the sine stays continuous from
    // block to block.
    std::vector<float> block(kBlockSamples);
    Frame frame{};
    Groups g{};
    long n = 0;
    for (int b = 0; b < blocks; ++b) {
        for (float& s : block) {
            s = static_cast<float>(a * std::sin(2.0 * std::numbers::pi * hz * n++ / kSampleRate));
        }
        // Each Push overwrites frame and g, so only the last block's output is returned.
        analyser.Push(block.data(), levels, frame, g);
    }
    if (groups != nullptr) {
        *groups = g;
    }
    return frame;
}

// Takes the largest absolute value among a band's entries, starting at band * kValuesPerBand. The
// absolute value is needed because entries alternate in sign.
int32_t BandPeak(const Frame& frame, int band) {
    int32_t peak = 0;
    for (int k = 0; k < kValuesPerBand; ++k) {
        peak = std::max(peak, std::abs(frame[static_cast<std::size_t>(band * kValuesPerBand + k)]));
    }
    return peak;
}

// Above about 500 Hz a band is wide enough to hold a tone's whole peak; the
// low bands are narrower than the analysis can tell apart, so a low tone also
// reaches its neighbours, but is loudest in its own band.
TEST(SpectrumFrameTest, AToneIsLoudestInItsOwnBand) {
    // Low bands may spill into their neighbours, so only bands more than two away must stay below
    // 300.
    for (int band : {2, 5, 8}) {
        SCOPED_TRACE("band " + std::to_string(band));
        SpectrumAnalyser analyser;
        const Frame frame = HearSine(analyser, BandCentreHz(band), 0.5, 4);
        EXPECT_GT(BandPeak(frame, band), 1500);
        for (int other = 0; other < kBands; ++other) {
            EXPECT_LE(BandPeak(frame, other), BandPeak(frame, band)) << "band " << other;
            if (std::abs(other - band) > 2) {
                EXPECT_LT(BandPeak(frame, other), 300) << "band " << other;
            }
        }
    }
}

TEST(SpectrumFrameTest, AToneFillsItsOwnBandOnly) {
    for (int band : {10, 14, 18, 22, 24}) {
        SCOPED_TRACE("band " + std::to_string(band));
        SpectrumAnalyser analyser;
        const Frame frame = HearSine(analyser, BandCentreHz(band), 0.5, 4);
        EXPECT_GT(BandPeak(frame, band), 1500);
        for (int other = 0; other < kBands; ++other) {
            if (other != band) {
                // Far below what lights the lowest row of keys.
                EXPECT_LT(BandPeak(frame, other), 300) << "band " << other;
            }
        }
        // Entries past the last band must be exactly zero.
        for (std::size_t i = kBands * kValuesPerBand; i < frame.size(); ++i) {
            ASSERT_EQ(frame[i], 0) << "value " << i;
        }
    }
}

TEST(SpectrumFrameTest, FramesInARowChangeSignSoASteadyToneDiffersFromTheLast) {
    SpectrumAnalyser analyser;
    const double hz = BandCentreHz(12);
    const Frame first = HearSine(analyser, hz, 0.5, 4);
    // Pushes one more block into the same analyser to get the next frame.
    const Frame second = HearSine(analyser, hz, 0.5, 1);
    const std::size_t at = 12 * kValuesPerBand + 1;
    ASSERT_NE(first[at], 0);
    // A negative product means the entry changed sign. Widening to int64_t keeps the product of
    // two int32 values from overflowing.
    EXPECT_LT(int64_t{first[at]} * second[at], 0);
}

TEST(SpectrumFrameTest, SilenceGivesZerosEverywhere) {
    SpectrumAnalyser analyser;
    Groups groups{};
    // Even with every level at 9, silence gives zero groups, since loudness scales the levels.
    const Frame frame = HearSine(analyser, 1000.0, 0.0, 3, &groups, {9, 9, 9});
    for (int32_t v : frame) {
        ASSERT_EQ(v, 0);
    }
    for (int32_t v : groups) {
        EXPECT_EQ(v, 0);
    }
}

TEST(SpectrumFrameTest, GroupValuesAreTheGroupsLevelsScaledByLoudness) {
    SpectrumAnalyser analyser;
    Groups groups{};
    // Amplitude 2.0 saturates loudness, so a level of 9 gives 255 and a level of 3 gives 85 (3 / 9
    // × 255).
    HearSine(analyser, BandCentreHz(3), 2.0, 4, &groups, {9, 0, 3});
    EXPECT_EQ(groups[0], 255);
    EXPECT_EQ(groups[1], 0);
    EXPECT_EQ(groups[2], 85);
    EXPECT_EQ(groups[3], kValueFull);
    EXPECT_EQ(groups[4], kValueFull);  // a bass tone
    EXPECT_EQ(groups[5], 0);
}

// Zero, negative and NaN amplitudes give 0, and so does 0.01. An amplitude of 0.1 gives half the
// scale, and 1.0 or more, up to infinity, is clamped to kValueFull, each within 1.
TEST(SpectrumFrameTest, AmplitudesMapOntoTheValueScaleAndStayInIt) {
    struct Case {
        double amplitude;
        int32_t value;
    } cases[] = {
        {0.0, 0},
        {-1.0, 0},
        {std::nan(""), 0},
        {0.01, 0},
        {0.1, kValueFull / 2},
        {1.0, kValueFull},
        {1000.0, kValueFull},
        {INFINITY, kValueFull},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AmplitudeValue(c.amplitude), c.value, 1) << "amplitude " << c.amplitude;
    }
}

// Band j spans sub-band edges j * kSubBands to (j + 1) * kSubBands, and its centre must lie
// strictly inside them.
TEST(SpectrumFrameTest, BandsCoverTheRangeInPitchOrder) {
    EXPECT_DOUBLE_EQ(SubBandEdgeHz(0), kLowestHz);
    EXPECT_NEAR(SubBandEdgeHz(kBands * kSubBands), kHighestHz, 1e-6);
    for (int j = 0; j < kBands; ++j) {
        EXPECT_GT(BandCentreHz(j), SubBandEdgeHz(j * kSubBands));
        EXPECT_LT(BandCentreHz(j), SubBandEdgeHz((j + 1) * kSubBands));
    }
}

}  // namespace
}  // namespace audiorecord
