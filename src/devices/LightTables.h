// The constant tables of the lighting preview engine: brightness values,
// blink periods, the four-colour palette, the colour wheel, the breathing and
// flash curves, the keyboard's key matrix and the frame tick tables.
#pragma once

#include <array>
#include <cstdint>

#include "devices/DeviceTypes.h"

namespace devices {

// A level (brightness, speed) as the tables take it: anything above 4, as a
// file or a device may hold, counts as 4.
inline int Level(int level) {
    return level < 0 ? 0 : (level > 4 ? 4 : level);
}

// Brightness level 0..4 to the intensity A of a lit LED ("L").
extern const std::array<uint8_t, 5> kBrightnessValues;
// Speed level 0..4 to the blink period: units of 200 ms for blinking, of
// passes for the region spectrum. The mouse, pad and headset use the same
// numbers as ticks between frames.
extern const std::array<uint8_t, 5> kBlinkPeriods;
// Speed level 0..4 to the worker ticks between two frames.
extern const std::array<uint8_t, 5> kFrameTicks10;
extern const std::array<uint8_t, 5> kFrameTicks3;
// The audio group colour: every tick at speed 0, every pass at the others.
extern const std::array<uint8_t, 5> kFrameTicksGroupColour;
// The audio mode runs when the tick counter has passed 1.
extern const std::array<uint8_t, 5> kFrameTicksAudio;
extern const std::array<LedColor, 4> kFourColourPalette;

// The colour wheel; any byte indexes it (entries 192..255 repeat 0..63).
LedColor Wheel(uint8_t index);
// The 128-step breathing curve B128: the rise R64, then R64 reversed.
uint8_t Breath128(int step);
// The short breathing curve B96: R64[16..63], then the same reversed.
uint8_t Breath96(int step);
// The flash curve T192: a quick rise, a long fall, then dark.
uint8_t Flash192(int step);

// The keyboard's key matrix: 23 columns of 6 rows, each a key position of the
// picture or kNoPosition.
constexpr int kMatrixColumns = 23;
constexpr int kMatrixRows = 6;
constexpr uint8_t kNoPosition = 170;
inline constexpr std::array<std::array<uint8_t, kMatrixRows>, kMatrixColumns> kKeyMatrix = {{
    {170, 120, 121, 122, 123, 124}, {170, 21, 42, 63, 84, 105},   {0, 22, 43, 64, 102, 106},
    {1, 23, 44, 65, 85, 20},        {2, 24, 45, 66, 86, 107},     {3, 25, 46, 67, 87, 126},
    {4, 26, 47, 68, 88, 127},       {18, 27, 48, 69, 89, 108},    {5, 28, 49, 70, 90, 128},
    {6, 29, 50, 71, 91, 129},       {7, 30, 51, 72, 92, 109},     {8, 31, 52, 73, 93, 125},
    {9, 32, 53, 74, 94, 110},       {10, 33, 54, 62, 100, 111},   {11, 34, 55, 75, 19, 130},
    {12, 101, 103, 79, 95, 112},    {13, 35, 56, 82, 80, 113},    {14, 36, 57, 83, 96, 114},
    {15, 37, 58, 17, 81, 115},      {170, 38, 59, 76, 97, 116},   {170, 39, 60, 77, 98, 104},
    {170, 40, 61, 78, 99, 117},     {170, 41, 16, 119, 118, 131},
}};

}  // namespace devices
