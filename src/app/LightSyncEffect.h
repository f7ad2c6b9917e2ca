// The effect that devices in step run together. The same-mode button gives
// the selected device's mode to every device: the settings are taken from
// that device, and one effect computes, step after step, the colour that
// every LED of every device in step shows. Five effects can run in step:
// breathing, static, blink, spectrum and off; each device kind has its own
// mode index for each of them.
#pragma once

#include <cstdint>

#include "devices/DeviceTypes.h"
#include "profile/ProfileRecords.h"

namespace app {

enum class SyncType : uint8_t { kBreathing = 0, kStatic = 1, kBlink = 2, kSpectrum = 3, kOff = 4 };

// The effect of a device kind's mode (1 or 9 keyboard, 2 or 6 mouse, 3 mouse
// pad, 7 headset); false for a mode that cannot run in step.
bool SyncTypeOfMode(int kind, int mode, SyncType& type);
// The kind's mode index of an effect; -1 for a kind without lighting modes.
int ModeOfSyncType(int kind, SyncType type);
// The order in which the kinds join: keyboards, mice, mouse pads, headsets
// (0..3); -1 for a kind that cannot join.
int SyncKindOrder(int kind);

// What the effect runs with, taken from the device whose mode is given to all.
struct SyncSettings {
    SyncType type = SyncType::kStatic;
    uint8_t light = 0;  // brightness level 0..4
    uint8_t speed = 0;  // speed level 0..4
    uint8_t fx = 0;     // direction
    uint8_t multiColor = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};
SyncSettings SyncSettingsOf(SyncType type, const profile::LightInfo& light);

class LightSyncEffect {
public:
    // A step of the tick tables lasts two milliseconds of the clock.
    static constexpr int kMsPerTick = 2;
    // Static and off change nothing; their frame is laid again this often.
    static constexpr int kRepeatMs = 1000;

    // New settings; the effect goes on from where it is.
    void Take(const SyncSettings& settings);
    const SyncSettings& Settings() const { return m_settings; }

    // One step at nowMs: the colour of every LED, A the intensity.
    devices::LedColor Step(uint64_t nowMs);
    // After a step at nowMs, the milliseconds until the frame changes next:
    // one step of the speed level for breathing and spectrum, the next
    // toggle for blink, kRepeatMs for static and off.
    int MsUntilNextStep(uint64_t nowMs) const;

private:
    devices::LedColor Breathe();
    devices::LedColor Blink(uint64_t nowMs);
    devices::LedColor Colour(uint8_t wheelPosition) const;
    int BrightnessValue() const;
    uint64_t BlinkPeriodMs() const;

    SyncSettings m_settings;
    uint8_t m_breath = 0;        // 0..127
    uint8_t m_breathColour = 0;  // 0..191
    uint8_t m_spectrum = 0;      // 0..191
    uint8_t m_blinkColour = 0;   // 0..191
    bool m_blinkOn = false;
    bool m_blinkStarted = false;
    uint64_t m_lastToggleMs = 0;
};

}  // namespace app
