// The keyboard's key table with its macro numbers, the macro store as the
// page reads it, and the macro image.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "devices/KeyboardMacros.h"
#include "support/TempFolder.h"

namespace {

using devices::KeyboardTables;
using devices::MacroEventBytes;
using devices::StoreRead;
using profile::AssignmentCode;
using profile::KeyEntry;

// Each code is three bytes, and FourKeys' key table holds the same three bytes for each device
// key, so a position left at its default writes back exactly what the keyboard already holds.
constexpr AssignmentCode kEscCode{0x20, 0x00, 0x29};
constexpr AssignmentCode kF1Code{0x20, 0x00, 0x3A};
constexpr AssignmentCode kF2Code{0x20, 0x00, 0x3B};
constexpr AssignmentCode kF3Code{0x20, 0x00, 0x3C};

// A keyboard with Esc, F1, F2, F3 as device keys 3, 2, 1, 0.
KeyboardTables FourKeys() {
    KeyboardTables tables;
    // Three bytes per device key in device-key order, so F3's code comes first and Esc's last; the
    // tests rely on BuildKeyboardMaps turning this into the position map that CollectMacroRefs and
    // BuildKeyTable read.
    tables.keyTable = {0x20, 0, 0x3C, 0x20, 0, 0x3B, 0x20, 0, 0x3A, 0x20, 0, 0x29};
    tables.ledTable = {0, 1, 2, 3};
    devices::BuildKeyboardMaps(tables);
    return tables;
}

// Positions 0..3 (Esc, F1, F2, F3) with these codes; the rest default.
std::vector<KeyEntry> Keys(const std::vector<AssignmentCode>& codes) {
    const AssignmentCode defaults[] = {kEscCode, kF1Code, kF2Code, kF3Code};
    std::vector<KeyEntry> keys(4);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i].position = static_cast<uint16_t>(i);
        keys[i].defaultCode = defaults[i];
        // Codes past the end of the list fall back to the defaults, so an empty list means a
        // keyboard with no macro keys.
        keys[i].code = i < codes.size() ? codes[i] : defaults[i];
    }
    return keys;
}

TEST(KeyboardMacrosTest, MacroNumbersFollowTheOrderOfFirstUse) {
    struct Case {
        const char* name;
        std::vector<AssignmentCode> codes;
        int macroCount;
        std::vector<int> refs;
        // The table at device keys 3 (Esc), 2 (F1), 1 (F2), 0 (F3).
        std::vector<uint8_t> table;
    };
    // Second case traced: Esc uses macro 4 and F1 macro 2, so refs are {4, 2} in order of first
    // use. F2 uses macro 4 again and gets number 0 (0x70,0,0). Esc gets number 0 with its third
    // byte 1 kept. F1 gets number 1 with its 9 kept. In the third case, macro 3 is not below the
    // count of 3, so Esc is written as 0x20,0,0x29 and only F1's macro 0 is collected.
    const Case cases[] = {
        {"no macros: the keys' own codes",
         {},
         5,
         {},
         {0x20, 0, 0x3C, 0x20, 0, 0x3B, 0x20, 0, 0x3A, 0x20, 0, 0x29}},
        {"two keys on one macro share its number; the second macro is number 1",
         {{0x70, 4, 1}, {0x71, 2, 9}, {0x70, 4, 0}},
         5,
         {4, 2},
         {0x20, 0, 0x3C, 0x70, 0, 0, 0x71, 1, 9, 0x70, 0, 1}},
        {"macro 3 of a store of 3 is gone: the key gets its default",
         {{0x70, 3, 1}, {0x70, 0, 0}},
         3,
         {0},
         {0x20, 0, 0x3C, 0x20, 0, 0x3B, 0x70, 0, 0, 0x20, 0, 0x29}},
    };
    const KeyboardTables tables = FourKeys();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<KeyEntry> keys = Keys(c.codes);
        EXPECT_EQ(devices::CollectMacroRefs(keys, tables, c.macroCount), c.refs);
        EXPECT_EQ(devices::BuildKeyTable(keys, tables, c.macroCount), c.table);
    }
}

TEST(KeyboardMacrosTest, UnmappedPositionsAreNotWritten) {
    KeyboardTables tables = FourKeys();
    // Esc's macro 1 is neither collected nor written, so only F1's macro 0 appears in refs.
    tables.positionMap[0] = devices::kNoKey;  // no Esc on this keyboard
    const std::vector<KeyEntry> keys = Keys({{0x70, 1, 0}, {0x70, 0, 0}});
    EXPECT_EQ(devices::CollectMacroRefs(keys, tables, 5), std::vector<int>{0});
    // Byte 9 is the first byte of device key 3, which holds Esc's code in FourKeys.
    EXPECT_EQ(devices::BuildKeyTable(keys, tables, 5)[9], 0x20) << "Esc's device key unchanged";
}

