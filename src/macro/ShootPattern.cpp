/*
 * Converts between a gun's recoil pattern document and Bullet values, and checks and copies
 * pattern files. Each bullet takes six consecutive entries of the "Events" array in the order
 * BulletEvents builds them. ReadBullet looks only at a bullet's entries 2 and 3, while StoreBullet
 * rewrites all six after Clamp. IsPatternDocument checks every entry against the type SlotType
 * expects at its place, and CopyPattern writes a file only after that check passes.
 */
#include "macro/ShootPattern.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdint>

#include "devices/MouseRecoil.h"
#include "macro/MacroEvent.h"
#include "profile/JsonAccess.h"
#include "profile/JsonFile.h"

namespace macro {
// The pattern files and the device's recoil code must agree on the number of guns; a mismatch
// stops the build.
static_assert(kGuns == devices::kRecoilGuns);

namespace {

constexpr char kEvents[] = "Events";
// Delay written into each bullet's button-down event; kMoveXDelay is the delay of the nonzero
// horizontal move.
constexpr int kClickDelay = 10;
constexpr int kMoveXDelay = 5;

// The event at place `slot` (0..5) of a bullet.
struct SlotEvent {
    bool down;
    int type;
    // For the two click events this is button 1; for move events it carries the distance, which
    // EventValue writes as "Button".
    int button;
    int delay;
};

// The order is fixed because ReadBullet reads places 2 and 3 and SlotType expects button, button,
// X, Y, X, Y. The pause rides on the vertical move's delay. A default Bullet gives the zero-move
// bullet StoreBullet uses to fill gaps.
std::array<SlotEvent, kEventsPerBullet> BulletEvents(const Bullet& b) {
    // A move "down" goes left or up; "up" goes right or down.
    return {{
        {true, kEventMouseButton, 1, kClickDelay},
        {false, kEventMouseButton, 1, 0},
        {b.left, kEventMoveX, b.x, kMoveXDelay},
        {b.up, kEventMoveY, b.y, b.pause},
        {b.left, kEventMoveX, 0, 0},
        {b.up, kEventMoveY, 0, 0},
    }};
}

Json::Value EventValue(const SlotEvent& e) {
    Json::Value event(Json::objectValue);
    event["Action"] = e.down ? "down" : "up";
    event["Button"] = e.button;
    event["Delay"] = e.delay;
    event["Type"] = e.type;
    return event;
}

// Case is ignored here, so "Down" reads as left or up even though IsPatternDocument accepts only
// lower case; any other text reads as false.
bool IsDown(const Json::Value& event) {
    std::string action = profile::StringOf(profile::MemberOf(event, "Action"));
    std::transform(action.begin(), action.end(), action.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return action == "down";
}

// The 64-bit value is clamped to int range before the cast, so an oversized number becomes
// INT32_MAX instead of wrapping.
int IntegerMember(const Json::Value& event, const char* key) {
    return static_cast<int>(std::clamp<int64_t>(profile::IntegerOf(profile::MemberOf(event, key)),
                                                INT32_MIN, INT32_MAX));
}

bool WholeNumberIn(const Json::Value& value, int64_t low, int64_t high) {
    // Booleans are rejected explicitly so true or false never passes as a number; fractions and
    // values beyond int64 fail the other tests.
    return value.isIntegral() && !value.isBool() && value.isInt64() && value.asInt64() >= low &&
           value.asInt64() <= high;
}

int SlotType(int place) {
    static constexpr std::array<int, kEventsPerBullet> kTypes = {
        kEventMouseButton, kEventMouseButton, kEventMoveX, kEventMoveY, kEventMoveX, kEventMoveY};
    // The place within its bullet: for example, entry 15 is place 3, a vertical move.
    return kTypes[static_cast<size_t>(place % kEventsPerBullet)];
}

}  // namespace

std::filesystem::path PatternPath(const std::filesystem::path& folder, int gun) {
    // Delegates to the device code so the editor and the device use the same file.
    return devices::RecoilPatternPath(folder, gun);
}

Bullet ReadBullet(const Json::Value& document, int bullet) {
    const Json::Value& events = profile::MemberOf(document, kEvents);
    // Bullet k's moves are entries 6k+2 and 6k+3; bullet 4 reads entries 26 and 27. The int64_t
    // product keeps a large index from overflowing.
    const Json::Value& x = profile::ElementOf(events, int64_t{6} * bullet + 2);
    const Json::Value& y = profile::ElementOf(events, int64_t{6} * bullet + 3);
    Bullet b;
    b.x = IntegerMember(x, "Button");
    b.left = IsDown(x);
    b.y = IntegerMember(y, "Button");
    b.up = IsDown(y);
    // The pause is the delay of the vertical move, place 3.
    b.pause = IntegerMember(y, "Delay");
    return b;
}

Bullet Clamp(Bullet b) {
    b.x = std::clamp(b.x, 0, kMaxMoveDistance);
    b.y = std::clamp(b.y, 0, kMaxMoveDistance);
    b.pause = std::clamp(b.pause, 0, static_cast<int>(kMaxDelay));
    return b;
}

void StoreBullet(Json::Value& document, int bullet, const Bullet& values) {
    // An out-of-range index goes to the nearest bullet: 31 writes bullet 29, entries 174..179.
    bullet = std::clamp(bullet, 0, kBulletsPerGun - 1);
    // A null or other non-object document restarts as an empty object; an object keeps its other
    // members.
    if (!document.isObject()) {
        document = Json::Value(Json::objectValue);
    }
    Json::Value& events = document[kEvents];
    if (!events.isArray()) {
        events = Json::Value(Json::arrayValue);
    }
    const auto zero = BulletEvents(Bullet{});
    // Index of the bullet's first entry: bullet 2 starts at entry 12.
    const auto first = static_cast<Json::ArrayIndex>(bullet * kEventsPerBullet);
    // Bullets before this one that the list lacks, and entries that are no
    // events (nulls left by another writer), become zero-move bullets.
    for (Json::ArrayIndex i = 0; i < first; ++i) {
        // The loop runs upward, so each write at index i either replaces an entry or appends right
        // at the end. Each filler copies the zero event of the same place, i % 6.
        if (i >= events.size() || !events[i].isObject()) {
            events[i] = EventValue(zero[i % kEventsPerBullet]);
        }
    }
    // Values are clamped before the events are built, so the stored numbers stay within the ranges
    // IsPatternDocument accepts.
    const auto stored = BulletEvents(Clamp(values));
    for (Json::ArrayIndex slot = 0; slot < kEventsPerBullet; ++slot) {
        // Entries after this bullet stay as they were; when the list ends here, these writes
        // extend it.
        events[first + slot] = EventValue(stored[slot]);
    }
}

bool IsPatternDocument(const Json::Value& document) {
    const Json::Value& events = profile::MemberOf(document, kEvents);
    // More than 180 entries fails the check, but an empty list passes and counts as a pattern.
    if (!events.isArray() || events.size() > static_cast<Json::ArrayIndex>(kPatternEvents)) {
        return false;
    }
    for (Json::ArrayIndex i = 0; i < events.size(); ++i) {
        const Json::Value& e = events[i];
        if (!e.isObject()) {
            return false;
        }
        const Json::Value& action = profile::MemberOf(e, "Action");
        if (!action.isString() || (action.asString() != "down" && action.asString() != "up")) {
            return false;
        }
        const Json::Value& type = profile::MemberOf(e, "Type");
        // The range test runs first so asInt is taken only from a small whole number. The type
        // must match its place; entry 2, for example, must be a horizontal move.
        if (!WholeNumberIn(type, 0, 255) || type.asInt() != SlotType(static_cast<int>(i)) ||
            !WholeNumberIn(profile::MemberOf(e, "Button"), 0, kMaxMoveDistance) ||
            !WholeNumberIn(profile::MemberOf(e, "Delay"), 0, kMaxDelay)) {
            return false;
        }
    }
    return true;
}

PatternCopy CopyPattern(const std::filesystem::path& source, const std::filesystem::path& target) {
    // The read is capped at the recoil pattern kind's maxBytes; a failed or oversized read gives
    // kNotAPattern.
    const profile::JsonFileRead read =
        profile::ReadJson(source, devices::kRecoilPatternKind.maxBytes);
    const Json::Value& document = read.value;
    if (read.result != profile::JsonRead::kRead || !IsPatternDocument(document)) {
        return PatternCopy::kNotAPattern;
    }
    // The document written is the one read, unchanged.
    return profile::TryWriteJsonFile(document, target) ? PatternCopy::kCopied
                                                       : PatternCopy::kNotWritten;
}

}  // namespace macro
