/*
 * Exercises CBasicProfiledata over a default profile and a user profile in a temporary folder.
 * Loading creates or repairs the user file from the default. Save merges the in-memory device
 * entry into the file as it is on disk. The Read and Write pairs translate between packed words
 * and named JSON members. SetUp points the object at default.Json and user.Json before each test,
 * and platform file notices and a write hook show damaged files kept aside and a failed write.
 */
#include "profile/CBasicProfiledata.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/FileNotices.h"
#include "profile/JsonFile.h"
#include "support/TempFolder.h"

namespace profile {
namespace {

using testing_support::TempFolder;

// A default profile and a user profile in one temporary folder.
class BasicProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The paths are set before either file exists, and each test writes the files it needs
        // afterwards.
        m_profile.SetDefaultPath(m_folder / "default.Json");
        m_profile.SetProfilePath(m_folder / "user.Json");
    }

    void WriteDefault(const std::string& text) { m_folder.Write("default.Json", text); }
    void WriteUser(const std::string& text) { m_folder.Write("user.Json", text); }
    // LoadDocument returns the device entry Device[0], not the whole file, as the lookups made on
    // its result show.
    Json::Value LoadUser() { return m_profile.LoadDocument(m_folder / "user.Json"); }
    // Reads the file as it is on disk, without going through the profile object.
    Json::Value UserFile() { return ReadJsonFile(m_folder / "user.Json"); }

    TempFolder m_folder;
    CBasicProfiledata m_profile;
};

// The file made names itself: its identifier is its base name, and without a
// list that names it, so is its name.
TEST_F(BasicProfileTest, FirstLoadCreatesTheUserProfileFromTheDefaultByteForByte) {
    // The default has a top-level Comment member, and the expected text shows that it is not
    // copied.
    WriteDefault(R"({"Device": [{"LightInfo": {"SelectItem": 3, "Red": 255},
                                  "KeyList": [{"DefaultAssignment": 2, "Assignment": 1}]}],
                     "Comment": "not copied"})");
    Json::Value document = LoadUser();

    // Keys are sorted, indented by three spaces and end in CRLF, with a blank line at the end.
    // profileUUID and profilename are both the file's base name, user.
    const std::string expected =
        "{\r\n"
        "   \"Device\" : [\r\n"
        "      {\r\n"
        "         \"KeyList\" : [\r\n"
        "            {\r\n"
        "               \"Assignment\" : 1,\r\n"
        "               \"DefaultAssignment\" : 2\r\n"
        "            }\r\n"
        "         ],\r\n"
        "         \"LightInfo\" : {\r\n"
        "            \"Red\" : 255,\r\n"
        "            \"SelectItem\" : 3\r\n"
        "         }\r\n"
        "      }\r\n"
        "   ],\r\n"
        "   \"profileUUID\" : \"user\",\r\n"
        "   \"profilename\" : \"user\"\r\n"
        "}\r\n"
        "\r\n";
    EXPECT_EQ(m_folder.Read("user.Json"), expected);
    EXPECT_EQ(document["LightInfo"]["SelectItem"].asInt(), 3);
    EXPECT_EQ(m_profile.ReadLightInfo().selectItem, 3);
}

TEST_F(BasicProfileTest, SaveKeepsOtherMembersAndDeviceElements) {
    WriteUser(R"({"profilename": "Game", "profileUUID": "2024_01_01_00_00_00_000",
                  "Device": [{"LightInfo": {"SelectItem": 1}}, {"Other": true}]})");
    LoadUser();
    // The low byte of the first word is SelectItem, so this stores 5, as the word-mapping test
    // below traces.
    m_profile.WriteLightInfo(0x00000005, 0, 0, 0);
    ASSERT_TRUE(m_profile.Save());

    Json::Value file = UserFile();
    EXPECT_EQ(file["profilename"].asString(), "Game");
    EXPECT_EQ(file["profileUUID"].asString(), "2024_01_01_00_00_00_000");
    ASSERT_EQ(file["Device"].size(), 2u);
    // Only the first device entry changes. Device[1] and both names are carried through.
    EXPECT_EQ(file["Device"][0]["LightInfo"]["SelectItem"].asInt(), 5);
    EXPECT_TRUE(file["Device"][1]["Other"].asBool());
}

