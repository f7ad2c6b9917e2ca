// Which desktop the program's windows are on decides whether its keyboard and
// pointer settings can be set: kept apart from the X11 connection, whose
// headers do not mix with Qt's.
#include <QGuiApplication>
#include <cstdlib>
#include <string>

#include "platform/DesktopInput.h"
#include "platform/Trace.h"

namespace platform {
namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// In a Wayland session an X server serves only the programs that use X11;
// its settings would not reach the desktop's other programs.
bool InWaylandSession() {
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return IsSet("WAYLAND_DISPLAY") || (type != nullptr && std::string(type) == "wayland");
}

}  // namespace

DesktopInput DesktopInput::ForThisProgram() {
    const QString platformName = QGuiApplication::platformName();
    if (platformName != QLatin1String("xcb") || InWaylandSession()) {
        TraceF("桌面设置：在 %s 上不可用", platformName.toStdString().c_str());
        return DesktopInput();
    }
    return OpenX11("");
}

}  // namespace platform
