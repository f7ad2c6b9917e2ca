// The local time of a moment, as the calendar and the clock on the wall show
// it: what the program names its time-stamped files after.
#pragma once

#include <chrono>

namespace platform {

struct LocalTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

LocalTime ToLocalTime(std::chrono::system_clock::time_point moment);

}  // namespace platform
