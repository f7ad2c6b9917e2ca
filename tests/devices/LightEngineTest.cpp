// The lighting engine's rules beyond single frames: when generators run, how
// the region overlay and the effect sequence behave, what a mode change
// resets, the effects that must keep running, and the inputs that come from
// files, devices and other programs held to what the tables can take.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "devices/KeyboardPositions.h"
#include "devices/LightEngine.h"
#include "devices/LightTables.h"

namespace {

using devices::LedColor;
using devices::LightEngine;

constexpr uint64_t kStart = 1000000;

class LightEngineTest : public ::testing::Test {
protected:
    explicit LightEngineTest(int kind = devices::kDeviceKeyboard, int leds = 170)
        : m_engine(kind), m_leds(static_cast<std::size_t>(leds)) {
        m_light.light = 4;
        m_light.speed = 4;
        m_light.fx = 1;
        m_light.red = m_light.green = m_light.blue = 255;
    }
    // Runs passes one at a time; returns the number of generator runs.
    uint64_t Passes(int passes) {
        const uint64_t before = m_engine.Frames();
        for (int i = 0; i < passes; ++i) {
            m_engine.Advance(m_light, m_audio, m_leds, 1, ++m_now);
        }
        return m_engine.Frames() - before;
    }
    // Runs until n more frames have been computed.
    void Frames(int n) {
        const uint64_t target = m_engine.Frames() + static_cast<uint64_t>(n);
        for (int guard = 0; m_engine.Frames() < target && guard < 1000000; ++guard) {
            m_engine.Advance(m_light, m_audio, m_leds, 1, ++m_now);
        }
    }
    int LitCount() const {
        return static_cast<int>(std::count_if(m_leds.begin(), m_leds.end(),
                                              [](const LedColor& c) { return c.A != 0; }));
    }

    LightEngine m_engine;
    std::vector<LedColor> m_leds;
    profile::LightInfo m_light;
    profile::AudioLightInfo m_audio;
    uint64_t m_now = kStart;
};

TEST_F(LightEngineTest, GeneratorsRunAtTheirTickTableEntryPerSpeed) {
    struct Case {
        uint8_t mode;
        uint8_t speed;
        int passes;
        uint64_t runs;
    };
    // The keyboard counts a tick every second pass (1 ms each).
    const Case cases[] = {
        {1, 4, 200, 100},   // T10[4] = 1: every tick
        {1, 0, 200, 10},    // T10[0] = 10: every tenth tick
        {1, 2, 200, 20},    // 5 ticks
        {16, 4, 60, 10},    // T3: 3 ticks
        {29, 0, 200, 50},   // every second tick
        {30, 0, 200, 100},  // entry 1: every second pass
        {30, 3, 200, 200},  // entry 0: every pass, no division by the zero entry
        {19, 0, 50, 50},    // no generator: the effect sequence on every pass
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " speed " << int(c.speed));
        m_light.selectItem = c.mode;
        m_light.speed = c.speed;
        m_engine.Prepare(c.mode, m_leds);
        EXPECT_EQ(Passes(c.passes), c.runs);
    }
}

// A slider dragged on a slow effect: the new brightness shows on the next
// pass, not up to ten ticks later; a pass without a change waits as before.
TEST_F(LightEngineTest, ANewSettingOfTheRunningModeShowsOnTheNextPass) {
    constexpr uint8_t kStatic = 6;
    m_light.selectItem = kStatic;
    m_light.speed = 0;  // T10[0]: every tenth tick
    Frames(1);
    EXPECT_EQ(m_leds[64].A, devices::kBrightnessValues[4]);
    EXPECT_EQ(Passes(1), 0u) << "nothing new: the effect keeps its pace";
    m_light.light = 1;
    EXPECT_EQ(Passes(1), 1u);
    EXPECT_EQ(m_leds[64].A, devices::kBrightnessValues[1]);
    EXPECT_EQ(Passes(1), 0u);
    // A new mode starts from its own beginning, as before.
    m_light.selectItem = 1;
    EXPECT_EQ(Passes(1), 0u);
}

