// "updatetime.config" in the user's folder: the local date of the last
// answer of the update service, {"updatelasttime": {"value": "2024-3-7"}}.
#pragma once

#include <filesystem>
#include <string>

#include "platform/LocalTime.h"

namespace update {

std::filesystem::path UpdateTimeFile();
// The stored date; empty when the file or its value is missing or unusable.
std::string ReadLastCheck(const std::filesystem::path& file);
// False when it could not be written (the old file is kept).
bool WriteLastCheck(const std::filesystem::path& file, const std::string& date);
// "%d-%d-%d" of year, month and day, without leading zeros.
std::string DateText(const platform::LocalTime& time);

}  // namespace update