// A store that is no store is not taken for an empty one: it is kept aside
// and made again from the macro files beside it, in the order they were made,
// each named as its file names it (by its identifier when that name is taken,
// too long, missing, or the file is no macro file), and written.
TEST(KeyboardMacrosTest, AStoreThatIsNoStoreIsMadeAgainFromTheMacroFiles) {
    testing_support::TempFolder folder;
    std::vector<devices::MacroStoreEntry> entries;
    // With nothing in the folder, the read reports kMissing and gives no entries.
    EXPECT_EQ(devices::ReadMacroStore(folder / "macro.config", entries), StoreRead::kMissing);
    struct Case {
        const char* text;
        StoreRead read;
        std::size_t count;
    };
    // No macro files lie beside the store here, so empty text, a cut-off array or a MacroInfo that
    // is not an array comes back as kMissing with no entries. An empty array is still a real
    // store.
    const Case cases[] = {
        {R"({"MacroInfo": [{"MacroName": "a", "Guid": "g1"}, {"MacroName": "b", "Guid": "g2"}]})",
         StoreRead::kRead, 2},
        {R"({"MacroInfo": []})", StoreRead::kRead, 0},
        {"", StoreRead::kMissing, 0},
        {"{ \"MacroInfo\": [ ", StoreRead::kMissing, 0},
        {R"({"MacroInfo": 3})", StoreRead::kMissing, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The same entries vector is reused across cases, so a count of 0 after a read of 2 shows
        // the read empties it first.
        folder.Write("macro.config", c.text);
        EXPECT_EQ(devices::ReadMacroStore(folder / "macro.config", entries), c.read);
        EXPECT_EQ(entries.size(), c.count);
    }
}

TEST(KeyboardMacrosTest, AStoreMadeAgainKeepsEveryMacroFileInTheOrderMade) {
    testing_support::TempFolder folder;
    std::vector<devices::MacroStoreEntry> entries;
    // The files are written out of order, and the entries come out sorted by file-name stem with
    // that stem as the identifier. JUMP clashes with Jump regardless of case. The array file is
    // not a macro object, and the 300-character name is too long, so all three take their
    // identifier as name. notes.txt is ignored.
    folder.Write("2024_01_02_00_00_00_000.mac", R"({"MacroName": "Fire", "Events": []})");
    folder.Write("2024_01_01_00_00_00_000.mac", R"({"MacroName": "Jump", "Events": []})");
    folder.Write("2024_01_03_00_00_00_000.mac", R"({"MacroName": "JUMP", "Events": []})");
    folder.Write("2024_01_04_00_00_00_000.mac", "[1, 2, 3]");
    folder.Write("2024_01_05_00_00_00_000.mac",
                 R"({"MacroName": ")" + std::string(300, 'n') + R"(", "Events": []})");
    folder.Write("notes.txt", "not a macro");
    // The store text is cut off mid-key, so it is not a store. The test later expects exactly one
    // macro.config.damaged- file holding this text unchanged.
    const std::string damaged = R"({"MacroInfo": [{"MacroName": "Jump", "Gu)";
    folder.Write("macro.config", damaged);
    ASSERT_EQ(devices::ReadMacroStore(folder / "macro.config", entries), StoreRead::kRead);
    std::vector<std::string> names;
    for (const devices::MacroStoreEntry& entry : entries) {
        names.push_back(entry.name + "=" + entry.guid);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Jump=2024_01_01_00_00_00_000",
                                               "Fire=2024_01_02_00_00_00_000",
                                               "2024_01_03_00_00_00_000=2024_01_03_00_00_00_000",
                                               "2024_01_04_00_00_00_000=2024_01_04_00_00_00_000",
                                               "2024_01_05_00_00_00_000=2024_01_05_00_00_00_000"}));
    std::vector<devices::MacroStoreEntry> again;
    // A second read finds five entries without repair, which shows the remade store was written
    // back to macro.config.
    EXPECT_EQ(devices::ReadMacroStore(folder / "macro.config", again), StoreRead::kRead);
    EXPECT_EQ(again.size(), 5u) << "the store made again is written";
    std::size_t kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("macro.config.damaged-", 0) == 0) {
            EXPECT_EQ(folder.Read(name), damaged);
            ++kept;
        }
    }
    EXPECT_EQ(kept, 1u);
}

