// Runs the real program and zentor-send as separate processes: a second start
// hands over to the running instance, messages reach it by name, and neither a
// crashed instance nor a simultaneous start leaves two running; none of the
// programs uses a runtime folder that someone else controls.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/ProgramProcesses.h"
#include "support/Watchdog.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ProgramProcesses;
using testing_support::Watchdog;

class SingleInstance : public testing::Test {
protected:
    QProcess* Start(const char* program, const QStringList& args = {}) {
        return m_processes.Start(program, args);
    }
    // Starts the program and waits until it has taken the instance and listens.
    QProcess* StartFirst() { return m_processes.StartProgram(); }
    bool WaitForTrace(QProcess* process, const std::string& text, std::string* all) {
        return ProgramProcesses::WaitForTrace(process, text, all);
    }
    int Send(const QStringList& args, std::string* err = nullptr) {
        return m_processes.Run("zentor-send", args, err);
    }

    ProgramProcesses m_processes;
};

// The second start hands over to the first and ends on its own, without a
// window of its own and without waiting for anything.
TEST_F(SingleInstance, SecondStartExitsAndTheFirstGetsTheBroadcast) {
    Watchdog watchdog(60s, "second instance");
    QProcess* first = StartFirst();
    std::string trace;
    QProcess* second = Start("zentor-keyboard");
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(WaitForTrace(first, "消息总线：Zentor Keyboard", &trace)) << trace;
    EXPECT_NE(trace.find("wParam=0 lParam=1"), std::string::npos) << trace;
    EXPECT_EQ(first->state(), QProcess::Running);
}

TEST_F(SingleInstance, SenderDeliversGameMessagesAndReportsErrors) {
    Watchdog watchdog(60s, "zentor-send");
    std::string err;
    EXPECT_EQ(Send({"Game_Start", "0", "7"}, &err), 1);
    EXPECT_NE(err.find("not running"), std::string::npos) << err;

    QProcess* first = StartFirst();
    EXPECT_EQ(Send({"Game_Start", "0", "7"}), 0);
    std::string trace;
    EXPECT_TRUE(WaitForTrace(first, "Game_Start", &trace)) << trace;
    EXPECT_NE(trace.find("wParam=0 lParam=7"), std::string::npos) << trace;

    EXPECT_EQ(Send({"No_Such_Message"}, &err), 1);
    EXPECT_NE(err.find("does not know"), std::string::npos) << err;
    EXPECT_EQ(Send({"Game_End", "zero"}, &err), 2);
    EXPECT_EQ(first->state(), QProcess::Running);
}

TEST_F(SingleInstance, CrashedInstanceDoesNotBlockTheNextStart) {
    Watchdog watchdog(60s, "stale instance");
    QProcess* crashed = StartFirst();
    crashed->kill();  // SIGKILL: the lock and the socket file stay behind
    ASSERT_TRUE(crashed->waitForFinished(5000));
    ASSERT_TRUE(std::filesystem::exists(m_processes.Root() / "Zentor Keyboard"));

    QProcess* next = StartFirst();
    EXPECT_FALSE(next->waitForFinished(1000)) << "the new instance ended";
    EXPECT_EQ(Send({"Game_Kill", "1", "2"}), 0);
}

TEST_F(SingleInstance, OfTwoSimultaneousStartsExactlyOneKeepsRunning) {
    Watchdog watchdog(60s, "simultaneous starts");
    QProcess* a = Start("zentor-keyboard");
    QProcess* b = Start("zentor-keyboard");
    // Wait for the loser to finish (QProcess learns of an exit only while
    // waiting), then give a second loser the same chance to show up.
    auto deadline = std::chrono::steady_clock::now() + 30s;
    while (a->state() == QProcess::Running && b->state() == QProcess::Running &&
           std::chrono::steady_clock::now() < deadline) {
        a->waitForFinished(25);
        b->waitForFinished(25);
    }
    a->waitForFinished(500);
    b->waitForFinished(500);
    int running = (a->state() == QProcess::Running) + (b->state() == QProcess::Running);
    EXPECT_EQ(running, 1);
    QProcess* ended = a->state() == QProcess::Running ? b : a;
    EXPECT_EQ(ended->exitCode(), 0);
}

