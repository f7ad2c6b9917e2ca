// The key assignments of one device entry found in a profile file's text,
// without building the document: where each key's "Assignment" number stands
// and what it and its "DefaultAssignment" hold. A few changed codes are then
// written into the text in place, and the rest of the file stays byte for
// byte as it was. Profile files are large (the keyboard's hold 170 keys and
// their lights), so a change of a few keys in many profiles costs a scan of
// each text instead of a parse and a render.
//
// The scan takes only what it can vouch for: a file it cannot read as plain
// JSON, a key written with escapes, a repeated member on the way to the keys,
// a key element that is no object or lacks its "Assignment", or a code that is
// no whole number of 0..0xFFFFFF makes it give up, and the caller takes the
// document path instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "profile/ProfileRecords.h"

namespace profile {

struct KeyCodeText {
    size_t at = 0;      // where the "Assignment" number starts in the text
    size_t length = 0;  // its characters
    AssignmentCode code;
    AssignmentCode defaultCode;  // 0 when the key has none
};

enum class KeyListScan {
    kFound,    // keys holds the key list (empty when the entry has none)
    kNoEntry,  // no device entry of that index: no keys to change
    kUnsure,   // the text is not one the scan vouches for
};

KeyListScan FindKeyListCodes(std::string_view text, int deviceIndex,
                             std::vector<KeyCodeText>& keys);

// The text with the keys' codes written at their places (keys as found, with
// their codes changed); the places must come from a scan of this text.
std::string WriteKeyCodes(std::string_view text, const std::vector<KeyCodeText>& keys);

}  // namespace profile