TEST_F(LightEngineTest, ABatchOfPassesRunsAsManySteps) {
    m_light.selectItem = 4;
    LightEngine single;
    std::vector<LedColor> leds(170);
    uint64_t now = kStart;
    for (int i = 0; i < 37; ++i) {
        single.Advance(m_light, m_audio, leds, 1, ++now);
    }
    const int due = m_engine.Advance(m_light, m_audio, m_leds, 37, kStart + 37);
    EXPECT_EQ(m_leds, leds);
    EXPECT_EQ(m_engine.Frames(), single.Frames());
    EXPECT_EQ(due, 1) << "37 passes end half way through a tick";
    // After a long sleep the effect does not race to catch up.
    m_engine.Advance(m_light, m_audio, m_leds, 100000, kStart + 100037);
    EXPECT_EQ(m_engine.Frames(), single.Frames() + LightEngine::kMaxPassesPerAdvance / 2);
}

TEST_F(LightEngineTest, LevelsOutOfRangeCountAsTheHighest) {
    m_light.selectItem = 6;
    m_light.light = 9;  // as a corrupt file or device could give
    m_light.speed = 200;
    m_light.red = 100;
    EXPECT_EQ(Passes(2), 1u) << "speed 200 runs as speed 4";
    EXPECT_EQ(m_leds[0], (LedColor{100, 255, 255, 255})) << "brightness 9 lights as 4";
}

TEST_F(LightEngineTest, ANewModeStartsDarkAndFromItsOwnSeed) {
    m_light.selectItem = 1;
    m_light.multiColor = 1;
    Frames(3);
    EXPECT_NE(m_leds[38].A, 0) << "the column wave lights the keypad";
    m_light.selectItem = 3;  // the path wave covers the tenkeyless block only
    Frames(1);
    EXPECT_EQ(m_leds[38], LedColor{}) << "Num Lock is not on the path: dark, not left over";
    EXPECT_EQ(m_engine.State().step, 1);
}

// Modes whose effect runs in cycles must keep running: their fronts leave the
// matrix, and they start again.
TEST_F(LightEngineTest, FrontEffectsStartAgainAfterLeavingTheMatrix) {
    for (uint8_t mode : {13, 14, 16}) {
        SCOPED_TRACE(testing::Message() << "mode " << int(mode));
        m_light.selectItem = mode;
        int darkFrames = 0;
        int litFrames = 0;
        for (int i = 0; i < 600; ++i) {
            Frames(1);
            (LitCount() == 0 ? darkFrames : litFrames) += 1;
            if (i > 300 && LitCount() > 0) {
                break;
            }
        }
        EXPECT_GT(litFrames, 0);
        EXPECT_LT(darkFrames, 300) << "the effect died out";
    }
}

TEST_F(LightEngineTest, FrontsSpreadOnlyOverTheSixRows) {
    // A key pressed in the bottom row starts fronts there; A and B move below
    // the matrix (bits 6 and 7) and must light nothing, not the top of the
    // next column.
    m_light.selectItem = 8;
    Frames(1);
    m_engine.KeyDown(108);  // Space: column 7, row 5
    Frames(3);
    EXPECT_EQ(m_engine.State().intensity[5], 0) << "column 8 row 0 (F5)";
    EXPECT_EQ(m_engine.State().intensity[28], 0) << "column 8 row 1";
    EXPECT_EQ(m_engine.State().intensity[4], 0) << "column 6 row 0 (F4)";
}

TEST_F(LightEngineTest, TheSnakeWalksBothWaysOverAllItsSlots) {
    for (uint8_t fx : {0, 1}) {
        m_light.selectItem = 21;
        m_light.fx = fx;
        m_engine.Prepare(21, m_leds);
        std::vector<int> steps;
        for (int i = 0; i < 400; ++i) {
            Frames(1);
            steps.push_back(m_engine.State().step);
        }
        EXPECT_EQ(*std::max_element(steps.begin(), steps.end()), devices::kSnakeLength - 1);
        EXPECT_EQ(*std::min_element(steps.begin(), steps.end()), 0);
        EXPECT_EQ(steps[0], fx ? 1 : 169) << "backward starts at the last slot";
    }
}

TEST_F(LightEngineTest, SparklesLightSixPathKeysAFrame) {
    m_light.selectItem = 10;
    Frames(1);
    int fresh = 0;
    for (int p = 0; p < 170; ++p) {
        if (m_engine.State().intensity[p] == 215) {
            EXPECT_NE(devices::OnPath(p), 170) << "position " << p;
            ++fresh;
        }
    }
    EXPECT_GE(fresh, 1);
    EXPECT_LE(fresh, 6);
}

