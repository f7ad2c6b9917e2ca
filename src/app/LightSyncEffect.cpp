/*
 * Maps each device kind's lighting-mode indexes onto five shared effects and computes, step by
 * step, the single colour that those effects show. ModesOf picks a kind's table, and
 * SyncTypeOfMode and ModeOfSyncType look up through it in opposite directions. LightSyncEffect
 * keeps the settings together with positions that persist from one step to the next: the breath
 * position, three colour-wheel positions and the blink state. Step advances those positions.
 * MsUntilNextStep, called after a Step, says how long to wait before the next call.
 */
#include "app/LightSyncEffect.h"

#include <algorithm>

#include "devices/LightModes.h"
#include "devices/LightTables.h"

namespace app {
namespace {

// The position of each mode in the tables below is the SyncType value, so the order of the tables
// must follow the enum's order.
constexpr int kEffects = 5;
constexpr uint8_t kWheelSize = 192;
constexpr uint8_t kBreathSteps = 128;
constexpr uint8_t kBreathColourStep = 16;
constexpr uint8_t kBlinkColourStep = 14;
constexpr int kBlinkUnitMs = 200;

// Mode index of each effect (breathing, static, blink, spectrum, off).
constexpr int kKeyboardModes[kEffects] = {5, 6, 23, 4, 28};
constexpr int kMouseModes[kEffects] = {2, 3, 4, 1, 9};
constexpr int kPadModes[kEffects] = {2, 3, 4, 1, 8};

// Mouse pads and headsets share one table; any other kind gets nullptr.
const int* ModesOf(int kind) {
    switch (devices::LightKindOf(kind)) {
        case devices::kDeviceKeyboard:
            return kKeyboardModes;
        case devices::kDeviceMouse:
            return kMouseModes;
        case devices::kDeviceMousePad:
        case devices::kDeviceHeadset:
            return kPadModes;
        default:
            return nullptr;
    }
}

// Wraps to 0 rather than taking a remainder: 180 + 16 = 196 ≥ 192 gives 0, not 4.
uint8_t WheelStep(uint8_t position, uint8_t by) {
    const int next = position + by;
    return next >= kWheelSize ? 0 : static_cast<uint8_t>(next);
}

}  // namespace

// Searches the kind's table in order and takes the first match; type is left unchanged when false
// is returned.
bool SyncTypeOfMode(int kind, int mode, SyncType& type) {
    const int* modes = ModesOf(kind);
    if (modes == nullptr) {
        return false;
    }
    for (int t = 0; t < kEffects; ++t) {
        if (modes[t] == mode) {
            type = static_cast<SyncType>(t);
            return true;
        }
    }
    return false;
}

// type must be 0..4, because it indexes the five-entry table directly.
int ModeOfSyncType(int kind, SyncType type) {
    const int* modes = ModesOf(kind);
    return modes == nullptr ? -1 : modes[static_cast<int>(type)];
}

int SyncKindOrder(int kind) {
    switch (devices::LightKindOf(kind)) {
        case devices::kDeviceKeyboard:
            return 0;
        case devices::kDeviceMouse:
            return 1;
        case devices::kDeviceMousePad:
            return 2;
        case devices::kDeviceHeadset:
            return 3;
        default:
            return -1;
    }
}

// Brightness and speed pass through devices::Level; the direction, the multicolour flag and the
// colour are copied as they are.
SyncSettings SyncSettingsOf(SyncType type, const profile::LightInfo& light) {
    SyncSettings s;
    s.type = type;
    s.light = static_cast<uint8_t>(devices::Level(light.light));
    s.speed = static_cast<uint8_t>(devices::Level(light.speed));
    s.fx = light.fx;
    s.multiColor = light.multiColor;
    s.red = light.red;
    s.green = light.green;
    s.blue = light.blue;
    return s;
}

// The breath position, the wheel positions and the time of the last toggle carry over; only the
// blink restarts.
void LightSyncEffect::Take(const SyncSettings& settings) {
    m_settings = settings;
    m_settings.light = static_cast<uint8_t>(devices::Level(settings.light));
    m_settings.speed = static_cast<uint8_t>(devices::Level(settings.speed));
    // A blink starts lit.
    m_blinkStarted = false;
}

// The brightness level indexes kBrightnessValues directly, so the level must lie in the table's
// range.
int LightSyncEffect::BrightnessValue() const {
    return devices::kBrightnessValues[m_settings.light];
}

// A speed level's kBlinkPeriods entry counts 200 ms units; an entry of 3 would give 600 ms.
uint64_t LightSyncEffect::BlinkPeriodMs() const {
    return static_cast<uint64_t>(devices::kBlinkPeriods[m_settings.speed]) * kBlinkUnitMs;
}

// In multicolour mode the colour comes from the wheel position; otherwise it is the fixed RGB. A
// is left 0 for the caller to set.
devices::LedColor LightSyncEffect::Colour(uint8_t wheelPosition) const {
    if (m_settings.multiColor != 0) {
        return devices::Wheel(wheelPosition);
    }
    return {m_settings.red, m_settings.green, m_settings.blue, 0};
}

// Spectrum moves the wheel one position per step, so a full cycle takes 192 steps. Off returns an
// all-zero colour, A included.
devices::LedColor LightSyncEffect::Step(uint64_t nowMs) {
    devices::LedColor c{};
    switch (m_settings.type) {
        case SyncType::kBreathing:
            return Breathe();
        case SyncType::kStatic:
            c = {m_settings.red, m_settings.green, m_settings.blue, 0};
            c.A = static_cast<uint8_t>(BrightnessValue());
            return c;
        case SyncType::kBlink:
            return Blink(nowMs);
        case SyncType::kSpectrum:
            m_spectrum = WheelStep(m_spectrum, 1);
            c = devices::Wheel(m_spectrum);
            c.A = static_cast<uint8_t>(BrightnessValue());
            return c;
        case SyncType::kOff:
            break;
    }
    return {};
}

// Up the breathing curve and down again; against the direction the position
// runs backwards. With seven colours the colour moves on at each breath's end.
devices::LedColor LightSyncEffect::Breathe() {
    // A nonzero direction runs the position forward; otherwise it runs backward, and position 0
    // wraps to 127.
    if (m_settings.fx != 0) {
        m_breath = static_cast<uint8_t>((m_breath + 1) % kBreathSteps);
    } else {
        m_breath = m_breath == 0 ? kBreathSteps - 1 : static_cast<uint8_t>(m_breath - 1);
    }
    // In multicolour mode the wheel moves 16 positions on each step that lands on position 0 or 1.
    if (m_settings.multiColor != 0 && m_breath < 2) {
        m_breathColour = WheelStep(m_breathColour, kBreathColourStep);
    }
    devices::LedColor c = Colour(m_breathColour);
    // Scales the brightness by the curve value over 256; a brightness of 200 at a curve value of
    // 128 gives A = 100.
    c.A = static_cast<uint8_t>(BrightnessValue() * devices::Breath128(m_breath) / 256);
    return c;
}

devices::LedColor LightSyncEffect::Blink(uint64_t nowMs) {
    // The first call after Take turns the light on; after that, it toggles once a full period has
    // passed since the last toggle.
    if (!m_blinkStarted || nowMs - m_lastToggleMs >= BlinkPeriodMs()) {
        m_blinkOn = m_blinkStarted ? !m_blinkOn : true;
        m_blinkStarted = true;
        m_lastToggleMs = nowMs;
        // The colour moves 14 wheel positions at every toggle, whether the light turns on or off.
        m_blinkColour = WheelStep(m_blinkColour, kBlinkColourStep);
    }
    if (!m_blinkOn) {
        return {};
    }
    devices::LedColor c = Colour(m_blinkColour);
    c.A = static_cast<uint8_t>(BrightnessValue());
    return c;
}

// Breathing and spectrum wait for the speed level's kBlinkPeriods entry times kMsPerTick.
int LightSyncEffect::MsUntilNextStep(uint64_t nowMs) const {
    switch (m_settings.type) {
        case SyncType::kBreathing:
        case SyncType::kSpectrum:
            return devices::kBlinkPeriods[m_settings.speed] * kMsPerTick;
        case SyncType::kBlink: {
            const uint64_t due = m_lastToggleMs + BlinkPeriodMs();
            // With the last toggle at 1000 ms, a 600 ms period and now at 1400 ms, the result is
            // 200. An overdue toggle gives 1, so the wait is never zero.
            return due > nowMs ? static_cast<int>(due - nowMs) : 1;
        }
        case SyncType::kStatic:
        case SyncType::kOff:
            break;
    }
    return kRepeatMs;
}

}  // namespace app
