// Time-stamp identifiers: the local time of a moment written
// "%d_%02d_%02d_%02d_%02d_%02d_%03d" (year, month, day, hour, minute, second,
// millisecond). They name the profile files and never change once given.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace profile {

std::string TimeStampId(std::chrono::system_clock::time_point moment);

// The identifier of the moment, or of the first millisecond after it whose
// identifier is not taken: two made in one millisecond still differ.
std::string UniqueTimeStampId(std::chrono::system_clock::time_point moment,
                              const std::function<bool(const std::string& id)>& taken);

}  // namespace profile
