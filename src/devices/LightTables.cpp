/*
 * Defines the lighting tables and the curve lookups built on them. Both breathing curves read one
 * 64-entry rising table, first forwards and then backwards. The colour wheel joins six 32-step
 * segments, each built from the kUp or kDown ramp with the other channels held at 0 or 255. The
 * flash curve is put together at compile time from its own rise, part of kRise64 read backwards
 * and a short tail, and the rest of it stays dark.
 */
#include "devices/LightTables.h"

namespace devices {
namespace {

// Breath128 reads all 64 entries; Breath96 reads only entries 16..63.
constexpr std::array<uint8_t, 64> kRise64 = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  12,  14,  16,  18,  20,
    22,  24,  27,  30,  33,  36,  39,  42,  45,  49,  53,  57,  61,  65,  69,  73,
    77,  81,  85,  89,  94,  99,  104, 109, 114, 119, 124, 129, 134, 140, 146, 152,
    158, 164, 170, 176, 182, 188, 194, 200, 206, 213, 220, 227, 234, 241, 248, 255};

constexpr std::array<uint8_t, 32> kUp = {1,   3,   5,   7,   10,  14,  18,  22,  26,  32,  38,
                                         44,  50,  57,  65,  73,  81,  89,  99,  109, 119, 129,
                                         140, 152, 164, 176, 188, 200, 213, 227, 241, 255};
constexpr std::array<uint8_t, 32> kDown = {248, 234, 220, 206, 194, 182, 170, 158, 146, 134, 124,
                                           114, 104, 94,  85,  77,  69,  61,  53,  47,  41,  35,
                                           29,  24,  20,  16,  12,  8,   6,   4,   2,   0};

// The flash curve's rise; its fall is R64 from 248 down to 22, then the tail.
constexpr std::array<uint8_t, 25> kFlashRise = {0,   4,   8,   14,  22,  33,  45,  61,  77,
                                                84,  100, 110, 120, 130, 140, 150, 158, 166,
                                                175, 182, 191, 204, 220, 234, 255};
constexpr std::array<uint8_t, 16> kFlashTail = {20, 18, 16, 14, 12, 10, 9, 8,
                                                7,  6,  5,  4,  3,  2,  2, 1};

// Fills entries 0..24 with the rise, 25..71 with kRise64[62] down to kRise64[16], and 72..87 with
// the tail; entries 88..191 stay 0, and the static_assert below checks that boundary.
constexpr std::array<uint8_t, 192> BuildFlash() {
    std::array<uint8_t, 192> t{};
    int i = 0;
    for (uint8_t v : kFlashRise) {
        t[i++] = v;
    }
    for (int k = 62; k >= 16; --k) {
        t[i++] = kRise64[k];
    }
    for (uint8_t v : kFlashTail) {
        t[i++] = v;
    }
    return t;
}
constexpr std::array<uint8_t, 192> kFlash = BuildFlash();
static_assert(kFlash[87] == 1 && kFlash[88] == 0, "the last lit entry of the flash is 87");

}  // namespace

const std::array<uint8_t, 5> kBrightnessValues = {0, 80, 135, 195, 255};
const std::array<uint8_t, 5> kBlinkPeriods = {28, 23, 18, 13, 7};
const std::array<uint8_t, 5> kFrameTicks10 = {10, 8, 5, 3, 1};
const std::array<uint8_t, 5> kFrameTicks3 = {3, 3, 3, 3, 3};
const std::array<uint8_t, 5> kFrameTicksGroupColour = {1, 0, 0, 0, 0};
const std::array<uint8_t, 5> kFrameTicksAudio = {2, 2, 2, 2, 2};
const std::array<LedColor, 4> kFourColourPalette = {
    LedColor{0, 255, 180, 0}, LedColor{0, 255, 0, 0}, LedColor{255, 255, 255, 0},
    LedColor{255, 0, 0, 0}};

// Indexes 192..255 reduce to 0..63. Example: index 40 lies in segment 1 with k = 8, giving red
// kDown[8] = 146, green 255 and blue 0.
LedColor Wheel(uint8_t index) {
    const int i = index % 192;
    const int s = i / 32;
    const uint8_t k = static_cast<uint8_t>(i % 32);
    switch (s) {
        case 0:
            return {255, kUp[k], 0, 0};
        case 1:
            return {kDown[k], 255, 0, 0};
        case 2:
            return {0, 255, kUp[k], 0};
        case 3:
            return {0, kDown[k], 255, 0};
        case 4:
            return {kUp[k], 0, 255, 0};
        default:
            return {255, 0, kDown[k], 0};
    }
}

// Masking with 127 folds any int, negatives included, into 0..127. Steps 63 and 64 both read
// kRise64[63] = 255, and step 127 reads kRise64[0] = 0.
uint8_t Breath128(int step) {
    step &= 127;
    return step < 64 ? kRise64[step] : kRise64[127 - step];
}

// C++ % keeps the sign of step, so a negative remainder is raised by 96. Steps 47 and 48 both read
// kRise64[63], and step 95 reads kRise64[16] = 22.
uint8_t Breath96(int step) {
    step %= 96;
    if (step < 0) {
        step += 96;
    }
    return step < 48 ? kRise64[16 + step] : kRise64[16 + 95 - step];
}

// Negative steps are handled as in Breath96; steps 88..191 give 0.
uint8_t Flash192(int step) {
    step %= 192;
    if (step < 0) {
        step += 192;
    }
    return kFlash[step];
}

}  // namespace devices
