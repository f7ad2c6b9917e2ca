#include "pages/KeyNames.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "uilib/ControlUI.h"
#include "uilib/ResourceManager.h"

namespace pages {
namespace {

struct UsageName {
    uint8_t usage;
    const char* name;
};

// HID keyboard usages other than the letters, digits and F keys.
constexpr UsageName kUsageNames[] = {
    {0x28, "Enter"},
    {0x29, "Esc"},
    {0x2A, "Backspace"},
    {0x2B, "Tab"},
    {0x2C, "Space"},
    {0x2D, "-"},
    {0x2E, "="},
    {0x2F, "["},
    {0x30, "]"},
    {0x31, "\\"},
    {0x32, "#"},
    {0x33, ";"},
    {0x34, "'"},
    {0x35, "`"},
    {0x36, ","},
    {0x37, "."},
    {0x38, "/"},
    {0x39, "Caps Lock"},
    {0x46, "Print Screen"},
    {0x47, "Scroll Lock"},
    {0x48, "Pause"},
    {0x49, "Insert"},
    {0x4A, "Home"},
    {0x4B, "Page Up"},
    {0x4C, "Delete"},
    {0x4D, "End"},
    {0x4E, "Page Down"},
    {0x4F, "Right"},
    {0x50, "Left"},
    {0x51, "Down"},
    {0x52, "Up"},
    {0x53, "Num Lock"},
    {0x54, "Num /"},
    {0x55, "Num *"},
    {0x56, "Num -"},
    {0x57, "Num +"},
    {0x58, "Num Enter"},
    {0x62, "Num 0"},
    {0x63, "Num ."},
    {0x64, "\\ (102nd key)"},
    {0x65, "Menu"},
    {0x85, "Num ,"},
    {0x87, "Ro"},
    {0x88, "Kana"},
    {0x89, "Yen"},
    {0x8A, "Henkan"},
    {0x8B, "Muhenkan"},
    {0x90, "Han/Yeong"},
    {0x91, "Hanja"},
};

// Modifier bits in the order of the boot keyboard report.
constexpr const char* kModifierNames[8] = {"Left Ctrl",  "Left Shift",  "Left Alt",  "Left Win",
                                           "Right Ctrl", "Right Shift", "Right Alt", "Right Win"};

constexpr uint8_t kKeyboardFamily = 0x20;
constexpr uint8_t kFunctionFamily = 0xA0;
constexpr uint8_t kMacroKeyFamily = 0xD0;

std::string UsageNameOf(uint8_t usage) {
    if (usage >= 0x04 && usage <= 0x1D) {
        return std::string(1, static_cast<char>('A' + usage - 0x04));
    }
    if (usage >= 0x1E && usage <= 0x26) {
        return std::string(1, static_cast<char>('1' + usage - 0x1E));
    }
    if (usage == 0x27) {
        return "0";
    }
    if (usage >= 0x3A && usage <= 0x45) {
        return "F" + std::to_string(usage - 0x3A + 1);
    }
    if (usage >= 0x59 && usage <= 0x61) {
        return "Num " + std::to_string(usage - 0x59 + 1);
    }
    for (const UsageName& entry : kUsageNames) {
        if (entry.usage == usage) {
            return entry.name;
        }
    }
    char text[16];
    std::snprintf(text, sizeof text, "Key 0x%02X", usage);
    return text;
}

std::string Hex(const profile::AssignmentCode& code) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%02X%02X%02X", code.type, code.param1, code.param2);
    return text;
}

}  // namespace

bool IsKeyOff(const profile::AssignmentCode& code) {
    return code.type == 0 || (code.type == kKeyboardFamily && code.param1 == 0 && code.param2 == 0);
}

std::string KeyCodeName(const profile::AssignmentCode& code,
                        const std::vector<std::string>& macroNames) {
    if (IsKeyOff(code)) {
        return {};
    }
    switch (code.type) {
        case kKeyboardFamily: {
            std::string name;
            for (int bit = 0; bit < static_cast<int>(std::size(kModifierNames)); ++bit) {
                if ((code.param1 & (1 << bit)) != 0) {
                    name += (name.empty() ? "" : "+") + std::string(kModifierNames[bit]);
                }
            }
            if (code.param2 != 0) {
                name += (name.empty() ? "" : "+") + UsageNameOf(code.param2);
            }
            return name;
        }
        case 0x70:
        case 0x71:
            if (code.param1 < macroNames.size()) {
                return macroNames[code.param1];
            }
            return "Macro " + std::to_string(code.param1 + 1);
        case kFunctionFamily:
            return code.param1 == 0x01 ? "Fn" : "Function " + Hex(code);
        case kMacroKeyFamily:
            return "M" + std::to_string(code.param2);
        default:
            return Hex(code);
    }
}

void ShowKeyTooltips(const PagePicture& picture, const std::vector<profile::KeyEntry>& keys,
                     const std::vector<std::string>& macroNames) {
    const auto& resources = DuiLib::CResourceManager::GetInstance();
    const std::string keySet = resources.Translate("Key_Set");
    const std::string off = resources.Translate("close_text");
    const int count = std::min<int>(picture.KeyCount(), static_cast<int>(keys.size()));
    for (int n = 0; n < count; ++n) {
        DuiLib::CControlUI* button = picture.KeyButton(n);
        if (button == nullptr) {
            continue;
        }
        const profile::KeyEntry& entry = keys[static_cast<std::size_t>(n)];
        const std::string defaultName = KeyCodeName(entry.defaultCode, macroNames);
        const std::string assigned = KeyCodeName(entry.code, macroNames);
        button->SetToolTip(defaultName + "\n" + keySet + (IsKeyOff(entry.code) ? off : assigned));
        if (auto* key = dynamic_cast<IKeyLightButton*>(button)) {
            key->SetAssignmentMark(assigned != defaultName);
        }
    }
}

}  // namespace pages
