/*
 * Drives FindRuntimeFolder through a table of folder states and checks the verdict, the rights
 * left on the folder and the wording of any refusal. Each row gets a fresh temporary folder set as
 * TMPDIR, which is where the fallback folder zentor-<euid> is placed. XDG_RUNTIME_DIR either names
 * a folder called runtime or is set empty. For refused folders the test also checks that
 * BusSocketPath, InstanceLock and PostToInstance all decline to use the folder. Rows that need a
 * folder owned by another user run only as root.
 */
#include "platform/RuntimeFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/InstanceLock.h"
#include "platform/MessageBus.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::FolderVerdict;
using testing_support::ScopedEnv;
using testing_support::TempFolder;

// A user id that is not ours, for folders made by root on another's behalf.
constexpr uid_t kOtherUser = 65534;

// lstat reads the path itself, so for a symlink this returns the link's own mode, not its
// target's. 0xFFFF marks a missing path, and no mode masked with 07777 can equal it.
unsigned ModeOf(const fs::path& path) {
    struct stat st = {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFFu;
}

void MakeFolder(const fs::path& path, unsigned mode) {
    // The folder is made with 0700 and then chmod'ed. mkdir's mode is reduced by the umask, while
    // chmod sets the exact bits, such as 0777 or 01777.
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

void MakeOthersFolder(const fs::path& path, unsigned mode) {
    MakeFolder(path, mode);
    // Only root can chown to another user, which is why the rows that use this helper set
    // needsRoot.
    ASSERT_EQ(::chown(path.c_str(), kOtherUser, kOtherUser), 0) << path;
}

struct FolderCase {
    const char* name;
    bool viaEnvironment;  // the folder is named by XDG_RUNTIME_DIR, not the fallback
    bool needsRoot;       // only root can make a folder owned by another user
    // Receives the folder under test and the temporary folder, so rows that build a link can put
    // its target beside the link.
    std::function<void(const fs::path& folder, const fs::path& scratch)> make;
    FolderVerdict verdict;
    unsigned modeAfter;  // the folder's rights afterwards (of the link itself for links)
    const char* reason;  // part of the refusal's reason, or nullptr
};

TEST(RuntimeFolder, FolderCasesAreCreatedUsedNarrowedOrRefused) {
    const std::vector<FolderCase> cases = {
        {"fallback missing", false, false, [](auto&, auto&) {}, FolderVerdict::kCreated, 0700,
         nullptr},
        {"fallback own 0700", false, false, [](auto& f, auto&) { MakeFolder(f, 0700); },
         FolderVerdict::kUsed, 0700, nullptr},
        {"fallback own 0755", false, false, [](auto& f, auto&) { MakeFolder(f, 0755); },
         FolderVerdict::kNarrowed, 0700, nullptr},
        {"fallback own world-writable", false, false, [](auto& f, auto&) { MakeFolder(f, 0777); },
         FolderVerdict::kNarrowed, 0700, nullptr},
        {"fallback symlink to a folder", false, false,
         [](auto& f, auto& scratch) {
             // The target is world-writable so that the check after the lookup can tell if the
             // link was followed and its target narrowed.
             MakeFolder(scratch / "elsewhere", 0777);
             fs::create_directory_symlink(scratch / "elsewhere", f);
         },
         FolderVerdict::kRefused, 0777, "symbolic link"},
        {"fallback dangling symlink", false, false,
         [](auto& f, auto& scratch) { fs::create_directory_symlink(scratch / "nothing", f); },
         FolderVerdict::kRefused, 0777, "symbolic link"},
        {"fallback is a file", false, false,
         [](auto& f, auto&) {
             std::ofstream(f) << "x";
             // Set to 0644 explicitly so that modeAfter does not depend on the umask.
             fs::permissions(f, fs::perms(0644));
         },
         FolderVerdict::kRefused, 0644, "not a folder"},
        {"fallback another user's 0700", false, true,
         [](auto& f, auto&) { MakeOthersFolder(f, 0700); }, FolderVerdict::kRefused, 0700,
         "belongs to user 65534"},
        {"fallback another user's world-writable", false, true,
         [](auto& f, auto&) { MakeOthersFolder(f, 01777); }, FolderVerdict::kRefused, 01777,
         "belongs to user 65534"},
        {"XDG own 0700", true, false, [](auto& f, auto&) { MakeFolder(f, 0700); },
         FolderVerdict::kUsed, 0700, nullptr},
        {"XDG own 0755", true, false, [](auto& f, auto&) { MakeFolder(f, 0755); },
         FolderVerdict::kNarrowed, 0700, nullptr},
        {"XDG symlink", true, false,
         [](auto& f, auto& scratch) {
             MakeFolder(scratch / "elsewhere", 0777);
             fs::create_directory_symlink(scratch / "elsewhere", f);
         },
         FolderVerdict::kRefused, 0777, "symbolic link"},
        {"XDG another user's", true, true, [](auto& f, auto&) { MakeOthersFolder(f, 0700); },
         FolderVerdict::kRefused, 0700, "belongs to user 65534"},
    };
    // The effective uid decides both whether root-only rows run and, through the fallback's name,
    // which folder is expected.
    const bool root = ::geteuid() == 0;
    for (const FolderCase& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.needsRoot && !root) {
            std::printf("skipped \"%s\": only root can make another user's folder\n", row.name);
            continue;
        }
        TempFolder temp;
        // Pointing TMPDIR at the temporary folder keeps the fallback inside it. For example, euid
        // 1000 gives <temp>/zentor-1000.
        ScopedEnv tmpdir("TMPDIR", temp.Path().string());
        const fs::path fallback = temp.Path() / ("zentor-" + std::to_string(::geteuid()));
        const fs::path named = temp.Path() / "runtime";
        const fs::path folder = row.viaEnvironment ? named : fallback;
        // The fallback rows set the variable empty, and their expected results show that an empty
        // value leads to the fallback.
        ScopedEnv runtime("XDG_RUNTIME_DIR", row.viaEnvironment ? named.string() : "");
        // The folder's state is built after the environment is set and before the lookup runs.
        row.make(folder, temp.Path());

        platform::RuntimeFolder found = platform::FindRuntimeFolder();
        EXPECT_EQ(found.path, folder.string());
        EXPECT_EQ(found.fromEnvironment, row.viaEnvironment);
        EXPECT_EQ(found.check.verdict, row.verdict) << found.check.reason;
        // For the link rows this is the link's own mode, and a Linux symlink's rights read as
        // 0777.
        EXPECT_EQ(ModeOf(folder), row.modeAfter);
        // elsewhere exists only in the link rows. Its rights must still be 0777, so a refused
        // link's target is never narrowed.
        if (fs::exists(temp.Path() / "elsewhere")) {
            EXPECT_EQ(ModeOf(temp.Path() / "elsewhere"), 0777u) << "a link's target was changed";
        }
        if (row.reason == nullptr) {
            EXPECT_TRUE(found.Usable());
            EXPECT_EQ(found.Problem(), "");
            EXPECT_TRUE(fs::is_directory(folder));
            // With a usable folder, the socket path is the folder, a slash, then the name.
            EXPECT_EQ(platform::BusSocketPath("X"), folder.string() + "/X");
            continue;
        }
        EXPECT_NE(found.check.reason.find(row.reason), std::string::npos) << found.check.reason;
        // The user is told which folder and what to do about it.
        std::string problem = found.Problem();
        EXPECT_NE(problem.find(folder.string()), std::string::npos) << problem;
        EXPECT_NE(problem.find("XDG_RUNTIME_DIR"), std::string::npos) << problem;
        if (!row.viaEnvironment) {
            // Only refusals of the fallback folder advise removing it. A folder named by
            // XDG_RUNTIME_DIR gets no such advice.
            EXPECT_NE(problem.find("Remove it"), std::string::npos) << problem;
        }
        // Nothing of the program goes there: no socket path, no lock file.
        EXPECT_EQ(platform::BusSocketPath("X"), "");
        platform::InstanceLock lock;
        // Acquire fails without leaving a lock file in the folder or in a link's target.
        EXPECT_FALSE(lock.Acquire("X"));
        EXPECT_FALSE(fs::exists(temp.Path() / "elsewhere" / "X.lock"));
        EXPECT_FALSE(fs::exists(folder / "X.lock"));
        platform::BusMessage message;
        message.name = "Game_Start";
        std::string why;
        // The refusal comes back without any connection being made, and why carries the same text
        // as Problem().
        EXPECT_EQ(platform::PostToInstance("X", message, 200, &why),
                  platform::PostResult::kRefused);
        EXPECT_EQ(why, problem);
    }
}

TEST(RuntimeFolder, MissingXdgRuntimeDirFallsBackToThePrivateFolder) {
    TempFolder temp;
    ScopedEnv tmpdir("TMPDIR", temp.Path().string());
    // XDG_RUNTIME_DIR names a folder that does not exist. The lookup falls back rather than create
    // it, which is why gone is still missing afterwards.
    ScopedEnv runtime("XDG_RUNTIME_DIR", (temp.Path() / "gone").string());
    platform::RuntimeFolder found = platform::FindRuntimeFolder();
    EXPECT_FALSE(found.fromEnvironment);
    EXPECT_EQ(found.path, (temp.Path() / ("zentor-" + std::to_string(::geteuid()))).string());
    EXPECT_EQ(found.check.verdict, FolderVerdict::kCreated);
    EXPECT_FALSE(fs::exists(temp.Path() / "gone"));
}

}  // namespace
