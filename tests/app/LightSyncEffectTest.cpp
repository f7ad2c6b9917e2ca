// The effect that devices in step share: which modes of each kind can run in
// step and what they become on the other kinds, and the colours the five
// effects compute step after step.
#include <gtest/gtest.h>

#include "app/LightSyncEffect.h"
#include "devices/LightTables.h"

namespace {

using app::LightSyncEffect;
using app::SyncSettings;
using app::SyncType;
using devices::LedColor;

// A keyboard in static mode 6 gives a mouse and a pad their mode 3; each
// kind's own five modes map both ways; other modes cannot run in step.
TEST(LightSyncEffectTest, ModesOfEachKindMapToTheSameEffect) {
    const struct {
        int kind;
        int modes[5];  // breathing, static, blink, spectrum, off
    } kinds[] = {
        {1, {5, 6, 23, 4, 28}}, {9, {5, 6, 23, 4, 28}}, {2, {2, 3, 4, 1, 9}},
        {6, {2, 3, 4, 1, 9}},   {3, {2, 3, 4, 1, 8}},   {7, {2, 3, 4, 1, 8}},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        for (int t = 0; t < 5; ++t) {
            SyncType type = SyncType::kOff;
            ASSERT_TRUE(app::SyncTypeOfMode(k.kind, k.modes[t], type));
            EXPECT_EQ(static_cast<int>(type), t);
            EXPECT_EQ(app::ModeOfSyncType(k.kind, static_cast<SyncType>(t)), k.modes[t]);
        }
    }
    SyncType type = SyncType::kOff;
    for (const auto& [kind, mode] :
         std::initializer_list<std::pair<int, int>>{{1, 1}, {1, 7}, {1, 29}, {2, 0}, {3, 5}}) {
        EXPECT_FALSE(app::SyncTypeOfMode(kind, mode, type)) << kind << " mode " << mode;
    }
    EXPECT_FALSE(app::SyncTypeOfMode(4, 3, type)) << "a kind without lighting modes";
    EXPECT_EQ(app::ModeOfSyncType(4, SyncType::kStatic), -1);

    profile::LightInfo keyboardStatic{};
    keyboardStatic.selectItem = 6;
    ASSERT_TRUE(app::SyncTypeOfMode(1, keyboardStatic.selectItem, type));
    EXPECT_EQ(app::ModeOfSyncType(2, type), 3);
    EXPECT_EQ(app::ModeOfSyncType(3, type), 3);
}

SyncSettings Settings(SyncType type, uint8_t light, uint8_t speed, uint8_t fx, uint8_t multi) {
    SyncSettings s;
    s.type = type;
    s.light = light;
    s.speed = speed;
    s.fx = fx;
    s.multiColor = multi;
    s.red = 10;
    s.green = 20;
    s.blue = 30;
    return s;
}

TEST(LightSyncEffectTest, StaticSpectrumAndOffColourEveryStep) {
    LightSyncEffect effect;
    effect.Take(Settings(SyncType::kStatic, 2, 0, 0, 1));
    EXPECT_EQ(effect.Step(0), (LedColor{10, 20, 30, 135})) << "seven colours do not apply";
    EXPECT_EQ(effect.MsUntilNextStep(0), LightSyncEffect::kRepeatMs);

    effect.Take(Settings(SyncType::kSpectrum, 4, 4, 0, 0));
    LedColor c{};
    for (int step = 1; step <= 191; ++step) {
        c = effect.Step(0);
    }
    LedColor last = devices::Wheel(191);
    last.A = 255;
    EXPECT_EQ(c, last);
    LedColor first = devices::Wheel(0);
    first.A = 255;
    EXPECT_EQ(effect.Step(0), first) << "192 wraps to 0";
    EXPECT_EQ(effect.MsUntilNextStep(0), 7 * LightSyncEffect::kMsPerTick) << "speed 4: 7 ticks";

    effect.Take(Settings(SyncType::kOff, 4, 4, 0, 0));
    EXPECT_EQ(effect.Step(0), LedColor{});
    // Levels past 4, as a file may hold, count as 4.
    effect.Take(Settings(SyncType::kStatic, 9, 9, 0, 0));
    EXPECT_EQ(effect.Step(0).A, 255);
    EXPECT_EQ(effect.MsUntilNextStep(0), LightSyncEffect::kRepeatMs);
}

TEST(LightSyncEffectTest, BreathingFollowsTheCurveEitherWayAndMovesItsColourAtEachBreath) {
    const struct {
        const char* what;
        uint8_t fx;
        int positions[2];  // after steps 1 and 2
    } cases[] = {
        {"with the direction", 1, {1, 2}},
        {"against it", 0, {127, 126}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LightSyncEffect effect;
        effect.Take(Settings(SyncType::kBreathing, 4, 0, c.fx, 0));
        for (int i = 0; i < 2; ++i) {
            const LedColor got = effect.Step(0);
            EXPECT_EQ(got.A, 255 * devices::Breath128(c.positions[i]) / 256) << "step " << i + 1;
            EXPECT_EQ(got.R, 10);
        }
        for (int step = 3; step <= 128; ++step) {
            effect.Step(0);
        }
        EXPECT_EQ(effect.Step(0).A, 255 * devices::Breath128(c.positions[0]) / 256)
            << "one breath is 128 steps";
        EXPECT_EQ(effect.MsUntilNextStep(0), 28 * LightSyncEffect::kMsPerTick)
            << "speed 0: 28 ticks";
    }
    // Seven colours: the wheel colour moves on by 16 while the position is
    // below 2, i.e. twice at the start of each breath.
    LightSyncEffect effect;
    effect.Take(Settings(SyncType::kBreathing, 4, 0, 1, 1));
    const LedColor first = effect.Step(0);  // position 1
    EXPECT_EQ((LedColor{first.R, first.G, first.B, 0}), devices::Wheel(16));
    for (int step = 2; step <= 128; ++step) {
        effect.Step(0);  // 2..127, then 0
    }
    const LedColor next = effect.Step(0);  // position 1 again
    EXPECT_EQ((LedColor{next.R, next.G, next.B, 0}), devices::Wheel(48));
}

TEST(LightSyncEffectTest, BlinkTogglesAtItsPeriodAndMovesItsColourAtEachToggle) {
    LightSyncEffect effect;
    effect.Take(Settings(SyncType::kBlink, 3, 4, 0, 1));  // 7 * 200 ms
    const uint64_t t0 = 10000;
    const LedColor on = effect.Step(t0);
    EXPECT_EQ((LedColor{on.R, on.G, on.B, 0}), devices::Wheel(14)) << "lit at once";
    EXPECT_EQ(on.A, 195);
    EXPECT_EQ(effect.MsUntilNextStep(t0 + 400), 1000) << "the next toggle, not every step";
    EXPECT_EQ(effect.Step(t0 + 1399), on) << "not yet";
    EXPECT_EQ(effect.Step(t0 + 1400), LedColor{}) << "off";
    const LedColor again = effect.Step(t0 + 2800);
    EXPECT_EQ((LedColor{again.R, again.G, again.B, 0}), devices::Wheel(42));
    EXPECT_EQ(effect.MsUntilNextStep(t0 + 5000), 1) << "a toggle overdue is due at once";

    effect.Take(Settings(SyncType::kBlink, 4, 0, 0, 0));
    EXPECT_EQ(effect.Step(t0), (LedColor{10, 20, 30, 255})) << "one colour: the user's";
}

}  // namespace
