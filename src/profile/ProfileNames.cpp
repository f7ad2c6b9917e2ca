#include "profile/ProfileNames.h"

#include "profile/WideText.h"

namespace profile {
namespace {

bool IsSpace(wchar_t c) {
    return c == L' ' || (c >= L'\t' && c <= L'\r') || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// The small letter of a capital of the alphabets that have case; any other
// character stays as it is.
wchar_t Folded(wchar_t c) {
    const bool latinCapital = (c >= L'A' && c <= L'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
    if (latinCapital || (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F) ||
        (c >= 0xFF21 && c <= 0xFF3A)) {
        return static_cast<wchar_t>(c + 32);
    }
    if (c >= 0x400 && c <= 0x40F) {
        return static_cast<wchar_t>(c + 80);
    }
    if (c == 0x178) {
        return 0xFF;
    }
    // Latin Extended-A pairs its capitals with the next code point: at even
    // code points up to U+0137 and from U+014A to U+0177, at odd ones between.
    const bool evenPairs = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if ((evenPairs && c % 2 == 0) || (oddPairs && c % 2 == 1)) {
        return static_cast<wchar_t>(c + 1);
    }
    return c;
}

}  // namespace

bool IsBlankName(std::string_view name) {
    for (wchar_t c : Utf8ToWide(name)) {
        if (!IsSpace(c)) {
            return false;
        }
    }
    return true;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a == b) {
        return true;
    }
    const std::wstring wa = Utf8ToWide(a);
    const std::wstring wb = Utf8ToWide(b);
    if (wa.size() != wb.size()) {
        return false;
    }
    for (size_t i = 0; i < wa.size(); ++i) {
        if (Folded(wa[i]) != Folded(wb[i])) {
            return false;
        }
    }
    return true;
}

std::string UniqueName(std::string name, const std::vector<std::string>& taken,
                       const NameRule& next) {
    int changes = 0;
    for (size_t i = 0; i < taken.size();) {
        if (SameNameIgnoringCase(name, taken[i])) {
            name = next(name, ++changes);
            i = 0;
        } else {
            ++i;
        }
    }
    return name;
}

}  // namespace profile
