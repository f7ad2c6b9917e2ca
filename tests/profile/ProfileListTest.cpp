// The profile list on its own, where the window cannot reach: identifiers
// made in one millisecond, list files that were edited or broken outside the
// program, and writes that fail half-way. The operations' everyday rules are
// tested through the window (tests/app/ProfileWindowTest.cpp).
#include "profile/ProfileList.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <set>

#include "platform/FileNotices.h"
#include "platform/FileStore.h"
#include "profile/JsonFile.h"
#include "profile/ProfileNames.h"
#include "support/TempFolder.h"
#include "support/WriteFault.h"

namespace profile {
namespace {

using testing_support::ScopedWriteFault;
using testing_support::TempFolder;
namespace fs = std::filesystem;

// A profile file as the program writes it.
std::string ProfileText(const std::string& name, const std::string& id, int light = 1) {
    // Name and identifier are pasted in without escaping, so callers pass only plain text; the
    // device holds one light value, 1 unless given.
    return R"({"Device": [{"LightInfo": {"Light": )" + std::to_string(light) +
           R"(}}], "profilename": ")" + name + R"(", "profileUUID": ")" + id + R"("})";
}

// defaults holds keyboard.Json, the default that adds and resets take their content from (Light
// 4). user holds the profile files and ProfileList.ini.
class ProfileListTest : public ::testing::Test {
protected:
    void SetUp() override {
        defaults.Write("keyboard.Json", R"({"Device": [{"LightInfo": {"Light": 4}}]})");
        list.SetPaths(user.Path(), defaults / "keyboard.Json");
    }
    // A list of the profiles A and B, B selected.
    void TwoProfiles() {
        // Identifiers are timestamps, and each profile file is named by its identifier plus
        // ".Json".
        user.Write("2024_01_01_10_00_00_000.Json", ProfileText("A", "2024_01_01_10_00_00_000"));
        user.Write("2024_01_01_10_00_00_001.Json", ProfileText("B", "2024_01_01_10_00_00_001", 2));
        // profileselect is a zero-based index, so 1 selects B.
        user.Write("ProfileList.ini", R"({"profilelist": [
            {"profilename": "A", "profileUUID": "2024_01_01_10_00_00_000"},
            {"profilename": "B", "profileUUID": "2024_01_01_10_00_00_001"}],
            "profileselect": 1})");
        ASSERT_TRUE(list.Load());
        ASSERT_EQ(list.Count(), 2);
    }
    // Every file of the user folder with its bytes.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(user.Path())) {
            files[entry.path().filename().string()] = user.Read(entry.path().filename().string());
        }
        return files;
    }

    TempFolder defaults;
    TempFolder user;
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
    // The clock is a lambda that reads now at each call. No test here moves now, so every
    // identifier in a test is made at the same instant. now is declared before list, so it exists
    // first.
    ProfileList list{[this] { return now; }};
};

// Loading an empty folder leaves one profile, so after two adds there are three, all made in the
// same millisecond.
TEST_F(ProfileListTest, IdentifiersMadeInOneMillisecondStillNameTwoFiles) {
    ASSERT_TRUE(list.Load());
    const ProfileChange second = list.Add();
    const ProfileChange third = list.Add();
    ASSERT_EQ(second.result, ProfileResult::kDone);
    ASSERT_EQ(third.result, ProfileResult::kDone);
    const std::regex stamp(R"(\d{4}_\d{2}_\d{2}_\d{2}_\d{2}_\d{2}_\d{3})");
    std::set<std::string> ids;
    for (const ProfileEntry& entry : list.Entries()) {
        EXPECT_TRUE(std::regex_match(entry.id, stamp)) << entry.id;
        ids.insert(entry.id);
        // Each profile file must hold its own identifier and name, so no two entries share a file.
        const Json::Value file = ReadJsonFile(list.ProfilePath(entry.id));
        EXPECT_EQ(file["profileUUID"], entry.id);
        EXPECT_EQ(file["profilename"], entry.name);
    }
    EXPECT_EQ(ids.size(), 3u) << "three profiles made at one moment, three files";
}

