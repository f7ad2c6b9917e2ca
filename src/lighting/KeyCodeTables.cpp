/*
 * Holds the constant name tables for assignment codes and the lookups over them. Each NamedCode
 * table pairs an exact code with a translation key and is searched with FindRow. The keyboard key
 * table gives each key a virtual-key code, its assignment code, a scan code with its extended
 * flag, and whether that scan code applies. That table is searched by scan code, by usage, by
 * modifier bit or by whole code, and every lookup returns the lowest matching row or -1. Rows 0..7
 * each hold one param1 bit, and the lookups treat the first kModifierRows rows as modifiers.
 * KeyNameTable lays out all translation keys in one array built during compilation: fixed names
 * first, then every keyboard row's name in row order.
 */
#include "lighting/KeyCodeTables.h"

#include <array>
#include <iterator>

namespace lighting {
namespace {

// One row per line, as the tables are read.
// clang-format off
constexpr NamedCode kMouseKeys[] = {
    {{kTypeMouseKey, 0x01, 0}, "mouse_key_left"},
    {{kTypeMouseKey, 0x04, 0}, "mouse_key_middle"},
    {{kTypeMouseKey, 0x02, 0}, "mouse_key_right"},
    {{kTypeMouseKey, 0x10, 0}, "mouse_key_forward"},
    {{kTypeMouseKey, 0x08, 0}, "mouse_key_back"},
};

// The names follow the name table's DPI entries 46..48, in row order.
constexpr NamedCode kDpiActions[] = {
    {{kTypeDpi, 1, 0}, "mouse_key_DPI_add"},
    {{kTypeDpi, 2, 0}, "mouse_key_DPI_sub"},
    {{kTypeDpi, 3, 0}, "mouse_key_DPI_loop"},
};

// Each system row sets one distinct param1 bit with param2 0. FindRow needs the whole code to
// match, so a code with two bits set names no row.
constexpr NamedCode kSystemKeys[] = {
    {{kTypeSystem, 0x01, 0}, "system_power"},
    {{kTypeSystem, 0x02, 0}, "system_sleep"},
    {{kTypeSystem, 0x04, 0}, "system_wake_up"},
};

// Usages of the consumer page, low byte first.
constexpr NamedCode kMediaKeys[] = {
    {{kTypeMedia, 0x83, 0x01}, "media_text"},
    {{kTypeMedia, 0xCD, 0x00}, "media_play"},
    {{kTypeMedia, 0xB7, 0x00}, "media_stop"},
    {{kTypeMedia, 0xB6, 0x00}, "media_prev"},
    {{kTypeMedia, 0xB5, 0x00}, "media_next"},
    {{kTypeMedia, 0xEA, 0x00}, "media_vol_sub"},
    {{kTypeMedia, 0xE9, 0x00}, "media_vol_add"},
    {{kTypeMedia, 0xE2, 0x00}, "media_mute"},
    {{kTypeMedia, 0x23, 0x02}, "web_text"},
    {{kTypeMedia, 0x27, 0x02}, "web_refresh"},
    {{kTypeMedia, 0x26, 0x02}, "wed_stop"},
    {{kTypeMedia, 0x24, 0x02}, "wed_back"},
    {{kTypeMedia, 0x25, 0x02}, "wed_forward"},
    {{kTypeMedia, 0x2A, 0x02}, "wed_favorite"},
    {{kTypeMedia, 0x21, 0x02}, "web_search"},
    {{kTypeMedia, 0x94, 0x01}, "media_mypc"},
    {{kTypeMedia, 0x92, 0x01}, "media_calc"},
    {{kTypeMedia, 0x8A, 0x01}, "media_mail"},
};

// Left Ctrl with a key; the last two have no name of their own.
constexpr NamedCode kShortcuts[] = {
    {{kTypeKeyboard, 0x01, 0x12}, "custem_open"},
    {{kTypeKeyboard, 0x01, 0x11}, "custem_new"},
    {{kTypeKeyboard, 0x01, 0x1D}, "custem_undo"},
    {{kTypeKeyboard, 0x01, 0x16}, "custem_save"},
    {{kTypeKeyboard, 0x01, 0x06}, "custem_copy"},
    {{kTypeKeyboard, 0x01, 0x1B}, "custem_cut"},
    {{kTypeKeyboard, 0x01, 0x19}, "custem_paste"},
    {{kTypeKeyboard, 0x01, 0x09}, "custem_find"},
    {{kTypeKeyboard, 0x01, 0x04}, "custem_select_all"},
    {{kTypeKeyboard, 0x01, 0x2D}, nullptr},
    {{kTypeKeyboard, 0x01, 0x2E}, nullptr},
};

// Name key, virtual-key code, code, scan code, extended, has a scan code.
constexpr KeyboardKeyRow kKeyboardKeys[kKeyboardKeyRows] = {
    {"keyboard_key_LCtrl", 0xA2, {0x20, 0x01, 0x00}, 0x1D, false, true},  // 0
    {"keyboard_key_LShift", 0xA0, {0x20, 0x02, 0x00}, 0x2A, false, true},  // 1
    {"keyboard_key_LAlt", 0xA4, {0x20, 0x04, 0x00}, 0x38, false, true},  // 2
    {"keyboard_key_LWin", 0x5B, {0x20, 0x08, 0x00}, 0x5B, true, true},  // 3
    {"keyboard_key_RCtrl", 0xA3, {0x20, 0x10, 0x00}, 0x1D, true, true},  // 4
    {"keyboard_key_RShift", 0xA1, {0x20, 0x20, 0x00}, 0x36, true, true},  // 5
    {"keyboard_key_RAlt", 0xA5, {0x20, 0x40, 0x00}, 0x38, true, true},  // 6
    {"keyboard_key_RWin", 0x5C, {0x20, 0x80, 0x00}, 0x5C, true, true},  // 7
    {"keyboard_key_A", 0x41, {0x20, 0x00, 0x04}, 0x1E, false, true},  // 8
    {"keyboard_key_B", 0x42, {0x20, 0x00, 0x05}, 0x30, false, true},  // 9
    {"keyboard_key_C", 0x43, {0x20, 0x00, 0x06}, 0x2E, false, true},  // 10
    {"keyboard_key_D", 0x44, {0x20, 0x00, 0x07}, 0x20, false, true},  // 11
    {"keyboard_key_E", 0x45, {0x20, 0x00, 0x08}, 0x12, false, true},  // 12
    {"keyboard_key_F", 0x46, {0x20, 0x00, 0x09}, 0x21, false, true},  // 13
    {"keyboard_key_G", 0x47, {0x20, 0x00, 0x0A}, 0x22, false, true},  // 14
    {"keyboard_key_H", 0x48, {0x20, 0x00, 0x0B}, 0x23, false, true},  // 15
    {"keyboard_key_I", 0x49, {0x20, 0x00, 0x0C}, 0x17, false, true},  // 16
    {"keyboard_key_J", 0x4A, {0x20, 0x00, 0x0D}, 0x24, false, true},  // 17
    {"keyboard_key_K", 0x4B, {0x20, 0x00, 0x0E}, 0x25, false, true},  // 18
    {"keyboard_key_L", 0x4C, {0x20, 0x00, 0x0F}, 0x26, false, true},  // 19
    {"keyboard_key_M", 0x4D, {0x20, 0x00, 0x10}, 0x32, false, true},  // 20
    {"keyboard_key_N", 0x4E, {0x20, 0x00, 0x11}, 0x31, false, true},  // 21
    {"keyboard_key_O", 0x4F, {0x20, 0x00, 0x12}, 0x18, false, true},  // 22
    {"keyboard_key_P", 0x50, {0x20, 0x00, 0x13}, 0x19, false, true},  // 23
    {"keyboard_key_Q", 0x51, {0x20, 0x00, 0x14}, 0x10, false, true},  // 24
    {"keyboard_key_R", 0x52, {0x20, 0x00, 0x15}, 0x13, false, true},  // 25
    {"keyboard_key_S", 0x53, {0x20, 0x00, 0x16}, 0x1F, false, true},  // 26
    {"keyboard_key_T", 0x54, {0x20, 0x00, 0x17}, 0x14, false, true},  // 27
    {"keyboard_key_U", 0x55, {0x20, 0x00, 0x18}, 0x16, false, true},  // 28
    {"keyboard_key_V", 0x56, {0x20, 0x00, 0x19}, 0x2F, false, true},  // 29
    {"keyboard_key_W", 0x57, {0x20, 0x00, 0x1A}, 0x11, false, true},  // 30
    {"keyboard_key_X", 0x58, {0x20, 0x00, 0x1B}, 0x2D, false, true},  // 31
    {"keyboard_key_Y", 0x59, {0x20, 0x00, 0x1C}, 0x15, false, true},  // 32
    {"keyboard_key_Z", 0x5A, {0x20, 0x00, 0x1D}, 0x2C, false, true},  // 33
    {"keyboard_key_1", 0x31, {0x20, 0x00, 0x1E}, 0x02, false, true},  // 34
    {"keyboard_key_2", 0x32, {0x20, 0x00, 0x1F}, 0x03, false, true},  // 35
    {"keyboard_key_3", 0x33, {0x20, 0x00, 0x20}, 0x04, false, true},  // 36
    {"keyboard_key_4", 0x34, {0x20, 0x00, 0x21}, 0x05, false, true},  // 37
    {"keyboard_key_5", 0x35, {0x20, 0x00, 0x22}, 0x06, false, true},  // 38
    {"keyboard_key_6", 0x36, {0x20, 0x00, 0x23}, 0x07, false, true},  // 39
    {"keyboard_key_7", 0x37, {0x20, 0x00, 0x24}, 0x08, false, true},  // 40
    {"keyboard_key_8", 0x38, {0x20, 0x00, 0x25}, 0x09, false, true},  // 41
    {"keyboard_key_9", 0x39, {0x20, 0x00, 0x26}, 0x0A, false, true},  // 42
    {"keyboard_key_0", 0x30, {0x20, 0x00, 0x27}, 0x0B, false, true},  // 43
    {"keyboard_key_Enter", 0x0D, {0x20, 0x00, 0x28}, 0x1C, false, true},  // 44
    {"keyboard_key_Esc", 0x1B, {0x20, 0x00, 0x29}, 0x01, false, true},  // 45
    {"keyboard_key_BackSpace", 0x08, {0x20, 0x00, 0x2A}, 0x0E, false, true},  // 46
    {"keyboard_key_Tab", 0x09, {0x20, 0x00, 0x2B}, 0x0F, false, true},  // 47
    {"keyboard_key_Space", 0x20, {0x20, 0x00, 0x2C}, 0x39, false, true},  // 48
    {"keyboard_key_-", 0xBD, {0x20, 0x00, 0x2D}, 0x0C, false, true},  // 49
    {"keyboard_key_=", 0xBB, {0x20, 0x00, 0x2E}, 0x0D, false, true},  // 50
    {"keyboard_key_[", 0xDB, {0x20, 0x00, 0x2F}, 0x1A, false, true},  // 51
    {"keyboard_key_]", 0xDD, {0x20, 0x00, 0x30}, 0x1B, false, true},  // 52
    {"keyboard_key_xiegang", 0xDC, {0x20, 0x00, 0x31}, 0x2B, false, true},  // 53
    {"keyboard_key_;", 0xBA, {0x20, 0x00, 0x33}, 0x27, false, true},  // 54
    {"keyboard_key_'", 0xDE, {0x20, 0x00, 0x34}, 0x28, false, true},  // 55
    {"keyboard_key_`", 0xC0, {0x20, 0x00, 0x35}, 0x29, false, true},  // 56
    {"keyboard_key_<", 0xBC, {0x20, 0x00, 0x36}, 0x33, false, true},  // 57
    {"keyboard_key_.", 0xBE, {0x20, 0x00, 0x37}, 0x34, false, true},  // 58
    {"keyboard_key_/", 0xBF, {0x20, 0x00, 0x38}, 0x35, false, true},  // 59
    {"keyboard_key_Caplk", 0x14, {0x20, 0x00, 0x39}, 0x3A, false, true},  // 60
    {"keyboard_key_F1", 0x70, {0x20, 0x00, 0x3A}, 0x3B, false, true},  // 61
    {"keyboard_key_F2", 0x71, {0x20, 0x00, 0x3B}, 0x3C, false, true},  // 62
    {"keyboard_key_F3", 0x72, {0x20, 0x00, 0x3C}, 0x3D, false, true},  // 63
    {"keyboard_key_F4", 0x73, {0x20, 0x00, 0x3D}, 0x3E, false, true},  // 64
    {"keyboard_key_F5", 0x74, {0x20, 0x00, 0x3E}, 0x3F, false, true},  // 65
    {"keyboard_key_F6", 0x75, {0x20, 0x00, 0x3F}, 0x40, false, true},  // 66
    {"keyboard_key_F7", 0x76, {0x20, 0x00, 0x40}, 0x41, false, true},  // 67
    {"keyboard_key_F8", 0x77, {0x20, 0x00, 0x41}, 0x42, false, true},  // 68
    {"keyboard_key_F9", 0x78, {0x20, 0x00, 0x42}, 0x43, false, true},  // 69
    {"keyboard_key_F10", 0x79, {0x20, 0x00, 0x43}, 0x44, false, true},  // 70
    {"keyboard_key_F11", 0x7A, {0x20, 0x00, 0x44}, 0x57, false, true},  // 71
    {"keyboard_key_F12", 0x7B, {0x20, 0x00, 0x45}, 0x58, false, true},  // 72
    {"keyboard_key_Print Scr", 0x2C, {0x20, 0x00, 0x46}, 0x37, true, true},  // 73
    {"keyboard_key_Scroll Lock", 0x91, {0x20, 0x00, 0x47}, 0x46, false, true},  // 74
    {"keyboard_key_Pause", 0x13, {0x20, 0x00, 0x48}, 0x45, false, true},  // 75
    {"keyboard_key_Insert", 0x2D, {0x20, 0x00, 0x49}, 0x52, true, true},  // 76
    {"keyboard_key_Home", 0x24, {0x20, 0x00, 0x4A}, 0x47, true, true},  // 77
    {"keyboard_key_Page Up", 0x21, {0x20, 0x00, 0x4B}, 0x49, true, true},  // 78
    {"keyboard_key_Delete", 0x2E, {0x20, 0x00, 0x4C}, 0x53, true, true},  // 79
    {"keyboard_key_End", 0x23, {0x20, 0x00, 0x4D}, 0x4F, true, true},  // 80
    {"keyboard_key_Page Down", 0x22, {0x20, 0x00, 0x4E}, 0x51, true, true},  // 81
    {"keyboard_key_Right", 0x27, {0x20, 0x00, 0x4F}, 0x4D, true, true},  // 82
    {"keyboard_key_Left", 0x25, {0x20, 0x00, 0x50}, 0x4B, true, true},  // 83
    {"keyboard_key_Down", 0x28, {0x20, 0x00, 0x51}, 0x50, true, true},  // 84
    {"keyboard_key_Up", 0x26, {0x20, 0x00, 0x52}, 0x48, true, true},  // 85
    {"keyboard_key_Num Lock", 0x90, {0x20, 0x00, 0x53}, 0x45, true, true},  // 86
    {"keyboard_key_Num /", 0x6F, {0x20, 0x00, 0x54}, 0x35, true, true},  // 87
    {"keyboard_key_Num *", 0x6A, {0x20, 0x00, 0x55}, 0x37, false, true},  // 88
    {"keyboard_key_Num -", 0x6D, {0x20, 0x00, 0x56}, 0x4A, false, true},  // 89
    {"keyboard_key_Num +", 0x6B, {0x20, 0x00, 0x57}, 0x4E, false, true},  // 90
    {"keyboard_key_Num Enter", 0x101, {0x20, 0x00, 0x58}, 0x1C, true, true},  // 91
    {"keyboard_key_Num 1", 0x61, {0x20, 0x00, 0x59}, 0x4F, false, true},  // 92
    {"keyboard_key_Num 2", 0x62, {0x20, 0x00, 0x5A}, 0x50, false, true},  // 93
    {"keyboard_key_Num 3", 0x63, {0x20, 0x00, 0x5B}, 0x51, false, true},  // 94
    {"keyboard_key_Num 4", 0x64, {0x20, 0x00, 0x5C}, 0x4B, false, true},  // 95
    {"keyboard_key_Num 5", 0x65, {0x20, 0x00, 0x5D}, 0x4C, false, true},  // 96
    {"keyboard_key_Num 6", 0x66, {0x20, 0x00, 0x5E}, 0x4D, false, true},  // 97
    {"keyboard_key_Num 7", 0x67, {0x20, 0x00, 0x5F}, 0x47, false, true},  // 98
    {"keyboard_key_Num 8", 0x68, {0x20, 0x00, 0x60}, 0x48, false, true},  // 99
    {"keyboard_key_Num 9", 0x69, {0x20, 0x00, 0x61}, 0x49, false, true},  // 100
    {"keyboard_key_Num 0", 0x60, {0x20, 0x00, 0x62}, 0x52, false, true},  // 101
    {"keyboard_key_Decimal", 0x6E, {0x20, 0x00, 0x63}, 0x53, false, true},  // 102
    {"keyboard_key_App", 0x5D, {0x20, 0x00, 0x65}, 0x5D, true, true},  // 103
    {"keyboard_key_K45", 0xE2, {0x20, 0x00, 0x64}, 0x56, false, true},  // 104
    {"keyboard_key_K56", 0xC1, {0x20, 0x00, 0x87}, 0x73, false, true},  // 105
    {"keyboard_key_K14", 0xFF, {0x20, 0x00, 0x89}, 0x7D, false, true},  // 106
    {"keyboard_key_K107", 0xC2, {0x20, 0x00, 0x85}, 0x7E, false, true},  // 107
    {"keyboard_key_K131", 0xEB, {0x20, 0x00, 0x8B}, 0x7B, false, true},  // 108
    {"keyboard_key_K132", 0xFF, {0x20, 0x00, 0x8A}, 0x79, false, true},  // 109
    {"keyboard_key_K133", 0xFF, {0x20, 0x00, 0x88}, 0x70, false, true},  // 110
    {"keyboard_key_K150", 0xE9, {0x20, 0x00, 0x91}, 0x71, false, true},  // 111
    {"keyboard_key_K151", 0xFF, {0x20, 0x00, 0x90}, 0x72, false, true},  // 112
    {"keyboard_key_K42", 0xBF, {0x20, 0x00, 0x32}, 0, false, false},  // 113
    {"keyboard_key_Launch App2", 0xB7, {0x30, 0x92, 0x01}, 0, false, false},  // 114
    {"keyboard_key_Browaer Home", 0xAC, {0x30, 0x23, 0x02}, 0, false, false},  // 115
    {"keyboard_key_Media Play Pause", 0xB3, {0x30, 0xCD, 0x00}, 0, false, false},  // 116
    {"keyboard_key_Browser Search", 0xAA, {0x30, 0x21, 0x02}, 0, false, false},  // 117
    {"keyboard_key_Launch Mail", 0xB4, {0x30, 0x8A, 0x01}, 0, false, false},  // 118
    {"keyboard_key_Volume Up", 0xAF, {0x30, 0xE9, 0x00}, 0, false, false},  // 119
    {"keyboard_key_Volume Mute", 0xAD, {0x30, 0xE2, 0x00}, 0, false, false},  // 120
    {"keyboard_key_Media Stop", 0xB2, {0x30, 0xB7, 0x00}, 0, false, false},  // 121
    {"keyboard_key_Volume Down", 0xAE, {0x30, 0xEA, 0x00}, 0, false, false},  // 122
    {"keyboard_key_Browser Favorites", 0xAB, {0x30, 0x2A, 0x02}, 0, false, false},  // 123
    {"keyboard_key_Browser ForWard", 0xA7, {0x30, 0x25, 0x02}, 0, false, false},  // 124
    {"keyboard_key_Browser Back", 0xA6, {0x30, 0x24, 0x02}, 0, false, false},  // 125
    {"keyboard_key_Media Prev Track", 0xB1, {0x30, 0xB6, 0x00}, 0, false, false},  // 126
    {"keyboard_key_Media Next Track", 0xB0, {0x30, 0xB5, 0x00}, 0, false, false},  // 127
    {"keyboard_key_Computer", 0xB6, {0x30, 0x94, 0x01}, 0, false, false},  // 128
    {"keyboard_key_Browser Refresh", 0xA8, {0x30, 0x27, 0x02}, 0, false, false},  // 129
    {"wed_stop", 0xA9, {0x30, 0x26, 0x02}, 0, false, false},  // 130
    {"keyboard_key_Launch Media Select", 0xB5, {0x30, 0x83, 0x01}, 0, false, false},  // 131
    {"keyboard_key_Power", 0x103, {0x40, 0x01, 0x00}, 0, false, false},  // 132
    {"keyboard_key_Sleep", 0x104, {0x40, 0x02, 0x00}, 0, false, false},  // 133
    {"keyboard_key_Wakeup", 0x105, {0x40, 0x04, 0x00}, 0, false, false},  // 134
    {"keyboard_key_M1", 0x00, {0xD0, 0xA2, 0x01}, 0, false, false},  // 135
    {"keyboard_key_M2", 0x00, {0xD0, 0xA2, 0x02}, 0, false, false},  // 136
    {"keyboard_key_M3", 0x00, {0xD0, 0xA2, 0x03}, 0, false, false},  // 137
    {"keyboard_key_M4", 0x00, {0xD0, 0xA2, 0x04}, 0, false, false},  // 138
    {"keyboard_key_M5", 0x00, {0xD0, 0xA2, 0x05}, 0, false, false},  // 139
    {"keyboard_key_FN", 0x00, {0xA0, 0x01, 0x00}, 0, false, false},  // 140
    {"keyboard_key_GM", 0x00, {0xA0, 0x1B, 0x00}, 0, false, false},  // 141
};

// The fixed names at the head of the key name table, read by position. Names repeat, so an entry
// is known by its index, not its text. Entries 46..48 are the DPI names in kDpiActions's order,
// and 53..57 are the mouse key names in kMouseKeys's order.
constexpr const char* kOwnNames[] = {
    "custem_cut", "custem_copy", "custem_paste", "custem_undo", "custem_select_all",
    "custem_find", "custem_new", "custem_save", "custem_open", "mouse_key_left",
    "mouse_key_middle", "mouse_key_right", "mouse_key_forward", "mouse_key_back",
    "mouse_key_fire_key", "mouse_key_shortcut_key", "win_key_text", "mouse_key_smart_key",
    "close_text", "mouse_key_DPI_loop", "mouse_key_DPI_add", "mouse_key_DPI_sub",
    "mouse_key_DPI_shift", "show_window", "system_power", "system_sleep", "system_wake_up",
    "mouse_key_fire_key", "media_text", "media_play", "media_stop", "media_prev", "media_next",
    "media_vol_sub", "media_vol_add", "media_mute", "web_text", "web_refresh", "wed_stop",
    "wed_back", "wed_forward", "wed_favorite", "web_search", "media_mypc", "media_calc",
    "media_mail", "mouse_key_DPI_add", "mouse_key_DPI_sub", "mouse_key_DPI_loop",
    "mouse_key_up_Swing", "mouse_key_down_Swing", "mouse_key_left_Swing",
    "mouse_key_right_Swing", "mouse_key_left", "mouse_key_middle", "mouse_key_right",
    "mouse_key_forward", "mouse_key_back",
};
// Pins the fixed part at 58 entries, so every keyboard row's name lands at index 58 plus its row;
// row 8's name is at 66.
static_assert(std::size(kOwnNames) == 58);
// clang-format on

constexpr std::array<const char*, kKeyNameTableSize> kKeyNames = [] {
    // Value-initialised, so any slot past the fixed names and the keyboard rows stays a null
    // pointer.
    std::array<const char*, kKeyNameTableSize> names{};
    for (std::size_t i = 0; i < std::size(kOwnNames); ++i) {
        names[i] = kOwnNames[i];
    }
    // The lambda runs during compilation, so a table too small for 58 names plus every keyboard
    // row is rejected then, not at run time.
    for (int row = 0; row < kKeyboardKeyRows; ++row) {
        // Row order is kept, so a row index from the keyboard lookups maps straight to its name
        // slot.
        names[std::size(kOwnNames) + static_cast<std::size_t>(row)] = kKeyboardKeys[row].nameKey;
    }
    return names;
}();

}  // namespace

// Each accessor returns a span over a static table, so the rows stay valid for the whole run.
std::span<const NamedCode> MouseKeyRows() {
    return kMouseKeys;
}
std::span<const NamedCode> DpiRows() {
    return kDpiActions;
}
std::span<const NamedCode> SystemRows() {
    return kSystemKeys;
}
std::span<const NamedCode> MediaRows() {
    // A two-byte usage is split with the low byte in param1 and the high byte in param2, so 0x0223
    // is stored as 0x23, 0x02.
    return kMediaKeys;
}
std::span<const NamedCode> ShortcutRows() {
    // Two rows carry a null name key, so callers must check nameKey before translating. Each
    // param2 is a usage found in the keyboard table: 0x12 is row 22's key, and the unnamed 0x2D
    // and 0x2E are rows 49 and 50.
    return kShortcuts;
}

int FindRow(std::span<const NamedCode> rows, const AssignmentCode& code) {
    // A linear scan: the first row whose whole code equals the given one wins. An empty span, or
    // no match, gives -1.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].code == code) {
            return static_cast<int>(i);
        }
    }
    // -1 is the only failure value, so callers test for row >= 0 before indexing.
    return -1;
}

