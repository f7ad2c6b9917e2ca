/*
 * Maps Linux key codes to the fields of a keyboard hook record through one static table of rows,
 * grouped by kind of key. LinuxKeyTable exposes every row, and FindLinuxKey looks up one row by
 * its Linux code. KeyRecordOfLinuxKey builds a whole record from that row plus the press or
 * release and the time. Both input sources in InputCapture call KeyRecordOfLinuxKey for each key
 * event, so a code missing here is a key they cannot report.
 */
#include "platform/LinuxKeyCodes.h"

#include <iterator>

namespace platform {
namespace {

// Linux key codes 1..88 are the set-1 make codes of the same keys; the keys
// sent with the E0 prefix, the keys beyond 88 and the national keys are not.
// The hook reports Pause as 0x45 and Num Lock as 0x45 extended, and the
// right Shift as 0x36 extended.
constexpr LinuxKeyRow kLinuxKeyRows[] = {
    // Modifiers.
    {29, "KEY_LEFTCTRL", 0x1D, false, 0xA2},
    {42, "KEY_LEFTSHIFT", 0x2A, false, 0xA0},
    {56, "KEY_LEFTALT", 0x38, false, 0xA4},
    {125, "KEY_LEFTMETA", 0x5B, true, 0x5B},
    {97, "KEY_RIGHTCTRL", 0x1D, true, 0xA3},
    {54, "KEY_RIGHTSHIFT", 0x36, true, 0xA1},
    {100, "KEY_RIGHTALT", 0x38, true, 0xA5},
    {126, "KEY_RIGHTMETA", 0x5C, true, 0x5C},
    // Letters.
    {30, "KEY_A", 0x1E, false, 0x41},
    {48, "KEY_B", 0x30, false, 0x42},
    {46, "KEY_C", 0x2E, false, 0x43},
    {32, "KEY_D", 0x20, false, 0x44},
    {18, "KEY_E", 0x12, false, 0x45},
    {33, "KEY_F", 0x21, false, 0x46},
    {34, "KEY_G", 0x22, false, 0x47},
    {35, "KEY_H", 0x23, false, 0x48},
    {23, "KEY_I", 0x17, false, 0x49},
    {36, "KEY_J", 0x24, false, 0x4A},
    {37, "KEY_K", 0x25, false, 0x4B},
    {38, "KEY_L", 0x26, false, 0x4C},
    {50, "KEY_M", 0x32, false, 0x4D},
    {49, "KEY_N", 0x31, false, 0x4E},
    {24, "KEY_O", 0x18, false, 0x4F},
    {25, "KEY_P", 0x19, false, 0x50},
    {16, "KEY_Q", 0x10, false, 0x51},
    {19, "KEY_R", 0x13, false, 0x52},
    {31, "KEY_S", 0x1F, false, 0x53},
    {20, "KEY_T", 0x14, false, 0x54},
    {22, "KEY_U", 0x16, false, 0x55},
    {47, "KEY_V", 0x2F, false, 0x56},
    {17, "KEY_W", 0x11, false, 0x57},
    {45, "KEY_X", 0x2D, false, 0x58},
    {21, "KEY_Y", 0x15, false, 0x59},
    {44, "KEY_Z", 0x2C, false, 0x5A},
    // Digits of the main block.
    {2, "KEY_1", 0x02, false, 0x31},
    {3, "KEY_2", 0x03, false, 0x32},
    {4, "KEY_3", 0x04, false, 0x33},
    {5, "KEY_4", 0x05, false, 0x34},
    {6, "KEY_5", 0x06, false, 0x35},
    {7, "KEY_6", 0x07, false, 0x36},
    {8, "KEY_7", 0x08, false, 0x37},
    {9, "KEY_8", 0x09, false, 0x38},
    {10, "KEY_9", 0x0A, false, 0x39},
    {11, "KEY_0", 0x0B, false, 0x30},
    // Editing keys and punctuation.
    {28, "KEY_ENTER", 0x1C, false, 0x0D},
    {1, "KEY_ESC", 0x01, false, 0x1B},
    {14, "KEY_BACKSPACE", 0x0E, false, 0x08},
    {15, "KEY_TAB", 0x0F, false, 0x09},
    {57, "KEY_SPACE", 0x39, false, 0x20},
    {12, "KEY_MINUS", 0x0C, false, 0xBD},
    {13, "KEY_EQUAL", 0x0D, false, 0xBB},
    {26, "KEY_LEFTBRACE", 0x1A, false, 0xDB},
    {27, "KEY_RIGHTBRACE", 0x1B, false, 0xDD},
    {43, "KEY_BACKSLASH", 0x2B, false, 0xDC},
    {39, "KEY_SEMICOLON", 0x27, false, 0xBA},
    {40, "KEY_APOSTROPHE", 0x28, false, 0xDE},
    {41, "KEY_GRAVE", 0x29, false, 0xC0},
    {51, "KEY_COMMA", 0x33, false, 0xBC},
    {52, "KEY_DOT", 0x34, false, 0xBE},
    {53, "KEY_SLASH", 0x35, false, 0xBF},
    {58, "KEY_CAPSLOCK", 0x3A, false, 0x14},
    // Function keys.
    {59, "KEY_F1", 0x3B, false, 0x70},
    {60, "KEY_F2", 0x3C, false, 0x71},
    {61, "KEY_F3", 0x3D, false, 0x72},
    {62, "KEY_F4", 0x3E, false, 0x73},
    {63, "KEY_F5", 0x3F, false, 0x74},
    {64, "KEY_F6", 0x40, false, 0x75},
    {65, "KEY_F7", 0x41, false, 0x76},
    {66, "KEY_F8", 0x42, false, 0x77},
    {67, "KEY_F9", 0x43, false, 0x78},
    {68, "KEY_F10", 0x44, false, 0x79},
    {87, "KEY_F11", 0x57, false, 0x7A},
    {88, "KEY_F12", 0x58, false, 0x7B},
    // The block above the arrows, and the arrows.
    {99, "KEY_SYSRQ", 0x37, true, 0x2C},
    {70, "KEY_SCROLLLOCK", 0x46, false, 0x91},
    {119, "KEY_PAUSE", 0x45, false, 0x13},
    {110, "KEY_INSERT", 0x52, true, 0x2D},
    {102, "KEY_HOME", 0x47, true, 0x24},
    {104, "KEY_PAGEUP", 0x49, true, 0x21},
    {111, "KEY_DELETE", 0x53, true, 0x2E},
    {107, "KEY_END", 0x4F, true, 0x23},
    {109, "KEY_PAGEDOWN", 0x51, true, 0x22},
    {106, "KEY_RIGHT", 0x4D, true, 0x27},
    {105, "KEY_LEFT", 0x4B, true, 0x25},
    {108, "KEY_DOWN", 0x50, true, 0x28},
    {103, "KEY_UP", 0x48, true, 0x26},
    // The numeric keypad: the same make codes as the block above the
    // arrows, without the prefix.
    {69, "KEY_NUMLOCK", 0x45, true, 0x90},
    {98, "KEY_KPSLASH", 0x35, true, 0x6F},
    {55, "KEY_KPASTERISK", 0x37, false, 0x6A},
    {74, "KEY_KPMINUS", 0x4A, false, 0x6D},
    {78, "KEY_KPPLUS", 0x4E, false, 0x6B},
    {96, "KEY_KPENTER", 0x1C, true, 0x101},
    {79, "KEY_KP1", 0x4F, false, 0x61},
    {80, "KEY_KP2", 0x50, false, 0x62},
    {81, "KEY_KP3", 0x51, false, 0x63},
    {75, "KEY_KP4", 0x4B, false, 0x64},
    {76, "KEY_KP5", 0x4C, false, 0x65},
    {77, "KEY_KP6", 0x4D, false, 0x66},
    {71, "KEY_KP7", 0x47, false, 0x67},
    {72, "KEY_KP8", 0x48, false, 0x68},
    {73, "KEY_KP9", 0x49, false, 0x69},
    {82, "KEY_KP0", 0x52, false, 0x60},
    {83, "KEY_KPDOT", 0x53, false, 0x6E},
    {127, "KEY_COMPOSE", 0x5D, true, 0x5D},
    // The keys of other national layouts: the ISO key beside the left
    // Shift, the Brazilian, Japanese and Korean keys.
    {86, "KEY_102ND", 0x56, false, 0xE2},
    {89, "KEY_RO", 0x73, false, 0xC1},
    {124, "KEY_YEN", 0x7D, false, 0xFF},
    {121, "KEY_KPCOMMA", 0x7E, false, 0xC2},
    {94, "KEY_MUHENKAN", 0x7B, false, 0xEB},
    {92, "KEY_HENKAN", 0x79, false, 0xFF},
    {93, "KEY_KATAKANAHIRAGANA", 0x70, false, 0xFF},
    {123, "KEY_HANJA", 0x71, false, 0xE9},
    {122, "KEY_HANGEUL", 0x72, false, 0xFF},
};

}  // namespace

// A span over the static array, so it stays valid for the whole program; rows come in the table's
// grouping order, not sorted by code.
std::span<const LinuxKeyRow> LinuxKeyTable() {
    return {kLinuxKeyRows, std::size(kLinuxKeyRows)};
}

// A linear scan in table order returning the first row with that Linux code, as a pointer into the
// static table. It runs once per captured key.
const LinuxKeyRow* FindLinuxKey(uint16_t linuxCode) {
    for (const LinuxKeyRow& row : kLinuxKeyRows) {
        if (row.linuxCode == linuxCode) {
            return &row;
        }
    }
    // A code no row carries, such as 0, gives nullptr; this is how callers learn a key is unknown.
    return nullptr;
}

// On false the record is left as it was, so the caller must not use it.
bool KeyRecordOfLinuxKey(uint16_t linuxCode, bool release, uint32_t time, KeyHookRecord& record) {
    const LinuxKeyRow* row = FindLinuxKey(linuxCode);
    if (row == nullptr) {
        return false;
    }
    // Reset first so extraInfo and flags from any earlier use come out zero.
    record = {};
    record.vkCode = row->vkCode;
    record.scanCode = row->scanCode;
    // An extended row released gives 0x01 | 0x80 = 0x81, and a plain press gives 0. The Alt flag
    // is never set here; ApplicationInputSource adds it.
    record.flags = (row->extended ? kKeyFlagExtended : 0) | (release ? kKeyFlagUp : 0);
    // The time is copied unchanged; FakeInputSource passes 0 unless told otherwise.
    record.time = time;
    return true;
}

}  // namespace platform
