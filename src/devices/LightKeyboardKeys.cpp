#include "devices/LightKeyboardKeys.h"

#include <algorithm>

#include "devices/KeyboardPositions.h"

namespace devices {
namespace {

constexpr int kCentreColumn = 10;
constexpr uint8_t kTopBit = 0x01;
constexpr uint8_t kBelowBit = 0x40;
constexpr int kSparklesPerFrame = 6;
constexpr int kScriptStepFrames = 20;
constexpr uint32_t kScriptPairFrames = 30;

void FadeAndDrawAll(LightState& s, int kind) {
    for (int p = 0; p < PositionCount(s); ++p) {
        DecayKey(s, p, kind);
        DrawKey(s, p);
    }
}

void FadeAndDrawPath(LightState& s, int kind) {
    for (uint8_t p : kPath) {
        DecayKey(s, p, kind);
        DrawKey(s, p);
    }
}

void Light(LightState& s, int position) {
    if (position >= 0 && position < kNoPosition) {
        s.intensity[position] = 255;
        if (s.settings.multiColor != 0) {
            s.colourIndex[position] = static_cast<uint8_t>(Rand(s) % 192);
        }
    }
}

uint8_t FrontsAt(const LightState& s, int column) {
    return s.fronts[0][column] | s.fronts[1][column] | s.fronts[2][column] | s.fronts[3][column];
}

void RestartFronts(LightState& s, int column, uint8_t bit) {
    ClearFronts(s);
    for (auto& front : s.fronts) {
        front[column] = bit;
    }
}

// Flashes and twinkles: each path key's phase runs through T192; at its end
// the key takes a new random colour.
void FlashPath(LightState& s, int phaseStep) {
    for (uint8_t p : kPath) {
        int phase = s.phase[p] + phaseStep;
        if (phase >= 192) {
            phase = 0;
            s.colourIndex[p] = static_cast<uint8_t>(Rand(s) % 192);
        }
        s.phase[p] = static_cast<uint8_t>(phase);
        Put(s, p, WithAlpha(ColourOf(s, s.colourIndex[p]), Scaled(Brightness(s), Flash192(phase))));
    }
}

template <class PhaseOf>
void SeedColumns(LightState& s, PhaseOf phaseOf) {
    for (int c = 0; c < static_cast<int>(kColumnLists.size()); ++c) {
        for (int k = 0; k < static_cast<int>(kColumnLists[c].size()); ++k) {
            const uint8_t p = kColumnLists[c][k];
            if (p < kNoPosition) {
                s.phase[p] = phaseOf(c, k);
                s.colourIndex[p] = static_cast<uint8_t>(7 * c);
            }
        }
    }
}

}  // namespace

void RippleFade(LightState& s) {
    for (int p = 0; p < PositionCount(s); ++p) {
        if (s.ripple[p] == 1) {
            s.intensity[p] = static_cast<uint8_t>(std::min(255, s.intensity[p] + 15));
        } else if (s.ripple[p] == 2) {
            s.intensity[p] = static_cast<uint8_t>(std::max(0, s.intensity[p] - 5));
        }
        DrawKey(s, p);
    }
}

void FrontsWithRainbow(LightState& s) {
    SpreadFronts(s);
    MoveFronts(s);
    for (int p = 0; p < PositionCount(s); ++p) {
        DecayKey(s, p, s.mode);
        s.colourIndex[p] = static_cast<uint8_t>((s.colourIndex[p] + 7) % 192);
        DrawKey(s, p);
    }
}

void Fronts(LightState& s) {
    SpreadFronts(s);
    ClearFronts(s);
    FadeAndDrawAll(s, s.mode);
}

void RandomSparkles(LightState& s) {
    for (int i = 0; i < kSparklesPerFrame; ++i) {
        const uint8_t p = kPath[kRandomPicks[Rand(s) % kRandomPicks.size()] % kPathLength];
        s.intensity[p] = 255;
        s.colourIndex[p] = static_cast<uint8_t>(Rand(s) % 192);
    }
    FadeAndDrawAll(s, 10);
}

// The ripple rises from below the middle of the bottom row. Once it has left
// the matrix it starts again: the fronts never come back to the middle column
// on their own.
void CentreRipple(LightState& s) {
    const uint8_t centre = FrontsAt(s, kCentreColumn);
    if (centre == kTopBit || centre == kBelowBit || FrontsEmpty(s)) {
        RestartFronts(s, kCentreColumn, kBelowBit);
    }
    if (s.frameCount % 2 == 0) {
        SpreadFronts(s);
        MoveFronts(s);
    }
    ++s.frameCount;
    FadeAndDrawAll(s, s.mode);
}

void SeedCentreRipple(LightState& s) {
    RestartFronts(s, kCentreColumn, kBelowBit);
}

// Step k of the script, then the pairs one a frame, then fronts from the
// middle of the letters. The fronts' diagonals may pass by the position they
// wait for, so they also end when they have left the matrix.
void Scripted(LightState& s) {
    switch (s.scriptPhase) {
        case kScriptLitSteps:
            for (uint8_t p : kScriptSteps[s.frameCount % kScriptSteps.size()]) {
                Light(s, p);
            }
            if (++s.frameCount >= kScriptStepFrames) {
                s.scriptPhase = kScriptClosingPairs;
                s.frameCount = 0;
            }
            break;
        case kScriptClosingPairs:
            if (s.frameCount < kScriptPairs.size()) {
                Light(s, kScriptPairs[s.frameCount][0]);
                Light(s, kScriptPairs[s.frameCount][1]);
            }
            if (++s.frameCount > kScriptPairFrames && s.intensity[kScriptFrontStart] == 0) {
                s.scriptPhase = kScriptStartFronts;
            }
            break;
        case kScriptStartFronts:
            StartFronts(s, kScriptFrontStart);
            s.scriptPhase = kScriptFronts;
            break;
        case kScriptFronts:
            SpreadFronts(s);
            MoveFronts(s);
            if (s.intensity[kScriptFrontEnd] != 0 || FrontsEmpty(s)) {
                s.scriptPhase = kScriptWait;
            }
            break;
        default:
            if (s.intensity[kScriptFrontEnd] == 0) {
                ClearFronts(s);
                s.scriptPhase = kScriptLitSteps;
                s.frameCount = 0;
            }
            break;
    }
    FadeAndDrawAll(s, s.mode);
}

void PathTwinkle(LightState& s) {
    FlashPath(s, 2);
}

void SeedPathTwinkle(LightState& s) {
    SeedColumns(s, [](int c, int k) { return kColumnStartPhases[c][k]; });
}

// The fronts start at the top of the second column and run down to the right;
// when they have left the matrix they start there again.
void TravellingFronts(LightState& s) {
    bool restart = FrontsEmpty(s);
    for (const auto& front : s.fronts) {
        if (front[1] == kTopBit) {
            restart = true;
        }
        if (front[kMatrixColumns - 1] == kBelowBit) {
            for (auto& f : s.fronts) {
                f[kMatrixColumns - 1] |= kBelowBit;
            }
        }
    }
    if (restart) {
        for (auto& front : s.fronts) {
            front[1] |= kTopBit;
        }
    }
    SpreadFronts(s);
    MoveFronts(s);
    FadeAndDrawPath(s, s.mode);
}

void SeedTravellingFronts(LightState& s) {
    RestartFronts(s, 1, kTopBit);
}

// With the direction flag cleared the snake walks from 169 down to 0.
void Snake(LightState& s) {
    if (s.settings.fx != 0) {
        s.step = s.step + 1 >= kSnakeLength ? 0 : static_cast<uint8_t>(s.step + 1);
    } else {
        s.step = s.step == 0 ? kSnakeLength - 1 : static_cast<uint8_t>(s.step - 1);
    }
    const uint8_t p = kSnakeOrder[s.step];
    if (p < kNoPosition) {
        s.intensity[p] = 254;
    }
    FadeAndDrawPath(s, 21);
}

void PathFlashes(LightState& s) {
    FlashPath(s, 1);
}

void SeedPathFlashes(LightState& s) {
    SeedColumns(s, [](int c, int k) {
        return static_cast<uint8_t>(((192 - 8 * c - 35 * k) % 192 + 192) % 192);
    });
}

void FallingPattern(LightState& s) {
    StepBy(s, 52, 1);
    for (uint8_t p : kFallingRows[static_cast<std::size_t>(s.step) % kFallingRows.size()]) {
        if (p < kNoPosition) {
            s.intensity[p] = 255;
            s.colourIndex[p] = 0;
        }
    }
    const bool multi = s.settings.multiColor != 0;
    for (int p = 0; p < PositionCount(s); ++p) {
        s.intensity[p] = static_cast<uint8_t>(std::max(0, s.intensity[p] - 5));
        // The index stops at 255; indexes that do not meet it exactly stop there too.
        s.colourIndex[p] = static_cast<uint8_t>(std::min(255, s.colourIndex[p] + 3));
        Put(s, p,
            multi ? WithAlpha(Wheel(s.colourIndex[p]), Brightness(s))
                  : WithAlpha(SettingsColour(s), Scaled(Brightness(s), s.intensity[p])));
    }
}

}  // namespace devices