std::span<const KeyboardKeyRow> KeyboardKeyTable() {
    // Row order matters: lookups return the first matching row, and the key name table puts each
    // row's name at 58 plus its index. Rows from 113 on have no scan code.
    return kKeyboardKeys;
}

int FindKeyByScanCode(uint32_t scanCode, bool extended) {
    // Only the first kScanCodeRows rows are searched. A row needs hasScanCode, the same scan code
    // and the same extended flag. The flag tells apart rows that share a scan code: rows 0 and 4
    // share 0x1D, and rows 44 and 91 share 0x1C.
    for (int row = 0; row < kScanCodeRows; ++row) {
        const KeyboardKeyRow& key = kKeyboardKeys[row];
        if (key.hasScanCode && key.scanCode == scanCode && key.extended == extended) {
            return row;
        }
    }
    return -1;
}

int FindKeyByUsage(uint8_t usage) {
    // The modifier rows are skipped, and a row matches only with type kTypeKeyboard, param1 0 and
    // the usage as param2. The scan is not limited to scan-code rows, so usage 0x32 finds row 113,
    // which has no scan code. Rows of other types never match.
    for (int row = kModifierRows; row < kKeyboardKeyRows; ++row) {
        const AssignmentCode& code = kKeyboardKeys[row].code;
        if (code.type == kTypeKeyboard && code.param1 == 0 && code.param2 == usage) {
            return row;
        }
    }
    return -1;
}

