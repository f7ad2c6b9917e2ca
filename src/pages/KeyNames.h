// The tooltips of the keyboard picture's keys: each key button names the
// position's default key and, after "Key_Set", what the key does now, and is
// marked when that is not its default. The names come from the key
// assignment editor's name tables, through the namer the page is given.
#pragma once

#include <string>
#include <vector>

#include "pages/PagePicture.h"
#include "profile/ProfileRecords.h"

namespace pages {

// Names assignment codes in the current language.
class IKeyCodeNamer {
public:
    virtual ~IKeyCodeNamer() = default;
    // The name of a code; macros are named from macroNames (the page's
    // macro store in order). Empty for a key switched off.
    virtual std::string CodeName(const profile::AssignmentCode& code,
                                 const std::vector<std::string>& macroNames) const = 0;
};

// Whether a code leaves its key without a function.
bool IsKeyOff(const profile::AssignmentCode& code);

// Gives every key button of the picture its tooltip (the default key's name,
// then "Key_Set" and the assigned name, or "close_text" for a key switched
// off) and marks the keys whose assigned name is not their default's.
void ShowKeyTooltips(const PagePicture& picture, const std::vector<profile::KeyEntry>& keys,
                     const std::vector<std::string>& macroNames, const IKeyCodeNamer& namer);

}  // namespace pages