TEST_F(SingleInstance, TerminationSignalEndsTheProgramCleanly) {
    Watchdog watchdog(60s, "SIGTERM");
    QProcess* first = StartFirst();
    first->terminate();
    ASSERT_TRUE(first->waitForFinished(5000));
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);
    EXPECT_FALSE(std::filesystem::exists(m_processes.Root() / "Zentor Keyboard"))
        << "the bus socket was left behind";
}

TEST_F(SingleInstance, EveryProgramRefusesAFallbackFolderThatIsALinkAndSaysSo) {
    Watchdog watchdog(60s, "refused folder");
    // Another user got to /tmp/zentor-<uid> first: a link to a folder of theirs
    // where their own server listens under the program's name.
    const auto tmp = m_processes.Root() / "tmp";
    const auto theirs = m_processes.Root() / "theirs";
    std::filesystem::create_directories(tmp);
    std::filesystem::create_directories(theirs);
    const auto link = tmp / ("zentor-" + std::to_string(::geteuid()));
    std::filesystem::create_directory_symlink(theirs, link);
    int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, (theirs / "Zentor Keyboard").c_str(),
                 sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(server, 8), 0);
    m_processes.Environment().remove("XDG_RUNTIME_DIR");
    m_processes.Environment().insert("TMPDIR", QString::fromStdString(tmp.string()));

    struct Row {
        const char* program;
        QStringList args;
    };
    const Row rows[] = {{"zentor-keyboard", {}},
                        {"zentor-send", {"Game_Start", "0", "7"}},
                        {"zentor-sim", {"plug", "mouse", "cable"}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.program);
        QProcess* process = Start(row.program, row.args);
        ASSERT_TRUE(process->waitForFinished(10000));
        std::string err = process->readAllStandardError().toStdString();
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), 1) << err;
        EXPECT_NE(err.find(link.string()), std::string::npos) << err;
        EXPECT_NE(err.find("symbolic link"), std::string::npos) << err;
        EXPECT_NE(err.find("XDG_RUNTIME_DIR"), std::string::npos) << err;
    }
    pollfd pending = {server, POLLIN, 0};
    EXPECT_EQ(::poll(&pending, 1, 0), 0) << "a program connected to the other user's server";
    EXPECT_FALSE(std::filesystem::exists(theirs / "Zentor Keyboard.lock"));
    ::close(server);
}

// What stands at the instance lock's name and is no file of this user (a
// folder, or a lock another user planted in a shared fallback folder before
// the program narrowed it to 0700) never passes for a running instance, and a
// folder at the bus socket's name is no reason to end quietly: the program
// says what is wrong and how to fix it, and ends with 1.
TEST_F(SingleInstance, ALockThatIsNoFileOfTheUserStopsTheStartWithAMessage) {
    Watchdog watchdog(60s, "refused lock");
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        bool fallback;  // the lock in /tmp/zentor-<uid> instead of XDG_RUNTIME_DIR
        bool otherUser;
        const char* says;
        const char* planted = "Zentor Keyboard.lock";
    };
    const Case cases[] = {
        {"a folder", false, false, "is a folder, not a file"},
        {"another user's file in the fallback folder", true, true, "belongs to user 65534"},
        {"a folder in place of the bus socket", false, false, "cannot open the message bus",
         "Zentor Keyboard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherUser && ::geteuid() != 0) {
            continue;  // only root can give a file to another user
        }
        ProgramProcesses processes;
        fs::path folder = processes.Root();
        if (c.fallback) {
            const fs::path tmp = processes.Root() / "tmp";
            folder = tmp / ("zentor-" + std::to_string(::geteuid()));
            fs::create_directories(folder);
            fs::permissions(folder, fs::perms::all);
            processes.Environment().remove("XDG_RUNTIME_DIR");
            processes.Environment().insert("TMPDIR", QString::fromStdString(tmp.string()));
        }
        const fs::path lock = folder / c.planted;
        if (c.otherUser) {
            std::ofstream(lock).put('x');
            ASSERT_EQ(::chown(lock.c_str(), 65534, 65534), 0);
        } else {
            fs::create_directory(lock);
        }
        QProcess* program = processes.Start("zentor-keyboard");
        ASSERT_TRUE(program->waitForFinished(20000));
        const std::string err = program->readAllStandardError().toStdString();
        EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program->exitCode(), 1) << err;
        EXPECT_NE(err.find(lock.string()), std::string::npos) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_NE(err.find("remove"), std::string::npos) << err;
        EXPECT_FALSE(fs::is_socket(folder / "Zentor Keyboard")) << "no bus was opened";
    }
}

}  // namespace
