/*
 * Tests the keyboard, mouse and headset profile classes against user profiles written into a
 * temporary folder. LoadEntry writes a document with a single Device entry, points the profile
 * path at it and loads it, so each test starts from an entry it chooses. Save writes back to that
 * path, and a second object then reloads the file to check the round trip. The checks cover
 * packing pairs of 16-bit settings into 32-bit words, read methods that create missing JSON
 * elements, and how out-of-range indexes are mapped.
 */
#include <gtest/gtest.h>

#include <string>

#include "profile/CKeyboardProfiledata.h"
#include "profile/CMouseProfiledata.h"
#include "profile/CVo6533Profiledata.h"
#include "profile/JsonFile.h"
#include "support/TempFolder.h"

namespace profile {
namespace {

using testing_support::TempFolder;

// Loads `entry` as the device entry of a user profile into `profile`.
void LoadEntry(CBasicProfiledata& profile, const TempFolder& folder, const std::string& entry) {
    // The entry text goes inside the Device array unchanged, so "{}" gives a device with no
    // sections at all.
    folder.Write("user.Json", "{\"Device\": [" + entry + "]}");
    // Setting the profile path is what lets a later Save write back to this same file.
    profile.SetProfilePath(folder / "user.Json");
    // Calling LoadEntry again on the same object replaces the file and reloads it, which lets a
    // test switch entries while keeping one profile object.
    profile.LoadDocument(folder / "user.Json");
}

TEST(KeyboardProfile, SystemStagesPackSixSixteenBitValues) {
    TempFolder folder;
    CKeyboardProfiledata profile;
    LoadEntry(profile, folder, R"({"SystemStages": {"Repeat": 5, "RepeatDelay": 3,
        "Key6Flag": 1, "PollingRate": 70000, "WFlag": 0, "WinFlag": 1}})");
    // Each word packs two fields: the first in the low 16 bits and the second in the high 16. For
    // example, a = Repeat 5 | RepeatDelay 3 << 16 = 0x00030005.
    SystemWords words = profile.ReadSystemStages();
    EXPECT_EQ(words.a, 5u | 3u << 16);
    // A PollingRate of 70000 does not fit in 16 bits, so the word carries only 70000 & 0xFFFF,
    // which is 4464.
    EXPECT_EQ(words.b, 1u | (70000u & 0xFFFF) << 16);
    EXPECT_EQ(words.c, 1u << 16);

    // Writing splits each word back into its two fields. For example, 0x00020007 gives Repeat 7
    // and RepeatDelay 2, and 0x00030000 gives Key6Flag 0 and PollingRate 3.
    profile.WriteSystemStages(0x00020007, 0x00030000, 0x00000001);
    ASSERT_TRUE(profile.Save());
    CKeyboardProfiledata reloaded;
    reloaded.LoadDocument(folder / "user.Json");
    const Json::Value& stages = reloaded.ProfileDocument()["SystemStages"];
    EXPECT_EQ(stages["Repeat"].asInt(), 7);
    EXPECT_EQ(stages["RepeatDelay"].asInt(), 2);
    EXPECT_EQ(stages["Key6Flag"].asInt(), 0);
    EXPECT_EQ(stages["PollingRate"].asInt(), 3);
    EXPECT_EQ(stages["WFlag"].asInt(), 1);
    EXPECT_EQ(stages["WinFlag"].asInt(), 0);

    // An entry without SystemStages reads as three zero words rather than failing.
    LoadEntry(profile, folder, "{}");
    words = profile.ReadSystemStages();
    EXPECT_EQ(words.a | words.b | words.c, 0u);
}

