/*
 * RegionOverlay and EffectSequencePlayer each hold profile entries loaded under their own mutex
 * and write LED spans on each pass. The overlay recolours single LEDs by region entry over the
 * mode's frame, and the player fills the whole span from the current step of a looping sequence.
 * Both advance per-call counters for breathing and spectrum and use the millisecond clock for
 * blink toggles and step lengths. Animated and the MsUntil methods tell a caller whether the frame
 * changes on every pass or after how many milliseconds. Every public method takes m_lock, so a
 * load never interleaves with a pass.
 */
#include "devices/LightOverlay.h"

#include <algorithm>

#include "devices/LightTables.h"

namespace devices {
namespace {

// Blink period table entries count in units of 200 ms.
constexpr uint64_t kBlinkUnitMs = 200;

LedColor WithAlphaOf(LedColor c, int a) {
    c.A = static_cast<uint8_t>(a);
    return c;
}

// A colour index that runs round the wheel's 192 colours.
uint8_t NextColour(uint8_t index, int by) {
    // Going past 191 restarts at 0 with no carry: 185 + 14 gives 0, not 7.
    return index + by > 191 ? 0 : static_cast<uint8_t>(index + by);
}

uint64_t BlinkPeriodMs(uint8_t speed) {
    return kBlinkPeriods[Level(speed)] * kBlinkUnitMs;
}

int MsLeft(uint64_t since, uint64_t period, uint64_t nowMs) {
    const uint64_t passed = nowMs - since;
    // Once the period has passed this is 0, and the result is clamped to INT32_MAX so it fits an
    // int.
    return passed >= period ? 0 : static_cast<int>(std::min<uint64_t>(period - passed, INT32_MAX));
}

}  // namespace

void RegionOverlay::Load(const std::vector<profile::AreaLight>& entries) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_entries = entries;
    // Every load resets every region's phase, colour and blink state; the spectrum period is taken
    // from the speed level.
    m_runs.assign(entries.size(), Run{});
    for (std::size_t i = 0; i < entries.size(); ++i) {
        m_runs[i].period = kBlinkPeriods[Level(entries[i].speed)];
    }
}

void RegionOverlay::Apply(std::span<LedColor> leds, uint64_t nowMs) {
    std::lock_guard<std::mutex> lock(m_lock);
    // Only the first min(LEDs, entries) LEDs are touched; extra entries are ignored and extra LEDs
    // keep the mode's colour.
    const std::size_t count = std::min(leds.size(), m_entries.size());
    for (std::size_t i = 0; i < count; ++i) {
        // An undefined entry leaves its LED as the mode painted it.
        if (m_entries[i].defined != 0) {
            ApplyEntry(m_entries[i], m_runs[i], leds[i], nowMs);
        }
    }
}

// The breathing phase grows by speed + 4 and goes round at 128 (it meets 128
// exactly only for some speeds); the colour runs round the whole wheel.
void RegionOverlay::ApplyEntry(const profile::AreaLight& entry, Run& run, LedColor& led,
                               uint64_t nowMs) {
    const uint8_t level = kBrightnessValues[Level(entry.brightness)];
    const LedColor own{entry.red, entry.green, entry.blue, 0};
    const bool multi = entry.multiColor != 0;
    switch (entry.regMode) {
        case kRegionBreathing:
            // run.phase is a uint8_t: at speed level 2 it adds 6, so 126 becomes 132 and is reset
            // to 0 with the next colour.
            run.phase = static_cast<uint8_t>(run.phase + Level(entry.speed) + 4);
            if (run.phase >= 128) {
                run.phase = 0;
                run.colour = NextColour(run.colour, 1);
            }
            // Alpha is the curve value times the level over 256, so a full curve at level 255
            // gives 254.
            led = WithAlphaOf(multi ? Wheel(run.colour) : own, Breath128(run.phase) * level >> 8);
            break;
        case kRegionStatic:
            led = WithAlphaOf(own, level);
            break;
        case kRegionSpectrum:
            // Spectrum counts calls, not milliseconds: the colour steps once every period calls.
            if (++run.counter >= run.period) {
                run.counter = 0;
                run.colour = NextColour(run.colour, 1);
            }
            led = WithAlphaOf(Wheel(run.colour), level);
            break;
        case kRegionBlink:
            // Blink is timed in milliseconds; each toggle also moves the colour by 14 entries,
            // which is seen only in multi-colour.
            if (nowMs - run.lastToggle >= BlinkPeriodMs(entry.speed)) {
                run.blinkOn ^= 1;
                run.lastToggle = nowMs;
                run.colour = NextColour(run.colour, 14);
            }
            led =
                run.blinkOn != 0 ? WithAlphaOf(multi ? Wheel(run.colour) : own, level) : LedColor{};
            break;
        case kRegionOff:
            led = LedColor{};
            break;
        default:
            // A region mode this program does not know leaves the LED to the mode.
            break;
    }
}

bool RegionOverlay::Animated() {
    std::lock_guard<std::mutex> lock(m_lock);
    // Blink regions are left out here; their changes are reported through MsUntilToggle.
    return std::any_of(m_entries.begin(), m_entries.end(), [](const profile::AreaLight& e) {
        return e.defined != 0 && (e.regMode == kRegionBreathing || e.regMode == kRegionSpectrum);
    });
}

int RegionOverlay::MsUntilToggle(uint64_t nowMs) {
    std::lock_guard<std::mutex> lock(m_lock);
    // -1 means no blinking region is defined; otherwise it is the smallest time left over all of
    // them.
    int soonest = -1;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const profile::AreaLight& e = m_entries[i];
        if (e.defined != 0 && e.regMode == kRegionBlink) {
            const int left = MsLeft(m_runs[i].lastToggle, BlinkPeriodMs(e.speed), nowMs);
            soonest = soonest < 0 ? left : std::min(soonest, left);
        }
    }
    return soonest;
}

