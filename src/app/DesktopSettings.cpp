/*
 * Converts the profile's key repeat and pointer speed into the desktop's units and sets them
 * through the DesktopInput, and refuses whenever the desktop is not available. KeyRepeatOf and
 * PointerNumeratorOf only convert values. ApplyKeyRepeat can keep one half of the desktop's
 * current repeat, so only the part the user changed is sent.
 */
#include "app/DesktopSettings.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "pages/VexmoorUSBDevice.h"
#include "platform/Trace.h"

namespace app {
namespace {

constexpr int kFastestRate = 31;
constexpr double kSlowestRepeatsPerSecond = 2.5;
constexpr double kFastestRepeatsPerSecond = 30.0;
constexpr int kDelayStepMs = 250;
constexpr int kSlowestPointer = 1;
constexpr int kFastestPointer = 20;

}  // namespace

void CDesktopSettings::ShowOn(pages::CVexmoorUSBDevice& page) const {
    page.ShowDesktopSettings(Available());
}

platform::KeyRepeat CDesktopSettings::KeyRepeatOf(const devices::SystemSettings& system) {
    // Out-of-range rates are clamped first. Rate 0 gives 2.5 repeats a second and 31 gives 30. The
    // interval is then lround(1000 / perSecond): 400 ms at rate 0 and 33 ms at rate 31.
    const int rate = std::clamp<int>(system.repeat, 0, kFastestRate);
    const double perSecond =
        kSlowestRepeatsPerSecond +
        rate * (kFastestRepeatsPerSecond - kSlowestRepeatsPerSecond) / kFastestRate;
    const int delay = devices::OptionIndex(system.repeatDelay, devices::kRepeatDelayOptions);
    // The delay index n becomes (n + 1) * 250 ms, so index 3 gives 1000 ms.
    return {(delay + 1) * kDelayStepMs, static_cast<int>(std::lround(1000.0 / perSecond))};
}

int CDesktopSettings::PointerNumeratorOf(const devices::MouseSystem& system) {
    return std::clamp<int>(system.mouseSpeed, kSlowestPointer, kFastestPointer);
}

bool CDesktopSettings::ApplyKeyRepeat(const devices::SystemSettings& system, RepeatPart part) {
    if (!Available()) {
        return false;
    }
    platform::KeyRepeat repeat = KeyRepeatOf(system);
    // When only one part is set, the other part is read back from the desktop. If the desktop
    // cannot report it, nothing is set.
    if (part != RepeatPart::kBoth) {
        const std::optional<platform::KeyRepeat> held = m_desktop.GetKeyRepeat();
        if (!held) {
            return false;
        }
        if (part == RepeatPart::kDelay) {
            repeat.intervalMs = held->intervalMs;
        } else {
            repeat.delayMs = held->delayMs;
        }
    }
    const bool set = m_desktop.SetKeyRepeat(repeat);
    platform::TraceF("桌面按键重复：延迟 %d ms，间隔 %d ms%s", repeat.delayMs, repeat.intervalMs,
                     set ? "" : "（未设置）");
    return set;
}

bool CDesktopSettings::ApplyPointerSpeed(const devices::MouseSystem& system) {
    if (!Available()) {
        return false;
    }
    const int numerator = PointerNumeratorOf(system);
    const bool set = m_desktop.SetPointerAcceleration(numerator, kPointerSpeedDenominator);
    platform::TraceF("桌面指针速度：%d/%d%s", numerator, kPointerSpeedDenominator,
                     set ? "" : "（未设置）");
    return set;
}

}  // namespace app
