// The palette dialog's colour file: colour texts, what a file gives back after
// it was written, the exact bytes written, and files that are missing,
// unreadable, not colour files or hold entries of the wrong kind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "lighting/ColourOptionFile.h"
#include "profile/JsonFile.h"
#include "support/TempFolder.h"

namespace {

using lighting::CollectedColour;
using lighting::ColourOptionFile;
using lighting::ColourOptions;
using lighting::kColourSlotCount;

// A shipped copy with swatch i = 0xFF0000i0 and the slots empty.
std::string ShippedText() {
    std::string swatches;
    std::string slots;
    for (int i = 0; i < kColourSlotCount; ++i) {
        const std::string sep = i == 0 ? "" : ",";
        swatches += sep + "{\"color\":\"" +
                    lighting::ColourText(0xFF000000u | static_cast<uint32_t>(i) << 4) + "\"}";
        slots += sep + "{\"color\":\"FFFFFFFF\",\"UserData\":\"0\"}";
    }
    return "{\"coloroptioninfo\":{\"palletDialogcoloroption\":[" + swatches +
           "],\"palletDialogcoloroption_selectitem\":4,"
           "\"palletDialogcollectcoloroption\":[" +
           slots + "],\"palletDialogcollectcoloroption_selectitem\":-1}}";
}

class ColourOptionFileTest : public ::testing::Test {
protected:
    void SetUp() override { folder.Write("shipped.config", ShippedText()); }
    ColourOptionFile File() const {
        return ColourOptionFile(folder / "user.config", folder / "shipped.config");
    }
    testing_support::TempFolder folder;
};

TEST(ColourText, IsEightUpperCaseDigitsAndReadsBackAsBase16) {
    EXPECT_EQ(lighting::ColourText(0xFF00FF00), "FF00FF00");
    EXPECT_EQ(lighting::ColourText(0xFFabcdef), "FFABCDEF");
    EXPECT_EQ(lighting::ColourText(0x000000FF), "000000FF");
    const struct {
        const char* text;
        std::optional<uint32_t> colour;
    } rows[] = {
        {"FFFF0000", 0xFFFF0000},   {"ff00ff00", 0xFF00FF00},    {"FF", 0xFF},
        {"", std::nullopt},         {"GG000000", std::nullopt},  {"FFFF00001", std::nullopt},
        {"-1", std::nullopt},       {" FF00FF00", std::nullopt}, {"0xFF", std::nullopt},
        {"FF00FF0 ", std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(lighting::ParseColourText(row.text), row.colour) << '"' << row.text << '"';
    }
}

TEST_F(ColourOptionFileTest, WhatIsSavedLoadsBackAndTheRestOfTheFileStays) {
    ColourOptionFile file = File();
    ASSERT_TRUE(file.Load());
    std::array<std::optional<uint32_t>, kColourSlotCount> swatches{};
    swatches[0] = 0xFFFF0000;
    swatches[19] = 0x80123456;
    ASSERT_TRUE(file.SaveSwatches(swatches, 19));
    std::array<std::optional<CollectedColour>, kColourSlotCount> slots{};
    slots[3] = CollectedColour{0xFF00FF00, "1"};
    ASSERT_TRUE(file.SaveCollected(slots, 3));

    std::optional<ColourOptions> back = file.Load();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->swatches[0], 0xFFFF0000u);
    EXPECT_EQ(back->swatches[19], 0x80123456u);
    EXPECT_EQ(back->swatches[1], 0xFF000010u) << "an entry not given was changed";
    EXPECT_EQ(back->swatchIndex, 19);
    EXPECT_EQ(back->collected[3], (CollectedColour{0xFF00FF00, "1"}));
    EXPECT_EQ(back->collected[4], (CollectedColour{0xFFFFFFFF, "0"}));
    EXPECT_EQ(back->collectedIndex, 3);
}

// The file is what the program's JSON writer gives, byte for byte, with the
// colours as upper-case texts.
TEST_F(ColourOptionFileTest, IsWrittenByTheProgramsJsonWriter) {
    ColourOptionFile file = File();
    std::array<std::optional<uint32_t>, kColourSlotCount> swatches{};
    swatches[2] = 0xFFabcdef;
    ASSERT_TRUE(file.SaveSwatches(swatches, 2));
    const std::string bytes = folder.Read("user.config");
    EXPECT_EQ(bytes, profile::RenderJsonFileText(profile::ParseJsonText(bytes)));
    EXPECT_NE(bytes.find("\"color\" : \"FFABCDEF\"\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\"palletDialogcoloroption_selectitem\" : 2\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("abcdef"), std::string::npos);
}

// The one thing kept aside for the user file, as its bytes (or what the
// folder kept aside holds); empty when nothing was kept.
std::string KeptAside(const testing_support::TempFolder& folder) {
    std::string kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("user.config.damaged-", 0) == 0) {
            EXPECT_TRUE(kept.empty()) << "kept twice";
            kept = entry.is_directory() ? folder.Read(name + "/kept") : folder.Read(name);
            std::filesystem::remove_all(entry.path());
        }
    }
    return kept;
}

// Files the dialog cannot use: the shipped copy stands in and becomes the
// user file; what stood there is kept aside byte for byte, never replaced.
TEST_F(ColourOptionFileTest, AFileThatIsNoColourFileIsKeptAsideAndTheShippedCopyStandsIn) {
    const struct {
        const char* name;
        const char* text;  // nullptr: no file; "/": a folder holding "kept"
    } rows[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"not JSON", "{\"coloroptioninfo\": {"},
        {"an array", "[1, 2]"},
        {"no colour object", "{\"coloroptioninfo\": 5}"},
        {"other members only", "{\"something\": {}}"},
        {"a folder", "/"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove_all(folder / "user.config");
        std::string before;
        if (row.text != nullptr && std::string(row.text) == "/") {
            std::filesystem::create_directory(folder / "user.config");
            before = "what the folder holds";
            folder.Write("user.config/kept", before);
        } else if (row.text != nullptr) {
            before = row.text;
            folder.Write("user.config", before);
        }
        std::optional<ColourOptions> options = File().Load();
        ASSERT_TRUE(options);
        EXPECT_EQ(options->swatches[5], 0xFF000050u);
        EXPECT_EQ(options->swatchIndex, 4);
        EXPECT_EQ(profile::ParseJsonText(folder.Read("user.config")),
                  profile::ParseJsonText(ShippedText()));
        EXPECT_EQ(KeptAside(folder), before);
    }
    std::filesystem::remove(folder / "shipped.config");
    folder.Write("user.config", "not json");
    EXPECT_FALSE(File().Load()) << "nothing to load, yet colours were found";
    EXPECT_EQ(KeptAside(folder), "not json");
    EXPECT_FALSE(std::filesystem::exists(folder / "user.config"));
}

// A user file without read rights: the shipped colours are shown meanwhile,
// and nothing is written over it.
TEST_F(ColourOptionFileTest, AUserFileThatCannotBeReadIsNeverReplaced) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    const std::string good = "{\"coloroptioninfo\":{\"palletDialogcoloroption\":[]}}";
    ASSERT_EQ(::chmod(folder.Write("user.config", good).c_str(), 0), 0);
    std::optional<ColourOptions> options = File().Load();
    ASSERT_TRUE(options);
    EXPECT_EQ(options->swatches[0], 0xFF000000u);
    std::array<std::optional<uint32_t>, kColourSlotCount> swatches{};
    swatches[0] = 0xFF112233;
    EXPECT_FALSE(File().SaveSwatches(swatches, 0));
    ::chmod((folder / "user.config").c_str(), 0600);
    EXPECT_EQ(folder.Read("user.config"), good);
    EXPECT_EQ(KeptAside(folder), "");
}

