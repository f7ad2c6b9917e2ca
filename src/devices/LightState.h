// The state the lighting generators of one page share: the settings of the
// pass, the LED frame they write, the effect counters, the per-key arrays of
// the keyboard's key effects, the fronts and the ring, and the audio inputs;
// with the small operations every generator uses (the step notation Step,
// the colour C(i), fading a key, the fronts).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "devices/DeviceTypes.h"
#include "devices/LightTables.h"
#include "profile/ProfileRecords.h"

namespace devices {

// Key positions 0..169 and one spare, as the per-key arrays hold them.
constexpr int kKeySlots = kMaxLedCount + 1;
constexpr int kAudioBands = 25;
constexpr int kAudioGroups = 6;

struct LightState {
    // What the page gives each pass.
    profile::LightInfo settings{};
    profile::AudioLightInfo audio{};
    std::span<LedColor> leds;
    uint64_t nowMs = 0;
    int kind = kDeviceKeyboard;
    // The mode the effect state was prepared for (the kind DecayKey is given).
    int mode = -1;

    // Effect counters.
    uint8_t step = 0;
    uint8_t palette = 0;
    uint8_t aux = 0;
    uint8_t blinkPhase = 0;
    uint64_t lastBlink = 0;
    uint32_t frameCount = 0;
    uint8_t scriptPhase = 0;

    // Per key position.
    std::array<uint8_t, kKeySlots> intensity{};
    std::array<uint8_t, kKeySlots> colourIndex{};
    std::array<uint8_t, kKeySlots> ripple{};
    std::array<uint8_t, kKeySlots> phase{};

    // Four fronts: per matrix column a byte, bit r for row r (bits 6 and 7
    // lie below the matrix).
    std::array<std::array<uint8_t, kMatrixColumns>, 4> fronts{};
    std::array<uint8_t, kMatrixColumns> ring{};

    // Audio: the band levels OnAudioSpectrum writes and the generator takes,
    // the bar heights made of them, the six group values and the beat
    // accumulator.
    std::array<int, kAudioBands> bands{};
    std::array<int, kAudioBands> heights{};
    std::array<int, kAudioGroups> groups{};
    int beat = 0;

    // The random numbers of the effects: a seeded generator, so that a run is
    // repeatable.
    uint32_t seed = 1;
};

// The next random number, 0..32767.
int Rand(LightState& s);

// step <- Step(n, d): forward (direction flag set) step + d, 0 when it
// reaches n; backward step - d, or n - d when step < d.
void StepBy(LightState& s, int n, int d);

// L: the intensity of the brightness level.
uint8_t Brightness(const LightState& s);
// The colour of the settings (R, G, B; A = 0).
LedColor SettingsColour(const LightState& s);
// C(i): the wheel with the multi-colour flag, else the settings' colour.
LedColor ColourOf(const LightState& s, uint8_t index);
inline LedColor WithAlpha(LedColor c, uint8_t a) {
    c.A = a;
    return c;
}
// An entry lit with intensity v at brightness L gets A = L * v >> 8.
inline uint8_t Scaled(uint8_t l, uint8_t v) {
    return static_cast<uint8_t>(l * v >> 8);
}

// The frame's entries the keyboard's effects cover (positions 0..169).
int PositionCount(const LightState& s);
void Put(LightState& s, int position, LedColor c);
// Colour C(its colour index) at its intensity.
void DrawKey(LightState& s, int position);
void FillAll(LightState& s, LedColor c);

// One fade step of an intensity (DecayKey) for the kind given.
uint8_t Decay(uint8_t v, int kind);
void DecayKey(LightState& s, int position, int kind);

// The reset of a mode change: counters, per-key arrays, fronts and ring to 0,
// then the audio arrays cleared.
void ResetEffectState(LightState& s);
// Band levels, bar heights and the beat to 0.
void ClearAudioArrays(LightState& s);
// s += 33 per position, kept within 0..191 as the keyboard's byte arithmetic does.
void SeedColourIndexes(LightState& s);

// The matrix place of a position; false for none.
bool MatrixPlace(int position, int& column, int& row);
// Positions under any front's bits get intensity 255 (and, with the
// multi-colour flag, a random colour index). Only the matrix's six rows count.
void SpreadFronts(LightState& s);
// A: left and down; B: right and down; C: right and up; D: left and up.
void MoveFronts(LightState& s);
void ClearFronts(LightState& s);
// Every front gets the position's row bit at the position's column.
void StartFronts(LightState& s, int position);
bool FrontsEmpty(const LightState& s);

}  // namespace devices
