/*
 * Checks the platform path helpers against the real filesystem and against temporary folders. The
 * program folder comes from the running executable's /proc link, and the shipped folders and data
 * folder are derived from it. DataFolderFor is given a build folder, a prefix install and a folder
 * of its own. FolderReadable, UserDataFolder and DeviceDataFolder run inside temporary folders,
 * with XDG_DATA_HOME and HOME overridden through ScopedEnv. The last test shows that a folder
 * which cannot be created is reported on stderr while its path is still returned.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScopedEnv;
using testing_support::TempFolder;

TEST(Paths, ProgramFolderIsTheFolderOfTheRunningExecutable) {
    // On Linux /proc/self/exe is a symlink to the binary of the running test process, so its
    // parent is the folder ProgramFolder must return.
    fs::path exe = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(platform::ProgramFolder(), exe.parent_path());
}

TEST(Paths, ShippedFoldersSitBesideTheExecutableOfABuildFolder) {
    const fs::path program = platform::ProgramFolder();
    // ASSERT rather than EXPECT: the loop below compares every shipped folder against the program
    // folder, and those checks only hold when the test binary runs from a build folder with its
    // data beside it.
    ASSERT_EQ(platform::DataFolder(), program);
    struct Case {
        const char* name;
        // A plain function pointer, so each getter can be called with no arguments inside the
        // loop.
        fs::path (*folder)();
    } cases[] = {
        {"DefaultData", platform::DefaultDataFolder},
        {"skin", platform::SkinFolder},
        {"Font", platform::FontFolder},
        {"SDK", platform::SdkFolder},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.folder(), program / c.name) << c.name;
    }
}

TEST(Paths, InstalledProgramFindsItsDataInShareBesideItsBinFolder) {
    TempFolder temp;
    const fs::path root = temp.Path();
    // Only the build layout gets a skin folder. The cases show the result: a bin folder with skin
    // beside it is its own data folder, a bin folder without one points to share/zentor-keyboard
    // under its parent, and a folder not named bin stays as it is.
    fs::create_directories(root / "build" / "bin" / "skin");
    fs::create_directories(root / "usr" / "bin");
    fs::create_directories(root / "portable");
    struct Case {
        const char* name;
        fs::path program;
        fs::path data;
    } cases[] = {
        {"build folder: skin beside the program", root / "build" / "bin", root / "build" / "bin"},
        {"installed under a prefix", root / "usr" / "bin",
         root / "usr" / "share" / "zentor-keyboard"},
        {"a folder of its own, not bin", root / "portable", root / "portable"},
    };
    for (const Case& c : cases) {
        // The case name is streamed so that a failure says which layout broke.
        EXPECT_EQ(platform::DataFolderFor(c.program), c.data) << c.name;
    }
}

TEST(Paths, FolderReadableOnlyForAFolderThatCanBeListed) {
    TempFolder temp;
    fs::create_directories(temp.Path() / "folder");
    // A regular file shows that existing is not enough: FolderReadable must also require a
    // directory.
    std::ofstream(temp.Path() / "file") << "x";
    EXPECT_TRUE(platform::FolderReadable(temp.Path() / "folder"));
    EXPECT_FALSE(platform::FolderReadable(temp.Path() / "missing"));
    EXPECT_FALSE(platform::FolderReadable(temp.Path() / "file"));
    fs::create_directories(temp.Path() / "closed");
    // perms::none removes every right, the owner's read and execute included, so a non-root user
    // cannot list the folder.
    fs::permissions(temp.Path() / "closed", fs::perms::none);
    if (::geteuid() != 0) {  // root reads every folder
        EXPECT_FALSE(platform::FolderReadable(temp.Path() / "closed"));
    }
    // Gives the owner its rights back so the folder can be listed and deleted again afterwards.
    fs::permissions(temp.Path() / "closed", fs::perms::owner_all);
}

TEST(Paths, UserDataFolderIsCreatedUnderXdgDataHome) {
    TempFolder temp;
    // The nested/share part does not exist yet, so the is_directory check below also shows that
    // the missing parents are created.
    ScopedEnv xdg("XDG_DATA_HOME", (temp.Path() / "nested" / "share").string());
    fs::path folder = platform::UserDataFolder();
    EXPECT_EQ(folder, temp.Path() / "nested" / "share" / "Zentor Keyboard");
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST(Paths, UserDataFolderFallsBackToHomeWhenXdgIsUnsetOrRelative) {
    TempFolder temp;
    ScopedEnv home("HOME", temp.Path().string());
    // An empty value and a relative value are both rejected, and the fallback is
    // $HOME/.local/share. The ScopedEnv inside the loop resets the variable after each pass.
    for (const char* xdg : {"", "relative/path"}) {
        ScopedEnv env("XDG_DATA_HOME", xdg);
        EXPECT_EQ(platform::UserDataFolder(), temp.Path() / ".local" / "share" / "Zentor Keyboard")
            << "XDG_DATA_HOME=\"" << xdg << "\"";
    }
}

TEST(Paths, DeviceFolderIsCreatedInsideTheUserDataFolder) {
    TempFolder temp;
    ScopedEnv xdg("XDG_DATA_HOME", temp.Path().string());
    // The device folder is the user data folder plus the given name. For example, XDG_DATA_HOME=T
    // gives T/Zentor Keyboard/keyboard.
    fs::path folder = platform::DeviceDataFolder("keyboard");
    EXPECT_EQ(folder, temp.Path() / "Zentor Keyboard" / "keyboard");
    EXPECT_TRUE(fs::is_directory(folder));
    // A second call finds the folder and leaves its files alone.
    std::ofstream(folder / "keyboard.Json") << "{}";
    EXPECT_EQ(platform::DeviceDataFolder("keyboard"), folder);
    EXPECT_TRUE(fs::exists(folder / "keyboard.Json"));
}

TEST(Paths, FolderThatCannotBeCreatedIsReportedOnStderrWithoutCrash) {
    TempFolder temp;
    // A plain file where the data home should be: nothing can be created below.
    fs::path blocker = temp.Path() / "blocker";
    // Writing the file makes blocker a regular file, so creating "blocker/Zentor Keyboard" below
    // it must fail.
    std::ofstream(blocker) << "x";
    ScopedEnv xdg("XDG_DATA_HOME", blocker.string());
    testing::internal::CaptureStderr();
    // Stderr is captured around this one call only, so the message checked below comes from it
    // alone.
    fs::path folder = platform::UserDataFolder();
    std::string err = testing::internal::GetCapturedStderr();
    // The path is still returned even though it could not be created. The caller gets a path, not
    // an error value.
    EXPECT_EQ(folder, blocker / "Zentor Keyboard");
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_NE(err.find("cannot create the folder"), std::string::npos) << err;
    EXPECT_NE(err.find("Zentor Keyboard"), std::string::npos) << err;
}

}  // namespace
