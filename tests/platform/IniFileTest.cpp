// Values of a small INI file: read by section and key without regard to case,
// written in place of the old value or added to their section (or a new one),
// every other line kept; a value that would break the file is refused.
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace {

using testing_support::TempFolder;

TEST(IniFile, WritesKeepEveryOtherLineOfTheFile) {
    struct Row {
        const char* name;
        const char* before;  // nullptr: no file
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    };
    const Row rows[] = {
        {"new file", nullptr, "SKINIMAGE", "FLAGS", "1", "[SKINIMAGE]\nFLAGS=1\n"},
        {"value replaced", "[SKINIMAGE]\nFLAGS=0\nIMAGE=a.png\n", "SKINIMAGE", "FLAGS", "1",
         "[SKINIMAGE]\nFLAGS=1\nIMAGE=a.png\n"},
        {"key added at the end of its section", "[A]\nx=1\n\n[SKINIMAGE]\nFLAGS=0\n\n[B]\ny=2\n",
         "SKINIMAGE", "IMAGE", "b c.png",
         "[A]\nx=1\n\n[SKINIMAGE]\nFLAGS=0\nIMAGE=b c.png\n\n[B]\ny=2\n"},
        {"section added after the others", "; kept\r\n[A]\r\nx=1\r\n", "SKINIMAGE", "FLAGS", "0",
         "; kept\n[A]\nx=1\n\n[SKINIMAGE]\nFLAGS=0\n"},
        {"names compared without case", "[skinimage]\n flags = 0\n", "SKINIMAGE", "FLAGS", "1",
         "[skinimage]\nFLAGS=1\n"},
        {"the same key of another section untouched", "[A]\nFLAGS=7\n[SKINIMAGE]\n", "SKINIMAGE",
         "FLAGS", "1", "[A]\nFLAGS=7\n[SKINIMAGE]\nFLAGS=1\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        auto file = folder / "main.ini";
        if (row.before != nullptr) {
            folder.Write("main.ini", row.before);
        }
        ASSERT_TRUE(platform::WriteIniValue(file, row.section, row.key, row.value));
        EXPECT_EQ(folder.Read("main.ini"), row.after);
        EXPECT_EQ(platform::ReadIniValue(file, row.section, row.key), row.value);
    }
}

TEST(IniFile, ReadsOnlyTheKeyOfItsSection) {
    TempFolder folder;
    auto file = folder.Write("main.ini",
                             "IMAGE=outside\n[OTHER]\nIMAGE=other\n[SkinImage]\r\n"
                             "  Image =  /a b/c.png  \r\nbroken line\n");
    EXPECT_EQ(platform::ReadIniValue(file, "SKINIMAGE", "IMAGE"), "/a b/c.png");
    EXPECT_EQ(platform::ReadIniValue(file, "OTHER", "IMAGE"), "other");
    EXPECT_FALSE(platform::ReadIniValue(file, "SKINIMAGE", "FLAGS").has_value());
    EXPECT_FALSE(platform::ReadIniValue(file, "NONE", "IMAGE").has_value());
    EXPECT_FALSE(platform::ReadIniValue(folder / "missing.ini", "SKINIMAGE", "IMAGE").has_value());
}

TEST(IniFile, RefusesAValueThatWouldBreakTheFileAndAFolderItCannotWrite) {
    TempFolder folder;
    auto file = folder.Write("main.ini", "[SKINIMAGE]\nFLAGS=0\n");
    EXPECT_FALSE(platform::WriteIniValue(file, "SKINIMAGE", "IMAGE", "a.png\n[X]\nFLAGS=1"));
    EXPECT_FALSE(platform::WriteIniValue(folder / "no" / "such" / "main.ini", "S", "K", "v"));
    EXPECT_EQ(folder.Read("main.ini"), "[SKINIMAGE]\nFLAGS=0\n");
}

}  // namespace
