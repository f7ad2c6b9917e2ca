// The vocabulary of key assignments: the categories of the key assignment
// editor, the code tables behind its lists (mouse keys, DPI actions, media
// keys, system keys, shortcuts, keyboard keys with their virtual-key and
// scan codes) and the language keys that name them. The row number of a
// table is the item index of the editor's list that shows it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "profile/ProfileRecords.h"

namespace lighting {

using profile::AssignmentCode;

// The categories of the function list ("keyset_function_combo" user data
// and the page of "function_switch_tablayout").
enum KeyCategory : int {
    kCategoryNone = -1,
    kCategoryDefault = 0,
    kCategoryMouseKey = 1,
    kCategorySwing = 2,
    kCategoryWheel = 3,
    kCategoryDpi = 4,
    kCategoryFire = 5,
    kCategoryKeyboard = 6,
    kCategoryMedia = 7,
    kCategorySystem = 8,
    kCategoryMacro = 9,
    kCategoryGunKey = 10,
    kCategoryShortcut = 11,
};

// Assignment types (the first byte of a code).
constexpr uint8_t kTypeMouseKey = 0x10;
constexpr uint8_t kTypeSwing = 0x11;
constexpr uint8_t kTypeWheel = 0x12;
constexpr uint8_t kTypeDpi = 0x13;
constexpr uint8_t kTypeFire = 0x14;
constexpr uint8_t kTypeKeyboard = 0x20;
constexpr uint8_t kTypeMedia = 0x30;
constexpr uint8_t kTypeSystem = 0x40;
constexpr uint8_t kTypeMacro = 0x70;
constexpr uint8_t kTypeMacroCount = 0x71;
constexpr uint8_t kTypeGunKey = 0x72;
constexpr uint8_t kTypeFunction = 0xA0;
constexpr uint8_t kTypeShortcut = 0xB0;
constexpr uint8_t kTypeMacroKey = 0xD0;

// The repeat item of a macro that plays it a number of times.
constexpr int kMacroRepeatCountItem = 4;

// A row of a list: its code and the language key of its name.
struct NamedCode {
    AssignmentCode code;
    const char* nameKey;
};

std::span<const NamedCode> MouseKeyRows();  // 5 rows
std::span<const NamedCode> DpiRows();       // 3 rows
std::span<const NamedCode> SystemRows();    // 3 rows
std::span<const NamedCode> MediaRows();     // 18 rows: consumer usages
std::span<const NamedCode> ShortcutRows();  // 11 rows: left Ctrl with a key

// The row of a list whose code is code, or -1.
int FindRow(std::span<const NamedCode> rows, const AssignmentCode& code);

// A row of the keyboard key table. Rows 0..112 also carry the key's set-1
// make code and whether it is sent with the E0 prefix.
struct KeyboardKeyRow {
    const char* nameKey;
    uint16_t vkCode;
    AssignmentCode code;
    uint8_t scanCode;
    bool extended;
    bool hasScanCode;
};

constexpr int kKeyboardKeyRows = 142;
constexpr int kModifierRows = 8;    // rows 0..7: left Ctrl ... right Windows
constexpr int kScanCodeRows = 113;  // rows 0..112 carry scan codes

std::span<const KeyboardKeyRow> KeyboardKeyTable();

// The first of rows 0..112 with this scan code and extended flag, or -1.
int FindKeyByScanCode(uint32_t scanCode, bool extended);
// The first row from row 8 on of a plain keyboard key (type 0x20, no
// modifier) with this HID usage, or -1.
int FindKeyByUsage(uint8_t usage);
// The modifier row (0..7) whose modifier bit is bit, or -1.
int FindModifierRow(uint8_t bit);
// The first row of the whole table whose code is code, or -1.
int FindKeyByCode(const AssignmentCode& code);

// The modifier option (1 Ctrl, 2 Shift, 3 Alt, 4 Windows) of modifier row j:
// the left and right keys of a kind share one option.
int ModifierOptionOfRow(int row);

// The language keys that name assignments: 58 keys of their own, then the
// names of the keyboard key table's rows (index 58 + row).
constexpr int kKeyNameTableSize = 58 + kKeyboardKeyRows;
std::span<const char* const> KeyNameTable();

}  // namespace lighting