// Stored selections are taken to the nearest entry: -3 and null give 0, 2 and 700 give the last
// index 1, the text "one" gives 0, and 1.0 is taken as 1. The repaired value is written back to
// the list file.
TEST_F(ProfileListTest, AStoredSelectionOutsideTheListIsTakenAsTheNearestEntry) {
    struct Case {
        const char* stored;
        int selected;
    };
    for (const Case& c : {Case{"-3", 0}, Case{"2", 1}, Case{"700", 1}, Case{"\"one\"", 0},
                          Case{"1.0", 1}, Case{"null", 0}}) {
        SCOPED_TRACE(c.stored);
        // The files are written afresh each round, so every Load starts from the stored value
        // under test.
        user.Write("a.Json", ProfileText("A", "a"));
        user.Write("b.Json", ProfileText("B", "b"));
        user.Write("ProfileList.ini", std::string(R"({"profilelist": [
            {"profilename": "A", "profileUUID": "a"},
            {"profilename": "B", "profileUUID": "b"}], "profileselect": )") +
                                          c.stored + "}");
        ASSERT_TRUE(list.Load());
        EXPECT_EQ(list.Count(), 2);
        EXPECT_EQ(list.Selected(), c.selected);
        const Json::Value stored = ReadJsonFile(list.ListPath());
        EXPECT_EQ(stored["profileselect"], c.selected);
        EXPECT_EQ(stored["profilelist"].size(), 2u) << "the list keeps its entries";
        // Selecting outside the list is refused and changes nothing.
        EXPECT_EQ(list.Select(-1), ProfileResult::kRefused);
        EXPECT_EQ(list.Select(2), ProfileResult::kRefused);
        // Comparing the whole document shows that a refused selection writes nothing.
        EXPECT_EQ(ReadJsonFile(list.ListPath()), stored);
    }
}

// Of eight entries, two survive. Identifiers with "..", a slash or a leading dot are dropped, as
// are a missing or numeric identifier and a second use of "kept". The nameless entry stays, shown
// by its identifier, and the written list shrinks to the two.
TEST_F(ProfileListTest, EntriesThatWouldNameAFileOutsideTheFolderAreLeftOut) {
    user.Write("ProfileList.ini", R"({"profilelist": [
        {"profilename": "up", "profileUUID": "../outside"},
        {"profilename": "deeper", "profileUUID": "sub/inner"},
        {"profilename": "hidden", "profileUUID": ".config"},
        {"profilename": "none"},
        {"profilename": "number", "profileUUID": 12},
        {"profilename": "kept", "profileUUID": "kept"},
        {"profilename": "twice", "profileUUID": "kept"},
        {"profileUUID": "unnamed"}], "profileselect": 0})");
    ASSERT_TRUE(list.Load());
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Entries()[0].name, "kept");
    EXPECT_EQ(list.Entries()[1].name, "unnamed") << "an entry without a name shows its identifier";
    EXPECT_EQ(ReadJsonFile(list.ListPath())["profilelist"].size(), 2u);
}

// A list that is no list is kept aside and made again from every profile
// file of the folder, in the order they were made: those that name another
// identifier or none, and those that cannot be read, are listed too (by their
// file name), so no profile drops out of the program.
TEST_F(ProfileListTest, AListThatCannotBeReadIsRebuiltFromEveryProfileFile) {
    user.Write("2024_05_01_08_00_00_000.Json", ProfileText("Work", "2024_05_01_08_00_00_000"));
    user.Write("2023_01_01_08_00_00_000.Json", ProfileText("Game", "2023_01_01_08_00_00_000"));
    user.Write("copy.Json", ProfileText("Game", "2023_01_01_08_00_00_000"));
    user.Write("profile1.Json", R"({"Device": [{}]})");
    user.Write("2024_06_01_08_00_00_000.Json", "[1, 2, 3]");
    const std::string damaged = R"({"profilelist": [ {"profilename": )";
    user.Write("ProfileList.ini", damaged);
    // Earlier notices are drained, so the count at the end covers this load only.
    platform::TakeFileNotices();
    ASSERT_TRUE(list.Load());
    std::vector<std::string> names;
    std::vector<std::string> ids;
    for (const ProfileEntry& entry : list.Entries()) {
        names.push_back(entry.name);
        ids.push_back(entry.id);
    }
    // Game and Work are listed by their own identifiers, and the unreadable file by its file name.
    // copy.Json names Game's identifier, so it is listed under identifier copy with the name
    // Game(2), since Game is taken. profile1 has neither name nor identifier, so it is listed by
    // its file name.
    EXPECT_EQ(names, (std::vector<std::string>{"Game", "Work", "2024_06_01_08_00_00_000", "Game(2)",
                                               "profile1"}));
    EXPECT_EQ(ids, (std::vector<std::string>{"2023_01_01_08_00_00_000", "2024_05_01_08_00_00_000",
                                             "2024_06_01_08_00_00_000", "copy", "profile1"}));
    EXPECT_EQ(ReadJsonFile(list.ListPath())["profilelist"].size(), 5u);
    // The damaged list and the profile that is no profile are kept aside,
    // byte for byte, and the user hears of both.
    std::map<std::string, std::string> kept;
    for (const auto& entry : fs::directory_iterator(user.Path())) {
        const std::string name = entry.path().filename().string();
        // A file set aside keeps its own name followed by ".damaged-" and a suffix; the map keys
        // each file by the name before that mark.
        if (name.find(".damaged-") != std::string::npos) {
            kept[name.substr(0, name.find(".damaged-"))] = user.Read(name);
        }
    }
    EXPECT_EQ(kept,
              (std::map<std::string, std::string>{{"2024_06_01_08_00_00_000.Json", "[1, 2, 3]"},
                                                  {"ProfileList.ini", damaged}}));
    // One notice for each of the two files set aside.
    EXPECT_EQ(platform::TakeFileNotices().size(), 2u);
}

