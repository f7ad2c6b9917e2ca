// zentor-sim against the running program: the program started with
// --simulate applies each command to its simulated devices (its traces are
// the evidence), and zentor-sim says when there is nothing to drive.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/ProgramProcesses.h"
#include "support/Watchdog.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ProgramProcesses;
using testing_support::Watchdog;

// Fixture for tests that start the program and zentor-sim as processes. m_trace gathers the
// program's trace output so a failed wait can show it.
class ZentorSim : public testing::Test {
protected:
    QProcess* Start(const char* program, const QStringList& args) {
        return m_processes.Start(program, args);
    }
    QProcess* StartProgram(const QStringList& args) { return m_processes.StartProgram(args); }
    // Runs zentor-sim to its end and returns its exit code; its error output goes to err when one
    // is given.
    int Sim(const QStringList& args, std::string* err = nullptr) {
        return m_processes.Run("zentor-sim", args, err);
    }
    bool WaitForTrace(QProcess* process, const std::string& text) {
        return ProgramProcesses::WaitForTrace(process, text, &m_trace);
    }

    ProgramProcesses m_processes;
    std::string m_trace;
};

// Each zentor-sim command must exit 0, and the running program must trace it. Commands that move
// devices also trace the resulting cable and receiver ports; for example, after the receiver plug
// the keyboard is on cable port 1 and receiver port 3.
TEST_F(ZentorSim, CommandsReachTheSimulatedDevicesOfTheRunningProgram) {
    Watchdog watchdog(90s, "zentor-sim end to end");
    QProcess* program = StartProgram({"--simulate", "keyboard,mouse"});
    ASSERT_TRUE(WaitForTrace(program, "模拟设备：keyboard,mouse")) << m_trace;

    struct Step {
        QStringList args;
        const char* trace;
    };
    // The notify code is traced in decimal (0x0401 as 1025). An unplug with no path is traced as
    // "all", and a repeated one as "nothing to do", though both still exit 0.
    const Step steps[] = {
        {{"plug", "keyboard", "receiver"},
         "模拟设备：plug keyboard receiver (cable port 1, receiver port 3)"},
        {{"unplug", "keyboard", "cable"},
         "模拟设备：unplug keyboard cable (cable port 0, receiver port 3)"},
        {{"use", "mouse", "receiver"},
         "模拟设备：use mouse receiver (cable port 0, receiver port 4)"},
        {{"reachable", "mouse", "off"}, "模拟设备：reachable mouse off"},
        {{"power", "mouse", "85", "1"}, "模拟设备：power mouse 85 1"},
        {{"notify", "keyboard", "0x0401"}, "模拟设备：notify keyboard 1025"},
        {{"unplug", "keyboard"}, "模拟设备：unplug keyboard all (cable port 0, receiver port 0)"},
        {{"unplug", "keyboard"}, "模拟设备：unplug keyboard all - nothing to do"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.args.join(' ').toStdString());
        EXPECT_EQ(Sim(step.args), 0);
        EXPECT_TRUE(WaitForTrace(program, step.trace)) << m_trace;
    }
    std::string err;
    // A line that does not parse exits with 2 and a message, and the program keeps running.
    EXPECT_EQ(Sim({"plug", "toaster"}, &err), 2);
    EXPECT_NE(err.find("unknown device kind"), std::string::npos) << err;
    EXPECT_EQ(program->state(), QProcess::Running);
}

// Exit code 1 means nothing to drive. The message differs between no program running at all and a
// program started without --simulate.
TEST_F(ZentorSim, SaysWhenThereIsNothingToDrive) {
    Watchdog watchdog(60s, "zentor-sim without simulation");
    std::string err;
    EXPECT_EQ(Sim({"plug", "mouse"}, &err), 1);
    EXPECT_NE(err.find("not running"), std::string::npos) << err;

    QProcess* program = StartProgram({});
    EXPECT_EQ(Sim({"plug", "mouse"}, &err), 1);
    EXPECT_NE(err.find("--simulate"), std::string::npos) << err;
    EXPECT_EQ(program->state(), QProcess::Running);
}

// An unknown kind in --simulate ends the program at start. It exits with code 0 but names the
// option on standard error.
TEST_F(ZentorSim, AnUnknownSimulatedKindEndsTheStartWithAMessage) {
    Watchdog watchdog(60s, "bad --simulate");
    QProcess* program = Start("zentor-keyboard", {"--simulate", "keyboard,toaster"});
    ASSERT_TRUE(program->waitForFinished(10000));
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_NE(program->readAllStandardError().toStdString().find("--simulate"), std::string::npos);
}

}  // namespace
