// The desktop session's autostart entry: written where the session looks for
// it, valid for desktop-file-validate whatever the program's path holds,
// starting the program with "--hidden", and removed again; a folder that
// cannot be made is told, not taken as done.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Autostart.h"
#include "platform/FileStore.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScopedEnv;
using testing_support::TempFolder;

// True when desktop-file-validate accepts the entry; its output is discarded, so a failure shows
// only through the entry text the test prints.
bool Validates(const fs::path& entry) {
    const std::string command = "desktop-file-validate '" + entry.string() + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

TEST(Autostart, TheEntryStartsTheProgramHiddenAndValidatesWhateverItsPath) {
    // Without the validator the test is skipped rather than failed.
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "desktop-file-validate is not installed";
    }
    TempFolder home;
    // The entry goes under XDG_CONFIG_HOME, here a temporary folder, so the tester's own autostart
    // folder is never touched.
    ScopedEnv config("XDG_CONFIG_HOME", (home.Path() / "config").string());
    const fs::path entry = home.Path() / "config" / "autostart" / "zentor-keyboard.desktop";
    ASSERT_EQ(platform::AutostartEntryPath(), entry);
    struct Case {
        const char* program;
        const char* exec;  // the Exec line as the entry holds it
    } cases[] = {
        {"/usr/bin/zentor-keyboard", R"(Exec="/usr/bin/zentor-keyboard" --hidden)"},
        {"/home/a b/Zentor Keyboard/bin/zentor-keyboard",
         R"(Exec="/home/a b/Zentor Keyboard/bin/zentor-keyboard" --hidden)"},
        {R"(/opt/50% "new" $HOME `x`\y/zentor-keyboard)",
         R"(Exec="/opt/50%% \\"new\\" \\$HOME \\`x\\`\\\\y/zentor-keyboard" --hidden)"},
    };
    // The third path holds %, quotes, $, backticks and a backslash: the expected line doubles the
    // %, puts two backslashes before each quote, $ and backtick, and writes the backslash as four.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        // Each case begins disabled, because the previous one removed its entry.
        EXPECT_FALSE(platform::AutostartEnabled());
        std::string problem;
        ASSERT_TRUE(platform::SetAutostart(true, c.program, &problem)) << problem;
        EXPECT_TRUE(platform::AutostartEnabled());
        std::string text;
        int error = 0;
        ASSERT_TRUE(platform::ReadWholeFile(entry, text, error)) << error;
        // The newline at the end makes this match only a whole Exec line, with nothing after
        // --hidden.
        EXPECT_NE(text.find(std::string(c.exec) + "\n"), std::string::npos) << text;
        EXPECT_TRUE(Validates(entry)) << text;
        ASSERT_TRUE(platform::SetAutostart(false, c.program, &problem)) << problem;
        EXPECT_FALSE(fs::exists(entry));
    }
    std::string problem;
    EXPECT_TRUE(platform::SetAutostart(false, "/usr/bin/zentor-keyboard", &problem))
        << "removing an entry that is not there is no failure: " << problem;
}

TEST(Autostart, AFolderThatCannotBeMadeIsToldAndNothingIsEnabled) {
    TempFolder home;
    ScopedEnv config("XDG_CONFIG_HOME", (home.Path() / "config").string());
    fs::create_directories(home.Path() / "config");
    // A plain file where the autostart folder belongs makes creating the folder fail.
    std::ofstream(home.Path() / "config" / "autostart") << "a file where the folder belongs";
    std::string problem;
    EXPECT_FALSE(platform::SetAutostart(true, "/usr/bin/zentor-keyboard", &problem));
    // The reason given names the autostart folder.
    EXPECT_NE(problem.find("autostart"), std::string::npos) << problem;
    EXPECT_FALSE(platform::AutostartEnabled());
}

}  // namespace