// Each operation runs twice, once failing at the write step and once at the rename. Each time it
// must report the failure while the folder's files and the entry count stay as they were.
TEST_F(ProfileListTest, AnOperationWhoseWriteFailsLeavesEveryFileAsItWas) {
    struct Case {
        const char* name;
        std::function<bool(ProfileList&)> failed;  // runs the operation, says it reported failure
    };
    const fs::path import = defaults.Write("Game.json", ProfileText("Game", "x"));
    const Case cases[] = {
        {"add", [](ProfileList& l) { return l.Add().result == ProfileResult::kFileFailed; }},
        {"copy", [](ProfileList& l) { return l.Copy(0).result == ProfileResult::kFileFailed; }},
        {"rename", [](ProfileList& l) { return l.Rename(0, "C") == RenameResult::kNotWritten; }},
        {"delete", [](ProfileList& l) { return l.Delete(1).result == ProfileResult::kFileFailed; }},
        {"import",
         [&](ProfileList& l) { return l.Import(import).result == ProfileResult::kFileFailed; }},
        {"reset", [](ProfileList& l) { return l.Reset(1, 1) == ProfileResult::kFileFailed; }},
        {"select", [](ProfileList& l) { return l.Select(0) == ProfileResult::kFileFailed; }},
    };
    // One list serves every case, which holds only because each failed operation leaves it
    // unchanged.
    TwoProfiles();
    for (const Case& c : cases) {
        for (platform::FileWriteStep step :
             {platform::FileWriteStep::kWrite, platform::FileWriteStep::kRename}) {
            SCOPED_TRACE(std::string(c.name) + " failing at step " +
                         std::to_string(static_cast<int>(step)));
            const auto before = Files();
            bool failed = false;
            {
                ScopedWriteFault fault(step);
                failed = c.failed(list);
            }
            EXPECT_TRUE(failed) << "the failure is reported";
            EXPECT_EQ(Files(), before);
            EXPECT_EQ(list.Count(), 2);
        }
    }
    // An export that fails leaves the file it was to replace.
    const fs::path target = defaults.Write("old.json", "old content");
    {
        ScopedWriteFault fault(platform::FileWriteStep::kWrite);
        EXPECT_EQ(list.Export(0, target), ProfileResult::kFileFailed);
    }
    EXPECT_EQ(defaults.Read("old.json"), "old content");
}

