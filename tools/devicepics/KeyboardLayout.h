// Where every key position of the keyboard picture sits on a real full-size
// keyboard: x and y of the key's top-left corner and its size, in key units
// (1 unit = the pitch of one ordinary key), with the legend printed on it.
#pragma once

#include <vector>

namespace devicepics {

struct KeyPlace {
    int position;
    double x;
    double y;
    double w;
    double h;
    const char* legend;
    // A key of other national layouts: hidden until a keyboard has it. It
    // lies over part of a wider neighbour, which makes room when both show.
    bool international = false;
};

// The keys of the picture: the ANSI full-size block with navigation cluster
// and keypad, five macro keys on the left and two function keys above the
// keypad, and the keys of the ISO, JIS, Korean and Brazilian layouts over
// the keys that are shorter there. Positions no keyboard has have no key.
const std::vector<KeyPlace>& KeyboardPlaces();

// The picture's size in key units.
constexpr double kKeyboardUnitsWide = 24.0;
constexpr double kKeyboardUnitsHigh = 6.5;

}  // namespace devicepics
