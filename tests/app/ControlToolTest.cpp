// zentor-ctl as a script runs it: against the running program with simulated
// devices (every command, its JSON, the bad inputs and their exit codes, a
// change kept in the profile file, a profile exported and imported), and with
// no program running.
#include <gtest/gtest.h>

#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/InstanceLock.h"
#include "profile/JsonFile.h"
#include "support/ProgramProcesses.h"
#include "support/Watchdog.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using testing_support::ProgramProcesses;
using testing_support::Watchdog;

// One run of the control tool: its exit code, stdout and stderr. code stays -1 only if it is never
// set.
struct CtlRun {
    int code = -1;
    std::string out;
    std::string err;
};

// Starts the tool through processes and waits up to 30 s. If it has not finished, the failure is
// recorded but the exit code and output are still read.
CtlRun Ctl(ProgramProcesses& processes, const QStringList& args) {
    QProcess* process = processes.Start("zentor-ctl", args);
    CtlRun run;
    EXPECT_TRUE(process->waitForFinished(30000)) << args.join(' ').toStdString();
    run.code = process->exitCode();
    run.out = process->readAllStandardOutput().toStdString();
    run.err = process->readAllStandardError().toStdString();
    return run;
}

// The selected profile's file of a device kind's folder.
fs::path ProfileFile(const fs::path& root, const char* folder) {
    const fs::path path = root / "data" / "Zentor Keyboard" / folder;
    const Json::Value list = profile::ReadJsonFile(path / "ProfileList.ini");
    const Json::Value& entry = list["profilelist"][list["profileselect"].asUInt()];
    return path / (entry["profileUUID"].asString() + ".Json");
}

