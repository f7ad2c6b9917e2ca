// The keyboard's generators that colour keys by their place: the waves over
// columns, rows, the path and the diagonal bands, the keyboard's breathing and
// static colour, the per-key rainbow, the fixed colour of a sub-mode and the
// custom colours. Positions without a key (170 or 255) are skipped.
#pragma once

#include "devices/LightState.h"

namespace devices {

void KeyboardBreathe(LightState& s);     // mode 5
void KeyboardStatic(LightState& s);      // mode 6
void ColumnWave(LightState& s);          // mode 1
void NarrowColumnWave(LightState& s);    // mode 2
void RowWave(LightState& s);             // mode 12
void PathWave(LightState& s);            // mode 3
void DiagonalBandWave(LightState& s);    // mode 18
void PerKeyRainbow(LightState& s);       // mode 11
void FixedSubModeColour(LightState& s);  // mode 17
void CustomColours(LightState& s);       // mode 20

// The wheel entry of the fixed colour for a sub-mode (ZZCC LED mode).
uint8_t SubModeWheelIndex(int subMode);

}  // namespace devices
