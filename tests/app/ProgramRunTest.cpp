// Runs the real program offscreen: it shows its main window with the
// no-device notice, and closing the window ends it cleanly (workers stopped,
// exit code 0). Installed under a prefix it finds its data in
// share/zentor-keyboard, and missing data ends it with a message and code 1.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <chrono>
#include <filesystem>
#include <string>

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

}  // namespace
