/*
 * Turns audio band levels into lit keys: TakeSpectrum stores the clamped levels and builds up a
 * beat count, and AudioBars, once per generator run, converts the stored levels into bar heights
 * and clears them. It then lights or fades every key of the matrix by comparing the key's depth in
 * its bar with that height, and finally colours each key by its intensity. Because AudioBars
 * zeroes the bands after reading them, each spectrum is used for one frame. A run with no new
 * spectrum shows the full height of 600.
 */
#include "devices/LightAudio.h"

#include <algorithm>

#include "devices/KeyboardPositions.h"

namespace devices {
namespace {

// A key's place in a bar, on the scale of the heights: a column bar's rows
// are 100 apart from the top; a row bar runs 26 a column.
constexpr int kRowDepth = 100;
constexpr int kColumnDepth = 26;
constexpr int kBandsPerRow = 4;
// A key this dim shows the background instead.
constexpr uint8_t kBackgroundBelow = 9;

void LightOrFade(LightState& s, uint8_t position, bool lit, int kind) {
    // Matrix cells at or beyond kNoPosition hold no key and are skipped.
    if (position >= kNoPosition) {
        return;
    }
    if (lit) {
        s.intensity[position] = 255;
    } else {
        DecayKey(s, position, kind);
    }
}

void ColumnBar(LightState& s, int column, int height) {
    for (int r = 0; r < kMatrixRows; ++r) {
        // A key is lit when its row lies at or below the bar top. For example, level 1000 gives
        // height 300, so rows 3 and later (depth 300 and more) light and rows 0 to 2 fade.
        LightOrFade(s, kKeyMatrix[column][r], kRowDepth * r >= height, 29);
    }
}

// Row bars grow from the left; mirrored ones from the right.
void RowBar(LightState& s, int row, int height, bool mirrored) {
    for (int c = 0; c < kMatrixColumns; ++c) {
        // Unmirrored, the leftmost column has the greatest depth and lights first. Mirrored, the
        // order turns round. With height 300, a column lights once its depth reaches 312, twelve
        // columns from its far end.
        const int depth = kColumnDepth * (mirrored ? c : kMatrixColumns - 1 - c);
        LightOrFade(s, kKeyMatrix[c][row], depth >= height, 0);
    }
}

void DiagonalBars(LightState& s) {
    for (int i = 0; i < static_cast<int>(kDiagonalBands.size()); ++i) {
        // Diagonal band i uses every second height.
        const int height = s.heights[2 * i];
        for (uint8_t p : kDiagonalBands[i]) {
            int column = 0;
            int row = 0;
            // Only positions that MatrixPlace finds in the matrix take part, and the row it
            // returns sets the depth.
            if (MatrixPlace(p, column, row)) {
                LightOrFade(s, p, kRowDepth * row >= height, 29);
            }
        }
    }
}

LedColor Foreground(const LightState& s) {
    return {s.audio.fgColorR, s.audio.fgColorG, s.audio.fgColorB, 0};
}

LedColor Background(const LightState& s) {
    return {s.audio.bkColorR, s.audio.bkColorG, s.audio.bkColorB, Brightness(s)};
}

// Lit keys in the foreground colour (or their wheel colour), dim keys in the
// background colour.
void DrawBars(LightState& s, int style) {
    const bool wheel = s.audio.sevenColorFlags != 0;
    for (const auto& column : kKeyMatrix) {
        for (uint8_t p : column) {
            // Skips empty cells and positions beyond the device's LED count.
            if (p >= kNoPosition || p >= PositionCount(s)) {
                continue;
            }
            const uint8_t v = s.intensity[p];
            // Intensities 0 to 9 take the background colour at full brightness rather than a dim
            // foreground.
            if (v <= kBackgroundBelow) {
                s.leds[p] = Background(s);
                continue;
            }
            LedColor colour = Foreground(s);
            // Rainbow rows always take the wheel colour shifted by aux, so the colours drift as
            // aux advances. Beat fronts shift only when the seven-colour flag is set, and other
            // styles with the flag use the unshifted index.
            if (style == kAudioRainbowRows || (style == kAudioBeatFronts && wheel)) {
                colour = Wheel(static_cast<uint8_t>((s.colourIndex[p] + s.aux) % 192));
            } else if (wheel) {
                colour = Wheel(s.colourIndex[p]);
            }
            s.leds[p] = WithAlpha(colour, Scaled(Brightness(s), v));
        }
    }
}

}  // namespace

int BandHeight(int level) {
    // Examples: level 500 gives 450, level 2500 is held to 2000 and gives 0, and level -5 gives
    // 600.
    const int v = std::clamp(level, 0, kAudioLevelMax);
    return kAudioHeightMax - v * kAudioHeightMax / kAudioLevelMax;
}

void TakeSpectrum(LightState& s, const int* levels, int n) {
    if (levels == nullptr || n <= 0) {
        return;
    }
    // Levels past kAudioBands are ignored, and bands past n keep whatever they held.
    const int count = std::min(n, kAudioBands);
    int sum = 0;
    for (int j = 0; j < count; ++j) {
        s.bands[j] = std::clamp(levels[j], 0, kAudioLevelMax);
    }
    for (int j = 0; j < kAudioBands; ++j) {
        sum += BandHeight(s.bands[j]);
    }
    const int average = sum / kAudioBands;
    // Silence (average height 600) adds nothing, and the loudest input (average 0) adds
    // kAudioBands per spectrum.
    s.beat += kAudioBands - average * kAudioBands / kAudioHeightMax;
    if (s.beat >= kBeatThreshold) {
        s.beat = 0;
        StartFronts(s, kBeatFrontPosition);
    }
}

void TakeAudioGroups(LightState& s, const int* values, int n) {
    if (values == nullptr) {
        return;
    }
    // A zero or negative n copies nothing; values past kAudioGroups are ignored.
    for (int i = 0; i < std::min(n, kAudioGroups); ++i) {
        s.groups[i] = values[i];
    }
}

void AudioBars(LightState& s) {
    // Any audioMode above the last style falls back to column bars.
    const int style = s.audio.audioMode <= kAudioAlternatingRows ? s.audio.audioMode : 0;
    for (int j = 0; j < kAudioBands; ++j) {
        s.heights[j] = BandHeight(s.bands[j]);
        s.bands[j] = 0;
    }
    switch (style) {
        case kAudioRainbowRows:
        case kAudioRowBars:
        case kAudioAlternatingRows:
            for (int r = 0; r < kMatrixRows; ++r) {
                // Row r takes the height of band kBandsPerRow × r; the alternating style mirrors
                // odd rows only.
                RowBar(s, r, s.heights[kBandsPerRow * r], style == kAudioAlternatingRows && r % 2);
            }
            // aux advances by one per run, wrapping at 192, only for rainbow rows.
            s.aux = style == kAudioRainbowRows ? static_cast<uint8_t>((s.aux + 1) % 192) : s.aux;
            break;
        case kAudioBeatFronts:
            SpreadFronts(s);
            MoveFronts(s);
            // After the fronts spread and move, every key decays each run.
            for (int p = 0; p < PositionCount(s); ++p) {
                DecayKey(s, p, 29);
            }
            s.aux = static_cast<uint8_t>((s.aux + 9) % 192);
            break;
        case kAudioDiagonalBands:
            DiagonalBars(s);
            break;
        case kAudioRandomBars:
            for (int c = 0; c < kMatrixColumns; ++c) {
                // Each column takes the height of a random band.
                ColumnBar(s, c, s.heights[Rand(s) % kAudioBands]);
            }
            break;
        default:
            for (int c = 0; c < kMatrixColumns; ++c) {
                ColumnBar(s, c, s.heights[c]);
            }
            break;
    }
    DrawBars(s, style);
}

void AudioGroupColour(LightState& s) {
    // The first three group values, held to 0..255, become red, green and blue.
    auto byte = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
    FillAll(s, {byte(s.groups[0]), byte(s.groups[1]), byte(s.groups[2]), Brightness(s)});
}

}  // namespace devices