TEST(ControlToolTest, BadCommandLinesEndWithTheirExitCodes) {
    Watchdog watchdog(60s, "zentor-ctl with bad command lines");
    ProgramProcesses processes;
    // No trace lines go to stderr, so the check that stderr holds exactly one line sees only the
    // error.
    processes.Environment().remove("ZENTOR_TRACE");
    struct Case {
        QStringList args;
        int code;
        const char* err;  // a part of the one line on stderr
    } cases[] = {
        {{}, 2, "no command"},
        {{"reboot"}, 2, "unknown command \"reboot\""},
        {{"list", "mouse"}, 2, "list takes no arguments"},
        {{"profile", "get"}, 2, "needs get, set, list, export or import"},
        {{"profile", "export", "keyboard"}, 2, "profile export needs a device and a file"},
        {{"profile", "import", "keyboard", "a.json", "b.json"},
         2,
         "profile import needs a device and a file"},
        {{"profile", "rename", "mouse"}, 2, "unknown command \"profile rename\""},
        {{"profile", "set", "mouse"}, 2, "profile set needs a device and a profile name"},
        {{"lighting", "get", "lamp"}, 2, "unknown device \"lamp\""},
        {{"lighting", "set", "keyboard"}, 2, "needs at least one of"},
        {{"lighting", "set", "keyboard", "--mode"}, 2, "--mode needs a value"},
        {{"lighting", "set", "keyboard", "--colour", "12345"}, 2, "RRGGBB"},
        {{"lighting", "set", "keyboard", "--colour", "12345G"}, 2, "RRGGBB"},
        {{"lighting", "set", "keyboard", "--brightness", "5"}, 2, "brightness must be 0 to 4"},
        {{"lighting", "set", "keyboard", "--speed", "-1"}, 2, "speed must be 0 to 4"},
        {{"lighting", "set", "keyboard", "--direction", "up"}, 2, "left or right"},
        {{"lighting", "set", "keyboard", "--glow", "1"}, 2, "unknown option \"--glow\""},
        {{"dpi", "set", "mouse", "2"}, 2, "dpi set takes a device, a stage and a DPI"},
        {{"dpi", "stage", "mouse", "two"}, 2, "must be numbers (\"two\")"},
        {{"dpi", "reset", "mouse"}, 2, "dpi needs get, set or stage"},
        {{"rate", "mouse"}, 2, "rate needs a device and a rate in Hz"},
        {{"rate", "mouse", "fast"}, 2, "number of Hz"},
        {{"--simulate"}, 2, "--simulate needs a list of devices"},
        {{"--simulate", "toaster", "list"}, 2, "--simulate takes a list"},
        // Well-formed, but nobody to ask.
        {{"--simulate", "keyboard", "--json", "lighting", "set", "mouse", "--mode", "Static"},
         1,
         "no mouse is connected"},
        {{"--simulate", "keyboard", "watch"}, 1, "watch needs the running Zentor Keyboard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CtlRun run = Ctl(processes, c.args);
        EXPECT_EQ(run.code, c.code);
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        // Every failure writes to stderr only.
        EXPECT_EQ(run.out, "");
    }
    // --help succeeds and prints its usage to stdout.
    const CtlRun help = Ctl(processes, {"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("usage: zentor-ctl"), std::string::npos);
    EXPECT_NE(help.out.find("lighting set DEVICE"), std::string::npos);
}

TEST(ControlToolTest, DrivesTheRunningProgramsDevices) {
    Watchdog watchdog(120s, "zentor-ctl with the program");
    ProgramProcesses processes;
    QProcess* program = processes.StartProgram({"--simulate", "keyboard,mouse"});
    ASSERT_EQ(program->state(), QProcess::Running);
    // The devices are listed once connected, and ready once the program has
    // read them.
    Json::Value devices;
    // Both devices must be listed and both report ready; a single listed device is not enough.
    auto ready = [&devices] {
        return devices.size() == 2 && devices[0]["ready"].asBool() && devices[1]["ready"].asBool();
    };
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    // Polls the JSON list until both are ready or 30 s pass. A failing list run stops the test.
    while (!ready() && std::chrono::steady_clock::now() < deadline) {
        const CtlRun list = Ctl(processes, {"--json", "list"});
        ASSERT_EQ(list.code, 0) << list.err;
        devices = profile::ParseJsonText(list.out);
    }
    ASSERT_TRUE(ready()) << devices;
    for (const Json::Value& device : devices) {
        EXPECT_EQ(device["connection"], "cable");
        EXPECT_EQ(device["profile"], "profile1") << "the name the user sees, not the file";
        EXPECT_TRUE(device["device"] == "keyboard" || device["device"] == "mouse") << device;
        EXPECT_EQ(device["firmware"], "V0107") << "as the simulated device tells it";
    }
    const CtlRun plainList = Ctl(processes, {"list"});
    EXPECT_NE(plainList.out.find("keyboard\tcable"), std::string::npos) << plainList.out;
    EXPECT_NE(plainList.out.find("\tfirmware V0107"), std::string::npos) << plainList.out;
    // A file named without its folder is the caller's, not the program's.
    processes.SetWorkingFolder(processes.Root());

    struct Case {
        QStringList args;
        int code;
        const char* out;  // a part of stdout (or of stderr when the code is not 0)
    } cases[] = {
        {{"lighting", "set", "keyboard", "--mode", "static", "--colour", "00ff80", "--brightness",
          "3", "--speed", "1", "--direction", "left"},
         0,
         ""},
        {{"lighting", "get", "keyboard"}, 0, "mode: Static\ncolour: 00FF80\nbrightness: 3\n"},
        {{"--json", "lighting", "get", "keyboard"}, 0, R"("direction":"left")"},
        {{"lighting", "get", "keyboard"}, 0, "modes: Wave, Flow,"},
        {{"lighting", "set", "keyboard", "--mode", "Disco"},
         2,
         "the keyboard has no mode \"Disco\""},
        {{"lighting", "set", "keyboard", "--mode", "0"}, 2, "no mode \"0\""},
        {{"lighting", "set", "pad", "--mode", "1"}, 1, "no pad is connected"},
        {{"profile", "list", "mouse"}, 0, "* profile1\n"},
        {{"--json", "profile", "list", "mouse"}, 0, R"("profiles":["profile1"])"},
        {{"profile", "get", "keyboard"}, 0, "profile1\n"},
        {{"profile", "set", "keyboard", "PROFILE1"}, 0, ""},
        {{"profile", "set", "keyboard", "nothere"}, 2, "no profile \"nothere\""},
        {{"profile", "export", "keyboard", "Saved.json"}, 0, ""},
        {{"profile", "import", "keyboard", "Saved.json"}, 0, "Saved\n"},
        {{"--json", "profile", "import", "keyboard", "Saved.json"}, 0, R"x("profile":"Saved(1)")x"},
        {{"profile", "list", "keyboard"}, 0, "* profile1\n  Saved\n  Saved(1)\n"},
        {{"profile", "import", "keyboard", "missing.json"}, 2, "is not a profile file"},
        {{"profile", "export", "keyboard", "no/such/folder/a.json"}, 1, "could not be written"},
        // The switch to the same profile kept the change.
        {{"--json", "lighting", "get", "keyboard"}, 0, R"("colour":"00FF80")"},
        {{"dpi", "set", "mouse", "3", "2000"}, 0, "  3\t2000\n"},
        {{"dpi", "stage", "mouse", "3"}, 0, "* 3\t2000\n"},
        {{"--json", "dpi", "get", "mouse"}, 0, R"("current":3)"},
        {{"dpi", "set", "mouse", "6", "800"}, 2, "the mouse has stages 1 to 5"},
        {{"dpi", "set", "mouse", "1", "99999999"}, 2, "the DPI must be"},
        {{"dpi", "get", "keyboard"}, 2, "only the mouse has DPI stages"},
        {{"rate", "keyboard", "2000"}, 2, "the keyboard's rates are 125, 250, 500, 1000 Hz"},
        {{"rate", "mouse", "300"}, 2, "the mouse's rates are 125, 250, 500, 1000, 2000 Hz"},
        {{"rate", "keyboard", "250"}, 0, ""},
        {{"rate", "mouse", "2000"}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CtlRun run = Ctl(processes, c.args);
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_NE((c.code == 0 ? run.out : run.err).find(c.out), std::string::npos)
            << run.out << run.err;
    }
    // The keyboard's selected profile file on disk must hold the lighting set above: mode index 6
    // and colour 00ff80, split into Green 0xFF and Blue 0x80.
    const Json::Value light =
        profile::ReadJsonFile(ProfileFile(processes.Root(), "keyboard"))["Device"][0]["LightInfo"];
    EXPECT_EQ(light["SelectItem"], 6) << "the profile file keeps the change";
    EXPECT_EQ(light["Green"], 0xFF);
    EXPECT_EQ(light["Blue"], 0x80);
    EXPECT_EQ(light["Light"], 3);
    const Json::Value system = profile::ReadJsonFile(
        ProfileFile(processes.Root(), "keyboard"))["Device"][0]["SystemStages"];
    // PollingRate stores an index into 125, 250, 500 and 1000 Hz, so 250 Hz is 1.
    EXPECT_EQ(system["PollingRate"], 1) << "250 Hz, the second option";
}

// "watch" prints the devices' news as they come, one JSON line each, and
// ends with code 1 when the program ends.
TEST(ControlToolTest, WatchPrintsTheDevicesNewsUntilTheProgramEnds) {
    Watchdog watchdog(120s, "zentor-ctl watch");
    ProgramProcesses processes;
    QProcess* program = processes.StartProgram({"--simulate", "keyboard,mouse"});
    std::string trace;
    // Waits until the window has painted, so the program is up before the watch connects.
    ASSERT_TRUE(ProgramProcesses::WaitForTrace(program, "MainWnd: first paint", &trace));
    QProcess* watch = processes.Start("zentor-ctl", {"watch"});
    // The unplug must come after the program has taken the watch request, or the watch would miss
    // it.
    ASSERT_TRUE(ProgramProcesses::WaitForTrace(program, R"("command":"watch")", &trace));
    ASSERT_EQ(processes.Run("zentor-sim", {"unplug", "mouse"}), 0);
    std::string out;
    // The program's traces are read on, so that it never waits on a full pipe.
    auto drain = [program] {
        program->waitForReadyRead(1);
        program->readAllStandardError();
    };
    // Gathers the watch's stdout into out until the line appears or 20 s pass. Earlier lines stay
    // in out for the later checks.
    auto waitFor = [&](const std::string& line) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (out.find(line) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            drain();
            watch->waitForReadyRead(100);
            out += watch->readAllStandardOutput().toStdString();
        }
        return out.find(line) != std::string::npos;
    };
    // The JSON keys of each line come in alphabetical order, which the expected texts rely on.
    EXPECT_TRUE(waitFor(R"({"device":"mouse","event":"unplugged"})"
                        "\n"))
        << out;
    ASSERT_EQ(processes.Run("zentor-sim", {"plug", "mouse", "receiver"}), 0);
    EXPECT_TRUE(waitFor(R"({"connection":"receiver","device":"mouse","event":"plugged"})"
                        "\n"))
        << out;
    // Once the program has read the mouse's status, a change of its battery
    // is news when the program reads it again.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    Json::Value mouse;
    // Polls the list until the replugged mouse reports an integer battery level, so the next
    // change is compared against a value the program has read.
    while (std::chrono::steady_clock::now() < deadline && !mouse["battery"].isIntegral()) {
        drain();
        const CtlRun list = Ctl(processes, {"--json", "list"});
        ASSERT_EQ(list.code, 0) << list.err;
        for (const Json::Value& device : profile::ParseJsonText(list.out)) {
            if (device["device"] == "mouse") {
                mouse = device;
            }
        }
    }
    ASSERT_TRUE(mouse["battery"].isIntegral()) << mouse;
    // The level set below must differ from the one already read, or no battery event would be due.
    ASSERT_NE(mouse["battery"], 37);
    // Sets the level to 37 with charging on, which the event reports as "charging":true.
    ASSERT_EQ(processes.Run("zentor-sim", {"power", "mouse", "37", "1"}), 0);
    EXPECT_TRUE(waitFor(R"({"battery":37,"charging":true,"device":"mouse","event":"battery"})"
                        "\n"))
        << out;
    EXPECT_EQ(out.find("keyboard"), std::string::npos) << "the keyboard did not change: " << out;

    // Ending the program must end the watch with code 1 and a message on stderr.
    program->terminate();
    ASSERT_TRUE(watch->waitForFinished(20000));
    EXPECT_EQ(watch->exitCode(), 1);
    EXPECT_NE(watch->readAllStandardError().toStdString().find("Zentor Keyboard ended"),
              std::string::npos);
}

// Without the program the tool opens the (simulated) devices itself for one
// command: the same answers, and the changes kept in the profile files the
// program reads.
TEST(ControlToolTest, DrivesTheDevicesItselfWithoutTheProgram) {
    Watchdog watchdog(120s, "zentor-ctl without the program");
    ProgramProcesses processes;
    processes.Environment().remove("ZENTOR_TRACE");
    processes.SetWorkingFolder(processes.Root());
    // Each run simulates the keyboard and the mouse itself: the arguments are prefixed with
    // "--simulate keyboard,mouse".
    auto ctl = [&processes](QStringList args) {
        args.prepend("keyboard,mouse");
        args.prepend("--simulate");
        return Ctl(processes, args);
    };
    const CtlRun list = ctl({"--json", "list"});
    ASSERT_EQ(list.code, 0) << list.err;
    const Json::Value devices = profile::ParseJsonText(list.out);
    ASSERT_EQ(devices.size(), 2u) << list.out;
    for (const Json::Value& device : devices) {
        EXPECT_TRUE(device["ready"].asBool()) << device;
        EXPECT_EQ(device["firmware"], "V0107");
        EXPECT_EQ(device["profile"], "profile1");
    }
    // The second entry must carry a battery level, which shows the tool read the mouse's status on
    // its own.
    EXPECT_TRUE(devices[1]["battery"].isIntegral()) << "the mouse's status was read: " << devices;

    // The change is kept in the profile. (Each run reads the device first, as
    // the program does at its start, and a simulated device starts anew.)
    const CtlRun set = ctl({"lighting", "set", "keyboard", "--mode", "Static", "--colour", "00ff80",
                            "--brightness", "3"});
    ASSERT_EQ(set.code, 0) << set.err;
    // The change went to the profile file on disk, where the program would read it.
    const Json::Value light =
        profile::ReadJsonFile(ProfileFile(processes.Root(), "keyboard"))["Device"][0]["LightInfo"];
    EXPECT_EQ(light["SelectItem"], 6);
    EXPECT_EQ(light["Green"], 0xFF);
    EXPECT_EQ(light["Light"], 3);

    struct Case {
        QStringList args;
        int code;
        const char* out;  // a part of stdout (or of stderr when the code is not 0)
    } cases[] = {
        {{"--json", "lighting", "set", "keyboard", "--speed", "1"}, 0, R"("speed":1)"},
        {{"lighting", "set", "keyboard", "--mode", "Disco"}, 2, "no mode \"Disco\""},
        {{"lighting", "get", "pad"}, 1, "no pad is connected"},
        {{"profile", "export", "keyboard", "Saved.json"}, 0, ""},
        {{"profile", "import", "keyboard", "Saved.json"}, 0, "Saved\n"},
        {{"profile", "import", "keyboard", "Saved.json.missing"}, 2, "is not a profile file"},
        {{"profile", "set", "keyboard", "saved"}, 0, ""},
        {{"profile", "list", "keyboard"}, 0, "  profile1\n* Saved\n"},
        {{"dpi", "set", "mouse", "3", "2000"}, 0, "  3\t2000\n"},
        {{"dpi", "set", "mouse", "9", "2000"}, 2, "the mouse has stages 1 to 5"},
        {{"rate", "keyboard", "250"}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CtlRun run = ctl(c.args);
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_NE((c.code == 0 ? run.out : run.err).find(c.out), std::string::npos)
            << run.out << run.err;
    }
    // The profile now selected is the imported one.
    const Json::Value keyboard =
        profile::ReadJsonFile(ProfileFile(processes.Root(), "keyboard"))["Device"][0];
    EXPECT_EQ(keyboard["SystemStages"]["PollingRate"], 1) << "250 Hz, the second option";
}

// A device that does not answer is left out after a short while; a command
// for it fails, the others go on.
TEST(ControlToolTest, ADeviceThatDoesNotAnswerIsLeftOut) {
    Watchdog watchdog(120s, "zentor-ctl with a silent device");
    // Two ways the mouse on its receiver stays silent: unreachable, or answering only after a long
    // delay. The variable hands them to the tool's simulation.
    for (const char* silence : {"reachable mouse off", "latency mouse 1000"}) {
        SCOPED_TRACE(silence);
        ProgramProcesses processes;
        processes.Environment().remove("ZENTOR_TRACE");
        processes.Environment().insert("ZENTOR_CTL_SIM_COMMANDS", silence);
        const QStringList simulate = {"--simulate", "keyboard,mouse:receiver"};
        const CtlRun get = Ctl(processes, simulate + QStringList{"lighting", "get", "mouse"});
        // A command for the silent mouse fails with code 1 and exactly one line on stderr.
        EXPECT_EQ(get.code, 1);
        EXPECT_EQ(get.err, "zentor-ctl: the mouse did not answer\n");
        const CtlRun list = Ctl(processes, simulate + QStringList{"list"});
        // The list still succeeds: it leaves the mouse out and repeats the same warning on stderr.
        EXPECT_EQ(list.code, 0);
        EXPECT_NE(list.out.find("keyboard\tcable"), std::string::npos) << list.out;
        EXPECT_EQ(list.out.find("mouse"), std::string::npos) << list.out;
        EXPECT_EQ(list.err, "zentor-ctl: the mouse did not answer\n");
    }
}

// The program's instance lock keeps the two from the devices at the same
// time: the tool does nothing while whoever holds it (the program setting up,
// another zentor-ctl) has them, and the program started meanwhile waits until
// the holder lets go, then starts.
TEST(ControlToolTest, TheToolAndTheProgramTakeTheDevicesInTurn) {
    Watchdog watchdog(90s, "zentor-ctl and the program in turn");
    ProgramProcesses processes;
    processes.Environment().remove("ZENTOR_TRACE");
    const std::string root = processes.Root().string();
    // XDG_RUNTIME_DIR points at the test root while the lock is held, and is unset again once it
    // is released.
    ASSERT_EQ(::setenv("XDG_RUNTIME_DIR", root.c_str(), 1), 0);
    platform::InstanceLock held;
    ASSERT_TRUE(held.Acquire("Zentor Keyboard")) << held.Problem();
    const CtlRun run = Ctl(
        processes, {"--simulate", "keyboard", "lighting", "set", "keyboard", "--mode", "Static"});
    // The tool gives up with code 1 while the lock is held, and writes nothing to stdout.
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("Zentor Keyboard is starting, or another zentor-ctl has the devices"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(processes.Root() / "data" / "Zentor Keyboard" / "keyboard"))
        << "nothing was opened or written";

    QProcess* program = processes.Start("zentor-keyboard", {"--simulate", "keyboard"});
    // Still running after 1.5 s: the program waits while the lock is held and does not exit.
    EXPECT_FALSE(program->waitForFinished(1500)) << "the program did not wait for the devices";
    EXPECT_FALSE(fs::exists(processes.Root() / "Zentor Keyboard")) << "it opened its bus";
    held.Release();
    ::unsetenv("XDG_RUNTIME_DIR");
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    // Polls every 20 ms until the program's bus path appears, 30 s pass, or the program exits.
    while (!fs::exists(processes.Root() / "Zentor Keyboard") &&
           std::chrono::steady_clock::now() < deadline && program->state() == QProcess::Running) {
        program->waitForFinished(20);
    }
    ASSERT_TRUE(fs::exists(processes.Root() / "Zentor Keyboard")) << "the program never started";
    // With the program running, a plain list goes through it and succeeds.
    const CtlRun list = Ctl(processes, {"list"});
    EXPECT_EQ(list.code, 0) << list.err;
}

}  // namespace
