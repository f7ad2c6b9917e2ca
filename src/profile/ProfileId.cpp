/*
 * Renders a moment as its local time in a fixed numeric text, and moves a moment forward one
 * millisecond at a time until the taken predicate rejects its text.
 */
#include "profile/ProfileId.h"

#include <cstdio>

#include "platform/LocalTime.h"

namespace profile {

std::string TimeStampId(std::chrono::system_clock::time_point moment) {
    const platform::LocalTime t = platform::ToLocalTime(moment);
    char text[64];
    std::snprintf(text, sizeof(text), "%d_%02d_%02d_%02d_%02d_%02d_%03d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second, t.millisecond);
    return text;
}

std::string UniqueTimeStampId(std::chrono::system_clock::time_point moment,
                              const std::function<bool(const std::string& id)>& taken) {
    std::string id = TimeStampId(moment);
    while (taken(id)) {
        // If the text ending "_123" is taken, the moment ending "_124" is tried next.
        moment += std::chrono::milliseconds(1);
        id = TimeStampId(moment);
    }
    return id;
}

}  // namespace profile
