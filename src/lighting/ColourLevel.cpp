/*
 * Skips leading spaces and tabs, reads the decimal digits after them and ignores the rest. The
 * result is capped at 255, and rewritten marks either a cap or no digit at all.
 */
#include "lighting/ColourLevel.h"

namespace lighting {

ColourLevel ParseColourLevel(const std::string& text) {
    constexpr int kMax = 255;
    ColourLevel level;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        digits = true;
        // Saturates at the first value above the maximum: no overflow.
        if (level.value <= kMax) {
            level.value = level.value * 10 + (text[i] - '0');
        }
    }
    // "4000" reads 400, skips the last digit, and ends as 255.
    if (level.value > kMax) {
        level.value = kMax;
        level.rewritten = true;
    }
    if (!digits) {
        level.value = 0;
        level.rewritten = true;
    }
    return level;
}

}  // namespace lighting
