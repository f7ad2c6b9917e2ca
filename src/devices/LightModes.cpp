/*
 * Maps a device kind and a mode number to the LightMode row that runs it: a generator, a frame
 * tick table, an optional seed and a motion kind. LightKindOf first folds the kinds a receiver
 * reports into keyboard or mouse, and then FindLightMode picks one of three tables and indexes it.
 * A mode out of a table's range or on an empty row gives a default LightMode, the same as an
 * effect-sequence row. PassesPerTick uses the same folding.
 */
#include "devices/LightModes.h"

#include "devices/LightAudio.h"
#include "devices/LightBaseFrames.h"
#include "devices/LightKeyboardKeys.h"
#include "devices/LightKeyboardWaves.h"

namespace devices {
namespace {

using M = ModeMotion;

// These wrappers fit generators that take a group list to the LightGenerator signature that the
// tables hold.
void MouseWave(LightState& s) {
    GroupWave(s, MouseGroups());
}
void MouseComet(LightState& s) {
    Comet(s, MouseGroups());
}
void PadComet(LightState& s) {
    Comet(s, PadPairs());
}
// A row with its own seed replaces the default colour-index seeding, so these seeds run it first
// and then the effect's own seed.
void SeedCometIndexes(LightState& s) {
    SeedColourIndexes(s);
    SeedComet(s);
}
void SeedPulseIndexes(LightState& s) {
    SeedColourIndexes(s);
    SeedPulse(s);
}

// On the keyboard, every row uses the 10-step tick table except modes 16 and 18 (T3) and the two
// audio modes; every mouse and pad row uses the blink period table.
const auto* const T10 = &kFrameTicks10;
const auto* const T3 = &kFrameTicks3;
const auto* const T28 = &kBlinkPeriods;

// Keyboard modes 0..30; an empty row is a mode of the effect sequence.
const std::array<LightMode, 31> kKeyboardModes = {{
    {},
    {ColumnWave, T10, nullptr, M::kAnimated},
    {NarrowColumnWave, T10, nullptr, M::kAnimated},
    {PathWave, T10, nullptr, M::kAnimated},
    {FrameSpectrum, T10, nullptr, M::kAnimated},
    {KeyboardBreathe, T10, nullptr, M::kAnimated},
    {KeyboardStatic, T10, nullptr, M::kStatic},
    {RippleFade, T10, nullptr, M::kReactive},
    {FrontsWithRainbow, T10, nullptr, M::kReactive},
    {Fronts, T10, nullptr, M::kReactive},
    {RandomSparkles, T10, nullptr, M::kAnimated},
    {PerKeyRainbow, T10, nullptr, M::kAnimated},
    {RowWave, T10, nullptr, M::kAnimated},
    {CentreRipple, T10, SeedCentreRipple, M::kAnimated},
    {Scripted, T10, nullptr, M::kAnimated},
    {PathTwinkle, T10, SeedPathTwinkle, M::kAnimated},
    {TravellingFronts, T3, SeedTravellingFronts, M::kAnimated},
    {FixedSubModeColour, T10, nullptr, M::kStatic},
    {DiagonalBandWave, T3, nullptr, M::kAnimated},
    {},
    {CustomColours, T10, nullptr, M::kStatic},
    {Snake, T10, nullptr, M::kAnimated},
    {PathFlashes, T10, SeedPathFlashes, M::kAnimated},
    {FrameBlink, T10, nullptr, M::kBlinking},
    {FallingPattern, T10, nullptr, M::kAnimated},
    {RippleFade, T10, nullptr, M::kReactive},
    {FrameBreathePalette, T10, nullptr, M::kAnimated},
    {FrameBlinkPalette, T10, nullptr, M::kBlinking},
    {FrameOff, T10, nullptr, M::kStatic},
    {AudioBars, &kFrameTicksAudio, nullptr, M::kReactive},
    {AudioGroupColour, &kFrameTicksGroupColour, nullptr, M::kStatic},
}};

// All ten mouse rows have a generator, so no mouse mode from 0 to 9 falls through to the effect
// sequence.
const std::array<LightMode, 10> kMouseModes = {{
    {MouseWave, T28, nullptr, M::kAnimated},
    {FrameSpectrum, T28, nullptr, M::kAnimated},
    {FrameBreathe, T28, nullptr, M::kAnimated},
    {FrameStatic, T28, nullptr, M::kStatic},
    {FrameBlink, T28, nullptr, M::kBlinking},
    {MouseComet, T28, SeedCometIndexes, M::kAnimated},
    {Pulse, T28, SeedPulseIndexes, M::kAnimated},
    {FrameBreathePalette, T28, nullptr, M::kAnimated},
    {FrameBlinkPalette, T28, nullptr, M::kBlinking},
    {FrameOff, T28, nullptr, M::kStatic},
}};

// The mouse pad's and the headset's modes; mode 5 is the effect sequence's.
const std::array<LightMode, 9> kPadModes = {{
    {LedWave, T28, nullptr, M::kAnimated},
    {FrameSpectrum, T28, nullptr, M::kAnimated},
    {FrameBreathe, T28, nullptr, M::kAnimated},
    {FrameStatic, T28, nullptr, M::kStatic},
    {FrameBlink, T28, nullptr, M::kBlinking},
    {},
    {Pulse, T28, SeedPulseIndexes, M::kAnimated},
    {PadComet, T28, SeedCometIndexes, M::kAnimated},
    {FrameOff, T28, nullptr, M::kStatic},
}};

template <std::size_t N>
LightMode Row(const std::array<LightMode, N>& table, int mode) {
    // A negative mode or one at or past N, for example keyboard mode 31, yields a default
    // LightMode with no generator and no tick table.
    return mode >= 0 && mode < static_cast<int>(N) ? table[mode] : LightMode{};
}

}  // namespace

int LightKindOf(int kind) {
    switch (kind) {
        case kKeyboardByReceiver:
            return kDeviceKeyboard;
        case kMouseByReceiver:
            return kDeviceMouse;
        default:
            // Every other kind passes through unchanged.
            return kind;
    }
}

LightMode FindLightMode(int kind, int mode) {
    // After folding, any kind that is neither keyboard nor mouse, an unknown one included, reads
    // the pad table.
    switch (LightKindOf(kind)) {
        case kDeviceKeyboard:
            return Row(kKeyboardModes, mode);
        case kDeviceMouse:
            return Row(kMouseModes, mode);
        default:
            return Row(kPadModes, mode);
    }
}

int PassesPerTick(int kind) {
    kind = LightKindOf(kind);
    // For example, kind 9 folds to the keyboard and gives 2, and the pad gives 1.
    return kind == kDeviceKeyboard || kind == kDeviceMouse ? 2 : 1;
}

}  // namespace devices
