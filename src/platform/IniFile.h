// Values of a small INI file ("[SECTION]" lines, then "KEY=value" lines), read
// and written one at a time. A write keeps every other line of the file and
// replaces the file safely (FileStore.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The value of key in section (both compared without regard to case, as the
// desktop's INI files are); nothing when the file, the section or the key is
// missing.
std::optional<std::string> ReadIniValue(const std::filesystem::path& file,
                                        const std::string& section, const std::string& key);

// Sets key in section, adding the section or the key when missing. False when
// the value holds a line break or the file cannot be written; the old file is
// then unchanged.
bool WriteIniValue(const std::filesystem::path& file, const std::string& section,
                   const std::string& key, const std::string& value);

}  // namespace platform
