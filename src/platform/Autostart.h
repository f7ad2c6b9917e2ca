// Start with the desktop session: the XDG autostart entry
// ($XDG_CONFIG_HOME/autostart, by default ~/.config/autostart) that starts
// the program hidden in the tray when the user logs in.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The entry's file: "zentor-keyboard.desktop" in the autostart folder.
std::filesystem::path AutostartEntryPath();

// The entry that starts program with "--hidden" (the program's path quoted
// and escaped as desktop entries want it).
std::string AutostartEntryText(const std::filesystem::path& program);

// Whether the entry is there.
bool AutostartEnabled();

// Writes (creating the folder) or removes the entry for program; false, with
// problem (when given) saying why, when that could not be done.
bool SetAutostart(bool enabled, const std::filesystem::path& program,
                  std::string* problem = nullptr);

}  // namespace platform
