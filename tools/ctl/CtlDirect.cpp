/*
 * Opens the devices in this process when the running program cannot be reached. Run calls Open,
 * which takes the single-instance lock, installs any simulated devices, applies the simulator
 * commands from the environment, and runs one discovery pass. That pass's OnDeviceFound calls
 * build a session and a profile list for each device, and ContactDevices then waits for first
 * contact. Run hands the request to a ControlDesk and pumps m_calls until the answer comes or
 * kAnswerMs passes. Outcomes reach this thread only through Home, which posts them onto m_calls,
 * so every outcome callback runs inside a RunUntil here.
 */
#include "CtlDirect.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

#include "CtlOutput.h"
#include "app/ControlDesk.h"
#include "app/DeviceRouting.h"
#include "app/SessionSetUp.h"
#include "device/DeviceList.h"
#include "firmware/SimControl.h"
#include "platform/Paths.h"
#include "uilib/ResourceManager.h"

namespace ctl {
namespace {

// The name of the single-instance lock that Open must take before it touches any device.
const char kInstanceName[] = "Zentor Keyboard";
// What a change may take once the devices answered.
constexpr int kAnswerMs = 10000;

// The values Run returns. kUsage covers a bad --simulate list and an answer flagged badInput.
enum ExitCode { kOk = 0, kFailed = 1, kUsage = 2 };

// Prints one prefixed line on stderr and returns kFailed, so callers can write return Failed(...).
int Failed(const std::string& text) {
    std::fprintf(stderr, "zentor-ctl: %s\n", text.c_str());
    return kFailed;
}

// The simulator commands of the environment, one per ";"; false with the
// reason in *problem when one does not parse.
bool ApplySimCommands(app::SimulatedDevices& simulated, std::string* problem) {
    // An unset variable reads as empty text, so the loop finds nothing and the function returns
    // true. For example, "latency mouse 5000; reachable keyboard 0" splits into two lines, and >>
    // skips the leading space of the second.
    const char* text = std::getenv(DirectDevices::kSimCommandsVariable);
    std::stringstream commands(text != nullptr ? text : "");
    std::string line;
    while (std::getline(commands, line, ';')) {
        std::stringstream wordsOf(line);
        std::vector<std::string> words;
        for (std::string word; wordsOf >> word;) {
            words.push_back(word);
        }
        sim::SimControlCommand command;
        // A blank piece, such as the one after a trailing ";", has no words and is skipped. On
        // failure the piece is quoted in front of whatever reason *problem already holds.
        if (!words.empty() &&
            (!sim::ParseSimControl(words, command, *problem) || !simulated.Apply(command))) {
            *problem = "the simulator cannot do \"" + line + "\" " + *problem;
            return false;
        }
    }
    return true;
}

}  // namespace

DirectDevices::DirectDevices() = default;

// Every session, connected or not, first has its link closed and is marked gone. Only after that
// does StopAll stop the sessions' threads.
DirectDevices::~DirectDevices() {
    m_sessions.ForEach([](devices::DeviceSession& session) {
        app::CloseLink(session.Link());
        session.DeviceGone();
    });
    m_sessions.StopAll();
}

bool DirectDevices::Open(const std::string& simulate, std::string* problem, bool* badInput) {
    // A lock that cannot be taken gives the lock's own reason when it has one, otherwise the
    // generic text. *badInput is left false, so Run exits with 1.
    if (!m_lock.Acquire(kInstanceName)) {
        *problem = !m_lock.Problem().empty()
                       ? m_lock.Problem()
                       : "Zentor Keyboard is starting, or another zentor-ctl has the devices; "
                         "nothing was done, try again in a moment";
        return false;
    }
    // An empty list means the real devices are used, and the simulator commands are read only with
    // --simulate.
    if (!simulate.empty()) {
        if (!m_simulated.Install(simulate)) {
            *problem =
                "--simulate takes a list such as keyboard,mouse:receiver, not \"" + simulate + "\"";
            *badInput = true;
            return false;
        }
        if (!ApplySimCommands(m_simulated, problem)) {
            return false;
        }
    }
    // The cast selects the privately inherited sink. Pass runs on this thread and calls
    // OnDeviceFound for each entry before it returns, so every session exists before
    // ContactDevices.
    m_discovery = std::make_unique<app::DeviceDiscovery>(static_cast<app::IDiscoverySink&>(*this),
                                                         device::LoadProgramDeviceList());
    if (!m_discovery->Pass()) {
        *problem = "the devices cannot be listed";
        return false;
    }
    ContactDevices();
    return true;
}

// Maps a discovery entry to its page-identity entry, then scans all sessions for one whose record
// equals it. A negative identity gives nullptr, and if several sessions match, the last one
// visited wins.
devices::DeviceSession* DirectDevices::SessionOfEntry(std::size_t entry) {
    const app::DeviceList& list = m_discovery->Devices();
    const int identity = app::PageIdentityOf(list, entry);
    devices::DeviceSession* found = nullptr;
    m_sessions.ForEach([&](devices::DeviceSession& session) {
        if (identity >= 0 && device::IdentityEquals(session.DeviceRecord(), list[identity])) {
            found = &session;
        }
    });
    return found;
}

// As the program's page host does, without pages: a device seen for the
// first time gets its session, then its command or event interface is opened.
void DirectDevices::OnDeviceFound(std::size_t index) {
    // Works in two steps. First, the device's cable-side entry gets a session if it has none yet
    // and its kind has a row. Second, DecideFound chooses whether this entry opens the command
    // slot or an event interface.
    const app::DeviceList& list = m_discovery->Devices();
    const int cableSide = app::CableSideIdentityOf(list, index);
    if (cableSide >= 0 && SessionOfEntry(static_cast<std::size_t>(cableSide)) == nullptr) {
        const int kindRow = app::KindRowOf(list[cableSide]);
        if (kindRow >= 0) {
            devices::DeviceSession& session = m_sessions.Add(
                app::CreateDeviceSession(static_cast<std::size_t>(kindRow), list[cableSide]));
            // Each new session gets its own profile list read from the session's folders. The
            // selected entry's id is set as the profile name before LoadProfile runs.
            auto profiles = std::make_unique<profile::ProfileList>();
            profiles->SetPaths(session.Folders().UserDataFolder(),
                               session.Folders().DefaultProfilePath());
            profiles->Load();
            if (profiles->Valid(profiles->Selected())) {
                session.SetProfileName(profiles->Entries()[profiles->Selected()].id);
            }
            // Keyed by the session's address. Serves and the other IControlPlace methods look it
            // up there, so a session without an entry is not served.
            m_profiles[&session] = std::move(profiles);
            session.LoadNameLists();
            session.LoadProfile();
        }
    }
    switch (app::DecideFound(list, index)) {
        case app::FoundAction::kAddCommand:
            if (devices::DeviceSession* session = SessionOfEntry(index)) {
                if (app::OpenCommandSlot(session->Link(), list, index)) {
                    // The record is replaced while the link's recursive I/O lock is held.
                    std::lock_guard<std::recursive_mutex> lock(session->Link().IoLock());
                    session->SetDeviceRecord(list[app::PageIdentityOf(list, index)]);
                }
            }
            break;
        case app::FoundAction::kAddEvent:
            m_sessions.ForEach([&](devices::DeviceSession& session) {
                if (app::PageOwnsEventEntry(session.DeviceRecord(), list, index)) {
                    // Every session that owns the event entry opens it: slot 1 for a receiver
                    // kind, 0 otherwise.
                    session.OpenEventInterface(app::IsReceiverKind(list[index].kind) ? 1 : 0,
                                               list[index].path);
                }
            });
            break;
        default:
            break;
    }
}

// The first contact of every connected device, then its status (the
// battery); a device that does not answer in kContactMs is left out.
void DirectDevices::ContactDevices() {
    // *waiting counts the sessions whose chain has not ended. After a successful contact, a
    // session with a power status chains PollStatus, and only that poll's outcome counts it down.
    // For example, with a keyboard and a battery mouse, the count goes 2, then 1 (keyboard
    // contacted), then poll sent, then 0. RunUntil runs posted outcomes until the count is zero or
    // the deadline passes.
    const auto deadline = CallQueue::Clock::now() + std::chrono::milliseconds(kContactMs);
    // Answers that come after the deadline find the count still there.
    auto waiting = std::make_shared<int>(0);
    m_sessions.ForEachConnected([&](devices::DeviceSession& session) {
        ++*waiting;
        session.FirstContact(
            Home(session, [this, &session, waiting](const devices::CommandOutcome& outcome) {
                if (outcome.Done() && session.HasPowerStatus()) {
                    session.PollStatus(
                        Home(session, [waiting](const devices::CommandOutcome&) { --*waiting; }));
                    return;
                }
                --*waiting;
            }));
    });
    m_calls.RunUntil([&waiting] { return *waiting == 0; }, deadline);
    // After the wait, each connected session that never completed contact is named in m_silent.
    // Its link is then closed so nothing keeps waiting on it.
    m_sessions.ForEachConnected([this](devices::DeviceSession& session) {
        if (!session.Contacted()) {
            m_silent.insert(app::ControlNameOfKind(session.Kind()));
            // What still waits for it ends now.
            app::CloseLink(session.Link());
            session.DeviceGone();
        }
    });
}

int DirectDevices::Run(const Command& command) {
    const std::string name = command.request["command"].asString();
    // Refused before Open, so the lock is never taken for a watch.
    if (name == "watch") {
        // A watch lasts; holding the devices that long would keep the
        // program from starting.
        return Failed("watch needs the running Zentor Keyboard");
    }
    std::string problem;
    bool badInput = false;
    // badInput is set only for a bad --simulate list, which gives exit code 2.
    if (!Open(command.simulate, &problem, &badInput)) {
        Failed(problem);
        return badInput ? kUsage : kFailed;
    }
    const Json::Value& device = command.request["device"];
    // A request naming a silent device fails at once with code 1. A missing or non-string device
    // skips this check.
    if (device.isString() && m_silent.count(device.asString()) != 0) {
        return Failed("the " + device.asString() + " did not answer");
    }
    // The English names come from lan_en.xml in the skin folder and are moved into the desk.
    app::ControlDesk::Names english;
    DuiLib::CResourceManager::ReadLanguage((platform::SkinFolder() / "lan_en.xml").string(),
                                           english);
    app::ControlDesk desk(m_sessions, static_cast<app::IControlPlace&>(*this), std::move(english));
    bool answered = false;
    app::ControlDesk::Answer answer;
    // The callback may run during desk.Run or later from m_calls. Either way, answered ends the
    // RunUntil below, and a timeout gives "the device did not answer".
    desk.Run(command.request, [&](const app::ControlDesk::Answer& given) {
        answer = given;
        answered = true;
    });
    if (!m_calls.RunUntil([&answered] { return answered; },
                          CallQueue::Clock::now() + std::chrono::milliseconds(kAnswerMs))) {
        return Failed("the device did not answer");
    }
    // Silent devices are reported on stderr only for "list". Other commands print nothing about
    // them.
    for (const std::string& silent : m_silent) {
        if (name == "list") {
            std::fprintf(stderr, "zentor-ctl: the %s did not answer\n", silent.c_str());
        }
    }
    if (!answer.ok) {
        std::fprintf(stderr, "zentor-ctl: %s\n", answer.error.c_str());
        return answer.badInput ? kUsage : kFailed;
    }
    // With --json the result is one JSON line; otherwise PlainText is used, which may print
    // nothing.
    const std::string out =
        command.json ? JsonLine(answer.result) + "\n" : PlainText(name, answer.result);
    std::fputs(out.c_str(), stdout);
    return kOk;
}

// True only for sessions that OnDeviceFound created, since only those have a profile list.
bool DirectDevices::Serves(const devices::DeviceSession& session) {
    return m_profiles.count(&session) != 0;
}

const profile::ProfileList* DirectDevices::Profiles(devices::DeviceSession& session) {
    auto it = m_profiles.find(&session);
    return it == m_profiles.end() ? nullptr : it->second.get();
}

// Gives the id of the newly selected entry. It gives an empty string when the session is unknown
// or Select does not return kDone.
std::string DirectDevices::SelectProfile(devices::DeviceSession& session, int index) {
    auto it = m_profiles.find(&session);
    if (it == m_profiles.end() || it->second->Select(index) != profile::ProfileResult::kDone) {
        return {};
    }
    return it->second->Entries()[static_cast<std::size_t>(index)].id;
}

// Exports the entry whose id equals the session's current profile name. An unknown session, or no
// matching entry, gives kRefused.
profile::ProfileResult DirectDevices::ExportProfile(devices::DeviceSession& session,
                                                    const std::string& file) {
    auto it = m_profiles.find(&session);
    if (it == m_profiles.end()) {
        return profile::ProfileResult::kRefused;
    }
    const std::vector<profile::ProfileEntry>& entries = it->second->Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].id == session.ProfileName()) {
            return it->second->Export(static_cast<int>(i), file);
        }
    }
    return profile::ProfileResult::kRefused;
}

profile::ProfileChange DirectDevices::ImportProfile(devices::DeviceSession& session,
                                                    const std::string& file) {
    // An unknown session gives a default ProfileChange.
    auto it = m_profiles.find(&session);
    return it == m_profiles.end() ? profile::ProfileChange{} : it->second->Import(file);
}

// The returned callback copies the outcome into a task on m_calls. call therefore runs on the
// thread that drains m_calls, wherever the session invokes the callback. The session argument is
// unused.
devices::DoneCallback DirectDevices::Home(devices::DeviceSession&, OutcomeCall call) {
    return [this, call](const devices::CommandOutcome& outcome) {
        m_calls.Post([call, outcome] { call(outcome); });
    };
}

}  // namespace ctl
