// The generators every page kind shares (each writes every LED of the frame)
// and those of the mouse, mouse pad and headset, which work on LED groups.
#pragma once

#include <span>

#include "devices/LightState.h"

namespace devices {

void FrameBreathe(LightState& s);
void FrameBreathePalette(LightState& s);
void FrameStatic(LightState& s);
void FrameSpectrum(LightState& s);
void FrameBlink(LightState& s);
void FrameBlinkPalette(LightState& s);
void FrameOff(LightState& s);

// A group of LEDs that an effect lights as one (the mouse's seven groups,
// the pad's seven pairs).
struct LedGroup {
    std::array<uint8_t, 3> leds;
    int count;
};
std::span<const LedGroup> MouseGroups();
std::span<const LedGroup> PadPairs();

// The keys' intensities take the ring's lit entries; the ring turns by one
// group in the direction flag's sense.
void RingToKeys(LightState& s, int groups);
void RotateRing(LightState& s, int groups, bool forward);

// The column wave over groups: wheel colours 7 entries apart per group, or
// the settings' colour with B96 intensities 7 steps apart.
void GroupWave(LightState& s, std::span<const LedGroup> groups);
// The same per LED (the pad's wave).
void LedWave(LightState& s);
// A lit group running round, leaving a fading tail.
void Comet(LightState& s, std::span<const LedGroup> groups);
// Every LED rising by 15 to 255, falling by 15 to 0, and again.
void Pulse(LightState& s);
// What a new comet or pulse starts from.
void SeedComet(LightState& s);
void SeedPulse(LightState& s);

}  // namespace devices
