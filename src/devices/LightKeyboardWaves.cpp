/*
 * Each generator paints one frame into s by a key's place: a column or row of the key matrix, its
 * order along the path, or its diagonal band. Most advance s.step with StepBy and give each
 * column, row or key a fixed offset from it, so neighbours lag one another and the colour or
 * brightness seems to travel. With multiColor set they read Wheel entries; otherwise they scale
 * the settings colour's alpha by a breathing or flash curve. The helpers skip every position at or
 * above kNoPosition, so gaps in the tables are never written.
 */
#include "devices/LightKeyboardWaves.h"

#include "devices/KeyboardPositions.h"

namespace devices {
namespace {

void PutColumn(LightState& s, int column, LedColor c) {
    // A column's entries run over the rows; gaps hold kNoPosition and are skipped.
    for (uint8_t p : kKeyMatrix[column]) {
        if (p < kNoPosition) {
            Put(s, p, c);
        }
    }
}

void PutRow(LightState& s, int row, LedColor c) {
    for (int column = 0; column < kMatrixColumns; ++column) {
        // The matrix is indexed by column first, so a row takes the same slot from every column.
        const uint8_t p = kKeyMatrix[column][row];
        if (p < kNoPosition) {
            Put(s, p, c);
        }
    }
}

template <std::size_t N>
void PutList(LightState& s, const std::array<uint8_t, N>& list, LedColor c, bool pathOnly) {
    for (uint8_t p : list) {
        // With pathOnly set, keys that OnPath reports as off the path are skipped as well.
        if (p < kNoPosition && (!pathOnly || OnPath(p) != kNoPosition)) {
            Put(s, p, c);
        }
    }
}

LedColor Lit(LedColor c, uint8_t l) {
    return WithAlpha(c, l);
}

}  // namespace

void KeyboardBreathe(LightState& s) {
    // The step wraps from 127 to 0, one step a frame, so a breath lasts 128 frames.
    s.step = s.step + 1 >= 128 ? 0 : static_cast<uint8_t>(s.step + 1);
    const uint8_t a = Scaled(Brightness(s), Breath128(s.step));
    for (int c = 0; c < kMatrixColumns; ++c) {
        // Each column gets colour index 7 * c, for example column 3 uses index 21, so the columns
        // breathe together in different colours.
        PutColumn(s, c, WithAlpha(ColourOf(s, static_cast<uint8_t>(7 * c)), a));
    }
}

void KeyboardStatic(LightState& s) {
    if (s.settings.multiColor != 0) {
        for (int i = 0; i < static_cast<int>(kDiagonalBands.size()); ++i) {
            // Band i takes wheel entry 138 - 12 * i (band 0 is 138, band 1 is 126), and only its
            // keys on the path are lit.
            PutList(s, kDiagonalBands[i],
                    Lit(Wheel(static_cast<uint8_t>(138 - 12 * i)), Brightness(s)), true);
        }
        return;
    }
    FillAll(s, Lit(SettingsColour(s), Brightness(s)));
}

void ColumnWave(LightState& s) {
    if (s.settings.multiColor != 0) {
        StepBy(s, 192, 1);
        // b starts one ahead of the step and each column adds 7 modulo 192: at step 190, column 0
        // gets 191 and column 1 gets 6.
        int b = (s.step + 1) % 192;
        for (int c = 0; c < kMatrixColumns; ++c) {
            PutColumn(s, c, Lit(Wheel(static_cast<uint8_t>(b)), Brightness(s)));
            b = (b + 7) % 192;
        }
        return;
    }
    StepBy(s, 96, 1);
    // Same scheme on the 96-step breath: the columns are 7 steps apart modulo 96.
    int x = (s.step + 1) % 96;
    for (int c = 0; c < kMatrixColumns; ++c) {
        PutColumn(s, c, WithAlpha(SettingsColour(s), Scaled(Brightness(s), Breath96(x))));
        x = (x + 7) % 96;
    }
}

void NarrowColumnWave(LightState& s) {
    if (s.settings.multiColor != 0) {
        StepBy(s, 192, 1);
        for (int c = 0; c < kMatrixColumns; ++c) {
            PutColumn(s, c,
                      Lit(Wheel(static_cast<uint8_t>((s.step + 2 * c) % 192)), Brightness(s)));
        }
        return;
    }
    StepBy(s, 128, 1);
    int x = s.step;
    for (int c = 0; c < kMatrixColumns; ++c) {
        PutColumn(s, c, WithAlpha(SettingsColour(s), Scaled(Brightness(s), Flash192(x))));
        // The columns are 7 steps apart, wrapping at 128.
        x = (x + 7) % 128;
    }
}

void RowWave(LightState& s) {
    StepBy(s, 192, 1);
    int b = (s.step + 1) % 192;
    for (int r = 0; r < kMatrixRows; ++r) {
        PutRow(s, r, Lit(Wheel(static_cast<uint8_t>(b)), Brightness(s)));
        // Rows are 24 wheel entries apart, a wider spread than the columns' 7.
        b = (b + 24) % 192;
    }
}

void PathWave(LightState& s) {
    if (s.settings.multiColor != 0) {
        StepBy(s, 192, 1);
        int a = s.step;
        for (uint8_t p : kPath) {
            Put(s, p, Lit(Wheel(static_cast<uint8_t>(a)), Brightness(s)));
            // Keys are 5 wheel entries apart in path order.
            a = (a + 5) % 192;
        }
        return;
    }
    StepBy(s, 96, 1);
    int x = s.step;
    for (uint8_t p : kPath) {
        Put(s, p, WithAlpha(SettingsColour(s), Scaled(Brightness(s), Breath96(x))));
        x = (x + 5) % 96;
    }
}

void DiagonalBandWave(LightState& s) {
    StepBy(s, 192, 1);
    int a = s.step;
    for (const auto& band : kDiagonalBands) {
        // a is advanced before the first band is drawn, so band 0 already uses step + 7.
        a = (a + 7) % 192;
        PutList(s, band, Lit(Wheel(static_cast<uint8_t>(a)), Brightness(s)), false);
    }
}

void PerKeyRainbow(LightState& s) {
    for (int p = 0; p < PositionCount(s); ++p) {
        // Each key keeps its own index and wraps it at 192, so the keys keep the offsets they were
        // seeded with; the result goes straight into s.leds.
        s.colourIndex[p] = s.colourIndex[p] + 1 >= 192 ? 0 : s.colourIndex[p] + 1;
        s.leds[p] = Lit(Wheel(s.colourIndex[p]), Brightness(s));
    }
}

// Sub-modes 1 to 3 have their own entries; every other value, 0 and negatives included, gives 174.
uint8_t SubModeWheelIndex(int subMode) {
    switch (subMode) {
        case 1:
            return 25;
        case 2:
            return 70;
        case 3:
            return 95;
        default:
            return 174;
    }
}

void FixedSubModeColour(LightState& s) {
    FillAll(s, Lit(Wheel(SubModeWheelIndex(s.settings.zzccLedMode)), Brightness(s)));
}

void CustomColours(LightState& s) {
    const uint8_t l = Brightness(s);
    // The red, green and blue already in s.leds are kept; only the alpha is set to the brightness.
    for (LedColor& c : s.leds) {
        c.A = l;
    }
}

}  // namespace devices