TEST_F(BasicProfileTest, SaveKeepsChangesOtherWritersMadeToTheFile) {
    const struct {
        const char* name;
        bool replace;  // true: replaced by a rename, false: rewritten in place
    } cases[] = {{"replaced", true}, {"rewritten in place", false}};
    for (const auto& c : cases) {
        // Each case starts from a newly written file, so the second case does not see the first
        // one's changes.
        WriteUser(R"({"profilename": "Old", "Device": [{"LightInfo": {"SelectItem": 1}}]})");
        LoadUser();
        m_profile.WriteLightInfo(2, 0, 0, 0);
        ASSERT_TRUE(m_profile.Save());

        Json::Value renamed = UserFile();
        // Stands for another writer renaming the profile between two saves.
        renamed["profilename"] = "Renamed elsewhere";
        if (c.replace) {
            // One case writes a new file over the old one and the other rewrites the same file.
            // Save must pick up the change either way.
            ASSERT_TRUE(TryWriteJsonFile(renamed, m_folder / "user.Json"));
        } else {
            WriteUser(RenderJsonFileText(renamed));
        }
        m_profile.WriteLightInfo(3, 0, 0, 0);
        ASSERT_TRUE(m_profile.Save());
        Json::Value file = UserFile();
        // The other writer's name survives and this object's change lands too, so Save merges into
        // the file as it now is.
        EXPECT_EQ(file["profilename"].asString(), "Renamed elsewhere") << c.name;
        EXPECT_EQ(file["Device"][0]["LightInfo"]["SelectItem"].asInt(), 3) << c.name;
    }
}

TEST_F(BasicProfileTest, AUserFileWithoutTheDeviceEntryGetsItAndKeepsItsMembers) {
    WriteDefault(R"({"Device": [{"LightInfo": {"Light": 4}}]})");
    // With an empty Device array the entry comes from the default, and the file keeps its own
    // members.
    WriteUser(R"({"profilename": "Mine", "Device": []})");
    LoadUser();
    Json::Value file = UserFile();
    EXPECT_EQ(file["profilename"].asString(), "Mine");
    EXPECT_EQ(file["Device"][0]["LightInfo"]["Light"].asInt(), 4);
}

TEST_F(BasicProfileTest, ADeviceEntryOfTheWrongTypeIsReplacedByTheDefault) {
    WriteDefault(R"({"Device": [{"LightInfo": {"Light": 4}}]})");
    // A string where an object belongs counts as no entry.
    WriteUser(R"({"profilename": "Mine", "Device": ["not an entry"]})");
    EXPECT_EQ(LoadUser()["LightInfo"]["Light"].asInt(), 4);
    EXPECT_EQ(UserFile()["profilename"].asString(), "Mine");
}

TEST_F(BasicProfileTest, WithoutAnyEntryTheFileGetsANullEntryThatTheFirstWriteFills) {
    WriteDefault("{}");
    // With no device entry in the default, the loaded entry is null and the file gets a null
    // placeholder in Device.
    EXPECT_TRUE(LoadUser().isNull());
    EXPECT_EQ(
        UserFile(),
        ReadJsonFile(m_folder.Write(
            "expect.json", R"({"Device": [null], "profileUUID": "user", "profilename": "user"})")));
    // Reading from a null entry yields zeros.
    EXPECT_EQ(m_profile.ReadLightInfo().light, 0);

    // The second byte of the first word is Light, so 0x00000300 stores Light 3.
    m_profile.WriteLightInfo(0x00000300, 0, 0, 0);
    ASSERT_TRUE(m_profile.Save());
    EXPECT_EQ(UserFile()["Device"][0]["LightInfo"]["Light"].asInt(), 3);
}

