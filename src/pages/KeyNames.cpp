/*
 * Builds each key button's tooltip from the namer's names for the entry's default and current
 * codes, and marks keys whose assigned name differs from their default.
 */
#include "pages/KeyNames.h"

#include <algorithm>

#include "uilib/ControlUI.h"
#include "uilib/ResourceManager.h"

namespace pages {

bool IsKeyOff(const profile::AssignmentCode& code) {
    constexpr uint8_t kKeyboardFamily = 0x20;
    // Type 0 means no function; a keyboard-family code (0x20) with both parameters zero also
    // counts as off.
    return code.type == 0 || (code.type == kKeyboardFamily && code.param1 == 0 && code.param2 == 0);
}

void ShowKeyTooltips(const PagePicture& picture, const std::vector<profile::KeyEntry>& keys,
                     const std::vector<std::string>& macroNames, const IKeyCodeNamer& namer) {
    const auto& resources = DuiLib::CResourceManager::GetInstance();
    const std::string keySet = resources.Translate("Key_Set");
    const std::string off = resources.Translate("close_text");
    // Only the shorter of the picture's keys and the entries is walked; extra buttons keep their
    // tooltips.
    const int count = std::min<int>(picture.KeyCount(), static_cast<int>(keys.size()));
    for (int n = 0; n < count; ++n) {
        DuiLib::CControlUI* button = picture.KeyButton(n);
        if (button == nullptr) {
            continue;
        }
        const profile::KeyEntry& entry = keys[static_cast<std::size_t>(n)];
        const std::string defaultName = namer.CodeName(entry.defaultCode, macroNames);
        const bool keyOff = IsKeyOff(entry.code);
        // A switched-off key shows the translated "close_text" and never reaches the namer.
        const std::string assigned = keyOff ? off : namer.CodeName(entry.code, macroNames);
        button->SetToolTip(defaultName + "\n" + keySet + assigned);
        if (auto* key = dynamic_cast<IKeyLightButton*>(button)) {
            // Names are compared, not codes, so two codes with the same name count as default.
            // Only buttons implementing IKeyLightButton get a mark.
            key->SetAssignmentMark(assigned != defaultName);
        }
    }
}

}  // namespace pages
