// CKeyCodeNamer: names assignment codes in the current language from the
// name tables of the key assignment editor, for the key tooltips of the
// device pictures: a keyboard key with its modifiers (joined by "+"), a
// mouse, DPI, media, system or keyboard function key by its table row, a
// macro by its name in the store.
#pragma once

#include <string>
#include <vector>

#include "lighting/KeyCodeTables.h"
#include "pages/KeyNames.h"

namespace lighting {

class CKeyCodeNamer : public pages::IKeyCodeNamer {
public:
    std::string CodeName(const AssignmentCode& code,
                         const std::vector<std::string>& macroNames) const override;
};

}  // namespace lighting
