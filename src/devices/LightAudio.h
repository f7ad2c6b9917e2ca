// The keyboard's audio modes: the music bars of mode 29 in their seven
// display styles, fed by the band levels of the audio capture, and the group
// colour of mode 30.
#pragma once

#include "devices/LightState.h"

namespace devices {

// The loudest level a band can show; louder levels show the same.
constexpr int kAudioLevelMax = 2000;
// Bar heights are measured from the top of the keyboard down to this.
constexpr int kAudioHeightMax = 600;

// The audio display styles.
enum AudioStyle : uint8_t {
    kAudioColumnBars = 0,
    kAudioRainbowRows = 1,
    kAudioBeatFronts = 2,
    kAudioDiagonalBands = 3,
    kAudioRandomBars = 4,
    kAudioRowBars = 5,
    kAudioAlternatingRows = 6,
};

// h = 600 - v * 600 / 2000 with v held to 0..2000: the louder, the more of a
// bar is lit.
int BandHeight(int level);

// OnAudioSpectrum: the first 25 of n levels become the band levels (held to
// 0..2000), and their loudness feeds the beat accumulator: at 71 the beat
// fronts start.
void TakeSpectrum(LightState& s, const int* levels, int n);
// SetAudioGroups: up to six group values.
void TakeAudioGroups(LightState& s, const int* values, int n);

void AudioBars(LightState& s);         // mode 29
void AudioGroupColour(LightState& s);  // mode 30

// Where the beat fronts start.
constexpr int kBeatFrontPosition = 51;
constexpr int kBeatThreshold = 71;

}  // namespace devices
