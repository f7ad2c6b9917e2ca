/*
 * Checks the bytes one code point at a time. The lead byte gives the count of continuation bytes
 * and the first value bits; each continuation byte adds six more bits; the result is then checked
 * for range.
 */
#include "platform/TextCheck.h"

#include <cstdint>

namespace platform {

bool IsUtf8Text(std::string_view text) {
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    const uint8_t* end = p + text.size();
    while (p < end) {
        const uint8_t lead = *p;
        // NUL is valid UTF-8, but it is refused here all the same.
        if (lead == 0) {
            return false;
        }
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        uint32_t cp = 0;
        uint32_t least = 0;
        if ((lead & 0xE0) == 0xC0) {
            more = 1;
            cp = lead & 0x1F;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            more = 2;
            cp = lead & 0x0F;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            more = 3;
            cp = lead & 0x07;
            least = 0x10000;
        } else {
            // Catches a continuation byte (0x80–0xBF) where a lead byte should be, and lead bytes
            // 0xF8 and above.
            return false;
        }
        // Refuses a sequence cut short: lead 0xE2 with only two bytes left gives end - p == 2 <=
        // more, so false.
        if (end - p <= more) {
            return false;
        }
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // least refuses overlong forms: C0 80 decodes to 0, which is below 0x80.
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        p += more + 1;
    }
    return true;
}

}  // namespace platform