void EffectSequencePlayer::Load(const std::vector<profile::EffectStep>& steps) {
    std::lock_guard<std::mutex> lock(m_lock);
    // New steps start again from step 0 with a fresh play state.
    m_steps = steps;
    m_play = Play{};
}

int EffectSequencePlayer::StepCount() {
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<int>(m_steps.size());
}

void EffectSequencePlayer::Run(std::span<LedColor> leds, uint64_t nowMs) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_steps.empty()) {
        // With no steps, every LED is cleared.
        std::fill(leds.begin(), leds.end(), LedColor{});
        return;
    }
    if (m_play.index >= m_steps.size()) {
        m_play.index = 0;
    }
    // The first Run after a load records when the first step began.
    if (!m_play.started) {
        m_play.started = true;
        m_play.stepStart = nowMs;
    }
    const profile::EffectStep& step = m_steps[m_play.index];
    RunStep(step, leds, nowMs);
    // A negative time counts as 0, so that step ends after a single call.
    const uint64_t time = static_cast<uint64_t>(std::max<int32_t>(step.time, 0));
    if (nowMs - m_play.stepStart >= time) {
        const std::size_t next = (m_play.index + 1) % m_steps.size();
        // The play state is reset at each step change, so counters, phase, colour and blink start
        // fresh; after the last step, index wraps to 0.
        m_play = Play{};
        m_play.index = next;
        m_play.started = true;
        m_play.stepStart = nowMs;
    }
}

void EffectSequencePlayer::RunStep(const profile::EffectStep& step, std::span<LedColor> leds,
                                   uint64_t nowMs) {
    const uint8_t level = kBrightnessValues[Level(step.brightness)];
    const LedColor own{step.red, step.green, step.blue, 0};
    const bool multi = step.multiColor != 0;
    const int speed = Level(step.speed);
    LedColor all{};
    switch (step.regMode) {
        case kSequenceBreathing:
            // Breathing moves the phase once every kBlinkPeriods[speed] calls and moves the colour
            // 16 entries each time the phase wraps to 0.
            if (++m_play.counter >= kBlinkPeriods[speed]) {
                m_play.counter = 0;
                m_play.phase = static_cast<uint8_t>((m_play.phase + 1) % 128);
                if (m_play.phase == 0) {
                    m_play.colour =
                        m_play.colour + 16 > 192 ? 0 : static_cast<uint8_t>(m_play.colour + 16);
                }
            }
            all = WithAlphaOf(multi ? Wheel(m_play.colour) : own,
                              Breath128(m_play.phase) * level >> 8);
            break;
        case kSequenceStatic:
            all = WithAlphaOf(own, level);
            break;
        case kSequenceBlink:
            if (nowMs - m_play.lastToggle >= BlinkPeriodMs(step.speed)) {
                m_play.blinkOn ^= 1;
                m_play.lastToggle = nowMs;
                m_play.colour =
                    m_play.colour + 16 >= 192 ? 0 : static_cast<uint8_t>(m_play.colour + 16);
            }
            all = m_play.blinkOn != 0 ? WithAlphaOf(multi ? Wheel(m_play.colour) : own, level)
                                      : LedColor{};
            break;
        case kSequenceWave:
        case kSequenceSpectrum:
            if (++m_play.counter >= kFrameTicks10[speed]) {
                m_play.counter = 0;
                // Adding 191 is a step back modulo 192; spectrum always goes forward, and wave
                // follows the direction flag.
                const bool forward = step.regMode == kSequenceSpectrum || step.direction != 0;
                m_play.phase = static_cast<uint8_t>((m_play.phase + (forward ? 1 : 191)) % 192);
            }
            if (step.regMode == kSequenceSpectrum) {
                all = WithAlphaOf(Wheel(m_play.phase), level);
                break;
            }
            for (std::size_t i = 0; i < leds.size(); ++i) {
                // LED i is 12 entries further on: at phase 100, LED 2 reads 124, and in single
                // colour Breath96(124 % 96) = Breath96(28).
                const int at = static_cast<int>((m_play.phase + 12 * i) % 192);
                leds[i] = multi ? WithAlphaOf(Wheel(static_cast<uint8_t>(at)), level)
                                : WithAlphaOf(own, Breath96(at % 96) * level >> 8);
            }
            // The wave has written each LED itself, so the fill below is skipped.
            return;
        default:
            // An unknown step mode fills every LED with a default LedColor.
            break;
    }
    std::fill(leds.begin(), leds.end(), all);
}

bool EffectSequencePlayer::Animated() {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_steps.empty()) {
        return false;
    }
    // The modulo keeps the lookup in range even if index has not yet been wrapped by Run.
    const uint8_t type = m_steps[m_play.index % m_steps.size()].regMode;
    return type == kSequenceBreathing || type == kSequenceWave || type == kSequenceSpectrum;
}

int EffectSequencePlayer::MsUntilChange(uint64_t nowMs) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_steps.empty() || !m_play.started) {
        // Steps loaded but not yet started give 0, a change due now; no steps gives -1.
        return m_steps.empty() ? -1 : 0;
    }
    const profile::EffectStep& step = m_steps[m_play.index % m_steps.size()];
    int left =
        MsLeft(m_play.stepStart, static_cast<uint64_t>(std::max<int32_t>(step.time, 0)), nowMs);
    if (step.regMode == kSequenceBlink) {
        // A blink step changes at its next toggle or at its end, whichever comes first.
        left = std::min(left, MsLeft(m_play.lastToggle, BlinkPeriodMs(step.speed), nowMs));
    }
    return left;
}

}  // namespace devices