// A profile file that is no profile is never written over: it is kept aside
// byte for byte and told, the defaults stand in for it, and a file is written
// only once the user changed them, with the name the list gives the profile
// and its identifier.
TEST_F(BasicProfileTest, AFileThatIsNoProfileIsKeptAsideAndTheDefaultsAreSavedOnlyOnceChanged) {
    WriteDefault(R"({"Device": [{"LightInfo": {"Light": 4}}]})");
    const std::string id = "2024_02_02_10_00_00_000";
    m_folder.Write("ProfileList.ini",
                   R"({"profilelist": [{"profilename": "Game", "profileUUID": ")" + id +
                       R"("}], "profileselect": 0})");
    // The text stops in the middle of an object, so it is not valid JSON.
    const std::string damaged = R"({"profilename": "Game", "Device": [{"LightInfo": )";
    const std::filesystem::path file = m_folder.Write(id + ".Json", damaged);
    // Clears notices left by earlier work, so the count below covers this load only.
    platform::TakeFileNotices();
    m_profile.SetProfilePath(file);
    // The defaults stand in for the damaged file: Light 4 comes from default.Json.
    EXPECT_EQ(m_profile.LoadDocument(file)["LightInfo"]["Light"].asInt(), 4);
    EXPECT_TRUE(m_profile.ProfileUsable());
    const std::vector<platform::FileNotice> notices = platform::TakeFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].file, file);
    EXPECT_EQ(m_folder.Read(notices[0].keptAs.filename().string()), damaged);
    // The damaged file is moved aside, not copied.
    EXPECT_FALSE(std::filesystem::exists(file));

    // With nothing changed, Save succeeds without creating the file.
    EXPECT_TRUE(m_profile.Save()) << "nothing changed: nothing to write";
    EXPECT_FALSE(std::filesystem::exists(file));
    m_profile.WriteLightInfo(0x00000200, 0, 0, 0);
    ASSERT_TRUE(m_profile.Save());
    const Json::Value saved = ReadJsonFile(file);
    // The name and identifier come from the ProfileList.ini entry whose profileUUID matches the
    // file's base name.
    EXPECT_EQ(saved["profilename"], "Game");
    EXPECT_EQ(saved["profileUUID"], id);
    EXPECT_EQ(saved["Device"][0]["LightInfo"]["Light"].asInt(), 2);
    // The kept-aside copy is not touched by the save.
    EXPECT_EQ(m_folder.Read(notices[0].keptAs.filename().string()), damaged);
}

TEST_F(BasicProfileTest, AFailedSaveKeepsThePreviousFileAndReportsIt) {
    WriteUser(R"({"Device": [{"LightInfo": {"SelectItem": 1}}]})");
    LoadUser();
    const std::string before = m_folder.Read("user.Json");
    m_profile.WriteLightInfo(9, 0, 0, 0);
    // The hook returns false only at the write step, which makes that step fail. The previous hook
    // is kept so it can be put back.
    platform::FileWriteHook previous = platform::SetFileWriteHook(
        [](platform::FileWriteStep step) { return step != platform::FileWriteStep::kWrite; });
    EXPECT_FALSE(m_profile.Save());
    // Put back at once, so the retry below writes normally.
    platform::SetFileWriteHook(previous);
    // The failed write is reported with the message for ENOSPC.
    EXPECT_EQ(m_profile.SaveProblem(), std::strerror(ENOSPC));
    // The failed save leaves the previous file byte for byte.
    EXPECT_EQ(m_folder.Read("user.Json"), before);
    // The change is still pending, and the retry writes it.
    EXPECT_TRUE(m_profile.Save());
    EXPECT_EQ(UserFile()["Device"][0]["LightInfo"]["SelectItem"].asInt(), 9);
}

