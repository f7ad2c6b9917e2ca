// The recoil pattern of one gun as its file keeps it: "ShootData_<k>.Shoot",
// a document whose "Events" list holds six macro events per bullet (left
// button down and up, the horizontal and the vertical move with the pause
// after the bullet, and both moves again at distance 0). Only the two move
// events of a bullet are read back. The editor keeps no copy: every show
// reads the file and every store writes it.
#pragma once

#include <json/json.h>

#include <filesystem>
#include <string>

namespace macro {

constexpr int kGuns = 4;
constexpr int kBulletsPerGun = 30;
constexpr int kEventsPerBullet = 6;
constexpr int kPatternEvents = kBulletsPerGun * kEventsPerBullet;

struct Bullet {
    int x = 0;  // horizontal distance, 0..255
    bool left = false;
    int y = 0;  // vertical distance, 0..255
    bool up = false;
    int pause = 0;  // after the bullet, 0..65535 ms

    bool operator==(const Bullet&) const = default;
};

// user folder + "ShootData_" + gun + ".Shoot".
std::filesystem::path PatternPath(const std::filesystem::path& folder, int gun);

// The bullet as the file holds it; missing events and members read as 0 and
// as right and down.
Bullet ReadBullet(const Json::Value& document, int bullet);

// Writes the bullet's six events into the document, distances held at
// 0..255 and the pause at 0..65535 (the values stored are the bullet's after
// Clamp). A shorter list grows with zero-move bullets up to this one, and
// entries before it that are no events become zero-move events; the other
// members and the other events stay.
void StoreBullet(Json::Value& document, int bullet, const Bullet& values);

// The bullet with its distances and pause held in range.
Bullet Clamp(Bullet bullet);

// Whether a document is a pattern this program plays: an object whose
// "Events" list holds at most 180 events, each an object with "Action" "down"
// or "up", and "Type", "Button" and "Delay" whole numbers, the type of its
// place in the bullet layout, a button of 0..255 and a pause of 0..65535.
bool IsPatternDocument(const Json::Value& document);

enum class PatternCopy {
    kCopied,
    kNotAPattern,  // the source cannot be read or is no pattern
    kNotWritten,   // the target could not be replaced; it is as it was
};

// Reads and checks the source, then replaces the target with it through the
// safe replacement; the target changes only when the source is a pattern.
PatternCopy CopyPattern(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace macro
