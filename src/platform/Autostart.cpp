/*
 * Builds and manages the desktop autostart entry file. ConfigHome picks the configuration folder,
 * and AutostartEntryText fills the entry with the program's escaped path. SetAutostart writes or
 * removes the file and reports any failure through Say.
 */
#include "platform/Autostart.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/FileStore.h"
#include "platform/Trace.h"

namespace platform {
namespace {

std::filesystem::path ConfigHome() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules require, and
    // HOME/.config is used instead.
    if (config != nullptr && config[0] == '/') {
        return config;
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : "") / ".config";
}

// One argument of Exec: in double quotes, with the characters the quoting
// reserves escaped by a backslash; then the string value's own escape of the
// backslash, and "%" doubled as field codes want.
std::string ExecArgument(const std::string& text) {
    // Runs in two passes. For example, a"b% first becomes "a\"b%" through the quoting escape. The
    // second pass doubles each backslash and each %, giving "a\\"b%%".
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    quoted += '"';
    std::string value;
    for (char c : quoted) {
        if (c == '\\') {
            value += "\\\\";
        } else if (c == '%') {
            value += "%%";
        } else {
            value += c;
        }
    }
    return value;
}

void Say(std::string* problem, const std::string& text) {
    TraceF("自动启动：%s", text.c_str());
    // The text is always traced; problem is written only when the caller passed one.
    if (problem != nullptr) {
        *problem = text;
    }
}

}  // namespace

std::filesystem::path AutostartEntryPath() {
    return ConfigHome() / "autostart" / "zentor-keyboard.desktop";
}

std::string AutostartEntryText(const std::filesystem::path& program) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Zentor Keyboard\n"
           "Comment=Starts Zentor Keyboard in the notification area\n"
           "Exec=" +
           ExecArgument(program.string()) +
           " --hidden\n"
           "Icon=zentor-keyboard\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool AutostartEnabled() {
    std::error_code error;
    // Any error while checking counts as not enabled.
    return std::filesystem::is_regular_file(AutostartEntryPath(), error);
}

bool SetAutostart(bool enabled, const std::filesystem::path& program, std::string* problem) {
    const std::filesystem::path path = AutostartEntryPath();
    std::error_code error;
    if (!enabled) {
        // Removing an entry that is not there is not an error, so turning autostart off twice
        // succeeds.
        std::filesystem::remove(path, error);
        if (error) {
            Say(problem, path.string() + " could not be removed: " + error.message());
            return false;
        }
        return true;
    }
    // An existing folder is not an error.
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        Say(problem, path.parent_path().string() + " could not be made: " + error.message());
        return false;
    }
    // The failure text comes from LastWriteError through strerror, not from errno.
    if (!ReplaceFile(path, AutostartEntryText(program))) {
        Say(problem, path.string() + " could not be written: " + std::strerror(LastWriteError()));
        return false;
    }
    return true;
}

}  // namespace platform
