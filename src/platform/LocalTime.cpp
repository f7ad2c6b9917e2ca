/*
 * Splits a system-clock moment into local calendar fields. The whole seconds go through
 * localtime_r, and the remainder below a second becomes the milliseconds.
 */
#include "platform/LocalTime.h"

#include <ctime>

namespace platform {

LocalTime ToLocalTime(std::chrono::system_clock::time_point moment) {
    using namespace std::chrono;
    const auto sinceEpoch = moment.time_since_epoch();
    // floor rather than truncation, so a moment before the epoch still leaves 0..999 ms; -0.25 s
    // gives -1 s plus 750 ms.
    const auto wholeSeconds = floor<seconds>(sinceEpoch);
    const std::time_t t = static_cast<std::time_t>(wholeSeconds.count());
    std::tm parts{};
    localtime_r(&t, &parts);
    LocalTime local;
    local.year = parts.tm_year + 1900;
    local.month = parts.tm_mon + 1;
    local.day = parts.tm_mday;
    local.hour = parts.tm_hour;
    local.minute = parts.tm_min;
    local.second = parts.tm_sec;
    local.millisecond =
        static_cast<int>(duration_cast<milliseconds>(sinceEpoch - wholeSeconds).count());
    return local;
}

}  // namespace platform