class RegionOverlayTest : public LightEngineTest {
protected:
    void Region(int led, uint8_t mode, uint8_t brightness, uint8_t speed, uint8_t multi = 0) {
        std::vector<profile::AreaLight> list(170);
        profile::AreaLight& e = list[static_cast<std::size_t>(led)];
        e.regMode = mode;
        e.brightness = brightness;
        e.speed = speed;
        e.multiColor = multi;
        e.red = 10;
        e.green = 20;
        e.blue = 30;
        e.defined = 1;
        m_engine.Regions().Load(list);
    }
};

TEST_F(RegionOverlayTest, BreathingGoesRoundAt128ForEverySpeed) {
    m_light.selectItem = 28;
    for (uint8_t speed = 0; speed <= 4; ++speed) {
        SCOPED_TRACE(testing::Message() << "speed " << int(speed));
        Region(7, devices::kRegionBreathing, 4, speed, 1);
        int endPass = 0;
        for (int pass = 1; pass <= 200; ++pass) {
            Passes(1);
            const uint8_t a = m_leds[7].A;
            EXPECT_LE(a, 254);
            // The colour moves on (W[0] to W[1]) when the phase goes round.
            if (m_leds[7].G != 1 && endPass == 0) {
                endPass = pass;
                EXPECT_EQ(a, 0) << "phase 0";
            }
        }
        // The phase grows by speed + 4 a pass and goes round when it reaches
        // 128 or more: after 16 passes at speed 4, 32 at speed 0.
        EXPECT_EQ(endPass, (128 + speed + 3) / (speed + 4));
    }
}

TEST_F(RegionOverlayTest, BreathingColourRunsRoundTheWholeWheel) {
    m_light.selectItem = 28;
    Region(3, devices::kRegionBreathing, 4, 4, 1);
    std::vector<int> seen;
    for (int round = 0; round < 200; ++round) {
        Passes(16);  // speed 4: one breath a 16 passes, then the next colour
        seen.push_back(m_leds[3].R * 65536 + m_leds[3].G * 256 + m_leds[3].B);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_GE(std::unique(seen.begin(), seen.end()) - seen.begin(), 150)
        << "not pinned to two colours";
}

TEST_F(RegionOverlayTest, RegionModesLayTheirOwnLightOverTheMode) {
    m_light.selectItem = 6;  // white at L everywhere
    Region(5, devices::kRegionStatic, 2, 0);
    Passes(20);
    EXPECT_EQ(m_leds[5], (LedColor{10, 20, 30, 135}));
    EXPECT_EQ(m_leds[6], (LedColor{255, 255, 255, 255}));
    Region(5, devices::kRegionOff, 4, 0);
    Passes(20);
    EXPECT_EQ(m_leds[5], LedColor{});
    Region(5, 9, 4, 0);  // a region mode the program does not know
    Passes(20);
    EXPECT_EQ(m_leds[5], (LedColor{255, 255, 255, 255}));
    Region(5, devices::kRegionStatic, 12, 77);  // levels past the tables
    Passes(20);
    EXPECT_EQ(m_leds[5], (LedColor{10, 20, 30, 255}));
    Region(5, devices::kRegionSpectrum, 4, 4);
    Passes(7);  // blink period[4] = 7 passes a colour
    EXPECT_EQ(m_leds[5], (LedColor{255, 3, 0, 255})) << "W[1]";
}

TEST_F(RegionOverlayTest, BlinkTogglesByTimeAndAdvancesItsColour) {
    m_light.selectItem = 28;
    Region(2, devices::kRegionBlink, 4, 4, 1);
    Passes(1);
    EXPECT_EQ(m_leds[2], (LedColor{255, 65, 0, 255})) << "on at once: W[14]";
    Passes(1399);
    EXPECT_EQ(m_leds[2].A, 255);
    Passes(1);
    EXPECT_EQ(m_leds[2], LedColor{}) << "off after 7 * 200 ms";
}

TEST_F(LightEngineTest, StillFramesSettleAndTellWhenTheyChangeNext) {
    struct Case {
        uint8_t mode;
        bool settles;
    };
    for (const Case c : {Case{6, true}, Case{28, true}, Case{1, false}, Case{23, true},
                         Case{29, true}, Case{9, true}, Case{10, false}}) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode));
        m_light.selectItem = c.mode;
        Frames(40);
        EXPECT_EQ(m_engine.Settled(), c.settles);
    }
    m_light.selectItem = 23;
    Frames(1);
    const int left = m_engine.MsUntilTimedChange();
    EXPECT_GT(left, 0);
    EXPECT_LE(left, 1400) << "the next blink toggle";
    // Input wakes a settled reactive mode.
    m_light.selectItem = 29;
    m_audio.fgColorR = 255;
    Frames(100);
    ASSERT_TRUE(m_engine.Settled());
    const int loud[25] = {2000, 2000, 2000};
    m_engine.OnAudioSpectrum(loud, 25);
    EXPECT_FALSE(m_engine.Settled());
    Frames(1);
    EXPECT_TRUE(m_engine.FrameChanged());
}

