// Values of a small INI file: read by section and key without regard to case,
// written in place of the old value or added to their section (or a new one),
// every other line kept; a value that would break the file is refused.
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>

#include "platform/FileNotices.h"
#include "platform/FileStore.h"
#include "support/TempFolder.h"
#include "support/Watchdog.h"

namespace {

using namespace std::chrono_literals;
using testing_support::TempFolder;
namespace fs = std::filesystem;

// The one name beside file that holds what stood at file's name.
fs::path KeptAside(const fs::path& file) {
    // This finds the only entry whose name starts with the file name plus ".damaged-". The rfind
    // from position 0 is a prefix test, and a second match fails the test.
    fs::path kept;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        if (entry.path().filename().string().rfind(file.filename().string() + ".damaged-", 0) ==
            0) {
            EXPECT_TRUE(kept.empty()) << "kept twice";
            kept = entry.path();
        }
    }
    return kept;
}

TEST(IniFile, WritesKeepEveryOtherLineOfTheFile) {
    struct Row {
        const char* name;
        const char* before;  // nullptr: no file
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    };
    // Rows cover each case. CRLF lines are written back with LF. A new section follows a blank
    // line. An added key goes after the last key of its section, before the blank line. A key
    // found without regard to case is rewritten in the caller's case, with spaces around '='
    // dropped.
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
        // Reading back after each write must return the written value.
        EXPECT_EQ(platform::ReadIniValue(file, row.section, row.key), row.value);
    }
}

TEST(IniFile, ReadsOnlyTheKeyOfItsSection) {
    TempFolder folder;
    // A key before any section is ignored. The value is trimmed of spaces and the CR, and a line
    // without '=' is skipped.
    auto file = folder.Write("main.ini",
                             "IMAGE=outside\n[OTHER]\nIMAGE=other\n[SkinImage]\r\n"
                             "  Image =  /a b/c.png  \r\nbroken line\n");
    EXPECT_EQ(platform::ReadIniValue(file, "SKINIMAGE", "IMAGE"), "/a b/c.png");
    EXPECT_EQ(platform::ReadIniValue(file, "OTHER", "IMAGE"), "other");
    EXPECT_FALSE(platform::ReadIniValue(file, "SKINIMAGE", "FLAGS").has_value());
    EXPECT_FALSE(platform::ReadIniValue(file, "NONE", "IMAGE").has_value());
    // A missing file, section or key gives no value, not an empty one.
    EXPECT_FALSE(platform::ReadIniValue(folder / "missing.ini", "SKINIMAGE", "IMAGE").has_value());
}

TEST(IniFile, RefusesAValueThatWouldBreakTheFileAndAFolderItCannotWrite) {
    TempFolder folder;
    auto file = folder.Write("main.ini", "[SKINIMAGE]\nFLAGS=0\n");
    // A value containing line breaks could add sections of its own, so it is refused and the file
    // stays unchanged.
    EXPECT_FALSE(platform::WriteIniValue(file, "SKINIMAGE", "IMAGE", "a.png\n[X]\nFLAGS=1"));
    EXPECT_FALSE(platform::WriteIniValue(folder / "no" / "such" / "main.ini", "S", "K", "v"));
    EXPECT_EQ(folder.Read("main.ini"), "[SKINIMAGE]\nFLAGS=0\n");
}

// A file that is no INI text is read as missing and written anew only once
// it is kept aside, byte for byte, and the user is told.
TEST(IniFile, AFileThatIsNoIniTextIsKeptAsideBeforeItIsWritten) {
    testing_support::Watchdog watchdog(20s, "INI file that is no text");
    // This clears notices left by earlier tests, so the count below covers only this test.
    platform::TakeFileNotices();
    // The text is valid but padded past the reader's size limit.
    const std::string tooLarge = "[SKINIMAGE]\nIMAGE=a.png\n" + std::string(70000, '\n');
    struct Case {
        const char* name;
        std::string bytes;  // empty: a FIFO, "/": a folder
    };
    // Explicit lengths keep the embedded zero bytes.
    const Case cases[] = {
        {"random bytes", std::string("\x8f\x01\xfe[SKIN\xc3IMAGE]\n", 14)},
        {"not UTF-8", "[SKINIMAGE]\nIMAGE=caf\xe9.png\n"},
        {"a NUL character", std::string("[SKINIMAGE]\nIMAGE=a\0.png\n", 26)},
        {"over the limit", tooLarge},
        {"a FIFO", ""},
        {"a folder", "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path file = folder / "main.ini";
        if (c.bytes.empty()) {
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        } else if (c.bytes == "/") {
            fs::create_directory(file);
        } else {
            folder.Write("main.ini", c.bytes);
        }
        // Reading reports no value and, as a side effect, moves the unreadable entry aside under a
        // ".damaged-" name.
        EXPECT_FALSE(platform::ReadIniValue(file, "SKINIMAGE", "IMAGE").has_value());
        const fs::path kept = KeptAside(file);
        ASSERT_FALSE(kept.empty());
        if (c.bytes.empty()) {
            // The FIFO is moved as it is, without being opened.
            EXPECT_TRUE(fs::is_fifo(kept));
        } else if (c.bytes == "/") {
            EXPECT_TRUE(fs::is_directory(kept));
        } else {
            EXPECT_EQ(folder.Read(kept.filename().string()), c.bytes);
        }
        const std::vector<platform::FileNotice> notices = platform::TakeFileNotices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].kind, platform::FileNotice::Kind::kSetAside);
        EXPECT_EQ(notices[0].file, file);
        EXPECT_EQ(notices[0].keptAs, kept);

        // With the old entry gone, the write creates a file holding only the new section.
        EXPECT_TRUE(platform::WriteIniValue(file, "SKINIMAGE", "FLAGS", "1"));
        EXPECT_EQ(folder.Read("main.ini"), "[SKINIMAGE]\nFLAGS=1\n");
    }
}

// A file that is there but cannot be read is never written over, and the
// failed save is told.
TEST(IniFile, AFileThatCannotBeReadIsNeverWrittenOver) {
    platform::TakeFileNotices();
    TempFolder folder;
    const fs::path file = folder.Write("main.ini", "[SKINIMAGE]\nIMAGE=a.png\n");
    // With every right removed, a normal user cannot read the file. Root still can, so the test is
    // skipped when the probe succeeds.
    fs::permissions(file, fs::perms::none);
    std::string probe;
    if (platform::ReadRegularFile(file, probe, 100) == platform::FileRead::kRead) {
        GTEST_SKIP() << "this user reads files without rights (root)";
    }
    EXPECT_FALSE(platform::WriteIniValue(file, "SKINIMAGE", "FLAGS", "1"));
    // Rights are restored so the test can read the file back.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(folder.Read("main.ini"), "[SKINIMAGE]\nIMAGE=a.png\n");
    // No temporary and no kept-aside copy were left.
    EXPECT_EQ(folder.Listing(), "main.ini;");
    const std::vector<platform::FileNotice> notices = platform::TakeFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    // The refused write leaves exactly one notice, of kind kNotSaved.
    EXPECT_EQ(notices[0].kind, platform::FileNotice::Kind::kNotSaved);
}

}  // namespace
