/*
 * Holds the lighting generators, each called by the engine when its tick is due. Most advance
 * s.step through StepBy and write the frame. The base frames fill every LED with one colour. The
 * group effects use the fixed mouse and pad tables and skip LED indices the frame lacks. Comet
 * keeps a ring of intensities that it copies into the keys and rotates each run. Pulse keeps a
 * per-LED ripple state (1 rising, 2 falling). Both need their seed called first so they start from
 * a lit head or from intensity 0.
 */
#include "devices/LightBaseFrames.h"

#include <algorithm>

namespace devices {
namespace {

// Only the first count entries of each LED array are used, so a trailing 0 in a two-LED group is
// never written.
constexpr std::array<LedGroup, 7> kMouseGroups = {{
    {{0, 13, 0}, 2},
    {{1, 12, 0}, 2},
    {{2, 11, 0}, 2},
    {{3, 10, 0}, 2},
    {{4, 9, 0}, 2},
    {{5, 8, 0}, 2},
    {{6, 14, 7}, 3},
}};

constexpr std::array<LedGroup, 7> kPadPairs = {{
    {{0, 1, 0}, 2},
    {{2, 3, 0}, 2},
    {{4, 5, 0}, 2},
    {{6, 7, 0}, 2},
    {{8, 9, 0}, 2},
    {{10, 11, 0}, 2},
    {{12, 13, 0}, 2},
}};

void PutLed(LightState& s, int led, LedColor c) {
    // Indices outside the frame are ignored, so a table may name LEDs that a smaller frame does
    // not have.
    if (led >= 0 && led < static_cast<int>(s.leds.size())) {
        s.leds[led] = c;
    }
}

void PutGroup(LightState& s, const LedGroup& group, LedColor c) {
    for (int i = 0; i < group.count; ++i) {
        PutLed(s, group.leds[i], c);
    }
}

// The blink period has passed since the last toggle.
bool BlinkDue(LightState& s) {
    // The period is the speed's table entry times 200 ms; an entry of 3 gives 600 ms.
    const uint64_t period = kBlinkPeriods[Level(s.settings.speed)] * 200ULL;
    if (s.nowMs - s.lastBlink < period) {
        return false;
    }
    // The function returns true only on a toggle, so callers change colour once per on/off change.
    s.blinkPhase ^= 1;
    s.lastBlink = s.nowMs;
    return true;
}

}  // namespace

void FrameBreathe(LightState& s) {
    StepBy(s, 128, 1);
    // When step wraps to 0 after a full 128-step breath, the palette advances by 16. From 176 it
    // reaches 192, and the next advance would pass 192, so it returns to 0.
    if (s.step == 0) {
        s.palette = s.palette + 16 > 192 ? 0 : static_cast<uint8_t>(s.palette + 16);
    }
    FillAll(s, WithAlpha(ColourOf(s, s.palette), Scaled(Brightness(s), Breath128(s.step))));
}

void FrameBreathePalette(LightState& s) {
    StepBy(s, 128, 1);
    if (s.step == 0) {
        // The palette index cycles 0, 1, 2, 3, then 0.
        s.palette = s.palette + 1 > 3 ? 0 : static_cast<uint8_t>(s.palette + 1);
    }
    FillAll(s,
            WithAlpha(kFourColourPalette[s.palette & 3], Scaled(Brightness(s), Breath128(s.step))));
}

void FrameStatic(LightState& s) {
    FillAll(s, WithAlpha(SettingsColour(s), Brightness(s)));
}

void FrameSpectrum(LightState& s) {
    StepBy(s, 192, 1);
    FillAll(s, WithAlpha(Wheel(s.step), Brightness(s)));
}

void FrameBlink(LightState& s) {
    if (BlinkDue(s)) {
        // Step advances 16 per toggle, and 176 + 16 reaches 192, so it wraps to 0.
        s.step = s.step + 16 >= 192 ? 0 : static_cast<uint8_t>(s.step + 16);
    }
    // The off phase writes the zero colour to every LED.
    FillAll(s, s.blinkPhase != 0 ? WithAlpha(ColourOf(s, s.step), Brightness(s)) : LedColor{});
}

void FrameBlinkPalette(LightState& s) {
    if (BlinkDue(s)) {
        s.step = s.step + 1 > 3 ? 0 : static_cast<uint8_t>(s.step + 1);
    }
    FillAll(s, s.blinkPhase != 0 ? WithAlpha(kFourColourPalette[s.step & 3], Brightness(s))
                                 : LedColor{});
}

void FrameOff(LightState& s) {
    FillAll(s, LedColor{});
}

std::span<const LedGroup> MouseGroups() {
    return kMouseGroups;
}

std::span<const LedGroup> PadPairs() {
    return kPadPairs;
}

void RingToKeys(LightState& s, int groups) {
    // Only nonzero ring entries are copied, so keys the ring has left keep their intensity and go
    // on fading.
    for (int g = 0; g < groups && g < kMatrixColumns; ++g) {
        if (s.ring[g] != 0) {
            s.intensity[g] = s.ring[g];
        }
    }
}

void RotateRing(LightState& s, int groups, bool forward) {
    // Holding groups to at least 1 keeps the rotate ranges valid. Forward moves the last entry to
    // the front; backward moves the first entry to the end.
    groups = std::clamp(groups, 1, kMatrixColumns);
    auto first = s.ring.begin();
    if (forward) {
        std::rotate(first, first + groups - 1, first + groups);
    } else {
        std::rotate(first, first + 1, first + groups);
    }
}

void GroupWave(LightState& s, std::span<const LedGroup> groups) {
    if (s.settings.multiColor != 0) {
        StepBy(s, 192, 1);
        // The first group gets wheel index step + 1 and each later group 7 more, wrapping at 192.
        int b = (s.step + 1) % 192;
        for (const LedGroup& group : groups) {
            PutGroup(s, group, WithAlpha(Wheel(static_cast<uint8_t>(b)), Brightness(s)));
            b = (b + 7) % 192;
        }
        return;
    }
    StepBy(s, 96, 1);
    // The same spacing applies on the 96-step breath when the multi-colour flag is off.
    int x = (s.step + 1) % 96;
    for (const LedGroup& group : groups) {
        PutGroup(s, group, WithAlpha(SettingsColour(s), Scaled(Brightness(s), Breath96(x))));
        x = (x + 7) % 96;
    }
}

void LedWave(LightState& s) {
    const int count = static_cast<int>(s.leds.size());
    if (s.settings.multiColor != 0) {
        StepBy(s, 192, 1);
        for (int i = 0; i < count; ++i) {
            const auto index = static_cast<uint8_t>((s.step + 1 + 7 * i) % 192);
            s.leds[i] = WithAlpha(Wheel(index), Brightness(s));
        }
        return;
    }
    StepBy(s, 96, 1);
    for (int i = 0; i < count; ++i) {
        const int x = (s.step + 1 + 7 * i) % 96;
        s.leds[i] = WithAlpha(SettingsColour(s), Scaled(Brightness(s), Breath96(x)));
    }
}

void Comet(LightState& s, std::span<const LedGroup> groups) {
    const int n = static_cast<int>(groups.size());
    StepBy(s, 192, 1);
    // The ring's lit entry goes into the intensities before the ring turns, so the head shows at
    // 255 this run and moves on the next. The decay below then forms the tail.
    RingToKeys(s, n);
    RotateRing(s, n, s.settings.fx != 0);
    for (int g = 0; g < n; ++g) {
        DecayKey(s, g, s.mode);
        const LedColor colour = s.settings.multiColor != 0
                                    ? Wheel(static_cast<uint8_t>((s.step + 12 * g) % 192))
                                    : SettingsColour(s);
        PutGroup(s, groups[g], WithAlpha(colour, Scaled(Brightness(s), s.intensity[g])));
    }
}

void Pulse(LightState& s) {
    // Pulse states only exist for the first kKeySlots LEDs.
    const int count = std::min<int>(static_cast<int>(s.leds.size()), kKeySlots);
    for (int i = 0; i < count; ++i) {
        int v = s.intensity[i];
        // Rising by 15 takes 17 runs from 0 to 255. On reaching 0 again the colour index advances
        // by 24, giving 8 colours per 192-step wheel. Any other ripple value holds the intensity.
        if (s.ripple[i] == 1) {
            v = std::min(255, v + 15);
            if (v == 255) {
                s.ripple[i] = 2;
            }
        } else if (s.ripple[i] == 2) {
            v = std::max(0, v - 15);
            if (v == 0) {
                s.ripple[i] = 1;
                s.colourIndex[i] = static_cast<uint8_t>((s.colourIndex[i] + 24) % 192);
            }
        }
        s.intensity[i] = static_cast<uint8_t>(v);
        s.leds[i] = WithAlpha(ColourOf(s, s.colourIndex[i]), Scaled(Brightness(s), s.intensity[i]));
    }
}

void SeedComet(LightState& s) {
    // The ring starts with only its first group lit.
    s.ring.fill(0);
    s.ring[0] = 255;
}

void SeedPulse(LightState& s) {
    // Every LED starts rising from 0.
    s.ripple.fill(1);
    s.intensity.fill(0);
}

}  // namespace devices
