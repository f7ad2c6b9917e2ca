// The recoil pattern files: the six events of a bullet byte for byte, the
// reading rule, ranges held on store, a short file filled with zero-move
// bullets, the check an imported file must pass, and a copy that never
// empties its target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/TempFolder.h"
#include "macro/ShootPattern.h"
#include "platform/FileStore.h"
#include "profile/JsonFile.h"

namespace {

using macro::Bullet;
using testing_support::TempFolder;

// One event as written, each member on its line, CR LF line ends.
std::string EventText(const char* action, int button, int delay, int type, bool last) {
    return std::string("      {\r\n") + "         \"Action\" : \"" + action + "\",\r\n" +
           "         \"Button\" : " + std::to_string(button) + ",\r\n" +
           "         \"Delay\" : " + std::to_string(delay) + ",\r\n" +
           "         \"Type\" : " + std::to_string(type) + "\r\n" + "      }" + (last ? "" : ",") +
           "\r\n";
}

// Bullet 3 is stored into an empty document, so the file must also hold bullets 0 to 2, which
// shows that a store builds the whole list up to the bullet it writes.
TEST(ShootPatternTest, StoringBulletThreeWritesItsSixEventsByteForByte) {
    TempFolder folder;
    Json::Value document;
    // Horizontal 12 to the left, vertical 7 downwards, pause 90.
    macro::StoreBullet(document, 3, Bullet{12, true, 7, false, 90});
    // PatternPath builds only the file name from the slot number, "ShootData_" plus the number
    // plus ".Shoot", inside the given folder.
    const std::filesystem::path path = macro::PatternPath(folder.Path(), 2);
    EXPECT_EQ(path.filename(), "ShootData_2.Shoot");
    // The expected text below fixes the writer's form: three-space indent, CR LF line ends,
    // members in the order Action, Button, Delay, Type, and one empty line after the closing
    // brace.
    ASSERT_TRUE(profile::TryWriteJsonFile(document, path));

    std::string expected = "{\r\n   \"Events\" : [\r\n";
    // Bullets 0 to 2 before it, which the file did not hold: zero moves,
    // right and down, the click and the 5 ms after the horizontal move.
    for (int b = 0; b < 3; ++b) {
        // In a zero bullet both flags are false, so all four move events say "up"; only the first
        // click event says "down".
        expected += EventText("down", 1, 10, 1, false) + EventText("up", 1, 0, 1, false) +
                    EventText("up", 0, 5, 4, false) + EventText("up", 0, 0, 5, false) +
                    EventText("up", 0, 0, 4, false) + EventText("up", 0, 0, 5, false);
    }
    // The true horizontal flag writes "down" with distance 12 and the fixed 5 ms delay. The false
    // vertical flag writes "up" with 7 and the 90 ms pause. The fifth and sixth events repeat the
    // two actions with zero distance and zero delay.
    expected += EventText("down", 1, 10, 1, false) + EventText("up", 1, 0, 1, false) +
                EventText("down", 12, 5, 4, false) + EventText("up", 7, 90, 5, false) +
                EventText("down", 0, 0, 4, false) + EventText("up", 0, 0, 5, true);
    // Only the sixth event of the last bullet drops its trailing comma, which EventText handles
    // through its last argument.
    expected += "   ]\r\n}\r\n\r\n";
    EXPECT_EQ(folder.Read("ShootData_2.Shoot"), expected);
    // Reading the written file back gives the bullet that was stored, so the byte form
    // round-trips.
    EXPECT_EQ(macro::ReadBullet(profile::ReadJsonFile(path), 3), (Bullet{12, true, 7, false, 90}));
}

TEST(ShootPatternTest, StoringKeepsTheOtherMembersAndBulletsAndFillsGapsWithZeroMoves) {
    Json::Value document;
    document["Name"] = "kept";
    macro::StoreBullet(document, 1, Bullet{3, false, 4, true, 50});
    macro::StoreBullet(document, 29, Bullet{9, true, 9, true, 9});
    const Json::Value& events = document["Events"];
    // Storing bullet 29 makes the list 30 bullets long, and 30 bullets of six events each give 180
    // events.
    ASSERT_EQ(events.size(), 180u);
    EXPECT_EQ(document["Name"], "kept");
    for (Json::ArrayIndex i = 0; i < events.size(); ++i) {
        // Every gap, bullets 0 and 2 to 28, is filled with event objects and never left as null,
        // so the document still passes IsPatternDocument.
        ASSERT_TRUE(events[i].isObject()) << "event " << i << " is no null";
    }
    EXPECT_TRUE(macro::IsPatternDocument(document));
    EXPECT_EQ(macro::ReadBullet(document, 1), (Bullet{3, false, 4, true, 50})) << "kept";
    // Bullet 17 was never stored, so it reads back as the default Bullet with all zeros and false
    // flags.
    EXPECT_EQ(macro::ReadBullet(document, 17), Bullet{}) << "a filled bullet";
    EXPECT_EQ(macro::ReadBullet(document, 29), (Bullet{9, true, 9, true, 9}));

    // A list cut in the middle of a bullet, then padded with nulls by another
    // writer, gets the rest of that bullet.
    Json::Value cut;
    macro::StoreBullet(cut, 0, Bullet{1, true, 1, true, 1});
    // Resizing to 8 adds two null events after bullet 0's six; they belong to bullet 1.
    cut["Events"].resize(8);
    macro::StoreBullet(cut, 2, Bullet{2, false, 2, false, 2});
    // Storing bullet 2 needs 3 × 6 = 18 events. The two nulls at 6 and 7 and the missing events 8
    // to 11 become bullet 1 as a zero bullet.
    ASSERT_EQ(cut["Events"].size(), 18u);
    EXPECT_TRUE(macro::IsPatternDocument(cut));
    EXPECT_EQ(macro::ReadBullet(cut, 1), Bullet{});
}

TEST(ShootPatternTest, DistancesAndPausesAreHeldInRange) {
    struct Case {
        const char* name;
        Bullet typed;
        Bullet stored;
    };
    const std::vector<Case> cases = {
        {"in range", {255, true, 0, false, 65535}, {255, true, 0, false, 65535}},
        {"300 is 255, not 44", {300, false, 300, true, 0}, {255, false, 255, true, 0}},
        {"-5 is 0, not 251", {-5, true, -5, false, 10}, {0, true, 0, false, 10}},
        {"70000 ms is 65535, not 4464", {1, false, 1, false, 70000}, {1, false, 1, false, 65535}},
        {"a negative pause is 0", {1, false, 1, false, -1}, {1, false, 1, false, 0}},
    };
    // Distances are held to 0..255 and pauses to 0..65535 by clamping, not by wrapping. For
    // example, 300 modulo 256 would give 44, but it is stored as 255.
    for (const Case& c : cases) {
        Json::Value document;
        macro::StoreBullet(document, 0, c.typed);
        EXPECT_EQ(macro::ReadBullet(document, 0), c.stored) << c.name;
        // Clamp on its own must agree with the store-then-read round trip for every case.
        EXPECT_EQ(macro::Clamp(c.typed), c.stored) << c.name;
    }
}

TEST(ShootPatternTest, ReadingTakesOnlyTheMoveEventsAndAnyCaseOfDown) {
    const Json::Value document = profile::ParseJsonText(R"({"Events": [
        {"Action": "up", "Type": 1, "Button": 99, "Delay": 99},
        {"Action": "up", "Type": 1, "Button": 99, "Delay": 99},
        {"Action": "DOWN", "Type": 4, "Button": 12, "Delay": 77},
        {"Action": "Down", "Type": 5, "Button": 7, "Delay": 90},
        {"Action": "up", "Type": 4, "Button": 99, "Delay": 99},
        {"Action": "up", "Type": 5, "Button": 99, "Delay": 99},
        {"Action": "sideways", "Type": 1, "Button": 1, "Delay": 10},
        {"Action": "up", "Type": 1, "Button": 1, "Delay": 0},
        {"Type": 4}
    ]})");
    // Only a bullet's third and fourth events, the horizontal and vertical moves, are read. "DOWN"
    // and "Down" both give true flags. The pause is taken from the vertical event's Delay, 90, and
    // not from the horizontal one's 77. The 99s in the click and trailing events are ignored.
    EXPECT_EQ(macro::ReadBullet(document, 0), (Bullet{12, true, 7, true, 90}));
    // Bullet 1 spans events 6 to 11. Its horizontal event 8 has only a Type, and its vertical
    // event 9 does not exist, so every field reads as 0 or false.
    EXPECT_EQ(macro::ReadBullet(document, 1), Bullet{}) << "missing members and events read as 0";
    EXPECT_EQ(macro::ReadBullet(document, 29), Bullet{});
    // A null document has no Events list and reads as the default Bullet rather than failing.
    EXPECT_EQ(macro::ReadBullet(Json::Value(), 0), Bullet{});
}

