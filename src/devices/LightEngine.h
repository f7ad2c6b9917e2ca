// LightEngine: the lighting preview engine of one page. It computes, pass
// after pass, the colour and intensity of every LED for the current lighting
// mode of the page's device kind, then lays the per-LED region overlay over
// it; modes without a generator play the user's effect sequence. The page
// runs it on its lighting worker; the frame-dump tool and the tests run it on
// their own clock.
//
// The frame and the effect state belong to the caller's frame lock: every
// call except those on Regions() and Sequence() (which keep their own locks)
// is made with it held.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "devices/LightModes.h"
#include "devices/LightOverlay.h"
#include "devices/LightState.h"

namespace devices {

class LightEngine {
public:
    // After a longer sleep the effect does not race to catch up.
    static constexpr int kMaxPassesPerAdvance = 250;

    explicit LightEngine(int kind = kDeviceKeyboard) { m_state.kind = kind; }

    // The device kind chooses the mode table; a new kind prepares anew.
    void SetKind(int kind);
    int Kind() const { return m_state.kind; }
    // The seed of the effects' random numbers.
    void SetSeed(uint32_t seed) { m_state.seed = seed; }

    // A new mode: the effect state is reset and seeded and the frame cleared.
    void Prepare(int mode, std::span<LedColor> leds);
    // Runs passes worker passes ending at nowMs (1 ms apart): the mode's
    // generator whenever its tick count is due (or the effect sequence on
    // every pass), then the region overlay. A mode other than the prepared
    // one is prepared first. Returns the passes until the generator is due.
    int Advance(const profile::LightInfo& settings, const profile::AudioLightInfo& audio,
                std::span<LedColor> leds, int passes, uint64_t nowMs);
    // Generator runs (and effect sequence passes) since the engine started.
    uint64_t Frames() const { return m_frames; }
    // Whether the last Advance changed what the frame shows.
    bool FrameChanged() const { return m_changed; }
    // Nothing will change the frame until an input or a setting changes it,
    // or until MsUntilTimedChange() has passed (-1: no such time).
    bool Settled();
    int MsUntilTimedChange();

    // Inputs of the page. The audio ones run on the UI thread (with the
    // frame lock held); key presses start the key reactions.
    void OnAudioSpectrum(const int* levels, int n);
    void SetAudioGroups(const int* values, int n);
    void KeyDown(int position);
    void KeyUp(int position);

    RegionOverlay& Regions() { return m_regions; }
    EffectSequencePlayer& Sequence() { return m_sequence; }
    LightState& State() { return m_state; }
    const LightState& State() const { return m_state; }

private:
    bool RunPass(const LightMode& mode, std::span<LedColor> leds);
    // Notes what the frame shows now and whether that differs from before.
    bool TakeVisible(std::span<const LedColor> leds);

    LightState m_state;
    RegionOverlay m_regions;
    EffectSequencePlayer m_sequence;
    // The tick counter of the worker loop and the passes counted towards it.
    uint32_t m_ticks = 0;
    uint32_t m_passes = 0;
    uint64_t m_frames = 0;
    bool m_changed = false;
    // An Advance ran since the mode was prepared (its settings are the last).
    bool m_advanced = false;
    int m_unchangedRuns = 0;
    // What the frame showed at the end of the last Advance (R, G, B scaled by A).
    std::array<uint8_t, kKeySlots * 3> m_visible{};
    std::array<uint8_t, kKeySlots> m_intensity{};
};

}  // namespace devices
