// The desktop's own keyboard and pointer settings, which hold for every
// keyboard and mouse of the desktop: the key repeat (through the X server's
// keyboard extension) and the pointer acceleration (the X server's pointer
// control). Only an X11 desktop lets a program set them; everywhere else
// (Wayland, no display) the settings are not available and every change is
// refused.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform {

// The wait before a held key starts to repeat and the time between repeats.
struct KeyRepeat {
    int delayMs = 0;
    int intervalMs = 0;

    bool operator==(const KeyRepeat&) const = default;
};

// Pointer motion beyond threshold pixels in one step is multiplied by
// numerator / denominator.
struct PointerAcceleration {
    int numerator = 1;
    int denominator = 1;
    int threshold = 0;
};

class DesktopInput {
public:
    // Not available: nothing can be set.
    DesktopInput();
    ~DesktopInput();
    DesktopInput(DesktopInput&& other) noexcept;
    DesktopInput& operator=(DesktopInput&& other) noexcept;

    // The X server of display (empty: $DISPLAY) through a connection of its
    // own; not available when the server cannot be reached or lacks the
    // keyboard extension.
    static DesktopInput OpenX11(const std::string& display);
    // The desktop this program shows its windows on: its X server when the
    // windows are drawn through X11 (Qt's "xcb") outside a Wayland session;
    // otherwise (Wayland, offscreen, ...) not available.
    static DesktopInput ForThisProgram();

    bool Available() const;

    // False when not available or the server refused; times are taken into
    // 1..65535 ms.
    bool SetKeyRepeat(const KeyRepeat& repeat);
    std::optional<KeyRepeat> GetKeyRepeat() const;
    // The acceleration factor; the threshold stays the desktop's. False when
    // not available or either number is outside 1..32767.
    bool SetPointerAcceleration(int numerator, int denominator);
    std::optional<PointerAcceleration> GetPointerAcceleration() const;

private:
    struct X11Connection;
    std::unique_ptr<X11Connection> m_x11;
};

}  // namespace platform