TEST_F(BasicProfileTest, MembersOfTheWrongTypeReadAsMissing) {
    WriteUser(R"({"Device": [{
        "LightInfo": {"SelectItem": "3", "Light": 2, "Speed": [1], "MultiColor": "yes", "Red": 1.9,
                      "Green": 18446744073709551615, "Blue": 1e300, "Fx": null},
        "AudioLightInfo": [1, 2, 3],
        "LightList": {"LEDREGMode": 1},
        "KeyList": "none",
        "SystemStages": 12}]})");
    LoadUser();
    LightInfo light = m_profile.ReadLightInfo();
    // The string "3" is not a number, so SelectItem reads 0.
    EXPECT_EQ(light.selectItem, 0);
    EXPECT_EQ(light.light, 2);
    // An array Speed and a string MultiColor both read 0.
    EXPECT_EQ(light.speed, 0);
    EXPECT_EQ(light.multiColor, 0);
    // 1.9 reads as 1: a non-integral number is truncated, not refused.
    EXPECT_EQ(light.red, 1);
    // 18446744073709551615, which is 2^64 - 1, is out of range and reads 0, and so does 1e300.
    EXPECT_EQ(light.green, 0);
    EXPECT_EQ(light.blue, 0);
    EXPECT_EQ(light.fx, 0);
    // AudioLightInfo as an array, LightList as an object and KeyList as a string all read as
    // missing.
    EXPECT_EQ(m_profile.ReadAudioLightInfo().audioMode, 0);
    EXPECT_TRUE(m_profile.ReadLightList().empty());
    EXPECT_TRUE(m_profile.ReadKeyList().empty());

    // Writing below a member of the wrong type replaces it.
    KeyEntry entry;
    // The three bytes are packed high to low, so {0x20, 0, 0x04} becomes 0x200004.
    entry.code = {0x20, 0, 0x04};
    m_profile.WriteKeyList({entry});
    ASSERT_TRUE(m_profile.Save());
    // KeyList was a string, and the write replaces it with an array.
    EXPECT_EQ(UserFile()["Device"][0]["KeyList"][0]["Assignment"].asInt(), 0x200004);
}

TEST_F(BasicProfileTest, FlagsReadAsBooleans) {
    const struct {
        const char* stored;
        uint8_t expected;
    } cases[] = {{"5", 1}, {"1", 1}, {"0", 0}, {"true", 1}, {"false", 0}, {"\"1\"", 0}, {"0.5", 1}};
    for (const auto& c : cases) {
        WriteUser(std::string(R"({"Device": [{"LightInfo": {"MultiColor": )") + c.stored +
                  R"(}, "AudioLightInfo": {"7ColorFlags": )" + c.stored +
                  R"(, "ColorTypeFlags": )" + c.stored + "}}]}");
        LoadUser();
        // JSON true and the non-zero numbers 5, 1 and 0.5 read as 1. false, 0 and the string "1"
        // read as 0.
        EXPECT_EQ(m_profile.ReadLightInfo().multiColor, c.expected) << c.stored;
        AudioLightInfo audio = m_profile.ReadAudioLightInfo();
        EXPECT_EQ(audio.sevenColorFlags, c.expected) << c.stored;
        EXPECT_EQ(audio.colorTypeFlags, c.expected) << c.stored;
    }
}

TEST_F(BasicProfileTest, LightInfoWordsMapToTheirMembers) {
    WriteUser(R"({"Device": [{"LightInfo": {"Unknown": 1}}]})");
    LoadUser();
    // w1 0x01030412 gives SelectItem 0x12, Light 0x04, Speed 0x03 and Fx 0x01. w2 0xC0B0A001 gives
    // MultiColor 0x01, Red 0xA0, Green 0xB0 and Blue 0xC0. The top byte of w3 is ZZCCLedMode. w4
    // 0x0502 gives CustomGroup 0x02 and OldLedmode 0x05.
    m_profile.WriteLightInfo(0x01030412, 0xC0B0A001, 0x07AABBCC, 0x0502);
    const Json::Value& light = m_profile.ProfileDocument()["LightInfo"];
    const struct {
        const char* key;
        int value;
    } expected[] = {{"SelectItem", 0x12},  {"Light", 0x04},      {"Speed", 0x03},
                    {"Fx", 0x01},          {"MultiColor", 0x01}, {"Red", 0xA0},
                    {"Green", 0xB0},       {"Blue", 0xC0},       {"ZZCCLedMode", 0x07},
                    {"CustomGroup", 0x02}, {"OldLedmode", 0x05}};
    for (const auto& e : expected) {
        EXPECT_EQ(light[e.key].asInt(), e.value) << e.key;
    }
    // The member is replaced as a whole and the three middle bytes are not stored.
    EXPECT_EQ(light.size(), 11u);

    ASSERT_TRUE(m_profile.Save());
    LoadUser();
    LightWords words = ToWords(m_profile.ReadLightInfo());
    EXPECT_EQ(words.w1, 0x01030412u);
    EXPECT_EQ(words.w2, 0xC0B0A001u);
    // The lower three bytes of w3, 0xAABBCC, are not stored, so they read back as zero.
    EXPECT_EQ(words.w3, 0x07000000u);
    EXPECT_EQ(words.w4, 0x0502u);
}

