/*
 * Drives the lighting generators. Advance takes the page's settings, prepares the mode again when
 * the selection changed, and runs a number of 1 ms passes. Each pass counts ticks and runs the
 * generator when its tick entry is due, or plays the effect sequence for modes without one, then
 * applies the region overlay. After the passes it records what the frame shows, so that Settled
 * and MsUntilTimedChange can tell the worker when nothing more will change. Every input resets the
 * unchanged-run count, so the engine is not settled again until a run shows no change.
 */
#include "devices/LightEngine.h"

#include <algorithm>
#include <cstring>

#include "devices/LightAudio.h"

namespace devices {
namespace {

// Key presses start fronts only in these two modes.
constexpr int kFrontsWithRainbowMode = 8;
constexpr int kFrontsMode = 9;
// Blink table entries count in units of 200 ms, the same unit BlinkDue uses.
constexpr uint64_t kBlinkUnitMs = 200;

}  // namespace

void LightEngine::SetKind(int kind) {
    if (kind != m_state.kind) {
        m_state.kind = kind;
        // A mode of -1 makes the next Advance with a real selection prepare it again from the new
        // kind's table. Until then Settled returns false.
        m_state.mode = -1;
    }
}

void LightEngine::Prepare(int mode, std::span<LedColor> leds) {
    m_state.mode = mode;
    m_state.leds = leds;
    ResetEffectState(m_state);
    // The frame is cleared before seeding, so the seed may draw on a blank frame.
    std::fill(leds.begin(), leds.end(), LedColor{});
    const LightMode row = FindLightMode(m_state.kind, mode);
    // Modes without their own seed start from seeded colour indexes.
    if (row.seed != nullptr) {
        row.seed(m_state);
    } else {
        SeedColourIndexes(m_state);
    }
    // Resetting the counters makes the new mode wait its full tick count. Clearing m_advanced
    // keeps the first Advance from counting as a retune.
    m_ticks = 0;
    m_passes = 0;
    m_unchangedRuns = 0;
    m_advanced = false;
}

int LightEngine::Advance(const profile::LightInfo& settings, const profile::AudioLightInfo& audio,
                         std::span<LedColor> leds, int passes, uint64_t nowMs) {
    // A new brightness, speed or colour of the running mode shows on this
    // pass rather than at the effect's next step.
    const bool retuned = m_advanced && settings.selectItem == m_state.mode &&
                         std::memcmp(&settings, &m_state.settings, sizeof settings) != 0;
    // The retune check above has to compare against the old settings, so it runs before they are
    // replaced here.
    m_state.settings = settings;
    m_state.audio = audio;
    m_state.leds = leds;
    if (settings.selectItem != m_state.mode) {
        Prepare(settings.selectItem, leds);
    }
    const LightMode mode = FindLightMode(m_state.kind, m_state.mode);
    passes = std::clamp(passes, 0, kMaxPassesPerAdvance);
    if (retuned && mode.run != nullptr) {
        // On a retune the tick count is pushed up to the due entry and at least one pass runs, so
        // the generator runs at once.
        m_ticks = std::max<uint32_t>(m_ticks, (*mode.ticks)[Level(settings.speed)]);
        passes = std::max(passes, 1);
    }
    m_advanced = true;
    bool ran = false;
    for (int i = 0; i < passes; ++i) {
        // Pass times are 1 ms apart and end at nowMs: 3 passes at 1000 run at 998, 999 and 1000.
        m_state.nowMs = nowMs - static_cast<uint64_t>(passes - 1 - i);
        ran = RunPass(mode, leds) || ran;
    }
    // A change in intensities alone still counts as a change, even when the visible colours stay
    // the same.
    const bool keysChanged = m_state.intensity != m_intensity;
    m_intensity = m_state.intensity;
    m_changed = TakeVisible(leds);
    if (ran) {
        // Only passes where something ran count toward settling.
        m_unchangedRuns = (m_changed || keysChanged) ? 0 : m_unchangedRuns + 1;
    }
    if (mode.run == nullptr) {
        // Without a generator the sequence plays on every pass, so the next pass is always due.
        return 1;
    }
    const int perTick = PassesPerTick(m_state.kind);
    const int due = (*mode.ticks)[Level(settings.speed)];
    const int ticksLeft = due - static_cast<int>(m_ticks);
    // For example, with 4 passes per tick, m_passes 1, entry 5 and m_ticks 2, there are 3 ticks
    // left, giving (4 − 1) + 2 × 4 = 11 passes.
    return ticksLeft <= 0 ? 1 : (perTick - static_cast<int>(m_passes)) + (ticksLeft - 1) * perTick;
}

// One pass of the worker loop: the pass counter gains a tick every
// PassesPerTick passes; the generator runs when the counter has reached its
// tick table entry (an entry of 0 runs it on every pass).
bool LightEngine::RunPass(const LightMode& mode, std::span<LedColor> leds) {
    // A tick is gained every PassesPerTick passes.
    if (++m_passes >= static_cast<uint32_t>(PassesPerTick(m_state.kind))) {
        m_passes = 0;
        ++m_ticks;
    }
    bool ran = false;
    if (mode.run == nullptr) {
        m_sequence.Run(leds, m_state.nowMs);
        ran = true;
    } else if (m_ticks >= (*mode.ticks)[Level(m_state.settings.speed)]) {
        mode.run(m_state);
        m_ticks = 0;
        ran = true;
    }
    // The overlay is applied on every pass, whether or not the generator ran.
    m_regions.Apply(leds, m_state.nowMs);
    m_frames += ran ? 1 : 0;
    return ran;
}

bool LightEngine::TakeVisible(std::span<const LedColor> leds) {
    bool changed = false;
    const std::size_t count = std::min<std::size_t>(leds.size(), kKeySlots);
    for (std::size_t i = 0; i < count; ++i) {
        const LedColor c = leds[i];
        // The visible value is the channel times alpha over 256; R 200 at A 128 shows 100.
        const uint8_t shown[3] = {static_cast<uint8_t>(c.R * c.A >> 8),
                                  static_cast<uint8_t>(c.G * c.A >> 8),
                                  static_cast<uint8_t>(c.B * c.A >> 8)};
        for (int k = 0; k < 3; ++k) {
            changed = changed || m_visible[3 * i + k] != shown[k];
            m_visible[3 * i + k] = shown[k];
        }
    }
    return changed;
}

bool LightEngine::Settled() {
    if (m_state.mode < 0 || m_regions.Animated()) {
        return false;
    }
    const LightMode mode = FindLightMode(m_state.kind, m_state.mode);
    if (mode.run == nullptr) {
        return !m_sequence.Animated();
    }
    switch (mode.motion) {
        case ModeMotion::kStatic:
        case ModeMotion::kBlinking:
            // Static and blinking modes settle after one unchanged run. Reactive modes need two
            // unchanged runs and no fronts left. Other motions never settle.
            return m_unchangedRuns >= 1;
        case ModeMotion::kReactive:
            return m_unchangedRuns >= 2 && FrontsEmpty(m_state);
        default:
            return false;
    }
}

int LightEngine::MsUntilTimedChange() {
    const uint64_t now = m_state.nowMs;
    int soonest = m_regions.MsUntilToggle(now);
    auto take = [&soonest](int ms) {
        if (ms >= 0) {
            // Negative times mean no timed change; the smallest non-negative time wins.
            soonest = soonest < 0 ? ms : std::min(soonest, ms);
        }
    };
    const LightMode mode = FindLightMode(m_state.kind, m_state.mode);
    if (mode.run == nullptr) {
        take(m_sequence.MsUntilChange(now));
    } else if (mode.motion == ModeMotion::kBlinking) {
        const uint64_t period = kBlinkPeriods[Level(m_state.settings.speed)] * kBlinkUnitMs;
        const uint64_t passed = now - m_state.lastBlink;
        // An overdue blink reports 0.
        take(passed >= period ? 0 : static_cast<int>(period - passed));
    }
    return soonest;
}

void LightEngine::OnAudioSpectrum(const int* levels, int n) {
    TakeSpectrum(m_state, levels, n);
    // A new spectrum resets the unchanged-run count, so the engine is not settled until a later
    // run shows no change.
    m_unchangedRuns = 0;
}

void LightEngine::SetAudioGroups(const int* values, int n) {
    TakeAudioGroups(m_state, values, n);
    m_unchangedRuns = 0;
}

void LightEngine::KeyDown(int position) {
    // Positions outside the LED range are ignored.
    if (position < 0 || position >= kMaxLedCount) {
        return;
    }
    // Ripple 1 makes Pulse raise the key, and KeyUp's 2 makes it fall.
    m_state.ripple[position] = 1;
    if (m_state.mode == kFrontsWithRainbowMode || m_state.mode == kFrontsMode) {
        StartFronts(m_state, position);
    }
    m_unchangedRuns = 0;
}

void LightEngine::KeyUp(int position) {
    if (position >= 0 && position < kMaxLedCount) {
        m_state.ripple[position] = 2;
        m_unchangedRuns = 0;
    }
}

}  // namespace devices
