// One event of a macro as the macro files keep it: a key, modifier or mouse
// button pressed or released, or a mouse move, and the pause after it.
// The editor keeps each row of its event list as one of these records, so a
// row always has its event and nothing of a macro is lost on a save.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>

namespace macro {

// "Type" of an event.
constexpr int kEventMouseButton = 1;
constexpr int kEventMoveX = 4;  // "down" moves left, "up" moves right
constexpr int kEventMoveY = 5;  // "down" moves up, "up" moves down
constexpr int kEventModifier = 9;
constexpr int kEventKey = 10;

constexpr uint32_t kMaxDelay = 65535;
constexpr int kMaxMoveDistance = 255;
constexpr int kMacroFileVersion = 64;
constexpr int kMaxEventsPerMacro = 4000;

struct MacroEvent {
    bool down = true;
    int type = kEventKey;
    int button = 0;
    uint32_t delay = 0;

    bool operator==(const MacroEvent&) const = default;
};

// The leading decimal digits of a delay's text (or a number), held at
// 0..65535; no digits read as 0.
uint32_t DelayFromText(const std::string& text);
uint32_t DelayFromJson(const Json::Value& value);

// A move distance as typed, held at 0..255 (300 is 255, not its low byte).
int ClampMoveDistance(long long typed);

// The event as a file element: "Action", "Button", "Delay" (decimal text),
// "Type".
Json::Value EventToJson(const MacroEvent& event);
// A file element as an event: an "Action" other than "down" is a release;
// missing or mistyped members read as 0.
MacroEvent EventFromJson(const Json::Value& value);

}  // namespace macro
