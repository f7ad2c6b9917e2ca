/*
 * Names an assignment code for display by switching on code.type. Keyboard codes are built from
 * the modifier bits and the key usage, and table types are named by an exact row of their table.
 * Macros take their name from the caller's list by param1. Codes matching no named row fall back
 * to the keyboard key table, then to hexadecimal text.
 */
#include "lighting/KeyCodeNamer.h"

#include <cstdio>

#include "uilib/ResourceManager.h"

namespace lighting {
namespace {

std::string Translate(const char* key) {
    return DuiLib::CResourceManager::GetInstance().Translate(key);
}

std::string Hex(const AssignmentCode& code) {
    char text[16];
    // Type 0x07, param1 0x01, param2 0x02 gives "0x070102"; each byte pads to two upper-case
    // digits.
    std::snprintf(text, sizeof text, "0x%02X%02X%02X", code.type, code.param1, code.param2);
    return text;
}

std::string Join(const std::string& a, const std::string& b) {
    return a.empty() ? b : a + "+" + b;
}

// Every modifier bit by its row's name, then the key by its usage.
std::string KeyboardName(const AssignmentCode& code) {
    std::string name;
    for (int row = 0; row < kModifierRows; ++row) {
        const KeyboardKeyRow& modifier = KeyboardKeyTable()[static_cast<std::size_t>(row)];
        // Each modifier row adds its name when its bit is set, in row order: param1 0x03 names row
        // 0, then row 1, joined by "+".
        if ((code.param1 & modifier.code.param1) != 0) {
            name = Join(name, Translate(modifier.nameKey));
        }
    }
    if (code.param2 != 0) {
        const int row = FindKeyByUsage(code.param2);
        // A usage with no row is shown in hex, so usage 0x99 without a row reads "0x99".
        char unknown[16];
        std::snprintf(unknown, sizeof unknown, "0x%02X", code.param2);
        name = Join(name, row >= 0 ? Translate(KeyboardKeyTable()[row].nameKey) : unknown);
    }
    return name;
}

std::string RowName(std::span<const NamedCode> rows, const AssignmentCode& code) {
    const int row = FindRow(rows, code);
    // A row with a null name key counts as no match and falls through to the keyboard table.
    if (row >= 0 && rows[static_cast<std::size_t>(row)].nameKey != nullptr) {
        return Translate(rows[static_cast<std::size_t>(row)].nameKey);
    }
    const int key = FindKeyByCode(code);
    return key >= 0 ? Translate(KeyboardKeyTable()[key].nameKey) : Hex(code);
}

}  // namespace

std::string CKeyCodeNamer::CodeName(const AssignmentCode& code,
                                    const std::vector<std::string>& macroNames) const {
    switch (code.type) {
        case 0:
            return {};
        case kTypeKeyboard:
            return KeyboardName(code);
        case kTypeMouseKey:
            return RowName(MouseKeyRows(), code);
        case kTypeDpi:
            return RowName(DpiRows(), code);
        case kTypeMedia:
            return RowName(MediaRows(), code);
        case kTypeSystem:
            return RowName(SystemRows(), code);
        case kTypeSwing:
            // Swing tilts the wheel to the left or right.
            return Translate((code.param2 & 0x80) != 0 ? "mouse_key_right_Swing"
                                                       : "mouse_key_left_Swing");
        case kTypeWheel:
            return Translate((code.param2 & 0x80) != 0 ? "mouse_key_down_Swing"
                                                       : "mouse_key_up_Swing");
        case kTypeFire:
            return Translate("mouse_key_fire_key");
        case kTypeMacro:
        case kTypeMacroCount:
            // A name from the list wins. Past the list's end the name is the translated macro text
            // and param1 + 1, so param1 2 reads as number 3.
            if (code.param1 < macroNames.size()) {
                return macroNames[code.param1];
            }
            return Translate("keyset_macro_text") + " " + std::to_string(code.param1 + 1);
        case kTypeGunKey:
            return Translate("keyset_gun_text") + " " + std::to_string(code.param1 + 1);
        case kTypeShortcut:
            return Translate("mouse_key_shortcut_key");
        default:
            // An unknown type skips every row table and goes straight to the keyboard table, then
            // to hex.
            return RowName({}, code);
    }
}

}  // namespace lighting
