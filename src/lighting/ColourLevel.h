// A colour component typed by the user: the leading decimal digits, read
// without overflowing however many there are, and kept within 0..255.
#pragma once

#include <string>

namespace lighting {

struct ColourLevel {
    int value = 0;
    // The text was changed to show value: above 255, or no digits at all.
    bool rewritten = false;
};

ColourLevel ParseColourLevel(const std::string& text);

}  // namespace lighting
