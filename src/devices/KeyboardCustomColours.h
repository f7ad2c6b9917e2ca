// The colours of one custom colour group of a keyboard, one per key
// position, as the profile keeps them and as the keyboard's group area
// takes them (three bytes per LED, through the LED map).
#pragma once

#include <cstdint>
#include <vector>

#include "devices/KeyboardTables.h"
#include "profile/ProfileRecords.h"

namespace profile {
class CKeyboardProfiledata;
}

namespace devices {

class KeyboardCustomColours {
public:
    KeyboardCustomColours() : m_colours(kKeyPositions) {}

    // The group's colours from the profile (missing ones black).
    void Load(profile::CKeyboardProfiledata& profile, int group);
    // The colours into the profile as that group's.
    void Store(profile::CKeyboardProfiledata& profile, int group) const;

    // A painted key takes the colour at full strength; the keyboard's own
    // brightness level dims the group when it shows it. False for a
    // position the picture does not have.
    bool Paint(int position, uint8_t red, uint8_t green, uint8_t blue);
    void Fill(uint8_t red, uint8_t green, uint8_t blue);

    // The group area's bytes: LED ledMap[p] of every mapped position p takes
    // p's colour; N LEDs of three bytes. LEDs the keyboard does not have are
    // left out, as are LEDs no position maps to (black).
    std::vector<uint8_t> DeviceBytes(const KeyboardTables& tables) const;

    const std::vector<profile::CustomColor>& Colours() const { return m_colours; }

private:
    std::vector<profile::CustomColor> m_colours;
};

}  // namespace devices