TEST(KeyboardProfile, ReadingCustomColorsCreatesTheMissingOnes) {
    TempFolder folder;
    CKeyboardProfiledata profile;
    LoadEntry(profile, folder, R"({"CustomLightMode": {"LightColorInfo": [
        [{"Red": 1, "Green": 2, "Blue": 3, "Alpha": 4}, null]]}})");

    // Group 0 holds one color and a null. Reading three colors fills the null and appends a third,
    // both as zeroed colors, and stores them in the document as well as returning them.
    std::vector<CustomColor> colors = profile.ReadCustomColors(0, 3);
    ASSERT_EQ(colors.size(), 3u);
    EXPECT_EQ(colors[0], (CustomColor{1, 2, 3, 4}));
    EXPECT_EQ(colors[1], CustomColor{});
    EXPECT_EQ(colors[2], CustomColor{});
    const Json::Value& groups = profile.ProfileDocument()["CustomLightMode"]["LightColorInfo"];
    ASSERT_EQ(groups[0].size(), 3u);
    EXPECT_EQ(groups[0][2]["Alpha"].asInt(), 0);
    EXPECT_TRUE(groups[0][1].isObject());

    // A group that does not exist yet is created whole.
    EXPECT_EQ(profile.ReadCustomColors(2, 4).size(), 4u);
    EXPECT_TRUE(groups[1].isNull());
    EXPECT_EQ(groups[2].size(), 4u);
}

TEST(KeyboardProfile, WrittenCustomColorsAndGroupIndexSurviveASave) {
    TempFolder folder;
    CKeyboardProfiledata profile;
    LoadEntry(profile, folder, "{}");
    // An entry without custom colors reads group index 0.
    EXPECT_EQ(profile.ReadCustomGroupIndex(), 0);
    // The second argument is the group, so these two colors go into group 1 of an empty entry.
    profile.WriteCustomColors({{10, 20, 30, 255}, {40, 50, 60, 128}}, 1);
    profile.WriteCustomGroupIndex(1);
    ASSERT_TRUE(profile.Save());

    CKeyboardProfiledata reloaded;
    reloaded.LoadDocument(folder / "user.Json");
    EXPECT_EQ(reloaded.ReadCustomGroupIndex(), 1);
    std::vector<CustomColor> colors = reloaded.ReadCustomColors(1, 2);
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_EQ(colors[1], (CustomColor{40, 50, 60, 128}));
}

TEST(MouseProfile, ReadingFewerStagesKeepsTheRestOfTheList) {
    TempFolder folder;
    CMouseProfiledata profile;
    LoadEntry(profile, folder, R"({"DPIStages": {"StageActive": 4, "StageDPIs": [
        {"StageActive": 1, "StageXY": 1, "StageDPIX": 7, "StageDPIY": 70000,
         "StageColorR": 255, "StageColorG": 1, "StageColorB": 2}]}})");
    // These five stages, with DPIX values 100 to 104, stay in the profile object after the next
    // LoadEntry.
    std::vector<DpiStage> five(5);
    for (int i = 0; i < 5; ++i) {
        five[i].stageDPIX = static_cast<uint16_t>(100 + i);
    }
    profile.WriteDPIStages(five);

    LoadEntry(profile, folder, R"({"DPIStages": {"StageActive": 2, "StageDPIs": [
        {"StageDPIX": 1}, {"StageDPIX": 2}, {"StageDPIX": 3}]}})");
    // The file lists three stages, so stages 0 to 2 come from it and stages 3 and 4 keep the
    // values written above. The list is therefore never shorter than the one already held.
    std::vector<DpiStage> stages = profile.ReadDPIStages();
    ASSERT_EQ(stages.size(), 5u);
    EXPECT_EQ(stages[2].stageDPIX, 3);
    EXPECT_EQ(stages[3].stageDPIX, 103);
    EXPECT_EQ(stages[4].stageDPIX, 104);
    EXPECT_EQ(profile.GetActiveStage(), 2);

    LoadEntry(profile, folder, R"({"DPIStages": {"StageDPIs": [
        {"StageActive": 1, "StageXY": 1, "StageDPIX": 7, "StageDPIY": 70000,
         "StageColorR": 255, "StageColorG": 1, "StageColorB": 2}]}})");
    // With a full stage entry, every field is read, and DPIY 70000 is cut to its low 16 bits.
    DpiStage first = profile.ReadDPIStages()[0];
    EXPECT_EQ(first, (DpiStage{1, 1, 7, static_cast<uint16_t>(70000 & 0xFFFF), 255, 1, 2}));
}