TEST(KeyboardMacrosTest, EventsCarryDelayTypeWithPressBitAndButton) {
    testing_support::TempFolder folder;
    // Delays come as strings or numbers. The "300ms" one still reads as 300, and a missing or odd
    // Action counts as a release.
    folder.Write("m.mac", R"({"Events": [
        {"Action": "down", "Type": 10, "Button": 4, "Delay": "50"},
        {"Action": "up", "Type": 10, "Button": 4, "Delay": 0},
        {"Action": "down", "Type": 9, "Button": 2, "Delay": "70000"},
        {"Action": "other", "Type": 1, "Button": 1, "Delay": "300ms"},
        {"Action": "down", "Type": 5, "Button": 12, "Delay": 65536},
        {"Action": "down", "Type": 4, "Button": 300, "Delay": 1},
        {"Action": "up", "Type": 4, "Button": -5, "Delay": 1}]})");
    std::vector<MacroEventBytes> events;
    ASSERT_TRUE(devices::ReadMacroEvents(folder / "m.mac", events));
    // Four bytes per event: delay low and high byte, then the type with 0x80 set on a press, then
    // the button clamped to 0..255. For example, 300 ms is 0x2C,0x01.
    const std::vector<MacroEventBytes> expected = {
        {50, 0, 0x8A, 4},        // 50 ms, key press
        {0, 0, 0x0A, 4},         // key release
        {0xFF, 0xFF, 0x89, 2},   // 70000 ms is held at 65535, not cut to 4464
        {0x2C, 0x01, 0x01, 1},   // 300 ms, anything but "down" releases
        {0xFF, 0xFF, 0x85, 12},  // 65536 ms is held too
        {1, 0, 0x84, 255},       // a move of 300 is held at 255, not cut to 44
        {1, 0, 0x04, 0},         // -5 is 0, not 251
    };
    EXPECT_EQ(events, expected);
    // A file without Events, or one that does not exist, makes the read return false.
    folder.Write("bad.mac", R"({"Name": "no events"})");
    EXPECT_FALSE(devices::ReadMacroEvents(folder / "bad.mac", events));
    EXPECT_FALSE(devices::ReadMacroEvents(folder / "missing.mac", events));
}

TEST(KeyboardMacrosTest, ImageHasHeaderOffsetsAndRecords) {
    const std::vector<std::vector<MacroEventBytes>> macros = {
        {{1, 0, 0x8A, 4}, {2, 0, 0x0A, 4}},
        {},
        {{3, 0, 0x81, 1}},
    };
    // A 16-byte header holds the marker, the total size, the count and ten reserved bytes. Then
    // comes one 2-byte offset per macro, and each record is a 4-byte event count followed by 4
    // bytes per event. The offsets are 16+6=22, then 22+4+8=34, then 34+4=38.
    const std::vector<uint8_t> expected = {
        0xAA, 0x55,                                 // 0x55AA
        46,   0,                                    // total size 16 + 6 * 3 + 4 * 3
        3,    0,                                    // three macros
        0,    0,    0,    0, 0,  0, 0,    0, 0, 0,  // reserved
        22,   0,    34,   0, 38, 0,                 // offsets of the records
        2,    0,    0,    0,                        // record 0: two events
        1,    0,    0x8A, 4, 2,  0, 0x0A, 4,        //
        0,    0,    0,    0,                        // record 1: none
        1,    0,    0,    0,                        // record 2: one event
        3,    0,    0x81, 1,                        //
    };
    // MacroImageSize agrees with the length of the built image, here 46 bytes.
    EXPECT_EQ(devices::MacroImageSize(macros), expected.size());
    EXPECT_EQ(devices::BuildMacroImage(macros), expected);
}

TEST(KeyboardMacrosTest, ReferencedMacrosComeFromTheirFiles) {
    testing_support::TempFolder folder;
    folder.Write("g1.mac", R"({"Events": [{"Action": "down", "Type": 10, "Button": 4}]})");
    // Only g1.mac exists in the folder. Entry 1 names a missing file, entry 2 a path with a parent
    // step, and entry 3 an empty identifier.
    const std::vector<devices::MacroStoreEntry> store = {
        {"one", "g1"}, {"two", "g2"}, {"up", "../g1"}, {"empty", ""}};
    std::vector<std::vector<MacroEventBytes>> macros;
    // The same reference twice yields two macros, one per reference, both read from g1.mac.
    EXPECT_TRUE(devices::ReadReferencedMacros(folder.Path(), store, {0, 0}, macros));
    EXPECT_EQ(macros.size(), 2u);
    for (const std::vector<int>& refs :
         std::vector<std::vector<int>>{{1}, {2}, {3}, {4}, {-1}, {0, 1}}) {
        EXPECT_FALSE(devices::ReadReferencedMacros(folder.Path(), store, refs, macros))
            << "macro " << refs.back();
    }
}

}  // namespace
