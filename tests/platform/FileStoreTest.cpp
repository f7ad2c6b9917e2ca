// Reading a file whole never waits on something that is not a file and never
// takes more than the reader's limit; a file moved aside keeps its bytes and
// never replaces another; a failed write says why; temporary files of
// interrupted saves go when their process is gone, and only then.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <regex>

#include "platform/FileStore.h"
#include "platform/Trace.h"
#include "support/TempFolder.h"
#include "support/Watchdog.h"
#include "support/WriteFault.h"

namespace {

using namespace std::chrono_literals;
using platform::FileRead;
using testing_support::TempFolder;
using testing_support::Watchdog;
namespace fs = std::filesystem;

TEST(FileStoreTest, OnlyRegularFilesWithinTheLimitAreReadAndNothingWaits) {
    // A FIFO with no writer can block when opened for reading, so the watchdog fails the test
    // instead of letting it hang.
    Watchdog watchdog(20s, "reading what is not a file");
    TempFolder folder;
    folder.Write("small", "twelve bytes");
    // 101 bytes is one over the limit of 100 passed below; "small" holds 12 bytes.
    folder.Write("large", std::string(101, 'x'));
    fs::create_directory(folder / "folder");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    // One link leads to a regular file and must be followed. The other leads to the FIFO and must
    // be refused like the FIFO itself.
    fs::create_symlink(folder / "small", folder / "link");
    fs::create_symlink(folder / "fifo", folder / "link to fifo");
    struct Case {
        const char* name;
        fs::path path;
        FileRead expected;
        const char* text;
    };
    // A path under a regular file counts as missing, not as an error.
    const Case cases[] = {
        {"a file", folder / "small", FileRead::kRead, "twelve bytes"},
        {"a link to a file", folder / "link", FileRead::kRead, "twelve bytes"},
        {"nothing", folder / "none", FileRead::kMissing, ""},
        {"inside a file", folder / "small" / "x", FileRead::kMissing, ""},
        {"a folder", folder / "folder", FileRead::kNotAFile, ""},
        {"a FIFO without a writer", folder / "fifo", FileRead::kNotAFile, ""},
        {"a link to a FIFO", folder / "link to fifo", FileRead::kNotAFile, ""},
        {"a device", "/dev/zero", FileRead::kNotAFile, ""},
        {"over the limit", folder / "large", FileRead::kTooLarge, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeding text checks that every result other than kRead leaves it empty, not holding old
        // contents.
        std::string text = "left over";
        EXPECT_EQ(platform::ReadRegularFile(c.path, text, 100), c.expected);
        EXPECT_EQ(text, c.text);
    }
    std::string text;
    int error = 0;
    // Unlike ReadRegularFile, ReadWholeFile returns false and an errno code: EINVAL for a FIFO,
    // EISDIR for a folder.
    EXPECT_FALSE(platform::ReadWholeFile(folder / "fifo", text, error));
    EXPECT_EQ(error, EINVAL);
    EXPECT_FALSE(platform::ReadWholeFile(folder / "folder", text, error));
    EXPECT_EQ(error, EISDIR);
}

TEST(FileStoreTest, MovedAsideKeepsTheBytesAndNeverReplacesAnotherFile) {
    TempFolder folder;
    // The explicit length of 7 keeps the leading zero byte, which the char-pointer constructor
    // would stop at.
    const std::string bytes("\x00\xff{ cut", 7);
    folder.Write("ProfileList.ini", bytes);
    const fs::path first = platform::MoveAside(folder / "ProfileList.ini");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.parent_path(), folder.Path());
    // The new name is the old one plus ".damaged-", a stamp ending in three millisecond digits,
    // and an optional "_n" suffix. The suffix appears when the stamped name is already taken.
    EXPECT_TRUE(std::regex_match(
        first.filename().string(),
        std::regex(R"(ProfileList\.ini\.damaged-\d{4}_\d\d_\d\d_\d\d_\d\d_\d\d_\d{3}(_\d+)?)")))
        << first;
    EXPECT_FALSE(fs::exists(folder / "ProfileList.ini"));
    EXPECT_EQ(folder.Read(first.filename().string()), bytes);

    // Moved again within the same millisecond, or onto a name taken by hand:
    // the first one kept stays as it is.
    for (int i = 0; i < 3; ++i) {
        folder.Write("ProfileList.ini", "again " + std::to_string(i));
        // Each round moves a fresh file within the same folder. It must land on a name other than
        // first, through the suffix when the stamp repeats.
        const fs::path next = platform::MoveAside(folder / "ProfileList.ini");
        ASSERT_FALSE(next.empty());
        EXPECT_NE(next, first);
        EXPECT_EQ(folder.Read(next.filename().string()), "again " + std::to_string(i));
    }
    // Three later moves left the first kept copy untouched.
    EXPECT_EQ(folder.Read(first.filename().string()), bytes);

    fs::create_directory(folder / "macro.config");
    // A folder is moved aside as a folder.
    const fs::path folderAside = platform::MoveAside(folder / "macro.config");
    EXPECT_TRUE(fs::is_directory(folderAside));
    int error = 0;
    // A missing source gives an empty path and reports ENOENT through the optional error pointer.
    EXPECT_TRUE(platform::MoveAside(folder / "none", &error).empty());
    EXPECT_EQ(error, ENOENT);
}

TEST(FileStoreTest, AFailedWriteSaysWhyAndLeavesTheOldFile) {
    TempFolder folder;
    folder.Write("p.Json", "old");
    struct Case {
        platform::FileWriteStep step;
        int error;
    };
    // ScopedWriteFault makes one step fail. Each step is paired with the errno that LastWriteError
    // must then report.
    for (const Case& c :
         {Case{platform::FileWriteStep::kCreate, EACCES},
          Case{platform::FileWriteStep::kWrite, ENOSPC}, Case{platform::FileWriteStep::kSync, EIO},
          Case{platform::FileWriteStep::kRename, EIO}}) {
        SCOPED_TRACE(static_cast<int>(c.step));
        testing_support::ScopedWriteFault fault(c.step);
        platform::ScopedTraceCapture trace;
        EXPECT_FALSE(platform::ReplaceFile(folder / "p.Json", "new"));
        EXPECT_EQ(platform::LastWriteError(), c.error);
        // The trace line must name the file and carry the strerror text of the code.
        EXPECT_TRUE(trace.Contains((folder / "p.Json").string()));
        EXPECT_TRUE(trace.Contains(std::strerror(c.error)));
        EXPECT_EQ(folder.Read("p.Json"), "old");
    }
    // With no injected fault, a missing parent folder fails with ENOENT.
    EXPECT_FALSE(platform::ReplaceFile(folder / "no folder" / "p.Json", "new"));
    EXPECT_EQ(platform::LastWriteError(), ENOENT);
    // Listing joins names with ';'. Only the original file remains, so no temporary file was left
    // behind.
    EXPECT_EQ(folder.Listing(), "p.Json;");
}

// A process id that was in use a moment ago and is free now.
pid_t DeadProcess() {
    // The child exits at once, and waitpid reaps it, so its id names no running process
    // afterwards.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(FileStoreTest, TemporaryFilesOfEndedProcessesAreRemovedAndNothingElse) {
    TempFolder folder;
    const std::string dead = std::to_string(DeadProcess());
    const std::string alive = std::to_string(::getpid());
    fs::create_directories(folder / "keyboard" / "deeper");
    // None of these may be removed: the names lack the temporary pattern, or carry a non-numeric
    // process id.
    const char* kept[] = {
        "ProfileList.ini",
        ".hidden",
        ".macro.config.tmp.x.0",
    };
    for (const char* name : kept) {
        folder.Write(name, "keep");
    }
    // A temporary belonging to this running process is kept.
    folder.Write(".main.ini.tmp." + alive + ".0", "a save running now");
    folder.Write(".main.ini.tmp." + dead + ".0", "cut");
    folder.Write("keyboard/.2024_01_01_00_00_00_000.Json.tmp." + dead + ".12", "cut");
    // This one is two folders down and stays. With a depth of 1, only the folder and its direct
    // subfolders are searched, as the count below expects.
    folder.Write("keyboard/deeper/.x.tmp." + dead + ".1", "too deep");
    // A link of that name is not followed and not removed.
    fs::create_symlink(folder / "ProfileList.ini", folder / ("keyboard/.l.tmp." + dead + ".3"));
    // A folder with a temporary's name is not removed.
    fs::create_directory(folder / (".dir.tmp." + dead + ".4"));

    // Exactly two files go: the dead process's main.ini temporary and the one in keyboard.
    EXPECT_EQ(platform::RemoveStaleTemporaries(folder.Path(), 1), 2);
    EXPECT_EQ(folder.Listing(), ".dir.tmp." + dead + ".4;.hidden;.macro.config.tmp.x.0;" +
                                    ".main.ini.tmp." + alive + ".0;ProfileList.ini;keyboard;");
    EXPECT_TRUE(fs::exists(folder / "keyboard/deeper" / (".x.tmp." + dead + ".1")));
    EXPECT_TRUE(fs::is_symlink(folder / ("keyboard/.l.tmp." + dead + ".3")));
    // Leaving the link alone also left its target's contents unchanged.
    EXPECT_EQ(folder.Read("ProfileList.ini"), "keep");
}

}  // namespace
