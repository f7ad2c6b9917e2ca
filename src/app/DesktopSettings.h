// CDesktopSettings: the keyboard's key repeat and the mouse's pointer speed
// are the desktop's own settings, for every keyboard and mouse. Where the
// desktop lets the program set them (X11), a change the user makes on the
// keyboard's or the mouse's page is set on the desktop as well as kept in
// the profile; elsewhere the pages show the controls disabled with a note.
//
// Loading or switching a profile leaves the desktop alone: the default
// profiles carry the slowest repeat rate, and a profile switch (made by a
// game, say) would otherwise change every keyboard of the desktop without
// the user asking.
#pragma once

#include <functional>

#include "devices/KeyboardSettings.h"
#include "devices/MouseSettings.h"
#include "platform/DesktopInput.h"

namespace pages {
class CVexmoorUSBDevice;
}

namespace app {

class CDesktopSettings {
public:
    // The pointer speed's acceleration is speed / 10: speed 10 leaves the
    // pointer as the mouse moves it.
    static constexpr int kPointerSpeedDenominator = 10;

    // The desktop the window is on (the program's, unless a test gives one).
    void Use(platform::DesktopInput desktop) { m_desktop = std::move(desktop); }
    bool Available() const { return m_desktop.Available(); }

    // The page shows whether its desktop settings can be set here.
    void ShowOn(pages::CVexmoorUSBDevice& page) const;

    // What of the keyboard's key repeat the user set. The desktop keeps the
    // rest as it has it: a delay chosen does not bring the profile's rate,
    // which the user may never have looked at, to the desktop.
    enum class RepeatPart { kDelay, kRate, kBoth };
    // The keyboard's repeat rate and delay option on the desktop; false when
    // the desktop did not take them (or cannot).
    bool ApplyKeyRepeat(const devices::SystemSettings& system, RepeatPart part);
    // The mouse's pointer speed on the desktop.
    bool ApplyPointerSpeed(const devices::MouseSystem& system);

    // The repeat rate 0..31 (about 2.5 to 30 repeats a second) and the delay
    // options 0..3 (250 to 1000 ms), as the profile keeps them, in ms.
    static platform::KeyRepeat KeyRepeatOf(const devices::SystemSettings& system);
    // The pointer speed 1..20 as the acceleration's numerator.
    static int PointerNumeratorOf(const devices::MouseSystem& system);

private:
    platform::DesktopInput m_desktop;
};

}  // namespace app
