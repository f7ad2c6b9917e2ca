/*
 * Talks to the X server about the desktop's key repeat and pointer acceleration. OpenX11 opens a
 * connection owned by X11Connection and keeps it only when the keyboard extension is present. Each
 * setter and getter then wraps its request in an ErrorTrap. The trap swaps in a handler that
 * records protocol errors and syncs with the server, so a refusal shows as false or nullopt
 * instead of ending the program. All traps share one error flag, so traps must not overlap.
 */
#include "platform/DesktopInput.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <algorithm>

#include "platform/Trace.h"

namespace platform {
namespace {

// The X protocol carries the repeat times in 16 bits and the acceleration
// in signed 16 bits.
constexpr int kLongestRepeatMs = 0xFFFF;
// 32767 is the largest signed 16-bit value, and it bounds both acceleration terms.
constexpr int kLargestAccelerationTerm = 0x7FFF;

// Xlib's own handler of a protocol error ends the program. While one of our
// requests is answered, an error is recorded instead; the settings are all
// set on the UI thread, so one recorder at a time is enough.
bool g_protocolError = false;

int RecordProtocolError(Display*, XErrorEvent*) {
    g_protocolError = true;
    return 0;
}

class ErrorTrap {
public:
    explicit ErrorTrap(Display* display) : m_display(display) {
        // Syncing first flushes earlier requests, so their errors cannot reach this trap; the flag
        // is cleared only after that.
        XSync(m_display, False);
        g_protocolError = false;
        m_previous = XSetErrorHandler(RecordProtocolError);
    }
    // The previous handler returns when the trap leaves scope, so the recorder is active only
    // around one request.
    ~ErrorTrap() { XSetErrorHandler(m_previous); }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Waits until the server has answered everything sent so far.
    bool Succeeded() {
        XSync(m_display, False);
        return !g_protocolError;
    }

private:
    Display* m_display;
    XErrorHandler m_previous;
};

int RepeatMs(int ms) {
    // For example, 0 becomes 1 and 70000 becomes 65535.
    return std::clamp(ms, 1, kLongestRepeatMs);
}

}  // namespace

struct DesktopInput::X11Connection {
    explicit X11Connection(Display* d) : display(d) {}
    ~X11Connection() { XCloseDisplay(display); }
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    Display* display;
};

// Defined here because a unique_ptr to the incomplete X11Connection needs the complete type
// wherever it is destroyed or moved over.
DesktopInput::DesktopInput() = default;
DesktopInput::~DesktopInput() = default;
DesktopInput::DesktopInput(DesktopInput&& other) noexcept = default;
DesktopInput& DesktopInput::operator=(DesktopInput&& other) noexcept = default;

DesktopInput DesktopInput::OpenX11(const std::string& display) {
    DesktopInput input;
    Display* connection = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (connection == nullptr) {
        TraceF("桌面设置：无法连接 X 服务器 %s", display.c_str());
        return input;
    }
    // Owned from here on, so the display is closed on the early return below.
    auto x11 = std::make_unique<X11Connection>(connection);
    int opcode = 0;
    int event = 0;
    int error = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    if (!XkbQueryExtension(connection, &opcode, &event, &error, &major, &minor)) {
        Trace("桌面设置：X 服务器没有键盘扩展");
        return input;
    }
    input.m_x11 = std::move(x11);
    return input;
}

bool DesktopInput::Available() const {
    return m_x11 != nullptr;
}

bool DesktopInput::SetKeyRepeat(const KeyRepeat& repeat) {
    if (!Available()) {
        return false;
    }
    ErrorTrap trap(m_x11->display);
    const Bool sent = XkbSetAutoRepeatRate(m_x11->display, XkbUseCoreKbd,
                                           static_cast<unsigned>(RepeatMs(repeat.delayMs)),
                                           static_cast<unsigned>(RepeatMs(repeat.intervalMs)));
    // A request Xlib could not send fails before the sync; otherwise the server's answer decides.
    return sent && trap.Succeeded();
}

std::optional<KeyRepeat> DesktopInput::GetKeyRepeat() const {
    if (!Available()) {
        return std::nullopt;
    }
    unsigned delay = 0;
    unsigned interval = 0;
    ErrorTrap trap(m_x11->display);
    if (!XkbGetAutoRepeatRate(m_x11->display, XkbUseCoreKbd, &delay, &interval) ||
        !trap.Succeeded()) {
        return std::nullopt;
    }
    // The server's values are unsigned and are cast to int for KeyRepeat.
    return KeyRepeat{static_cast<int>(delay), static_cast<int>(interval)};
}

bool DesktopInput::SetPointerAcceleration(int numerator, int denominator) {
    if (!Available() || numerator < 1 || denominator < 1 || numerator > kLargestAccelerationTerm ||
        denominator > kLargestAccelerationTerm) {
        return false;
    }
    ErrorTrap trap(m_x11->display);
    // Only the acceleration changes: the threshold flag is False, so the 0 passed as the threshold
    // is not used.
    XChangePointerControl(m_x11->display, True, False, numerator, denominator, 0);
    return trap.Succeeded();
}

std::optional<PointerAcceleration> DesktopInput::GetPointerAcceleration() const {
    if (!Available()) {
        return std::nullopt;
    }
    PointerAcceleration acceleration;
    ErrorTrap trap(m_x11->display);
    XGetPointerControl(m_x11->display, &acceleration.numerator, &acceleration.denominator,
                       &acceleration.threshold);
    // XGetPointerControl returns no status, so only the trap can report a failure.
    if (!trap.Succeeded()) {
        return std::nullopt;
    }
    return acceleration;
}

}  // namespace platform
