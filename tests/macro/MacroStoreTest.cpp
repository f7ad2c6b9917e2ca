// The macro store's files byte for byte, its names, identifiers and limits,
// rename, import and export, and what stays as it was when a file cannot be
// written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <vector>

#include "../support/MacroStoreFiles.h"
#include "../support/TempFolder.h"
#include "../support/Watchdog.h"
#include "macro/MacroStore.h"
#include "platform/FileNotices.h"
#include "platform/FileStore.h"
#include "profile/JsonFile.h"
#include "profile/ProfileId.h"

namespace {

using macro::ImportResult;
using macro::MacroEvent;
using macro::MacroStore;
using macro::RenameResult;
using testing_support::TempFolder;
using Clock = std::chrono::system_clock;

// A fixed moment makes the identifiers, names and file bytes the same on every run.
const Clock::time_point kMoment = Clock::time_point(std::chrono::milliseconds(1709820309042));

// While it lives, ScopedWriteFault makes every file write fail at the rename step. Its destructor
// puts back the previous hook even when an assertion leaves the scope early.
class ScopedWriteFault {
public:
    ScopedWriteFault()
        : m_previous(platform::SetFileWriteHook([](platform::FileWriteStep step) {
              return step != platform::FileWriteStep::kRename;
          })) {}
    ~ScopedWriteFault() { platform::SetFileWriteHook(m_previous); }

private:
    platform::FileWriteHook m_previous;
};

class MacroStoreTest : public ::testing::Test {
protected:
    // Each test starts with an empty temporary folder as the store's folder.
    void SetUp() override { store.SetFolder(folder.Path()); }

    // Adds macros until the store holds `count`.
    void Fill(int count) {
        // Fill counts from the store's current size, so calling it when the store already holds
        // count or more adds nothing.
        for (int i = store.Count(); i < count; ++i) {
            ASSERT_FALSE(store.Add(kMoment).empty()) << i;
        }
    }

