// Deleting a macro repairs the keys of every profile: keys of the deleted
// macro get their default back, keys of later macros follow them one down.
#include <gtest/gtest.h>

#include <vector>

#include "../support/TempFolder.h"
#include "macro/MacroRepair.h"
#include "platform/FileStore.h"
#include "profile/JsonFile.h"

namespace {

using profile::AssignmentCode;
using profile::KeyEntry;
using testing_support::TempFolder;

// kDefault is each key's default code in these tests, and kVolume is a code unrelated to macros.
constexpr AssignmentCode kDefault{0x20, 0, 4};
constexpr AssignmentCode kVolume{0x30, 0xE9, 0};

// A macro code holds the family, the macro index and 1. The cases below treat both 0x70 and 0x71
// as macro families.
AssignmentCode Macro(int index, uint8_t family = 0x70) {
    return {family, static_cast<uint8_t>(index), 1};
}

// Each key gets its position in the list and kDefault as its default, so a key whose macro was
// deleted is expected to fall back to kDefault.
std::vector<KeyEntry> Keys(const std::vector<AssignmentCode>& codes) {
    std::vector<KeyEntry> keys;
    for (const AssignmentCode& code : codes) {
        KeyEntry key;
        key.position = static_cast<uint16_t>(keys.size());
        key.code = code;
        key.defaultCode = kDefault;
        keys.push_back(key);
    }
    return keys;
}

std::vector<AssignmentCode> Codes(const std::vector<KeyEntry>& keys) {
    std::vector<AssignmentCode> codes;
    for (const KeyEntry& key : keys) {
        codes.push_back(key.code);
    }
    return codes;
}

// Deleting macro 2 leaves 0 and 1 alone, resets both families' references to 2 to the default, and
// moves 3 to 2 and 4 to 3 within the same family. The code {0x20, 2, 9} has 2 in the middle byte
// but is not a macro, so it stays.
TEST(MacroRepairTest, KeysFollowTheirMacrosWhenMacro2Of5Goes) {
    struct Case {
        AssignmentCode before;
        AssignmentCode after;
    };
    const std::vector<Case> cases = {
        {Macro(0), Macro(0)}, {Macro(1), Macro(1)},
        {Macro(2), kDefault}, {Macro(2, 0x71), kDefault},
        {Macro(3), Macro(2)}, {Macro(4, 0x71), Macro(3, 0x71)},
        {kVolume, kVolume},   {AssignmentCode{0x20, 2, 9}, AssignmentCode{0x20, 2, 9}},
    };
    std::vector<AssignmentCode> before, after;
    for (const Case& c : cases) {
        before.push_back(c.before);
        after.push_back(c.after);
    }
    std::vector<KeyEntry> keys = Keys(before);
    EXPECT_TRUE(macro::RefersToMacro(keys, 2));
    EXPECT_FALSE(macro::RefersToMacro(keys, 9));
    // RepairMacroRefs returns true when it changed any key. The keys below refer only to macros
    // under 2 and to a volume code, so it returns false and leaves them as they were.
    EXPECT_TRUE(macro::RepairMacroRefs(keys, 2));
    EXPECT_EQ(Codes(keys), after);

    std::vector<KeyEntry> untouched = Keys({Macro(0), Macro(1), kVolume});
    EXPECT_FALSE(macro::RepairMacroRefs(untouched, 2));
    EXPECT_EQ(Codes(untouched), (std::vector<AssignmentCode>{Macro(0), Macro(1), kVolume}));
}

// A profile file with one device entry whose keys hold these codes.
void WriteProfile(const std::filesystem::path& path, const std::vector<AssignmentCode>& codes) {
    Json::Value root;
    Json::Value& keys = root["Device"][0u]["KeyList"];
    for (Json::ArrayIndex i = 0; i < codes.size(); ++i) {
        keys[i]["Assignment"] = codes[i].Value();
        keys[i]["DefaultAssignment"] = kDefault.Value();
    }
    // An ASSERT in a void helper ends only the helper; the calling test goes on running.
    ASSERT_TRUE(profile::TryWriteJsonFile(root, path));
}

// Assignments reads back every key's Assignment number in file order, for comparison with the
// codes' Value().
std::vector<uint32_t> Assignments(const std::filesystem::path& path) {
    std::vector<uint32_t> values;
    const Json::Value file = profile::ReadJsonFile(path);
    for (const Json::Value& key : file["Device"][0u]["KeyList"]) {
        values.push_back(key["Assignment"].asUInt());
    }
    return values;
}

TEST(MacroRepairTest, EveryProfileThatNeedsItIsRepairedAndSaved) {
    TempFolder folder;
    const auto a = folder / "a.Json";
    const auto b = folder / "b.Json";
    const auto c = folder / "c.Json";
    WriteProfile(a, {Macro(2), Macro(4), kVolume});
    WriteProfile(b, {Macro(0), kVolume});
    WriteProfile(c, {Macro(3)});
    const std::string untouched = folder.Read("b.Json");

    // Macro 2 is deleted. File a needs two keys changed and c one, while b refers only to macro 0
    // and is left byte for byte as it was, so changed is 2.
    const macro::ProfilesRepair result = macro::RepairProfileFiles({a, b, c}, 0, {}, 2);
    EXPECT_EQ(result.changed, 2);
    EXPECT_TRUE(result.notWritten.empty());
    EXPECT_EQ(Assignments(a),
              (std::vector<uint32_t>{kDefault.Value(), Macro(3).Value(), kVolume.Value()}));
    EXPECT_EQ(folder.Read("b.Json"), untouched);
    EXPECT_EQ(Assignments(c), (std::vector<uint32_t>{Macro(2).Value()}));

    // Profiles that cannot be saved are named, and keep their keys.
    const platform::FileWriteHook previous = platform::SetFileWriteHook(
        [](platform::FileWriteStep step) { return step != platform::FileWriteStep::kRename; });
    const macro::ProfilesRepair failed = macro::RepairProfileFiles({b, c}, 0, {}, 0);
    // The previous hook is put back right after the call, before any check can fail.
    platform::SetFileWriteHook(previous);
    EXPECT_EQ(failed.changed, 0);
    EXPECT_EQ(failed.notWritten, (std::vector<std::filesystem::path>{b, c}));
    EXPECT_EQ(folder.Read("b.Json"), untouched);
    EXPECT_EQ(Assignments(c), (std::vector<uint32_t>{Macro(2).Value()}));
}

// A file whose text the quick scan does not vouch for (here a member name
// written with an escape) is repaired through its document.
TEST(MacroRepairTest, AProfileTheScanCannotVouchForIsRepairedThroughItsDocument) {
    TempFolder folder;
    const auto path = folder / "escaped.Json";
    // The member is spelled with a JSON escape that decodes to "Assignment", so a plain text
    // search cannot find it. Only the parsed document shows the key to repair.
    folder.Write("escaped.Json", "{\"Device\":[{\"KeyList\":[{\"Assign\\u006dent\":" +
                                     std::to_string(Macro(3).Value()) + "}]}]}");
    const macro::ProfilesRepair result = macro::RepairProfileFiles({path}, 0, {}, 2);
    EXPECT_EQ(result.changed, 1);
    // The key referred to macro 3, so deleting macro 2 moves it to macro 2.
    EXPECT_EQ(Assignments(path), (std::vector<uint32_t>{Macro(2).Value()}));
}

}  // namespace
