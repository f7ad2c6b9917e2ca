/*
 * Holds one custom colour group, one colour per key position. Load reads it from the profile,
 * Paint and Fill change it, Store writes it back, and DeviceBytes lays it out as three bytes per
 * LED through the tables' LED map.
 */
#include "devices/KeyboardCustomColours.h"

#include "profile/CKeyboardProfiledata.h"

namespace devices {
namespace {

constexpr uint8_t kFullStrength = 255;

}  // namespace

void KeyboardCustomColours::Load(profile::CKeyboardProfiledata& profile, int group) {
    m_colours = profile.ReadCustomColors(group, kKeyPositions);
    // The resize keeps exactly kKeyPositions entries whatever the profile returned, so Paint and
    // DeviceBytes can index every position.
    m_colours.resize(kKeyPositions);
}

void KeyboardCustomColours::Store(profile::CKeyboardProfiledata& profile, int group) const {
    profile.WriteCustomColors(m_colours, group);
}

bool KeyboardCustomColours::Paint(int position, uint8_t red, uint8_t green, uint8_t blue) {
    if (position < 0 || position >= kKeyPositions) {
        return false;
    }
    m_colours[static_cast<std::size_t>(position)] = {red, green, blue, kFullStrength};
    return true;
}

void KeyboardCustomColours::Fill(uint8_t red, uint8_t green, uint8_t blue) {
    for (int p = 0; p < kKeyPositions; ++p) {
        Paint(p, red, green, blue);
    }
}

std::vector<uint8_t> KeyboardCustomColours::DeviceBytes(const KeyboardTables& tables) const {
    const std::size_t leds = static_cast<std::size_t>(tables.KeyCount());
    std::vector<uint8_t> bytes(3 * leds, 0);
    for (int p = 0; p < kKeyPositions; ++p) {
        const uint8_t led = tables.ledMap[static_cast<std::size_t>(p)];
        // Positions without a key, or mapped to an LED past the keyboard's count, are skipped so
        // writes stay inside the 3*N buffer. With 80 LEDs, LED 80 is left out.
        if (led == kNoKey || led >= leds) {
            continue;
        }
        const profile::CustomColor& c = m_colours[static_cast<std::size_t>(p)];
        bytes[3 * led] = c.red;
        bytes[3 * led + 1] = c.green;
        bytes[3 * led + 2] = c.blue;
    }
    return bytes;
}

}  // namespace devices
