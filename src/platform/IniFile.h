// Values of a small INI file ("[SECTION]" lines, then "KEY=value" lines), read
// and written one at a time. A write keeps every other line of the file and
// replaces the file safely (FileStore.h). A file that is no such text (not
// a regular file, larger than kIniFileLimit, not UTF-8 or holding NUL) is
// set aside and told (FileNotices.h), then read as missing; one that cannot
// be read at all is never written over. Lines that are neither a section nor
// a key are passed over and kept.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

constexpr std::size_t kIniFileLimit = 64 * 1024;

// Reads the file as ReadIniValue does, setting it aside when it is no INI
// text. False when it is there but cannot be read (it must not be replaced).
bool CheckIniFile(const std::filesystem::path& file);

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
