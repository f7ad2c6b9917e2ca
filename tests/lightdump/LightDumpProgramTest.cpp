// zentor-lightdump as a user runs it: its output lines, its command line
// errors and the picture strip it draws.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <sstream>

#include "support/ProgramProcesses.h"

namespace {

using testing_support::ProgramProcesses;

struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

Result RunDump(ProgramProcesses& programs, const QStringList& args) {
    QProcess* process = programs.Start("zentor-lightdump", args);
    EXPECT_TRUE(process->waitForFinished(30000));
    return {process->exitCode(), process->readAllStandardOutput().toStdString(),
            process->readAllStandardError().toStdString()};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(LightDumpProgramTest, PrintsOneLinePerFrameWithEveryLedAndItsAlpha) {
    ProgramProcesses programs;
    const Result r = RunDump(programs, {"--kind", "mouse", "--mode", "3", "--colour", "1,2,3",
                                        "--brightness", "1", "--frames", "3"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u);
    // The mouse's static colour at L=80 on its 15 LEDs; speed 2: 18 ticks of
    // two passes a frame.
    std::string expected = "frame 2 at 108 ms:";
    for (int i = 0; i < 15; ++i) {
        expected += " 01020350";
    }
    EXPECT_EQ(lines[2], expected);
}

TEST(LightDumpProgramTest, RefusesABadCommandLine) {
    struct Case {
        QStringList args;
        int exitCode;
    };
    const Case cases[] = {
        {{"--mode", "1"}, 2},                              // no --frames
        {{"--frames", "3"}, 2},                            // no --mode
        {{"--mode", "1", "--frames", "3", "--speed"}, 2},  // missing value
        {{"--mode", "1", "--frames", "x"}, 2},             // not a number
        {{"--kind", "toaster", "--mode", "1", "--frames", "1"}, 2},
        {{"--mode", "1", "--frames", "1", "--colour", "1,2"}, 2},
        {{"--mode", "1", "--frames", "1", "--bogus"}, 2},
        {{"--mode", "0", "--frames", "1", "--effect", "/nonexistent.light"}, 1},
    };
    ProgramProcesses programs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result r = RunDump(programs, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.out.empty());
        EXPECT_FALSE(r.err.empty());
    }
    const Result help = RunDump(programs, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--frames"), std::string::npos);
}

TEST(LightDumpProgramTest, DrawsThePictureOnceAChosenFrame) {
    ProgramProcesses programs;
    const std::string png = (programs.Root() / "strip.png").string();
    const Result r =
        RunDump(programs, {"--kind", "keyboard", "--mode", "1", "--multicolour", "--frames", "20",
                           "--png", QString::fromStdString(png), "--strip", "3", "--scale", "0.5"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    QImage strip(QString::fromStdString(png));
    ASSERT_FALSE(strip.isNull());
    // Three pictures of the keyboard one under the other, each half its size.
    const int height = strip.height() / 3;
    EXPECT_EQ(strip.height() % 3, 0);
    EXPECT_GT(strip.width(), height * 2);
    // The strip shows the frames differently: the wave moved on.
    EXPECT_NE(strip.copy(0, 0, strip.width(), height),
              strip.copy(0, 2 * height, strip.width(), height));
}

}  // namespace
