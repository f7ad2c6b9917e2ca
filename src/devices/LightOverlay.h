// What runs over or instead of a mode's generator: the per-LED region overlay
// (an area's own breathing, static colour, spectrum, blink or off) and the
// player of a user-defined effect sequence. Each keeps its list under its own
// lock: the UI thread replaces a list when a profile is applied while the
// lighting worker runs it.
#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "devices/DeviceTypes.h"
#include "profile/ProfileRecords.h"

namespace devices {

// Region modes (LEDREGMode).
enum RegionMode : uint8_t {
    kRegionBreathing = 0,
    kRegionStatic = 1,
    kRegionBlink = 2,
    kRegionSpectrum = 3,
    kRegionOff = 4,
};

class RegionOverlay {
public:
    // A new list (one entry per LED); every entry's run state starts again.
    void Load(const std::vector<profile::AreaLight>& entries);
    // One pass over the frame: the present entries replace their LED.
    void Apply(std::span<LedColor> leds, uint64_t nowMs);
    // Whether some present entry changes from pass to pass (breathing, spectrum).
    bool Animated();
    // Milliseconds until the next blink toggle of a present entry (-1: none).
    int MsUntilToggle(uint64_t nowMs);

private:
    struct Run {
        uint8_t phase = 0;
        uint8_t colour = 0;
        uint8_t counter = 0;
        uint8_t period = 0;
        uint8_t blinkOn = 0;
        uint64_t lastToggle = 0;
    };
    void ApplyEntry(const profile::AreaLight& entry, Run& run, LedColor& led, uint64_t nowMs);

    std::mutex m_lock;
    std::vector<profile::AreaLight> m_entries;
    std::vector<Run> m_runs;
};

// Step types of an effect sequence.
enum SequenceType : uint8_t {
    kSequenceBreathing = 0,
    kSequenceStatic = 1,
    kSequenceBlink = 2,
    kSequenceWave = 4,
    kSequenceSpectrum = 5,
};

class EffectSequencePlayer {
public:
    // A new sequence; it starts at its first step.
    void Load(const std::vector<profile::EffectStep>& steps);
    // One pass: the current step's effect over the frame, and the next step
    // when the current one's time is over. An empty sequence is dark.
    void Run(std::span<LedColor> leds, uint64_t nowMs);
    // Whether the frame can change before the step's time is over (or the
    // next blink toggle), and how long until then (-1: never).
    bool Animated();
    int MsUntilChange(uint64_t nowMs);
    int StepCount();

private:
    struct Play {
        uint8_t phase = 0;
        uint8_t colour = 0;
        uint8_t counter = 0;
        uint8_t blinkOn = 0;
        uint64_t lastToggle = 0;
        bool started = false;
        uint64_t stepStart = 0;
        std::size_t index = 0;
    };
    void RunStep(const profile::EffectStep& step, std::span<LedColor> leds, uint64_t nowMs);

    std::mutex m_lock;
    std::vector<profile::EffectStep> m_steps;
    Play m_play;
};

}  // namespace devices