int FindModifierRow(uint8_t bit) {
    for (int row = 0; row < kModifierRows; ++row) {
        // The bit must equal a row's param1 exactly: 0x02 gives row 1, while a combined mask such
        // as 0x03 gives -1.
        if (kKeyboardKeys[row].code.param1 == bit) {
            return row;
        }
    }
    return -1;
}

int FindKeyByCode(const AssignmentCode& code) {
    // Compares the whole code against every row, of any type, and returns the first equal one.
    // RowName falls back to this when a code has no named row in its own table.
    for (int row = 0; row < kKeyboardKeyRows; ++row) {
        if (kKeyboardKeys[row].code == code) {
            return row;
        }
    }
    return -1;
}

int ModifierOptionOfRow(int row) {
    // For rows 0..7 the result makes the left and right rows of one kind share a value. Rows 0..3
    // give 1..4. Row 4 gives 5 % 5 + 5 / 5 = 1, and row 6 gives 7 % 5 + 7 / 5 = 2 + 1 = 3, the
    // same as row 2.
    return (row + 1) % 5 + (row + 1) / 5;
}

std::span<const char* const> KeyNameTable() {
    // Fixed names come first, then keyboard row names; slots past those are null, so callers must
    // check each entry.
    return kKeyNames;
}

}  // namespace lighting