TEST_F(BasicProfileTest, AudioLightInfoWordsMapToTheirMembers) {
    // No file is loaded here. Word one holds AudioMode 4 and background R, G and B 0x10, 0x20 and
    // 0x30. Word two holds foreground 0x40, 0x50 and 0x60, and its top byte 0x01 is 7ColorFlags.
    // The third value sets ColorTypeFlags.
    m_profile.WriteAudioLightInfo(0x30201004, 0x01605040, 0x01);
    const Json::Value& audio = m_profile.ProfileDocument()["AudioLightInfo"];
    const struct {
        const char* key;
        int value;
    } expected[] = {{"AudioMode", 4},   {"BkColorR", 0x10}, {"BkColorG", 0x20},
                    {"BkColorB", 0x30}, {"FgColorR", 0x40}, {"FgColorG", 0x50},
                    {"FgColorB", 0x60}, {"7ColorFlags", 1}, {"ColorTypeFlags", 1}};
    for (const auto& e : expected) {
        EXPECT_EQ(audio[e.key].asInt(), e.value) << e.key;
    }
    AudioLightInfo read = m_profile.ReadAudioLightInfo();
    EXPECT_EQ(read.fgColorB, 0x60);
    EXPECT_EQ(read.bkColorR, 0x10);
}

TEST_F(BasicProfileTest, WriteKeyListChangesOnlyTheCurrentCodesOfTheGivenEntries) {
    WriteUser(R"({"Device": [{"KeyList": [
        {"Assignment": 1, "DefaultAssignment": 11},
        {"Assignment": 2, "DefaultAssignment": 12},
        {"Assignment": 3, "DefaultAssignment": 13}]}]})");
    LoadUser();
    std::vector<KeyEntry> keys = m_profile.ReadKeyList();
    ASSERT_EQ(keys.size(), 3u);
    // position and positionAgain both hold the entry's index in the list.
    EXPECT_EQ(keys[1].position, 1);
    EXPECT_EQ(keys[1].positionAgain, 1);
    EXPECT_EQ(keys[1].defaultCode.Value(), 12u);

    // Only the first two entries are written back, so the third keeps Assignment 3.
    keys.resize(2);
    keys[0].code = {0x70, 3, 1};
    // defaultCode is ignored by WriteKeyList, which changes Assignment only, so DefaultAssignment
    // stays 11, 12 and 13.
    keys[0].defaultCode = {0x99, 0x99, 0x99};
    keys[1].code = {0x20, 0x02, 0x1D};
    m_profile.WriteKeyList(keys);
    const Json::Value& list = m_profile.ProfileDocument()["KeyList"];
    // {0x70, 3, 1} packs to 0x700301, which is 7340801.
    EXPECT_EQ(list[0]["Assignment"].asInt(), 7340801);
    EXPECT_EQ(list[1]["Assignment"].asInt(), 0x20021D);
    EXPECT_EQ(list[2]["Assignment"].asInt(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list[i]["DefaultAssignment"].asInt(), 11 + i);
    }
}

TEST_F(BasicProfileTest, DefaultKeyListIsReadAndSavedSeparately) {
    WriteDefault(R"({"Device": [{"KeyList": [{"Assignment": 5, "DefaultAssignment": 5}]}]})");
    // The default document is loaded into its own slot. The user document stays empty, so
    // ReadKeyList returns nothing below.
    m_profile.LoadDefaultDocument(m_folder / "default.Json");
    std::vector<KeyEntry> keys = m_profile.ReadDefaultKeyList();
    ASSERT_EQ(keys.size(), 1u);
    keys[0].code = {0, 0, 6};
    m_profile.WriteDefaultKeyList(keys);
    ASSERT_TRUE(m_profile.SaveDefaultTo(m_folder / "export.Json"));
    Json::Value exported = ReadJsonFile(m_folder / "export.Json");
    EXPECT_EQ(exported["Device"][0]["KeyList"][0]["Assignment"].asInt(), 6);
    EXPECT_TRUE(m_profile.ReadKeyList().empty());
}