TEST(ShootPatternTest, OnlyPatternsOfTheExpectedFormPassTheCheck) {
    Json::Value full;
    // Storing bullet 29 fills bullets 0 to 28, which gives the full 180-event list that each
    // changed case below starts from.
    macro::StoreBullet(full, 29, Bullet{1, true, 2, false, 3});
    Json::Value tooLong = full;
    tooLong["Events"].append(full["Events"][0u]);
    Json::Value notObject = full;
    notObject["Events"][3u] = 7;
    // Each case copies the full pattern and changes one member of one event, so a single broken
    // field is enough to fail the check.
    auto withEvent = [&](Json::ArrayIndex i, const char* member, const Json::Value& value) {
        Json::Value changed = full;
        changed["Events"][i][member] = value;
        return changed;
    };
    struct Case {
        const char* name;
        Json::Value document;
        bool pattern;
    };
    // The check is stricter than reading: an action in capitals, which ReadBullet accepts, is
    // refused. Events must keep their type by position. Button must be an integer from 0 to 255,
    // and Delay a number from 0 to 65535. An empty Events list still passes.
    const std::vector<Case> cases = {
        {"thirty bullets", full, true},
        {"no events yet", profile::ParseJsonText(R"({"Events": []})"), true},
        {"181 events", tooLong, false},
        {"no event list", profile::ParseJsonText(R"({"MacroName": "m"})"), false},
        {"events that are no list", profile::ParseJsonText(R"({"Events": {}})"), false},
        {"no object", profile::ParseJsonText("[1, 2]"), false},
        {"nothing", Json::Value(), false},
        {"an event that is no object", notObject, false},
        {"another action", withEvent(2, "Action", "left"), false},
        {"an action in capitals", withEvent(2, "Action", "DOWN"), false},
        {"a move where the click goes", withEvent(0, "Type", 4), false},
        {"a key event", withEvent(3, "Type", 10), false},
        {"a distance of 300", withEvent(2, "Button", 300), false},
        {"a negative distance", withEvent(3, "Button", -5), false},
        {"a pause of 70000", withEvent(3, "Delay", 70000), false},
        {"a pause as text", withEvent(3, "Delay", "90"), false},
        {"a fractional distance", withEvent(2, "Button", 1.5), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(macro::IsPatternDocument(c.document), c.pattern) << c.name;
    }
}

TEST(ShootPatternTest, ACopyReplacesTheTargetOnlyWithAPattern) {
    TempFolder folder;
    Json::Value pattern;
    macro::StoreBullet(pattern, 0, Bullet{8, false, 9, false, 40});
    ASSERT_TRUE(profile::TryWriteJsonFile(pattern, folder / "source.shoot"));
    Json::Value target;
    macro::StoreBullet(target, 0, Bullet{1, true, 1, true, 1});
    ASSERT_TRUE(profile::TryWriteJsonFile(target, folder / "ShootData_0.Shoot"));
    const std::string targetBytes = folder.Read("ShootData_0.Shoot");
    folder.Write("notes.txt", "not json");
    folder.Write("macro.mac",
                 R"({"Events": [{"Action": "down", "Type": 10, "Button": 4, "Delay": "5"}]})");

    struct Case {
        const char* name;
        std::filesystem::path source;
        macro::PatternCopy result;
    };
    // A missing file, a folder, text that is not JSON and JSON that fails the pattern check are
    // all answered with kNotAPattern.
    const std::vector<Case> refused = {
        {"a missing file", folder / "missing.shoot", macro::PatternCopy::kNotAPattern},
        {"a folder", folder.Path(), macro::PatternCopy::kNotAPattern},
        {"text", folder / "notes.txt", macro::PatternCopy::kNotAPattern},
        {"a macro file", folder / "macro.mac", macro::PatternCopy::kNotAPattern},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(macro::CopyPattern(c.source, folder / "ShootData_0.Shoot"), c.result) << c.name;
        // After each refused copy the target's bytes must be exactly those taken before.
        EXPECT_EQ(folder.Read("ShootData_0.Shoot"), targetBytes) << c.name;
    }

    // A target that cannot be replaced stays whole.
    const platform::FileWriteHook previous = platform::SetFileWriteHook(
        [](platform::FileWriteStep step) { return step != platform::FileWriteStep::kWrite; });
    // The hook answers false only at the kWrite step, so the copy fails while writing and reports
    // kNotWritten.
    EXPECT_EQ(macro::CopyPattern(folder / "source.shoot", folder / "ShootData_0.Shoot"),
              macro::PatternCopy::kNotWritten);
    // The hook is set through a free function, so it is put back before any further file writes
    // are made.
    platform::SetFileWriteHook(previous);
    EXPECT_EQ(folder.Read("ShootData_0.Shoot"), targetBytes);

    // With the earlier hook back in place, the same copy now succeeds.
    EXPECT_EQ(macro::CopyPattern(folder / "source.shoot", folder / "ShootData_0.Shoot"),
              macro::PatternCopy::kCopied);
    // After a successful copy the target holds the same bytes as the source.
    EXPECT_EQ(folder.Read("ShootData_0.Shoot"), folder.Read("source.shoot"));
}

}  // namespace
