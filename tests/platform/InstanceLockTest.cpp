/*
 * Tests for InstanceLock, which takes a lock by name as the file name plus ".lock" in the folder
 * given by XDG_RUNTIME_DIR. Each test points that variable at a fresh TempFolder through
 * ScopedEnv, so no test sees another's lock. The tests check that a second holder is refused until
 * the first releases, and that a lock left by a process that died is taken over. They also check
 * that anything at the lock's path other than a regular file of this user is refused with a
 * Problem() text, and that distinct names do not interfere.
 */
#include "platform/InstanceLock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "support/TempFolder.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::TempFolder;

// Both holders live in this one process, so the refusal cannot rest on telling processes apart;
// Release on the first must free the lock for the second.
TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstReleases) {
    TempFolder runtime;
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path().string());
    platform::InstanceLock first;
    platform::InstanceLock second;
    ASSERT_TRUE(first.Acquire("LockTest"));
    EXPECT_FALSE(second.Acquire("LockTest"));
    // A refused Acquire leaves Held false, so a caller can rely on Held alone.
    EXPECT_FALSE(second.Held());
    first.Release();
    EXPECT_TRUE(second.Acquire("LockTest"));
}

TEST(InstanceLock, LockOfAProcessThatDiedIsTakenOver) {
    TempFolder runtime;
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path().string());
    // fork gives the lock a holder in its own process, whose death must free it; _exit skips
    // destructors and atexit handlers, so none of InstanceLock's own cleanup runs.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child takes the lock and dies without releasing it.
        platform::InstanceLock lock;
        ::_exit(lock.Acquire("LockTest") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Exit status 1 means the child's Acquire failed, and the takeover below would then prove
    // nothing.
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the child could not take the lock";
    // The file is still there after the child died, so the takeover must not depend on the file
    // having been removed.
    ASSERT_TRUE(std::filesystem::exists(runtime.Path() / "LockTest.lock"));
    platform::InstanceLock lock;
    EXPECT_TRUE(lock.Acquire("LockTest"));
}

// What stands at the lock's name and is no regular file of this user is
// never taken for a running instance: the lock is refused with one line that
// names the file and says how to fix it.
TEST(InstanceLock, AnythingButAFileOfThisUserIsRefusedWithTheReason) {
    struct Case {
        const char* name;
        // plant puts the obstacle at the lock's path; says is the phrase that Problem() must
        // contain for that case.
        std::function<void(const std::filesystem::path&)> plant;
        const char* says;
    };
    const Case cases[] = {
        {"a folder", [](const auto& p) { std::filesystem::create_directory(p); }, "folder"},
        {"a link", [](const auto& p) { std::filesystem::create_symlink("/dev/null", p); },
         "symbolic link"},
        {"a FIFO", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "not a regular file"},
        {"another user's file",
         [](const auto& p) {
             // Writing one byte leaves a regular, nonempty file, so only the owner set by chown
             // makes it foreign.
             std::ofstream(p).put('x');
             ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
         },
         "belongs to user 65534"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "another user's file" && ::geteuid() != 0) {
            continue;  // only root can give a file to another user
        }
        TempFolder runtime;
        ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path().string());
        const std::filesystem::path lock = runtime / "LockTest.lock";
        c.plant(lock);
        platform::InstanceLock instance;
        // Acquire must fail and leave Held false; Problem() must then name the full path, the
        // reason of the case, and the words "remove it".
        EXPECT_FALSE(instance.Acquire("LockTest"));
        EXPECT_FALSE(instance.Held());
        EXPECT_NE(instance.Problem().find(lock.string()), std::string::npos) << instance.Problem();
        EXPECT_NE(instance.Problem().find(c.says), std::string::npos) << instance.Problem();
        EXPECT_NE(instance.Problem().find("remove it"), std::string::npos) << instance.Problem();
    }
    TempFolder runtime;
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path().string());
    platform::InstanceLock first;
    platform::InstanceLock second;
    ASSERT_TRUE(first.Acquire("LockTest"));
    // A successful Acquire leaves Problem() empty.
    EXPECT_TRUE(first.Problem().empty());
    EXPECT_FALSE(second.Acquire("LockTest"));
    EXPECT_TRUE(second.Problem().empty()) << "another instance holds it: nothing is wrong";
}

// Two names are held at once by one process; each name has its own lock.
TEST(InstanceLock, DifferentNamesDoNotInterfere) {
    TempFolder runtime;
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path().string());
    platform::InstanceLock a;
    platform::InstanceLock b;
    EXPECT_TRUE(a.Acquire("LockTest.A"));
    EXPECT_TRUE(b.Acquire("LockTest.B"));
}

}  // namespace