TEST_F(BasicProfileTest, LightListElementsAreDefinedOnlyWhenTheyAreObjects) {
    WriteUser(R"({"Device": [{"LightList": [null,
        {"LEDREGMode": 2, "LEDBrightness": 3, "LEDSpeed": 4, "LEDDirection": 7,
         "LEDMultiColor": true, "red": 10, "green": 20, "blue": 30}, 5]}]})");
    LoadUser();
    std::vector<AreaLight> areas = m_profile.ReadLightList();
    ASSERT_EQ(areas.size(), 3u);
    // null and the number 5 are not objects, so their areas are marked undefined but still keep
    // their places in the list.
    EXPECT_EQ(areas[0].defined, 0);
    EXPECT_EQ(areas[1].defined, 1);
    EXPECT_EQ(areas[1].regMode, 2);
    EXPECT_EQ(areas[1].brightness, 3);
    EXPECT_EQ(areas[1].speed, 4);
    // A stored direction of 7 reads back as 1.
    EXPECT_EQ(areas[1].direction, 1);
    EXPECT_EQ(areas[1].multiColor, 1);
    EXPECT_EQ(areas[1].blue, 30);
    EXPECT_EQ(areas[2].defined, 0);
}

TEST_F(BasicProfileTest, CustomEffectIsLoadedFromTheSelectedEffectFile) {
    m_folder.Write("wave.light", R"({"LEDEffectList": [
        {"LEDREGMode": 4, "LEDBrightness": 3, "LEDSpeed": 2, "LEDDirection": 1,
         "LEDMultiColor": 1, "red": 9, "green": 8, "blue": 7, "Time": 1500, "Cyle": 2},
        {"LEDREGMode": 1, "Time": 300}]})");
    // Guid is the effect file's path without ".light", and LoadCustomEffect adds the extension.
    const std::string guid = (m_folder / "wave").string();
    m_folder.Write("tolvar_light.config",
                   R"({"LightInfo": [[{"LightName": "a", "Guid": ")" + guid + R"("}]]})");
    WriteUser(R"({"Device": [{"LightInfo": {"SelectItem": 0}}]})");
    LoadUser();
    // ReadLightInfo loads SelectItem into the object, and LoadCustomEffect uses it to pick the
    // entry in the light config.
    m_profile.ReadLightInfo();
    m_profile.LoadLightConfig(m_folder / "tolvar_light.config");
    std::vector<EffectStep> steps = m_profile.LoadCustomEffect();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].regMode, 4);
    EXPECT_EQ(steps[0].blue, 7);
    EXPECT_EQ(steps[0].time, 1500);
    EXPECT_EQ(steps[0].cyle, 2);
    EXPECT_EQ(steps[1].time, 300);

    // SelectItem 2 with a one-entry list: no Guid, no ".light" file, no steps.
    m_profile.WriteLightInfo(2, 0, 0, 0);
    EXPECT_TRUE(m_profile.LoadCustomEffect().empty());
}

TEST_F(BasicProfileTest, PathSetters) {
    // An empty path leaves the profile and default paths as they were, while an empty light-config
    // path clears that path.
    m_profile.SetProfilePath("");
    EXPECT_EQ(m_profile.GetProfilePath(), m_folder / "user.Json");
    m_profile.SetDefaultPath("");
    EXPECT_EQ(m_profile.GetDefaultPath(), m_folder / "default.Json");
    m_profile.SetLightConfigPath("a.config");
    m_profile.SetLightConfigPath("");
    EXPECT_TRUE(m_profile.GetLightConfigPath().empty());
}

}  // namespace
}  // namespace profile