    TempFolder folder;
    MacroStore store;
};

TEST_F(MacroStoreTest, FilesAreWrittenByteForByteWithTheirMembersInOrder) {
    // The first Add names the macro "macro_1", takes TimeStampId of the moment as its identifier,
    // and writes only the index. The index uses CRLF line ends, three-space indents, members in
    // the order Guid then MacroName, and a trailing blank line.
    ASSERT_EQ(store.Add(kMoment), "macro_1");
    const std::string guid = profile::TimeStampId(kMoment);
    EXPECT_EQ(store.Entries()[0].guid, guid);
    EXPECT_EQ(folder.Read("macro.config"),
              "{\r\n   \"MacroInfo\" : [\r\n      {\r\n         \"Guid\" : \"" + guid +
                  "\",\r\n         \"MacroName\" : \"macro_1\"\r\n      }\r\n   ]\r\n}\r\n\r\n");
    // No macro file until the first save.
    EXPECT_EQ(folder.Listing(), "macro.config;");

    // The macro file lists each event's members as Action, Button, Delay, Type, with Delay written
    // as text. These are followed by Guid, MacroName and Version 64.
    ASSERT_TRUE(store.SaveEvents(0, {{true, 10, 4, 120}, {false, 4, 30, 0}}));
    EXPECT_EQ(folder.Read(guid + ".mac"),
              "{\r\n   \"Events\" : [\r\n"
              "      {\r\n         \"Action\" : \"down\",\r\n         \"Button\" : 4,\r\n"
              "         \"Delay\" : \"120\",\r\n         \"Type\" : 10\r\n      },\r\n"
              "      {\r\n         \"Action\" : \"up\",\r\n         \"Button\" : 30,\r\n"
              "         \"Delay\" : \"0\",\r\n         \"Type\" : 4\r\n      }\r\n   ],\r\n"
              "   \"Guid\" : \"" +
                  guid +
                  "\",\r\n   \"MacroName\" : \"macro_1\",\r\n   \"Version\" : 64\r\n}\r\n\r\n");
}

// Reading is lenient. Any Action other than "down" reads as a release. Delay may be a number or
// text, and only its leading digits count ("12ms" reads 12). Delays over 65535 are held at 65535
// and negative ones give 0. A Type given as text reads as 0.
TEST_F(MacroStoreTest, EventsReadWhateverTheFilesHoldAndAreSavedAsTheyRead) {
    struct Case {
        const char* event;
        MacroEvent read;
        const char* savedDelay;
    };
    const std::vector<Case> cases = {
        {R"({"Action":"down","Type":10,"Button":4,"Delay":"50"})", {true, 10, 4, 50}, "50"},
        {R"({"Action":"down","Type":9,"Button":2,"Delay":0})", {true, 9, 2, 0}, "0"},
        {R"({"Action":"pressed","Type":1,"Button":8,"Delay":"12ms"})", {false, 1, 8, 12}, "12"},
        {R"({"Action":"up","Type":10,"Button":5,"Delay":"70000"})", {false, 10, 5, 65535}, "65535"},
        {R"({"Action":"up","Type":10,"Button":5,"Delay":99999999999})",
         {false, 10, 5, 65535},
         "65535"},
        {R"({"Action":"up","Type":5,"Button":3,"Delay":-7})", {false, 5, 3, 0}, "0"},
        {R"({"Action":"up","Type":"10","Button":4,"Delay":""})", {false, 0, 4, 0}, "0"},
    };
    // The helper's entries get identifiers by position, so this single macro's file is macro0.mac.
    testing_support::WriteMacroStore(folder.Path(), {{"One", 0}});
    store.Load();
    ASSERT_EQ(store.Count(), 1);
    for (const Case& c : cases) {
        // Each case replaces the file, reads it and saves it again. The saved file takes MacroName
        // and Guid from the index, not from what was read.
        folder.Write("macro0.mac", std::string(R"({"Events":[)") + c.event + "]}");
        const std::vector<MacroEvent> events = store.LoadEvents(0);
        ASSERT_EQ(events.size(), 1u) << c.event;
        EXPECT_EQ(events[0], c.read) << c.event;
        ASSERT_TRUE(store.SaveEvents(0, events));
        const Json::Value saved = profile::ReadJsonFile(folder / "macro0.mac");
        EXPECT_EQ(saved["Events"][0u]["Delay"], c.savedDelay) << c.event;
        EXPECT_EQ(saved["MacroName"], "One");
        EXPECT_EQ(saved["Guid"], "macro0");
        EXPECT_EQ(saved["Version"], 64);
    }
    // Every row is saved: none stops the ones after it.
    const std::vector<MacroEvent> many(25, MacroEvent{true, 10, 4, 1});
    // Twenty-five events all survive a save and load in order, so no single row ends the save
    // early.
    ASSERT_TRUE(store.SaveEvents(0, many));
    EXPECT_EQ(store.LoadEvents(0), many);
}

TEST_F(MacroStoreTest, NewNamesFillGapsWhateverTheLetterCase) {
    // Names are compared without letter case, so "MACRO_2" takes number 2. The next new name fills
    // the gap at 3, and the one after takes 5.
    testing_support::WriteMacroStore(folder.Path(),
                                     {{"macro_1", 0}, {"MACRO_2", 0}, {"macro_4", 0}});
    store.Load();
    EXPECT_EQ(store.Add(kMoment), "macro_3");
    EXPECT_EQ(store.Add(kMoment), "macro_5");
    store.Load();
    // After a reload the new macros follow the existing ones, in the order they were added.
    EXPECT_EQ(store.Names(),
              (std::vector<std::string>{"macro_1", "MACRO_2", "macro_4", "macro_3", "macro_5"}));
}

TEST_F(MacroStoreTest, IdentifiersMadeInOneMillisecondDiffer) {
    // All three macros are added at the same moment, and each identifier is one millisecond later
    // than the one before, so no two clash.
    Fill(3);
    EXPECT_EQ(store.Entries()[0].guid, profile::TimeStampId(kMoment));
    EXPECT_EQ(store.Entries()[1].guid,
              profile::TimeStampId(kMoment + std::chrono::milliseconds(1)));
    EXPECT_EQ(store.Entries()[2].guid,
              profile::TimeStampId(kMoment + std::chrono::milliseconds(2)));
}

// At kMaxMacros entries, Add returns an empty name and Import returns kFull and clears name.
// Neither the index nor any file in the folder changes.
TEST_F(MacroStoreTest, FiftyMacrosAtMostAndAFullStoreWritesNothing) {
    Fill(49);
    ASSERT_FALSE(store.Add(kMoment).empty());
    ASSERT_EQ(store.Count(), macro::kMaxMacros);
    const std::string index = folder.Read("macro.config");
    const std::string listing = folder.Listing();
    TempFolder elsewhere;
    const auto source = elsewhere.Write("in.mac", R"({"Events":[]})");
    std::string name = "x";
    EXPECT_TRUE(store.Add(kMoment).empty());
    EXPECT_EQ(store.Import(source, kMoment, name), ImportResult::kFull);
    EXPECT_TRUE(name.empty());
    EXPECT_EQ(folder.Read("macro.config"), index);
    EXPECT_EQ(folder.Listing(), listing);
}

TEST_F(MacroStoreTest, RenameRefusesTakenAndBlankNamesAndKeepsTheFileName) {
    testing_support::WriteMacroStore(folder.Path(), {{"Jump", 2}, {"Reload", 2}});
    store.Load();
    struct Case {
        int index;
        std::string text;
        RenameResult result;
    };
    // Taken names are matched without letter case. Whitespace-only or empty text, and indices
    // outside 0..Count-1, are ignored. None of these cases rewrites the index.
    const std::vector<Case> cases = {
        {0, "Jump", RenameResult::kTaken},    {0, "JUMP", RenameResult::kTaken},
        {0, "reload", RenameResult::kTaken},  {0, "   ", RenameResult::kIgnored},
        {0, "", RenameResult::kIgnored},      {-1, "Fresh", RenameResult::kIgnored},
        {2, "Fresh", RenameResult::kIgnored},
    };
    const std::string index = folder.Read("macro.config");
    for (const Case& c : cases) {
        EXPECT_EQ(store.Rename(c.index, c.text), c.result) << c.text;
        EXPECT_EQ(folder.Read("macro.config"), index) << c.text;
    }
    // Surrounding spaces are kept in the stored name: only text that is all whitespace counts as
    // blank.
    ASSERT_EQ(store.Rename(1, " Reload twice "), RenameResult::kRenamed);
    MacroStore again;
    again.SetFolder(folder.Path());
    again.Load();
    EXPECT_EQ(again.Names(), (std::vector<std::string>{"Jump", " Reload twice "}));
    // The file keeps its name; its "MacroName" follows at the next save.
    EXPECT_EQ(profile::ReadJsonFile(folder / "macro1.mac")["MacroName"], Json::Value());
    ASSERT_TRUE(again.SaveEvents(1, again.LoadEvents(1)));
    EXPECT_EQ(profile::ReadJsonFile(folder / "macro1.mac")["MacroName"], " Reload twice ");
}

// Only a JSON object whose Events member is an array is imported. An empty file, non-JSON, an
// index file, an Events object or a top-level array are all refused.
TEST_F(MacroStoreTest, ImportTakesOnlyMacroFilesAndCopiesThemUnchanged) {
    TempFolder elsewhere;
    const std::string macroText =
        "{\"Events\":[{\"Action\":\"down\",\"Type\":10,\"Button\":7,"
        "\"Delay\":\"5\"}],\"MacroName\":\"Theirs\",\"Guid\":\"g\"}";
    struct Case {
        const char* text;
        ImportResult result;
    };
    const std::vector<Case> cases = {
        {"", ImportResult::kNotAMacro},
        {"not json at all", ImportResult::kNotAMacro},
        {R"({"MacroInfo":[]})", ImportResult::kNotAMacro},
        {R"({"Events":{"Action":"down"}})", ImportResult::kNotAMacro},
        {R"([1,2,3])", ImportResult::kNotAMacro},
        {macroText.c_str(), ImportResult::kImported},
    };
    for (const Case& c : cases) {
        const auto source = elsewhere.Write("in.mac", c.text);
        std::string name;
        EXPECT_EQ(store.Import(source, kMoment, name), c.result) << c.text;
        EXPECT_EQ(name.empty(), c.result != ImportResult::kImported) << c.text;
    }
    std::string name;
    // A file that does not exist counts as not a macro rather than as a write failure.
    EXPECT_EQ(store.Import(elsewhere / "missing.mac", kMoment, name), ImportResult::kNotAMacro);
    ASSERT_EQ(store.Count(), 1);
    // The imported file is kept byte for byte under the new entry's identifier, including its
    // compact spacing and its foreign MacroName and Guid.
    EXPECT_EQ(folder.Read(store.Entries()[0].guid + ".mac"), macroText);
    EXPECT_EQ(store.LoadEvents(0), (std::vector<MacroEvent>{{true, 10, 7, 5}}));

    // Export copies the last saved file; a macro never saved goes out empty.
    ASSERT_TRUE(store.Export(0, elsewhere / "out.mac"));
    EXPECT_EQ(elsewhere.Read("out.mac"), macroText);
    ASSERT_FALSE(store.Add(kMoment).empty());
    // Macro 1 was never saved. Its export still produces a file that imports as macro 2 with no
    // events, while exporting an index past the end returns false.
    ASSERT_TRUE(store.Export(1, elsewhere / "empty.mac"));
    ASSERT_EQ(store.Import(elsewhere / "empty.mac", kMoment, name), ImportResult::kImported);
    EXPECT_TRUE(store.LoadEvents(2).empty());
    EXPECT_FALSE(store.Export(5, elsewhere / "none.mac"));
}

// An import reads only what a macro file can be, and nothing it is given
// crashes or holds the program: a member nested 100,000 deep, more events
// than a macro holds, a file over the size limit, bytes that are no UTF-8, a
// FIFO or a folder.
TEST_F(MacroStoreTest, ImportRefusesWhatNoMacroFileIsWithoutCrashingOrWaiting) {
    using namespace std::chrono_literals;
    // The watchdog gives the whole test 30 seconds, as opening a FIFO for reading can wait for a
    // writer indefinitely.
    testing_support::Watchdog watchdog(30s, "macro import");
    TempFolder elsewhere;
    const std::string event = R"({"Action":"down","Type":10,"Button":4,"Delay":"1"})";
    // One event before the loop and 4000 more inside it make 4001 events, one over what a macro
    // holds.
    std::string events4001 = R"({"Events":[)" + event;
    for (int i = 1; i < 4001; ++i) {
        events4001 += "," + event;
    }
    events4001 += "]}";
    struct Case {
        const char* name;
        std::string text;  // "fifo" or "folder" for those
    };
    const Case cases[] = {
        {"a member nested 100,000 deep", R"({"Events":[], "MacroName":)" +
                                             std::string(100000, '[') + std::string(100000, ']') +
                                             "}"},
        {"4001 events", events4001},
        {"over 1 MB", R"({"Events":[)" + std::string(1 << 20, ' ') + "]}"},
        {"not UTF-8", "{\"Events\":[], \"MacroName\":\"\xff\xfe\"}"},
        {"a FIFO", "fifo"},
        {"a folder", "folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path source = elsewhere / c.name;
        if (c.text == "fifo") {
            // mkfifo creates a named pipe with owner read and write only.
            ASSERT_EQ(::mkfifo(source.c_str(), 0600), 0);
        } else if (c.text == "folder") {
            std::filesystem::create_directory(source);
        } else {
            elsewhere.Write(c.name, c.text);
        }
        std::string name;
        EXPECT_EQ(store.Import(source, kMoment, name), ImportResult::kNotAMacro);
        EXPECT_TRUE(name.empty());
        EXPECT_EQ(store.Count(), 0);
        // A refused import must leave the chosen file in place.
        EXPECT_TRUE(std::filesystem::exists(source)) << "the user's file stays where it is";
    }
    // Nothing is written to the store's folder, not even an index.
    EXPECT_EQ(folder.Listing(), "");
    // 4000 events are a macro.
    std::string events4000 = events4001;
    // rfind finds the last comma before an event, and erasing event.size() + 1 characters removes
    // that comma and event, leaving exactly 4000 events.
    events4000.erase(events4000.rfind("," + event), event.size() + 1);
    const auto source = elsewhere.Write("4000.mac", events4000);
    std::string name;
    // Exactly 4000 events are accepted, so the cap includes 4000.
    EXPECT_EQ(store.Import(source, kMoment, name), ImportResult::kImported);
    EXPECT_EQ(store.LoadEvents(0).size(), 4000u);
}

// An index that is no index is kept aside and the store is made again from
// its macro files, so adding a macro keeps every other one; a macro file that
// is no macro file is kept aside and the macro is empty until saved again.
TEST_F(MacroStoreTest, ADamagedIndexOrMacroFileLosesNoMacro) {
    // Notices left over from earlier tests are drained, so the count checked below covers only
    // this test's two.
    platform::TakeFileNotices();
    folder.Write("2024_01_01_00_00_00_000.mac",
                 R"({"MacroName":"Jump","Guid":"2024_01_01_00_00_00_000","Events":[]})");
    folder.Write("2024_01_02_00_00_00_000.mac",
                 R"({"MacroName":"Fire","Guid":"2024_01_02_00_00_00_000","Events":[]})");
    // The index is cut off mid-value, so Load rebuilds the entries from the two macro files, with
    // each name and identifier taken from its file.
    folder.Write("macro.config", R"({"MacroInfo":[{"MacroName":"Jump","Guid":"2024_01)");
    store.Load();
    EXPECT_EQ(store.Names(), (std::vector<std::string>{"Jump", "Fire"}));
    // Adding after the rebuild keeps both recovered macros, as a second store loading the folder
    // sees all three names.
    ASSERT_EQ(store.Add(kMoment), "macro_1");
    MacroStore again;
    again.SetFolder(folder.Path());
    again.Load();
    EXPECT_EQ(again.Names(), (std::vector<std::string>{"Jump", "Fire", "macro_1"}));
    EXPECT_EQ(again.Entries()[1].guid, "2024_01_02_00_00_00_000");

    // The macro file is cut off mid-event. LoadEvents returns no events and adds a second notice,
    // whose keptAs copy in the same folder holds the damaged text unchanged.
    const std::string damaged = "{\"MacroName\":\"Fire\",\"Events\":[{\"Act";
    folder.Write("2024_01_02_00_00_00_000.mac", damaged);
    EXPECT_TRUE(store.LoadEvents(1).empty());
    std::vector<platform::FileNotice> notices = platform::TakeFileNotices();
    ASSERT_EQ(notices.size(), 2u) << "the index and the macro file";
    EXPECT_EQ(notices[1].file, folder / "2024_01_02_00_00_00_000.mac");
    EXPECT_EQ(folder.Read(notices[1].keptAs.filename().string()), damaged);
    // Saving writes a fresh macro file that loads again, and the kept copy is not touched.
    ASSERT_TRUE(store.SaveEvents(1, {{true, 10, 4, 5}}));
    EXPECT_EQ(store.LoadEvents(1), (std::vector<MacroEvent>{{true, 10, 4, 5}}));
    EXPECT_EQ(folder.Read(notices[1].keptAs.filename().string()), damaged);
}

// Under the write fault, Add, Rename, Import, Remove and SaveEvents all report failure. Afterwards
// the names, the index bytes and the folder listing are as they were.
TEST_F(MacroStoreTest, AFailedWriteLeavesTheStoreAsItWas) {
    testing_support::WriteMacroStore(folder.Path(), {{"Jump", 2}});
    store.Load();
    TempFolder elsewhere;
    const auto source = elsewhere.Write("in.mac", R"({"Events":[]})");
    const std::string index = folder.Read("macro.config");
    const std::string listing = folder.Listing();
    {
        ScopedWriteFault fault;
        std::string name;
        EXPECT_TRUE(store.Add(kMoment).empty());
        EXPECT_EQ(store.Rename(0, "Other"), RenameResult::kNotWritten);
        EXPECT_EQ(store.Import(source, kMoment, name), ImportResult::kNotWritten);
        EXPECT_FALSE(store.Remove(0));
        EXPECT_FALSE(store.SaveEvents(0, {}));
    }
    EXPECT_EQ(store.Names(), (std::vector<std::string>{"Jump"}));
    EXPECT_EQ(folder.Read("macro.config"), index);
    EXPECT_EQ(folder.Listing(), listing);
}

TEST_F(MacroStoreTest, IndexesThatAreNotStoresAndIdentifiersThatAreNotFileNames) {
    // One entry has no Guid and one has "../x". Both still load as entries, but neither gets a
    // macro path.
    folder.Write("macro.config",
                 R"({"MacroInfo":[{"MacroName":"NoGuid"},{"MacroName":"Up","Guid":"../x"}]})");
    store.Load();
    ASSERT_EQ(store.Count(), 2);
    // A file named ".mac" is placed in the folder, and the entry with no Guid still does not load
    // it.
    folder.Write(".mac", R"({"Events":[{"Action":"down","Type":10,"Button":4}]})");
    for (int index : {0, 1}) {
        EXPECT_TRUE(store.LoadEvents(index).empty());
        EXPECT_FALSE(store.SaveEvents(index, {{true, 10, 4, 0}}));
        EXPECT_TRUE(store.MacroPath(index).empty());
    }
    // Deleting such a macro removes no file but its entry.
    ASSERT_TRUE(store.Remove(0));
    EXPECT_EQ(folder.Listing(), ".mac;macro.config;");

    // An empty index, text that is not JSON, or a MacroInfo that is not an array each load as an
    // empty store.
    for (const char* text : {"", "garbage", R"({"MacroInfo":7})"}) {
        folder.Write("macro.config", text);
        store.Load();
        EXPECT_EQ(store.Count(), 0) << text;
    }
}

// Remove(1) drops entry B and deletes macro1.mac. C keeps the identifier macro2, and Remove(2)
// then fails because only indices 0 and 1 remain.
TEST_F(MacroStoreTest, RemoveTakesTheEntryAndTheFile) {
    testing_support::WriteMacroStore(folder.Path(), {{"A", 1}, {"B", 1}, {"C", 1}});
    store.Load();
    ASSERT_TRUE(store.Remove(1));
    EXPECT_EQ(store.Names(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(folder.Listing(), "macro.config;macro0.mac;macro2.mac;");
    MacroStore again;
    again.SetFolder(folder.Path());
    again.Load();
    EXPECT_EQ(again.Entries()[1].guid, "macro2");
    EXPECT_FALSE(store.Remove(2));
}

// ClampMoveDistance holds typed values to 0..255. EventToJson writes a delay over 65535 as the
// text "65535". DelayFromText caps at 65535, accepts leading zeros, and gives 0 when the text does
// not start with a digit.
TEST(MacroEventTest, MoveDistancesAreHeldAt255AndDelaysAt65535) {
    struct Case {
        long long typed;
        int stored;
    };
    for (const Case& c :
         std::vector<Case>{{0, 0}, {44, 44}, {255, 255}, {256, 255}, {300, 255}, {-5, 0}}) {
        EXPECT_EQ(macro::ClampMoveDistance(c.typed), c.stored) << c.typed;
    }
    EXPECT_EQ(macro::EventToJson({true, 10, 4, 70000})["Delay"], "65535");
    EXPECT_EQ(macro::DelayFromText("65536"), 65535u);
    EXPECT_EQ(macro::DelayFromText("007"), 7u);
    EXPECT_EQ(macro::DelayFromText("x7"), 0u);
}

}  // namespace
