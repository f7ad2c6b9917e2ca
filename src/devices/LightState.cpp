/*
 * Implements the small helpers every lighting generator calls on a LightState: a seeded random
 * source, the Step counter, colour and brightness lookups, writing a key into the frame, the
 * per-key fade, the reset of effect state, and the four fronts. Key positions find their matrix
 * cell through a table built at compile time by inverting kKeyMatrix. StartFronts marks a cell in
 * all fronts, MoveFronts shifts each front one column and one row, and SpreadFronts turns front
 * bits into full key intensity. DrawKey then reads each key's intensity and colour index back, and
 * DecayKey fades the intensity pass by pass.
 */
#include "devices/LightState.h"

#include <algorithm>

namespace devices {
namespace {

// A key's column and row in the matrix; -1 in both marks a position that no matrix cell names,
// such as the spare slot 170.
struct Place {
    int8_t column = -1;
    int8_t row = -1;
};

// Inverts kKeyMatrix: each cell holding a position below kNoPosition writes its column and row at
// that position's index; every other entry keeps the -1 default.
constexpr std::array<Place, kKeySlots> BuildPlaces() {
    std::array<Place, kKeySlots> places{};
    for (int c = 0; c < kMatrixColumns; ++c) {
        for (int r = 0; r < kMatrixRows; ++r) {
            const uint8_t p = kKeyMatrix[c][r];
            if (p < kNoPosition) {
                places[p] = {static_cast<int8_t>(c), static_cast<int8_t>(r)};
            }
        }
    }
    return places;
}
// Built once at compile time, so MatrixPlace is a plain table lookup.
constexpr std::array<Place, kKeySlots> kPlaces = BuildPlaces();

// The fronts' bits that lie on the matrix.
constexpr uint8_t kMatrixRowBits = (1u << kMatrixRows) - 1;

}  // namespace

// The C library's generator (seed * 214013 + 2531011, bits 16..30), so the
// effects' random numbers are repeatable from a seed.
int Rand(LightState& s) {
    // Unsigned 32-bit wrap-around supplies the modulo 2^32 of the recurrence. From seed 1 the next
    // seed is 2745024, and 2745024 >> 16 gives 41.
    s.seed = s.seed * 214013u + 2531011u;
    return static_cast<int>((s.seed >> 16) & 0x7FFF);
}

// Example with n = 128 and d = 3: forward from 126 gives 129, which is at least n, so step becomes
// 0 and the overshoot is dropped. Backward from 2 gives 128 - 3 = 125.
void StepBy(LightState& s, int n, int d) {
    int step = s.step;
    if (s.settings.fx != 0) {
        step += d;
        if (step >= n) {
            step = 0;
        }
    } else {
        step = step < d ? n - d : step - d;
    }
    s.step = static_cast<uint8_t>(step);
}

// Level clamps the setting to 0..4 first, so any stored value indexes the table; level 2 gives
// 135.
uint8_t Brightness(const LightState& s) {
    return kBrightnessValues[Level(s.settings.light)];
}

LedColor SettingsColour(const LightState& s) {
    return {s.settings.red, s.settings.green, s.settings.blue, 0};
}

// With the multi-colour flag each key's own index picks a wheel colour; without it every key
// shares the settings' colour and the index is ignored.
LedColor ColourOf(const LightState& s, uint8_t index) {
    return s.settings.multiColor != 0 ? Wheel(index) : SettingsColour(s);
}

// The smaller of the frame's size and kMaxLedCount: a short frame limits Put, and the entries of a
// longer frame past kMaxLedCount are never written by Put.
int PositionCount(const LightState& s) {
    return static_cast<int>(std::min<std::size_t>(s.leds.size(), kMaxLedCount));
}

// Positions outside the frame are dropped without effect, so callers may pass any position.
void Put(LightState& s, int position, LedColor c) {
    if (position >= 0 && position < PositionCount(s)) {
        s.leds[position] = c;
    }
}

// The position is checked against the per-key arrays here and against the frame in Put. A =
// Scaled(L, intensity): brightness 255 and intensity 128 give A = 127, and intensity 0 still
// writes the colour with A = 0.
void DrawKey(LightState& s, int position) {
    if (position < 0 || position >= kKeySlots) {
        return;
    }
    Put(s, position,
        WithAlpha(ColourOf(s, s.colourIndex[position]),
                  Scaled(Brightness(s), s.intensity[position])));
}

// Covers every frame entry, including those past PositionCount.
void FillAll(LightState& s, LedColor c) {
    std::fill(s.leds.begin(), s.leds.end(), c);
}

// The step shrinks as the value falls, so a key dims fast from full and slowly near dark; kind 29
// and kind 0 change some of the steps. For another kind, 255 goes 215, 175, 135, 95 (−40 while at
// least 128), 65, 35 (−30), 25 (−10), 17, 9 (−8), then down by 1 to 0, which stays 0.
uint8_t Decay(uint8_t v, int kind) {
    int step = 0;
    if (v >= 128) {
        step = (kind == 29 && v >= 144) ? 45 : 40;
    } else if (v >= 64) {
        if (kind == 29) {
            step = v >= 112 ? 35 : v >= 96 ? 30 : v >= 80 ? 25 : 20;
        } else {
            step = 30;
        }
    } else if (v >= 32) {
        step = kind == 0 ? 15 : 10;
    } else if (v >= 17) {
        step = kind == 29 ? 5 : 8;
    } else if (v >= 1) {
        step = 1;
    }
    return static_cast<uint8_t>(std::max(0, v - step));
}

void DecayKey(LightState& s, int position, int kind) {
    if (position >= 0 && position < kKeySlots) {
        s.intensity[position] = Decay(s.intensity[position], kind);
    }
}

// The seed and lastBlink are left as they are, so the random sequence runs on across a mode
// change.
void ResetEffectState(LightState& s) {
    s.step = 0;
    s.palette = 0;
    s.aux = 0;
    s.blinkPhase = 0;
    s.frameCount = 0;
    s.scriptPhase = 0;
    s.intensity.fill(0);
    s.colourIndex.fill(0);
    s.ripple.fill(0);
    s.phase.fill(0);
    ClearFronts(s);
    s.ring.fill(0);
    ClearAudioArrays(s);
}

// The six group values are not touched here.
void ClearAudioArrays(LightState& s) {
    s.bands.fill(0);
    s.heights.fill(0);
    s.beat = 0;
}

// The keyboard adds 33 in a byte and steps over the wheel's repeated top:
// from 161..222 the sum would pass 191, so 97 - 256 is added instead.
void SeedColourIndexes(LightState& s) {
    int v = 0;
    for (int i = 0; i < kMaxLedCount; ++i) {
        // From 0 the values run 33, 66, 99, 132, 165. Because 165 lies in 161..222, the next value
        // is 165 + 97 - 256 = 6, followed by 39, 72, and so on.
        v = (v > 160 && v <= 222) ? v + 97 - 256 : v + 33;
        v &= 0xFF;
        s.colourIndex[i] = static_cast<uint8_t>(v);
    }
}

// Returns false for out-of-range positions and for positions with no matrix cell; column and row
// are then left unchanged.
bool MatrixPlace(int position, int& column, int& row) {
    if (position < 0 || position >= kKeySlots || kPlaces[position].column < 0) {
        return false;
    }
    column = kPlaces[position].column;
    row = kPlaces[position].row;
    return true;
}

// The four fronts are ORed per column, so a key under several fronts is lit once. With the
// multi-colour flag each lit key draws Rand() % 192, which keeps it on the wheel's distinct
// colours and advances the seed once per lit key.
void SpreadFronts(LightState& s) {
    for (int c = 0; c < kMatrixColumns; ++c) {
        const uint8_t bits =
            (s.fronts[0][c] | s.fronts[1][c] | s.fronts[2][c] | s.fronts[3][c]) & kMatrixRowBits;
        for (int r = 0; r < kMatrixRows; ++r) {
            const uint8_t p = kKeyMatrix[c][r];
            if ((bits & (1u << r)) == 0 || p >= kNoPosition) {
                continue;
            }
            s.intensity[p] = 255;
            if (s.settings.multiColor != 0) {
                s.colourIndex[p] = static_cast<uint8_t>(Rand(s) % 192);
            }
        }
    }
}

// A and D shift one column towards column 0, B and C one column towards the last, and the column
// left without a neighbour is cleared. Each loop runs in the direction that reads a neighbour
// before that neighbour is overwritten. Bits shifted past bit 7 or below bit 0 are lost.
void MoveFronts(LightState& s) {
    auto& a = s.fronts[0];
    auto& b = s.fronts[1];
    auto& c = s.fronts[2];
    auto& d = s.fronts[3];
    for (int i = 0; i < kMatrixColumns - 1; ++i) {
        a[i] = static_cast<uint8_t>(a[i + 1] << 1);
        d[i] = static_cast<uint8_t>(d[i + 1] >> 1);
    }
    a[kMatrixColumns - 1] = 0;
    d[kMatrixColumns - 1] = 0;
    for (int i = kMatrixColumns - 1; i > 0; --i) {
        b[i] = static_cast<uint8_t>(b[i - 1] << 1);
        c[i] = static_cast<uint8_t>(c[i - 1] >> 1);
    }
    b[0] = 0;
    c[0] = 0;
}

void ClearFronts(LightState& s) {
    for (auto& front : s.fronts) {
        front.fill(0);
    }
}

// A position without a matrix cell starts nothing. Repeated calls add cells and keep the earlier
// ones.
void StartFronts(LightState& s, int position) {
    int column = 0;
    int row = 0;
    if (!MatrixPlace(position, column, row)) {
        return;
    }
    for (auto& front : s.fronts) {
        front[column] |= static_cast<uint8_t>(1u << row);
    }
}

// Also counts bits 6 and 7, which SpreadFronts ignores, so a front still moving below the matrix
// keeps this false.
bool FrontsEmpty(const LightState& s) {
    for (const auto& front : s.fronts) {
        for (uint8_t bits : front) {
            if (bits != 0) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace devices