// Kind 1 resets the whole device from the default. Kind 7 also takes Light and EqType from the
// default but keeps the profile's own CustomEQNameInfo and CustomEQHzValueInfo. Either way the
// name and identifier stay.
TEST_F(ProfileListTest, ResetOfAHeadsetProfileKeepsItsOwnEqualisers) {
    // The default has an empty CustomEQNameInfo and no CustomEQHzValueInfo, so a kind-1 reset
    // leaves size 0 and no array.
    defaults.Write("keyboard.Json", R"({"Device": [{"LightInfo": {"Light": 4},
        "CustomEQNameInfo": [], "SystemSetStages": {"EqType": 1}}]})");
    user.Write("h.Json", R"({"Device": [{"LightInfo": {"Light": 1},
        "CustomEQNameInfo": [{"Name": "Bass"}],
        "CustomEQHzValueInfo": [[{"value": 3}]],
        "SystemSetStages": {"EqType": 13}}], "profilename": "Mine", "profileUUID": "h"})");
    user.Write("ProfileList.ini",
               R"({"profilelist": [{"profilename": "Mine", "profileUUID": "h"}]})");
    ASSERT_TRUE(list.Load());
    struct Case {
        int kind;
        bool keepsEqualisers;
    };
    for (const Case& c : {Case{1, false}, Case{7, true}}) {
        SCOPED_TRACE(c.kind);
        ASSERT_EQ(list.Reset(0, c.kind), ProfileResult::kDone);
        const Json::Value device = ReadJsonFile(user / "h.Json")["Device"][0];
        EXPECT_EQ(device["LightInfo"]["Light"], 4);
        EXPECT_EQ(device["SystemSetStages"]["EqType"], 1);
        EXPECT_EQ(device["CustomEQNameInfo"].size(), c.keepsEqualisers ? 1u : 0u);
        EXPECT_EQ(device["CustomEQHzValueInfo"].isArray(), c.keepsEqualisers);
        const Json::Value file = ReadJsonFile(user / "h.Json");
        EXPECT_EQ(file["profilename"], "Mine");
        EXPECT_EQ(file["profileUUID"], "h");
        // The profile is rewritten with its equalisers, so the next kind starts from them again.
        user.Write("h.Json", R"({"Device": [{"CustomEQNameInfo": [{"Name": "Bass"}],
            "CustomEQHzValueInfo": [[{"value": 3}]]}], "profilename": "Mine",
            "profileUUID": "h"})");
    }
}

// The operations set the name and identifier into a text rendered once; each
// file they write must still be, byte for byte, its document as the writer
// renders it, with names that need escapes or UTF-8 and a default holding
// the same member names deeper down.
TEST_F(ProfileListTest, EveryWrittenFileIsItsDocumentAsTheWriterRendersIt) {
    // The default carries profilename inside its device and under Zone, and a stale top-level
    // profileUUID; only the top-level pair may change.
    defaults.Write("keyboard.Json", R"({"Device": [{"LightInfo": {"Light": 4},
        "profilename": "inner", "Keys": [1, 2, 3], "Text": "Größe 键"}],
        "profileUUID": "stale", "Zone": {"profilename": "deep"}})");
    const Json::Value device = ReadJsonFile(defaults / "keyboard.Json")["Device"];
    // The name needs escapes for its quote, backslash and tab, and holds UTF-8 beyond the first
    // plane.
    const std::string odd = "Q\"uote\\ 配置 🎮\ttab";
    const fs::path exported = defaults / "out.json";
    ASSERT_TRUE(list.Load());
    ASSERT_EQ(list.Add().result, ProfileResult::kDone);
    ASSERT_EQ(list.Rename(1, odd), RenameResult::kRenamed);
    ASSERT_EQ(list.Copy(1).result, ProfileResult::kDone);
    ASSERT_EQ(list.Copy(2).result, ProfileResult::kDone);
    ASSERT_EQ(list.Reset(2, 1), ProfileResult::kDone);
    ASSERT_EQ(list.Rename(2, "é"), RenameResult::kRenamed);
    ASSERT_EQ(list.Export(1, exported), ProfileResult::kDone);
    ASSERT_EQ(list.Count(), 4);
    // Load gives profile1, and Add followed by the rename makes entry 1 odd. Copy(1) appends "odd
    // copy" at 2 and Copy(2) appends "odd copy copy" at 3; entry 2 is then reset and renamed é.
    const std::string names[] = {"profile1", odd, "é", odd + " copy copy"};
    for (int i = 0; i < list.Count(); ++i) {
        const ProfileEntry& entry = list.Entries()[i];
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(entry.name, names[i]);
        const Json::Value file = ReadJsonFile(list.ProfilePath(entry.id));
        // A file's bytes must equal a fresh render of its parsed document.
        EXPECT_EQ(ReadFileText(list.ProfilePath(entry.id)), RenderJsonFileText(file));
        EXPECT_EQ(file["profilename"], entry.name);
        EXPECT_EQ(file["profileUUID"], entry.id);
        // Device matches the default's, nested profilename "inner" included, so only the top-level
        // name was replaced.
        EXPECT_EQ(file["Device"], device);
        EXPECT_EQ(file["Zone"]["profilename"], "deep");
    }
    // The export is, byte for byte, the profile file it came from.
    EXPECT_EQ(ReadFileText(exported), ReadFileText(list.ProfilePath(list.Entries()[1].id)));
}

