// The music groups of "AudioFile.json": the shipped file read whole, missing
// and damaged keys held to what the program can use, and a write that reads
// back the same.
#include "profile/AudioGroups.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "profile/JsonFile.h"

namespace {

// Parses JSON text into the device object that ReadAudioGroups reads, keeping the table rows
// short.
Json::Value Device(const char* text) {
    return profile::ParseJsonText(text);
}

TEST(AudioGroupsTest, TheShippedGroups) {
    const Json::Value file = profile::ReadJsonFile(std::filesystem::path(ZENTOR_SOURCE_DIR) /
                                                   "DefaultData" / "AudioFile.json");
    // The groups are read from the file's Device member.
    const profile::AudioGroups groups = profile::ReadAudioGroups(file["Device"]);
    EXPECT_EQ(groups.selected, 0);
    EXPECT_EQ(groups.names[3], "Electronic");
    EXPECT_EQ(groups.levels[0].r, 9);
    EXPECT_EQ(groups.levels[0].g, 5);
    EXPECT_EQ(groups.levels[0].b, 2);
    EXPECT_EQ(groups.levels[3].b, 4);
}

TEST(AudioGroupsTest, DamagedValuesAreHeldToTheirRanges) {
    struct Case {
        const char* name;
        const char* device;
        int selected;
        int r0;
        int g0;
    } cases[] = {
        {"nothing", "{}", 0, 0, 0},
        {"no object", R"({"AudioLightInfo": 7})", 0, 0, 0},
        {"a fifth group", R"({"AudioLightInfo": {"nAudioStyle": 4}})", 0, 0, 0},
        {"a negative group", R"({"AudioLightInfo": {"nAudioStyle": -1}})", 0, 0, 0},
        {"a huge group", R"({"AudioLightInfo": {"nAudioStyle": 4294967299}})", 0, 0, 0},
        {"the last group", R"({"AudioLightInfo": {"nAudioStyle": 3}})", 3, 0, 0},
        {"levels out of range", R"({"AudioLightInfo": {"nStyleR0": 300, "nStyleG0": -5}})", 0, 9,
         0},
        {"a text level", R"({"AudioLightInfo": {"nStyleR0": "5"}})", 0, 0, 0},
    };
    // An index outside 0 to 3 reads as group 0, including 4, -1 and a value beyond 32 bits. A
    // level of 300 is held to 9, and negative or text levels read as 0.
    for (const Case& c : cases) {
        const profile::AudioGroups groups = profile::ReadAudioGroups(Device(c.device));
        EXPECT_EQ(groups.selected, c.selected) << c.name;
        EXPECT_EQ(groups.levels[0].r, c.r0) << c.name;
        EXPECT_EQ(groups.levels[0].g, c.g0) << c.name;
    }
}

TEST(AudioGroupsTest, AWriteReadsBackTheSame) {
    profile::AudioGroups groups;
    groups.selected = 2;
    // A non-ASCII name and an empty name show that both survive the round trip.
    groups.names = {"一", "Rock", "", "Four"};
    groups.levels[2] = {5, 0, 7};
    // Other and Extra are members the write must leave in place.
    Json::Value device = Device(R"({"Other": 1, "AudioLightInfo": {"Extra": true}})");
    profile::WriteAudioGroups(groups, device);
    EXPECT_EQ(device["AudioLightInfo"].size(), 18u) << "the 17 keys beside the one kept";
    EXPECT_EQ(device["Other"].asInt(), 1);
    const profile::AudioGroups back = profile::ReadAudioGroups(device);
    EXPECT_EQ(back.selected, 2);
    EXPECT_EQ(back.names, groups.names);
    EXPECT_EQ(back.levels[2].r, 5);
    EXPECT_EQ(back.levels[2].b, 7);
}

}  // namespace