TEST(MouseProfile, WrittenStagesAndActiveStageSurviveASave) {
    TempFolder folder;
    CMouseProfiledata profile;
    LoadEntry(profile, folder, R"({"DPIStages": {"StageActive": 1}})");
    profile.WriteDPIStages({{1, 0, 7, 7, 255, 0, 0}, {0, 1, 15, 31, 0, 0, 255}});
    profile.WriteActiveStage(3);
    EXPECT_EQ(profile.GetActiveStage(), 3);
    ASSERT_TRUE(profile.Save());

    CMouseProfiledata reloaded;
    reloaded.LoadDocument(folder / "user.Json");
    std::vector<DpiStage> stages = reloaded.ReadDPIStages();
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[1], (DpiStage{0, 1, 15, 31, 0, 0, 255}));
    EXPECT_EQ(reloaded.GetActiveStage(), 3);
    // Each saved stage is written with all seven of its members.
    EXPECT_EQ(reloaded.ProfileDocument()["DPIStages"]["StageDPIs"][0].size(), 7u);
}

TEST(MouseProfile, SystemWordsTakeTheReportRateOnlyWithTheSystemSection) {
    TempFolder folder;
    CMouseProfiledata profile;
    LoadEntry(profile, folder, R"({"SystemStages": {"DoubleClickTime": 500, "MouseSpeed": 10,
        "PointerPrecision": 1, "ScorllPage": 1, "WheelScorlllinse": 3},
        "ReportStages": {"StageActive": 2}})");
    // a = DoubleClickTime | MouseSpeed << 16, b = PointerPrecision | ScorllPage << 16, and c =
    // WheelScorlllinse | ReportStages.StageActive << 16, which here is 3 | 2 << 16.
    SystemWords words = profile.ReadMouseSystem();
    EXPECT_EQ(words.a, 500u | 10u << 16);
    EXPECT_EQ(words.b, 1u | 1u << 16);
    EXPECT_EQ(words.c, 3u | 2u << 16);

    LoadEntry(profile, folder, R"({"ReportStages": {"StageActive": 2}})");
    words = profile.ReadMouseSystem();
    // Without a SystemStages section, c stays zero even though ReportStages is present.
    EXPECT_EQ(words.c, 0u);

    // The high half of the third word, 4, is written to ReportStages.StageActive, and the low
    // half, 6, to WheelScorlllinse.
    profile.WriteMouseSystem(400 | 5 << 16, 0 | 1 << 16, 6 | 4 << 16);
    const Json::Value& document = profile.ProfileDocument();
    EXPECT_EQ(document["SystemStages"]["DoubleClickTime"].asInt(), 400);
    EXPECT_EQ(document["SystemStages"]["MouseSpeed"].asInt(), 5);
    EXPECT_EQ(document["SystemStages"]["ScorllPage"].asInt(), 1);
    EXPECT_EQ(document["SystemStages"]["WheelScorlllinse"].asInt(), 6);
    EXPECT_EQ(document["ReportStages"]["StageActive"].asInt(), 4);
}

TEST(MouseProfile, CorrectionNamesAreDecodedFromUtf8) {
    TempFolder folder;
    CMouseProfiledata profile;
    LoadEntry(profile, folder, R"({"CorrectInfo": [
        {"CorrectPixThresh": 8, "CorrectMinSq": 16, "CorrectSelect": 1, "CorrectName": "直线修正"},
        {"CorrectName": 5}]})");
    // A non-string CorrectName, such as the 5 in the second entry, reads as an empty name, while
    // the first is decoded from UTF-8 into a wide string.
    std::vector<CorrectEntry> list = profile.ReadCorrectInfo();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].correctPixThresh, 8);
    EXPECT_EQ(list[0].correctMinSq, 16);
    EXPECT_EQ(list[0].correctSelect, 1);
    EXPECT_EQ(list[0].correctName, L"直线修正");
    EXPECT_EQ(list[1].correctName, L"");
}