// Entries of the wrong kind, bad colour texts, short arrays and indexes out of
// range read as absent; a save fills them in and keeps the good ones.
TEST_F(ColourOptionFileTest, BadEntriesReadAsAbsentAndASaveRepairsThem) {
    folder.Write("user.config", R"({"coloroptioninfo": {
        "palletDialogcoloroption": [{"color": "FF0000FF"}, null, {"color": 255},
                                    {"color": "XYZ"}, "FF00FF00", {"colour": "FF00FF00"}],
        "palletDialogcoloroption_selectitem": 25,
        "palletDialogcollectcoloroption": {"color": "FFFFFFFF"},
        "palletDialogcollectcoloroption_selectitem": "3",
        "kept": true}})");
    ColourOptionFile file = File();
    std::optional<ColourOptions> options = file.Load();
    ASSERT_TRUE(options);
    EXPECT_EQ(options->swatches[0], 0xFF0000FFu);
    for (int i = 1; i < kColourSlotCount; ++i) {
        EXPECT_FALSE(options->swatches[i]) << "swatch " << i;
        EXPECT_FALSE(options->collected[i]) << "slot " << i;
    }
    EXPECT_FALSE(options->swatchIndex);
    EXPECT_FALSE(options->collectedIndex);
    EXPECT_NE(folder.Read("user.config").find("XYZ"), std::string::npos)
        << "a colour file with bad entries was replaced";

    std::array<std::optional<CollectedColour>, kColourSlotCount> slots{};
    slots[1] = CollectedColour{0xFF445566, "1"};
    ASSERT_TRUE(file.SaveCollected(slots, 1));
    options = file.Load();
    ASSERT_TRUE(options);
    EXPECT_EQ(options->collected[1], (CollectedColour{0xFF445566, "1"}));
    EXPECT_EQ(options->collectedIndex, 1);
    EXPECT_EQ(options->swatches[0], 0xFF0000FFu);
    EXPECT_TRUE(
        profile::ParseJsonText(folder.Read("user.config"))["coloroptioninfo"]["kept"].asBool());
}

}  // namespace