TEST_F(LightEngineTest, BeatFrontsStartWhenTheLoudnessAddsUp) {
    m_light.selectItem = 29;
    m_audio.audioMode = 2;
    Frames(1);
    std::vector<int> loud(25, 2000);  // 25 towards the beat each time
    m_engine.OnAudioSpectrum(loud.data(), 25);
    m_engine.OnAudioSpectrum(loud.data(), 25);
    EXPECT_TRUE(devices::FrontsEmpty(m_engine.State()));
    m_engine.OnAudioSpectrum(loud.data(), 25);  // 75 >= 71
    EXPECT_FALSE(devices::FrontsEmpty(m_engine.State()));
    EXPECT_EQ(m_engine.State().beat, 0);
    Frames(1);
    EXPECT_GT(m_engine.State().intensity[51], 0) << "the fronts start at position 51";
}

TEST_F(LightEngineTest, AudioLevelsOverflowingAsIntsStillShowLoud) {
    m_light.selectItem = 29;
    Frames(1);
    // Levels past 2000 (and past what level * 600 can hold) show as loud as
    // 2000: the whole bar; a negative level is silence.
    const int levels[25] = {INT32_MAX, INT32_MAX / 600 + 1, -INT32_MAX};
    m_engine.OnAudioSpectrum(levels, 25);
    Frames(1);
    EXPECT_EQ(m_engine.State().intensity[120], 255) << "column 0, row 1";
    EXPECT_EQ(m_engine.State().intensity[21], 255) << "column 1, row 1";
    EXPECT_EQ(m_engine.State().intensity[105], 255) << "column 1, row 5";
    EXPECT_EQ(m_engine.State().intensity[22], 0) << "column 2 silent";
    EXPECT_EQ(m_engine.State().intensity[106], 0) << "column 2 silent";
}

TEST(LightKeyFadeTest, OneFadeStepByIntensityAndKind) {
    struct Case {
        int value;
        int kind;
        int after;
    };
    const Case cases[] = {
        {20, 29, 15},  {20, 0, 12},   {20, 10, 12}, {200, 29, 155}, {140, 29, 100}, {200, 0, 160},
        {120, 29, 85}, {100, 29, 70}, {85, 29, 60}, {70, 29, 50},   {100, 0, 70},   {40, 0, 25},
        {40, 29, 30},  {40, 8, 30},   {16, 0, 15},  {1, 29, 0},     {0, 0, 0},
    };
    devices::LightState state;
    for (const Case& c : cases) {
        state.intensity[5] = static_cast<uint8_t>(c.value);
        devices::DecayKey(state, 5, c.kind);
        EXPECT_EQ(state.intensity[5], c.after) << c.value << " kind " << c.kind;
    }
    devices::DecayKey(state, -1, 0);
    devices::DecayKey(state, 171, 0);
    devices::ResetEffectState(state);
    EXPECT_EQ(state.intensity[5], 0);
}

TEST(LightEngineKinds, TheMouseCometRunsOverItsGroups) {
    // The same engine serves the 15-LED mouse with its own mode table.
    std::vector<LedColor> leds(15);
    LightEngine engine(devices::kDeviceMouse);
    profile::LightInfo light;
    light.selectItem = 5;
    light.light = 4;
    light.speed = 4;
    light.fx = 1;
    light.multiColor = 1;
    profile::AudioLightInfo audio;
    for (int pass = 1; pass <= 14 * 10; ++pass) {
        engine.Advance(light, audio, leds, 1, kStart + static_cast<uint64_t>(pass));
    }
    // Ten frames: the head is on group 9 % 7 = 2 (LEDs 2 and 11), the one
    // before it fades behind it.
    EXPECT_EQ(leds[2].A, 214);
    EXPECT_EQ(leds[11].A, 214);
    EXPECT_EQ(leds[1].A, 174);
    EXPECT_EQ(leds[12].A, 174);
}

}  // namespace