TEST(HeadsetProfile, EqualiserTypesMapToTheirPresetElements) {
    TempFolder folder;
    CVo6533Profiledata profile;
    LoadEntry(profile, folder, R"({"EQHzValueInfo": [null,
        [{"value": 1}, {"value": 2}, {"value": 3}, {"value": 4}, {"value": 5},
         {"value": 6}, {"value": 7}, {"value": 8}, {"value": 9}, {"value": 10}],
        [{"value": -5}, {"value": "x"}]]})");
    const std::vector<int> preset1 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const struct {
        int type;
        std::vector<int> expected;
    } cases[] = {
        {0, preset1},
        {1, preset1},
        {20, preset1},
        {-1, preset1},
        {2, {-5, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {13, {}},
    };
    for (const auto& c : cases) {
        // Types 0, 1, 20 and -1 all read preset 1. Type 2 reads preset 2 padded to ten bands, with
        // the non-number "x" and the missing bands as 0. Type 13 returns nothing.
        EXPECT_EQ(profile.ReadEqValues(c.type), c.expected) << "type " << c.type;
    }
    const Json::Value& presets = profile.ProfileDocument()["EQHzValueInfo"];
    // A short preset is read, not filled up; the custom type writes nothing.
    EXPECT_EQ(presets.size(), 3u);
    EXPECT_EQ(presets[2].size(), 2u);

    // Type 13 leaves the presets untouched. Type 0 writes to preset 1, and only the two values
    // given replace bands 0 and 1, so band 2 keeps its 3.
    profile.WriteEqValues(13, preset1);
    EXPECT_EQ(presets.size(), 3u);
    profile.WriteEqValues(0, {9, 9});
    EXPECT_EQ(presets[1][0]["value"].asInt(), 9);
    EXPECT_EQ(presets[1][2]["value"].asInt(), 3);
}

TEST(HeadsetProfile, AMissingPresetIsCreatedWithZeros) {
    TempFolder folder;
    CVo6533Profiledata profile;
    LoadEntry(profile, folder, "{}");
    // On an empty entry, type 5 grows EQHzValueInfo to six elements and fills only index 5 with
    // ten zero bands.
    EXPECT_EQ(profile.ReadEqValues(5), std::vector<int>(10, 0));
    const Json::Value& presets = profile.ProfileDocument()["EQHzValueInfo"];
    ASSERT_EQ(presets.size(), 6u);
    ASSERT_EQ(presets[5].size(), 10u);
    EXPECT_EQ(presets[5][9]["value"].asInt(), 0);
    EXPECT_TRUE(presets[4].isNull());
}

TEST(HeadsetProfile, SettingsNamesAndCustomEqualisersSurviveASave) {
    TempFolder folder;
    CVo6533Profiledata profile;
    LoadEntry(profile, folder, "{}");
    // The eight fields go in declaration order, so eqType is 13, customEqSeletIndex is 1,
    // micInValue is 80 and micMoniterValue is 50.
    SystemSetStages settings{1, 2, 13, 1, 0, 80, 1, 50};
    profile.WriteSystemSetStages(settings);
    profile.WriteCustomEqNames({L"Bass", L"人声"});
    profile.WriteCustomEqValues(1, {-1, -2, -3, -4, -5, -6, -7, -8, -9, -10});
    ASSERT_TRUE(profile.Save());

    CVo6533Profiledata reloaded;
    reloaded.LoadDocument(folder / "user.Json");
    SystemSetStages read = reloaded.ReadSystemSetStages();
    EXPECT_EQ(read.eqType, 13);
    EXPECT_EQ(read.customEqSeletIndex, 1);
    EXPECT_EQ(read.micInValue, 80);
    EXPECT_EQ(read.micMoniterValue, 50);
    EXPECT_EQ(reloaded.ReadCustomEqNames(), (std::vector<std::wstring>{L"Bass", L"人声"}));
    EXPECT_EQ(reloaded.ReadCustomEqValues(1),
              (std::vector<int>{-1, -2, -3, -4, -5, -6, -7, -8, -9, -10}));
    // Custom equaliser 0 was never written, so it reads as ten zero bands.
    EXPECT_EQ(reloaded.ReadCustomEqValues(0), std::vector<int>(10, 0));
}

}  // namespace
}  // namespace profile
