/*
 * Converts pause text and numbers, move distances and whole events to and from the macro file's
 * JSON elements. Both directions clamp: pauses to 0..kMaxDelay and distances to
 * 0..kMaxMoveDistance. A pause is written as decimal text but read from either text or a number.
 */
#include "macro/MacroEvent.h"

#include <algorithm>

#include "profile/JsonAccess.h"

namespace macro {

uint32_t DelayFromText(const std::string& text) {
    uint32_t delay = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        // Clamping at each digit keeps the value from overflowing: "99999" becomes 9999, then
        // min(99999, 65535) = 65535, and further digits keep it there.
        delay = std::min<uint32_t>(delay * 10 + static_cast<uint32_t>(c - '0'), kMaxDelay);
    }
    return delay;
}

uint32_t DelayFromJson(const Json::Value& value) {
    if (value.isString()) {
        return DelayFromText(value.asString());
    }
    const int64_t number = profile::IntegerOf(value);
    // Numbers are held at the range, so -5 reads as 0 and 70000 reads as 65535.
    return static_cast<uint32_t>(std::clamp<int64_t>(number, 0, kMaxDelay));
}

int ClampMoveDistance(long long typed) {
    return static_cast<int>(std::clamp<long long>(typed, 0, kMaxMoveDistance));
}

Json::Value EventToJson(const MacroEvent& event) {
    Json::Value value(Json::objectValue);
    value["Action"] = event.down ? "down" : "up";
    value["Button"] = event.button;
    value["Delay"] = std::to_string(std::min(event.delay, kMaxDelay));
    value["Type"] = event.type;
    return value;
}

MacroEvent EventFromJson(const Json::Value& value) {
    MacroEvent event;
    // Only the exact text "down" is a press; anything else, or a missing member, is a release.
    event.down = profile::StringOf(profile::MemberOf(value, "Action")) == "down";
    event.type = static_cast<int>(profile::IntegerOf(profile::MemberOf(value, "Type")));
    event.button = static_cast<int>(profile::IntegerOf(profile::MemberOf(value, "Button")));
    event.delay = DelayFromJson(profile::MemberOf(value, "Delay"));
    return event;
}

}  // namespace macro
