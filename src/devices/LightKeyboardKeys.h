// The keyboard's generators that light single keys and let them fade: key
// reactions (ripples, fronts), sparkles, the snake, flashes and twinkles over
// the path, the falling pattern and the scripted effect, with the seeds that
// start them.
#pragma once

#include "devices/LightState.h"

namespace devices {

void RippleFade(LightState& s);         // modes 7 and 25
void FrontsWithRainbow(LightState& s);  // mode 8
void Fronts(LightState& s);             // mode 9
void RandomSparkles(LightState& s);     // mode 10
void CentreRipple(LightState& s);       // mode 13
void Scripted(LightState& s);           // mode 14
void PathTwinkle(LightState& s);        // mode 15
void TravellingFronts(LightState& s);   // mode 16
void Snake(LightState& s);              // mode 21
void PathFlashes(LightState& s);        // mode 22
void FallingPattern(LightState& s);     // mode 24

void SeedCentreRipple(LightState& s);
void SeedPathTwinkle(LightState& s);
void SeedTravellingFronts(LightState& s);
void SeedPathFlashes(LightState& s);

// The scripted effect's phases: lit steps, closing pairs, fronts started,
// fronts running, waiting for the last light to go out.
enum ScriptPhase : uint8_t {
    kScriptLitSteps = 0,
    kScriptClosingPairs = 1,
    kScriptStartFronts = 2,
    kScriptFronts = 3,
    kScriptWait = 4,
};
// The positions the scripted fronts start at and wait for.
constexpr int kScriptFrontStart = 50;
constexpr int kScriptFrontEnd = 125;

}  // namespace devices
