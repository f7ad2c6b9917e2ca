// Runs the real program offscreen: it shows its main window with the
// no-device notice, and closing the window ends it cleanly (workers stopped,
// exit code 0). Installed under a prefix it finds its data in
// share/zentor-keyboard, and missing data ends it with a message and code 1.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QProcess>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Paths.h"
#include "support/ProgramProcesses.h"
#include "support/Watchdog.h"

namespace {

using namespace std::chrono_literals;

TEST(ProgramRunTest, ShowsTheNoDeviceNoticeAndEndsCleanlyWhenClosed) {
    testing_support::Watchdog watchdog(60s, "program run");
    testing_support::ProgramProcesses processes;
    QString png = QString::fromStdString((processes.Root() / "main.png").string());
    // The screenshot option paints the window once it is up, then closes it.
    QProcess* program = processes.Start("zentor-keyboard", {"--screenshot", png});
    ASSERT_TRUE(program->waitForFinished(60000));
    std::string trace = program->readAllStandardError().toStdString();
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0);

    QImage image(png);
    ASSERT_FALSE(image.isNull()) << trace;
    // The offscreen screen is small, so the window is laid out at 96 DPI.
    EXPECT_EQ(image.width(), 1000);
    EXPECT_EQ(image.height(), 640);
    EXPECT_EQ(image.pixelColor(500, 404).rgb() & 0xFFFFFF, 0x18C8FFu)
        << "the no-device notice's button is not where it belongs";
    EXPECT_NE(trace.find("退出测试"), std::string::npos) << trace;
    EXPECT_NE(trace.find("所有对象处于激发状态"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("超时"), std::string::npos) << trace;
}

// Only the fonts of the language shown first are registered before the
// window; the others once the window has painted.
TEST(ProgramRunTest, TheFontsOfOtherLanguagesComeOnceTheWindowHasPainted) {
    testing_support::Watchdog watchdog(120s, "fonts after the first paint");
    struct Case {
        const char* locale;
        const char* later;    // loaded once the window was up
        const char* atStart;  // not
    };
    const Case cases[] = {
        {"en_US.UTF-8", "NotoSansCJKtc-Regular.otf", "Predator-Regular.otf"},
        {"zh_CN.UTF-8", "NotoSansThai-Regular.ttf", "NotoSansCJKtc-Regular.otf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        testing_support::ProgramProcesses processes;
        processes.Environment().remove("LANGUAGE");
        processes.Environment().insert("LC_ALL", c.locale);
        processes.Environment().insert("LANG", c.locale);
        const QString png = QString::fromStdString((processes.Root() / "main.png").string());
        QProcess* program = processes.Start("zentor-keyboard", {"--screenshot", png});
        ASSERT_TRUE(program->waitForFinished(60000));
        const std::string trace = program->readAllStandardError().toStdString();
        EXPECT_EQ(program->exitCode(), 0) << trace;
        const std::string suffix = " loaded once the window was up";
        const size_t paint = trace.find("MainWnd: first paint");
        const size_t later = trace.find(std::string("font ") + c.later + suffix);
        ASSERT_NE(paint, std::string::npos) << trace;
        ASSERT_NE(later, std::string::npos) << trace;
        EXPECT_LT(paint, later) << trace;
        EXPECT_EQ(trace.find(std::string("font ") + c.atStart + suffix), std::string::npos)
            << trace;
    }
}

// Without a mouse or a keyboard their pages wait for the window's first
// paint; a device found by the first scan brings them before it.
TEST(ProgramRunTest, ThePagesOfAbsentDevicesComeOnceTheWindowHasPainted) {
    testing_support::Watchdog watchdog(120s, "pages after the first paint");
    struct Case {
        const char* name;
        QStringList args;
        bool pagesFirst;
    };
    const Case cases[] = {
        {"no device", {}, false},
        {"a keyboard", {"--simulate", "keyboard"}, true},
        {"a mouse pad", {"--simulate", "pad"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ProgramProcesses processes;
        const QString png = QString::fromStdString((processes.Root() / "main.png").string());
        QProcess* program =
            processes.Start("zentor-keyboard", QStringList{"--screenshot", png} + c.args);
        ASSERT_TRUE(program->waitForFinished(60000));
        const std::string trace = program->readAllStandardError().toStdString();
        EXPECT_EQ(program->exitCode(), 0) << trace;
        const size_t paint = trace.find("MainWnd: first paint");
        const size_t made = trace.find("pages of the mouse and the keyboard made");
        ASSERT_NE(paint, std::string::npos) << trace;
        ASSERT_NE(made, std::string::npos) << trace;
        EXPECT_EQ(made < paint, c.pagesFirst) << trace;
        EXPECT_EQ(trace.find("pages of the mouse and the keyboard made", made + 1),
                  std::string::npos)
            << "made once";
    }
}

TEST(ProgramRunTest, InstalledUnderAPrefixFindsItsDataOrSaysWhichFolderIsMissing) {
    testing_support::Watchdog watchdog(120s, "installed layouts");
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::vector<const char*> folders;  // copied into share/zentor-keyboard
        bool emptySkin;
        int exitCode;
        const char* message;  // on stderr, after the prefix
    } cases[] = {
        {"complete", {"skin", "DefaultData"}, false, 0, nullptr},
        {"no data at all", {}, false, 1, "usr/share/zentor-keyboard/skin is missing"},
        {"no DefaultData", {"skin"}, false, 1, "usr/share/zentor-keyboard/DefaultData is missing"},
        {"a skin without its layouts",
         {"DefaultData"},
         true,
         1,
         "main window could not be created from"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ProgramProcesses processes;
        const fs::path prefix = processes.Root() / "usr";
        const fs::path share = prefix / "share" / "zentor-keyboard";
        fs::create_directories(prefix / "bin");
        fs::create_directories(share);
        fs::copy_file(platform::ProgramFolder() / "zentor-keyboard",
                      prefix / "bin" / "zentor-keyboard");
        for (const char* folder : c.folders) {
            fs::copy(fs::path(ZENTOR_SOURCE_DIR) / folder, share / folder,
                     fs::copy_options::recursive);
        }
        if (c.emptySkin) {
            fs::create_directories(share / "skin");
        }
        const QString png = QString::fromStdString((processes.Root() / "main.png").string());
        QProcess* program =
            processes.Start(prefix / "bin" / "zentor-keyboard", {"--screenshot", png});
        ASSERT_TRUE(program->waitForFinished(60000));
        const std::string err = program->readAllStandardError().toStdString();
        EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program->exitCode(), c.exitCode) << err;
        EXPECT_NE(err.find("数据目录：" + share.string()), std::string::npos) << err;
        if (c.message == nullptr) {
            EXPECT_EQ(QImage(png).size(), QSize(1000, 640)) << err;
            continue;
        }
        EXPECT_NE(err.find("Zentor Keyboard: "), std::string::npos) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_TRUE(QImage(png).isNull()) << "a window was shown";
    }
}

// FIFOs in place of the user's files (the profile list, the colour file,
// main.ini, the settings store) hold nothing: the program starts, keeps each
// aside and says so, and a termination signal ends it. Temporary files that
// ended saves left behind are removed at start; one of a process that still
// runs is not.
TEST(ProgramRunTest, FifosInPlaceOfUserFilesHoldNothingAndStaleTemporariesGo) {
    testing_support::Watchdog watchdog(90s, "FIFOs at start");
    namespace fs = std::filesystem;
    testing_support::ProgramProcesses processes;
    const fs::path user = processes.Root() / "data" / "Zentor Keyboard";
    fs::create_directories(user / "keyboard");
    fs::create_directories(processes.Root() / "config" / "Zentor Keyboard");
    const std::vector<fs::path> fifos = {
        user / "keyboard" / "ProfileList.ini", user / "color_option_info.config", user / "main.ini",
        processes.Root() / "config" / "Zentor Keyboard" / "Zentor Keyboard.conf"};
    for (const fs::path& fifo : fifos) {
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << fifo;
    }
    const pid_t ended = ::fork();
    if (ended == 0) {
        ::_exit(0);
    }
    ::waitpid(ended, nullptr, 0);
    const fs::path stale =
        user / "keyboard" / (".macro.config.tmp." + std::to_string(ended) + ".0");
    const fs::path running = user / (".main.ini.tmp." + std::to_string(::getpid()) + ".3");
    std::ofstream(stale) << "half a save";
    std::ofstream(running) << "a save under way";

    QProcess* program = processes.StartProgram({"--simulate", "keyboard"});
    std::string trace;
    for (const fs::path& fifo : fifos) {
        EXPECT_TRUE(testing_support::ProgramProcesses::WaitForTrace(
            program, "file notice: " + fifo.string(), &trace))
            << fifo;
    }
    program->terminate();
    ASSERT_TRUE(program->waitForFinished(10000)) << "the termination signal was not heard";
    EXPECT_EQ(program->exitCode(), 0);
    for (const fs::path& fifo : fifos) {
        bool kept = false;
        for (const auto& entry : fs::directory_iterator(fifo.parent_path())) {
            kept = kept || (entry.path().filename().string().rfind(
                                fifo.filename().string() + ".damaged-", 0) == 0 &&
                            fs::is_fifo(entry.path()));
        }
        EXPECT_TRUE(kept) << fifo;
    }
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(running));
}

}  // namespace