// A text kept from an earlier operation stands for its file only while the
// file is unchanged: a default or profile changed in place, even to the same
// length, is read again by the next operation.
TEST_F(ProfileListTest, AFileChangedOutsideIsReadAgainByTheNextOperation) {
    ASSERT_TRUE(list.Load());
    ASSERT_EQ(list.Add().result, ProfileResult::kDone);
    // After the first add the default changes to Light 5, and the second add must take it up.
    defaults.Write("keyboard.Json", R"({"Device": [{"LightInfo": {"Light": 5}}]})");
    ASSERT_EQ(list.Add().result, ProfileResult::kDone);
    EXPECT_EQ(
        ReadJsonFile(list.ProfilePath(list.Entries()[2].id))["Device"][0]["LightInfo"]["Light"], 5)
        << "an add after the default changed";
    // The reset takes entry 0 to Light 5, a one-digit value that the loop replaces with 7, 8 and
    // 9.
    ASSERT_EQ(list.Reset(0, 1), ProfileResult::kDone);
    const fs::path exported = defaults / "out.json";
    struct Case {
        const char* name;
        std::function<fs::path(ProfileList&)> run;  // the file that must hold the new content
    };
    const Case cases[] = {
        {"copy", [](ProfileList& l) { return l.ProfilePath(l.Entries()[l.Copy(0).index].id); }},
        {"rename",
         [](ProfileList& l) {
             // Renaming writes entry 0's own file again, which must keep the edit made outside.
             l.Rename(0, l.Entries()[0].name + "x");
             return l.ProfilePath(l.Entries()[0].id);
         }},
        {"export",
         [&](ProfileList& l) {
             l.Export(0, exported);
             return exported;
         }},
    };
    int light = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = list.ProfilePath(list.Entries()[0].id);
        Json::Value changed = ReadJsonFile(path);
        ++light;
        changed["Device"][0]["LightInfo"]["Light"] = light;
        const std::string text = RenderJsonFileText(changed);
        // The edit keeps the file's length, so a check by size alone would miss it; the operation
        // must still read the new text.
        ASSERT_EQ(text.size(), ReadFileText(path).size());
        user.Write(path.filename().string(), text);
        const fs::path result = c.run(list);
        EXPECT_EQ(ReadJsonFile(result)["Device"][0]["LightInfo"]["Light"], light);
    }
}

// Case is folded for Latin, Polish, Cyrillic, Greek and full-width letters. ß does not match SS,
// and accents and a trailing space make names differ.
TEST(ProfileNames, NamesAreToldApartWithoutRegardToCase) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"game", "GAME", true},          {"Café", "CAFÉ", true},
        {"Łódź", "ŁÓDŹ", true},          {"Жук", "жук", true},
        {"Ωμέγα", "ωμέγα", true},        {"Ｇａｍｅ", "ｇａｍｅ", true},
        {"游戏", "游戏", true},          {"🎮 1", "🎮 1", true},
        {"game", "game ", false},        {"Straße", "STRASSE", false},
        {"profile1", "profile2", false}, {"é", "e", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameNameIgnoringCase(c.a, c.b), c.same) << c.a << " / " << c.b;
    }
    // Blank covers empty text and names made only of ASCII whitespace, the ideographic space, the
    // no-break space or the em space.
    for (const char* blank : {"", "   ", "\t\r\n", "\u3000", "\u00a0 \u2003"}) {
        EXPECT_TRUE(IsBlankName(blank)) << "[" << blank << "]";
    }
    // A name with any visible character, even just an underscore, is not blank.
    for (const char* name : {" a ", "_", "\u3000游\u3000"}) {
        EXPECT_FALSE(IsBlankName(name)) << "[" << name << "]";
    }
}

}  // namespace
}  // namespace profile
