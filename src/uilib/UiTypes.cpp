/*
 * Text helpers for attribute values: case-insensitive comparison, colour parsing, and integers,
 * rects and sizes from comma-separated lists. Malformed numbers become 0 or the fallback, and
 * rects and sizes are padded with zeros, so those parsers never fail; only ParseColor reports
 * false.
 */
#include "uilib/UiTypes.h"

#include <cctype>
#include <charconv>
#include <vector>

namespace DuiLib {
namespace {

std::vector<int> ParseInts(std::string_view text) {
    std::vector<int> values;
    size_t pos = 0;
    // The <= bound lets a trailing comma yield a final empty part, so "1,2," gives 1,2,0. Empty
    // text gives a single 0.
    while (pos <= text.size()) {
        size_t comma = text.find(',', pos);
        std::string_view part =
            text.substr(pos, comma == std::string_view::npos ? text.size() - pos : comma - pos);
        // A part that is not a number becomes 0, so "a,5" gives 0,5.
        values.push_back(ParseInt(part));
        if (comma == std::string_view::npos) {
            break;
        }
        pos = comma + 1;
    }
    return values;
}

}  // namespace

std::string ToLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

bool ParseColor(std::string_view text, uint32_t& color) {
    if (text.starts_with('#')) {
        text.remove_prefix(1);
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
    } else {
        return false;
    }
    // After the prefix there must be exactly 6 or 8 hex digits.
    if (text.size() != 6 && text.size() != 8) {
        return false;
    }
    uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // The whole remainder must be hex digits; any leftover character rejects the colour.
    if (error != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    // Six digits get alpha 0xFF, so "#FF8000" gives 0xFFFF8000.
    color = text.size() == 6 ? (0xFF000000u | value) : value;
    return true;
}

uint32_t ParseColorValue(std::string_view text) {
    uint32_t color = 0;
    ParseColor(text, color);
    return color;
}

UiRect ParseRect(std::string_view text) {
    std::vector<int> v = ParseInts(text);
    v.resize(4, 0);
    return {v[0], v[1], v[2], v[3]};
}

UiSize ParseSize(std::string_view text) {
    std::vector<int> v = ParseInts(text);
    v.resize(2, 0);
    return {v[0], v[1]};
}

bool ParseBool(std::string_view text) {
    // Only "true" in any case, or "1", is true; "yes" or "on" are false.
    return EqualsNoCase(text, "true") || text == "1";
}

int ParseInt(std::string_view text, int fallback) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    // Leading spaces and one '+' are removed because from_chars accepts neither.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    // Text after the digits is ignored, so "12px" gives 12. Text that is not a number, or is out
    // of int range, gives the fallback.
    return error == std::errc() ? value : fallback;
}

}  // namespace DuiLib
