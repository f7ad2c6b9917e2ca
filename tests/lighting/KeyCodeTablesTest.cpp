// The code tables of key assignments: the rows the lists and the capture
// rely on, every name in both languages, and for each key of the keyboard
// table that has a scan code, a test that the key as Linux reports it (the
// kernel's key code for the key's HID usage) is captured as that row.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>

#include "lighting/KeyCodeNamer.h"
#include "lighting/KeyCodeTables.h"
#include "platform/InputCapture.h"
#include "platform/LinuxKeyCodes.h"
#include "support/QtApp.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ResourceManager.h"

namespace {

using lighting::KeyboardKeyTable;
using profile::AssignmentCode;

TEST(KeyCodeTablesTest, TheRowsTheListsAndTheCaptureRelyOn) {
    // The keyboard table has 142 rows. The name table holds 58 other names first, indices 0 to 57,
    // ending with mouse_key_back. So keyboard row r has name 58 + r, and 58 + 142 gives the 200
    // checked next.
    ASSERT_EQ(KeyboardKeyTable().size(), 142u);
    ASSERT_EQ(lighting::KeyNameTable().size(), 200u);
    // Each case pins one keyboard row: its name key, its virtual key code and the assignment code
    // it stores.
    struct Case {
        int row;
        const char* nameKey;
        uint16_t vk;
        AssignmentCode code;
    };
    const Case cases[] = {
        {0, "keyboard_key_LCtrl", 0xA2, {0x20, 0x01, 0}},
        {7, "keyboard_key_RWin", 0x5C, {0x20, 0x80, 0}},
        {8, "keyboard_key_A", 0x41, {0x20, 0, 0x04}},
        {33, "keyboard_key_Z", 0x5A, {0x20, 0, 0x1D}},
        {43, "keyboard_key_0", 0x30, {0x20, 0, 0x27}},
        {53, "keyboard_key_xiegang", 0xDC, {0x20, 0, 0x31}},
        {56, "keyboard_key_`", 0xC0, {0x20, 0, 0x35}},
        {57, "keyboard_key_<", 0xBC, {0x20, 0, 0x36}},
        {72, "keyboard_key_F12", 0x7B, {0x20, 0, 0x45}},
        {91, "keyboard_key_Num Enter", 0x101, {0x20, 0, 0x58}},
        {101, "keyboard_key_Num 0", 0x60, {0x20, 0, 0x62}},
        {103, "keyboard_key_App", 0x5D, {0x20, 0, 0x65}},
        {112, "keyboard_key_K151", 0xFF, {0x20, 0, 0x90}},
        {113, "keyboard_key_K42", 0xBF, {0x20, 0, 0x32}},
        {114, "keyboard_key_Launch App2", 0xB7, {0x30, 0x92, 0x01}},
        {130, "wed_stop", 0xA9, {0x30, 0x26, 0x02}},
        {131, "keyboard_key_Launch Media Select", 0xB5, {0x30, 0x83, 0x01}},
        {134, "keyboard_key_Wakeup", 0x105, {0x40, 0x04, 0}},
        {135, "keyboard_key_M1", 0, {0xD0, 0xA2, 1}},
        {139, "keyboard_key_M5", 0, {0xD0, 0xA2, 5}},
        {140, "keyboard_key_FN", 0, {0xA0, 0x01, 0}},
        {141, "keyboard_key_GM", 0, {0xA0, 0x1B, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nameKey);
        const lighting::KeyboardKeyRow& row = KeyboardKeyTable()[c.row];
        EXPECT_STREQ(row.nameKey, c.nameKey);
        EXPECT_EQ(row.vkCode, c.vk);
        EXPECT_EQ(row.code, c.code);
        // Only rows 0 to 112 have a scan code. This is the same range the capture test below is
        // instantiated over.
        EXPECT_EQ(row.hasScanCode, c.row < 113);
        // Row 91 must sit at name index 149, so both tables stay in step.
        EXPECT_STREQ(lighting::KeyNameTable()[58 + c.row], c.nameKey);
    }
    EXPECT_STREQ(lighting::KeyNameTable()[0], "custem_cut");
    EXPECT_STREQ(lighting::KeyNameTable()[28], "media_text");
    EXPECT_STREQ(lighting::KeyNameTable()[57], "mouse_key_back");
    // The left and right modifier of a kind share one option.
    for (int row = 0; row < 8; ++row) {
        // Rows 0 to 3 are the left modifiers and rows 4 to 7 the right ones. Row 1 and row 5 both
        // give option 2.
        EXPECT_EQ(lighting::ModifierOptionOfRow(row), row % 4 + 1) << row;
    }
    EXPECT_EQ(lighting::MediaRows().size(), 18u);
    EXPECT_EQ(lighting::ShortcutRows()[4].code, (AssignmentCode{0x20, 0x01, 0x06}));
    EXPECT_EQ(lighting::MouseKeyRows()[1].code, (AssignmentCode{0x10, 0x04, 0}));
}

// Every name key is checked in both language files. That covers the name table and each named row
// of the mouse, DPI, system, media and shortcut lists, with duplicates merged by the set.
TEST(KeyCodeTablesTest, EveryNameHasATextInBothLanguages) {
    testing_support::EnsureApp();
    DuiLib::CPaintManagerUI::SetResourcePath(ZENTOR_SOURCE_DIR "/skin/");
    std::set<std::string> keys;
    for (const char* key : lighting::KeyNameTable()) {
        keys.insert(key);
    }
    for (auto rows : {lighting::MouseKeyRows(), lighting::DpiRows(), lighting::SystemRows(),
                      lighting::MediaRows(), lighting::ShortcutRows()}) {
        for (const lighting::NamedCode& row : rows) {
            // A row without a name key has no text to look up, so it is skipped.
            if (row.nameKey != nullptr) {
                keys.insert(row.nameKey);
            }
        }
    }
    auto& resources = DuiLib::CResourceManager::GetInstance();
    for (const char* language : {"lan_en.xml", "lan_cn.xml"}) {
        // Each language is loaded in turn. A key that is missing or maps to an empty text fails
        // with the key and the file named.
        ASSERT_TRUE(resources.LoadLanguage(language));
        for (const std::string& key : keys) {
            const std::string* text = resources.FindText(key);
            EXPECT_TRUE(text != nullptr && !text->empty()) << key << " in " << language;
        }
    }
    // The resource manager is process-wide, so the Chinese pass is undone here.
    resources.LoadLanguage("lan_en.xml");
}

// The code namer is checked on English texts. Macro codes take their name from the given list by
// index, so 0x70 with index 1 names "Build". An index the list does not reach gives a number, so
// 0x71 with index 5 names "Macro 6". Codes with no name fall back to hex: a bare usage shows as
// "0xE8", and a whole code shows its three bytes as "0xA02400". Modifier bits are joined with "+"
// before the key.
TEST(KeyCodeTablesTest, TheNamerNamesEveryFamily) {
    testing_support::EnsureApp();
    DuiLib::CPaintManagerUI::SetResourcePath(ZENTOR_SOURCE_DIR "/skin/");
    DuiLib::CResourceManager::GetInstance().LoadLanguage("lan_en.xml");
    const lighting::CKeyCodeNamer namer;
    const std::vector<std::string> macros = {"Reload", "Build"};
    struct Case {
        AssignmentCode code;
        const char* name;
    };
    // clang-format off
    const Case cases[] = {
        {{0x20, 0, 0x29}, "Esc"},
        {{0x20, 0x11, 0x04}, "Left Ctrl+Right Ctrl+A"},
        {{0x20, 0x02, 0}, "Left Shift"},
        {{0x20, 0, 0x32}, "#"},
        {{0x20, 0, 0xE8}, "0xE8"},
        {{0x30, 0xCD, 0}, "Play/Pause"},
        {{0x40, 0x02, 0}, "Sleep"},
        {{0x10, 0x08, 0}, "Back button"},
        {{0x13, 3, 0}, "DPI cycle"},
        {{0x70, 1, 0}, "Build"},
        {{0x71, 5, 3}, "Macro 6"},
        {{0x72, 0, 0}, "Gun 1"},
        {{0xA0, 0x01, 0}, "Fn"},
        {{0xD0, 0xA2, 3}, "G3"},
        {{0xA0, 0x24, 0}, "0xA02400"},
        {{0x12, 0x35, 0xFB}, "Wheel down"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(namer.CodeName(c.code, macros), c.name);
    }
}

// The kernel's key code of each HID keyboard usage the table has (as its HID
// input driver maps them).
const std::map<uint8_t, uint16_t>& LinuxCodeOfUsage() {
    // The map is built once, on the first call, and shared by every parameterized test.
    static const std::map<uint8_t, uint16_t> codes = [] {
        std::map<uint8_t, uint16_t> m;
        // letters[i] is the key code for usage 0x04 + i, which runs A to Z. For example, A (0x04)
        // gives 30, as the editor test presses it.
        const uint16_t letters[] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
        for (int i = 0; i < 26; ++i) {
            m[static_cast<uint8_t>(0x04 + i)] = letters[i];
        }
        // The rest follow on from usage 0x1E without a gap, so index i is usage 0x1E + i. Usage
        // 0x58 is index 58 and gives 96, and 0x64 is index 70 and gives 86. Usages 0x31 and 0x32
        // both give 43.
        const uint16_t rest[] = {
            2,  3,  4,  5,  6,  7,  8,   9,   10,  11,  28,  1,   14,  15,  57,  12,  13,  26,
            27, 43, 43, 39, 40, 41, 51,  52,  53,  58,  59,  60,  61,  62,  63,  64,  65,  66,
            67, 68, 87, 88, 99, 70, 119, 110, 102, 104, 111, 107, 109, 106, 105, 108, 103, 69,
            98, 55, 74, 78, 96, 79, 80,  81,  75,  76,  77,  71,  72,  73,  82,  83,  86,  127};
        for (int i = 0; i < static_cast<int>(std::size(rest)); ++i) {
            m[static_cast<uint8_t>(0x1E + i)] = rest[i];
        }
        // The usages above the run are set one by one; 0x90 gives 122, the Han/Yeong key of the
        // editor test.
        m[0x85] = 121;
        m[0x87] = 89;
        m[0x88] = 93;
        m[0x89] = 124;
        m[0x8A] = 92;
        m[0x8B] = 94;
        m[0x90] = 122;
        m[0x91] = 123;
        return m;
    }();
    return codes;
}

// Left Ctrl, Shift, Alt, Windows, then the right ones.
constexpr uint16_t kModifierCodes[8] = {29, 42, 56, 125, 97, 54, 100, 126};

// The parameter is a keyboard table row index.
class KeyRowCaptureTest : public ::testing::TestWithParam<int> {};

TEST_P(KeyRowCaptureTest, TheLinuxKeyIsCapturedAsThisRow) {
    const int row = GetParam();
    const lighting::KeyboardKeyRow& key = KeyboardKeyTable()[row];
    ASSERT_TRUE(key.hasScanCode);
    const uint16_t linuxCode =
        row < 8 ? kModifierCodes[row] : LinuxCodeOfUsage().at(key.code.param2);
    platform::KeyHookRecord record;
    ASSERT_TRUE(platform::KeyRecordOfLinuxKey(linuxCode, false, 0, record));
    EXPECT_EQ(record.scanCode, key.scanCode);
    // The extended flag of the record must match the row, because the scan code alone does not
    // pick the row.
    EXPECT_EQ((record.flags & platform::kKeyFlagExtended) != 0, key.extended);
    EXPECT_EQ(record.vkCode, key.vkCode);
    // Looking up the captured scan code and extended flag must lead back to this same row. Across
    // rows 0 to 112, no two rows can share that pair.
    EXPECT_EQ(lighting::FindKeyByScanCode(record.scanCode,
                                          (record.flags & platform::kKeyFlagExtended) != 0),
              row);
}

std::string RowName(const ::testing::TestParamInfo<int>& info) {
    std::string name = std::to_string(info.param) + "_";
    // Adding 13 skips the "keyboard_key_" prefix. Any character that is not a letter or digit
    // becomes '_', so row 91 is named "91_Num_Enter" and row 56 "56__".
    for (const char* c = KeyboardKeyTable()[info.param].nameKey + 13; *c != '\0'; ++c) {
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
}

// The range is 0 to 112, exactly the rows with hasScanCode.
INSTANTIATE_TEST_SUITE_P(Rows, KeyRowCaptureTest, ::testing::Range(0, 113), RowName);

}  // namespace
