// Companion programs started and reaped: a program that is missing or not
// executable is refused with the reason, a started one is seen running and
// then ended, and no zombie stays behind.
#include "platform/ChildProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "support/TempFolder.h"

namespace {

// Checks Running every 10 ms until it turns false or the limit has passed.
bool EndsWithin(platform::ChildProcess& child, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (child.Running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TEST(ChildProcessTest, ProgramsThatCannotRunAreRefusedWithTheReason) {
    testing_support::TempFolder folder;
    const auto plain = folder.Path() / "plain";
    std::ofstream(plain) << "#!/bin/sh\n";
    // Read and write only, with no execute bit; the folder itself is the third program that must
    // be refused.
    chmod(plain.c_str(), 0644);
    for (const auto& program : {folder.Path() / "missing", plain, folder.Path()}) {
        platform::ChildProcess child;
        std::string problem;
        EXPECT_FALSE(child.Start(program, {}, &problem)) << program;
        // The reason given names the program's path.
        EXPECT_NE(problem.find(program.string()), std::string::npos) << problem;
        EXPECT_FALSE(child.Running());
    }
}

TEST(ChildProcessTest, AStartedProgramRunsWithItsArgumentsAndIsReapedWhenItEnds) {
    testing_support::TempFolder folder;
    const auto mark = folder.Path() / "mark";
    platform::ChildProcess child;
    std::string problem;
    // With sh -c, the word after the script becomes $0 and the next one $1, so "one two" must
    // arrive as a single argument to be written whole into the mark file.
    ASSERT_TRUE(child.Start(
        "/bin/sh", {"-c", "sleep 0.3; echo \"$0\" > \"$1\"", "one two", mark.string()}, &problem))
        << problem;
    EXPECT_GT(child.Pid(), 0);
    EXPECT_TRUE(child.Running());
    ASSERT_TRUE(EndsWithin(child, std::chrono::seconds(20)));
    std::ifstream in(mark);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "one two");
    // Once the end has been seen, the pid reads -1.
    EXPECT_EQ(child.Pid(), -1) << "reaped";
}

}  // namespace
