/*
 * Formats numbers to two decimals whatever the locale, and copies reply text into the caller's
 * buffer as bytes or as 16-bit units in host byte order. Text is normally terminated and cut to
 * fit; when the backend asks, it is padded with spaces instead and never terminated.
 */
#include "osconf/ConfReply.h"

#include <charconv>
#include <cstring>

namespace osconf {

namespace {

void PutUnit(unsigned char* out, uint16_t unit) {
    std::memcpy(out, &unit, sizeof unit);
}

// Fills each whole unit with text and then spaces, cuts off what does not fit, and always
// succeeds. In wide mode an odd last byte gets a space: "1.5" in 5 bytes gives '1', '.', ' '.
ConfResult WriteUnterminated(std::string_view text, bool narrow, unsigned char* out,
                             uint32_t size) {
    const uint32_t unitSize = narrow ? 1 : 2;
    uint32_t at = 0;
    for (size_t i = 0; at + unitSize <= size; ++i, at += unitSize) {
        const char c = i < text.size() ? text[i] : ' ';
        if (narrow) {
            out[at] = static_cast<unsigned char>(c);
        } else {
            PutUnit(out + at, static_cast<unsigned char>(c));
        }
    }
    if (at < size) {
        out[at] = ' ';
    }
    return kConfSuccess;
}

}  // namespace

std::string FormatFixed2(double value) {
    char text[64];
    // A fixed form over 64 characters, such as 1e100, fails and reads "0.00"; -0.001 rounds to
    // "-0.00", which is changed below.
    auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    if (error != std::errc()) {
        return "0.00";
    }
    std::string result(text, end);
    if (result == "-0.00") {
        result = "0.00";
    }
    return result;
}

ConfResult WriteReply(std::string_view text, bool narrow, void* buffer, uint32_t size,
                      bool unterminated) {
    auto* out = static_cast<unsigned char*>(buffer);
    if (unterminated) {
        return WriteUnterminated(text, narrow, out, size);
    }
    const uint32_t unitSize = narrow ? 1 : 2;
    // Example: "-46.50" written narrow into 4 bytes gives "-46" plus a terminator and
    // kConfOutOfRange; a buffer with no whole unit gets nothing.
    const uint32_t capacity = size / unitSize;
    if (capacity == 0) {
        return kConfOutOfRange;
    }
    const bool fits = text.size() + 1 <= capacity;
    const size_t count = fits ? text.size() : capacity - 1;
    for (size_t i = 0; i < count; ++i) {
        if (narrow) {
            out[i] = static_cast<unsigned char>(text[i]);
        } else {
            PutUnit(out + 2 * i, static_cast<unsigned char>(text[i]));
        }
    }
    if (narrow) {
        out[count] = 0;
    } else {
        PutUnit(out + 2 * count, 0);
    }
    return fits ? kConfSuccess : kConfOutOfRange;
}

ConfResult WriteText(std::string_view text, char* buffer, uint32_t size) {
    return WriteReply(text, true, buffer, size, false);
}

}  // namespace osconf
