// Names of key codes for the tooltips of the keyboard picture: the legend of
// a keyboard key (with its modifiers, joined by "+"), the name of a macro,
// and the keyboard's function keys. The key assignment editor's name tables
// name every other family.
#pragma once

#include <string>
#include <vector>

#include "pages/PagePicture.h"
#include "profile/ProfileRecords.h"

namespace pages {

// Whether a code leaves its key without a function.
bool IsKeyOff(const profile::AssignmentCode& code);

// The name of a code; macros are named from the macro names of the store.
// A key switched off has no name of its own (the caller shows "close_text").
std::string KeyCodeName(const profile::AssignmentCode& code,
                        const std::vector<std::string>& macroNames);

// Gives every key button of the picture its tooltip (the default key's name,
// then "Key_Set" and the assigned name, or "close_text" for a key switched
// off) and marks the keys whose assignment is not their default.
void ShowKeyTooltips(const PagePicture& picture, const std::vector<profile::KeyEntry>& keys,
                     const std::vector<std::string>& macroNames);

}  // namespace pages
