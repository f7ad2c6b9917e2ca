/*
 * Drives the keyboard's music lighting. A worker thread watches whether the capture companion
 * runs, starts it when it does not, and posts the UI thread when it ends or fails. Bus messages
 * announce the companion and carry spectrum and group blocks, which pass through MusicBands to the
 * first keyboard session. The chosen group's levels are loaded from the user's audio file, edited
 * in a modal music window, broadcast and written back. No watch runs unless SetRecorder gave a
 * program before Start, and nothing is sent before the companion announces itself.
 */
#include "app/MusicLighting.h"

#include <unistd.h>

#include <memory>
#include <mutex>

#include "app/MainWndMessages.h"
#include "app/NotifyRouter.h"
#include "app/RegisteredMessages.h"
#include "devices/DeviceTypes.h"
#include "lighting/MusicWnd.h"
#include "platform/ChildProcess.h"
#include "platform/InstanceLock.h"
#include "platform/Paths.h"
#include "platform/Trace.h"
#include "profile/JsonAccess.h"
#include "profile/JsonFile.h"
#include "ui/MsgWnd.h"
#include "uilib/PaintManagerUI.h"

namespace app {
namespace {

constexpr char kAudioFile[] = "AudioFile.json";
constexpr char kRunningMark[] = "Zentor KeyboardAudioRecord";
constexpr char kRecordOpenFailed[] = "Record open failed!";

// Kinds of the blocks, the commands and the level block's size.
constexpr int64_t kSpectrumBlock = 1;
constexpr int64_t kGroupBlock = 2;
constexpr int64_t kLevelBlock = 10;
constexpr std::size_t kLevelBlockBytes = 40;
constexpr int64_t kConnectCommands[] = {0, 3, 1};
constexpr int64_t kDisconnectCommands[] = {2, 4, 5};
constexpr int64_t kFirstSliderCommand = 6;
constexpr int kMusicWindowWidth = 369;
constexpr int kMusicWindowHeight = 276;

// The configured companion is read and written only under this mutex.
std::mutex g_recorderMutex;
CMusicLighting::Recorder g_recorder;

CMusicLighting::Recorder ConfiguredRecorder() {
    std::lock_guard<std::mutex> lock(g_recorderMutex);
    return g_recorder;
}

std::filesystem::path UserAudioFile() {
    return platform::UserDataFolder() / kAudioFile;
}

std::filesystem::path DefaultAudioFile() {
    return platform::DefaultDataFolder() / kAudioFile;
}

// Whether the companion's running mark is held: taking it for a moment
// tells. A mark that cannot be taken at all counts as held, so the watch does
// not start companions that could not take it either.
bool RecorderRunning(std::string& problem) {
    // Taking the mark succeeds only when no companion holds it. It is released at once, so a
    // companion about to start can take it.
    platform::InstanceLock probe;
    if (probe.Acquire(kRunningMark)) {
        probe.Release();
        return false;
    }
    problem = probe.Problem();
    return true;
}

// The recorder watch: waits on its stop event between rounds, never longer
// than a round, so the program's end never waits for it.
void WatchRecorder(const CMusicLighting::Recorder& recorder, const DuiLib::HWND& window,
                   platform::Event& stop) {
    platform::ChildProcess child;
    bool wasRunning = false;
    std::string lastProblem;
    // The first wait is 0 ms, so the first round checks at once. Any result but a timeout, the
    // stop event among them, ends the loop.
    for (int wait = 0; stop.Wait(wait) == platform::WaitResult::kTimeout;
         wait = CMusicLighting::kWatchPeriodMs) {
        std::string problem;
        if (RecorderRunning(problem)) {
            // A problem is traced only when it differs from the previous one, not every round.
            if (!problem.empty() && problem != lastProblem) {
                platform::TraceF("AudioRecord: %s", problem.c_str());
            }
            lastProblem = problem;
            wasRunning = true;
            continue;
        }
        // The ended message is posted once per run the watch saw, at the first round without the
        // mark.
        if (wasRunning) {
            wasRunning = false;
            DuiLib::PostMessage(window, kMsgRecorderEnded, 0, 0);
        }
        if (child.Start(recorder.program, recorder.arguments, &problem)) {
            platform::TraceF("AudioRecord started (%d)", child.Pid());
            // Its mark gone next time, it ended.
            wasRunning = true;
            continue;
        }
        // The reason goes on the heap for the receiver. Ownership passes only when the post
        // succeeds; otherwise unique_ptr frees it here.
        auto text = std::make_unique<std::string>(problem);
        if (DuiLib::PostMessage(window, kMsgRecorderFailed,
                                reinterpret_cast<DuiLib::WPARAM>(text.get()), 0)) {
            text.release();
        }
    }
    platform::Trace("AudioDaemonThreadPrc stop");
}

// Writes value little-endian at byte offset at, so 1 becomes 01 00 00 00.
void PutInt32(std::vector<uint8_t>& data, std::size_t at, int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) {
        data[at + i] = static_cast<uint8_t>(u >> (8 * i));
    }
}

}  // namespace

void CMusicLighting::SetRecorder(Recorder recorder) {
    std::lock_guard<std::mutex> lock(g_recorderMutex);
    g_recorder = std::move(recorder);
}

CMusicLighting::Recorder CMusicLighting::ProgramRecorder() {
    return {platform::ProgramFolder() / "AudioRecord", {}};
}

CMusicLighting::CMusicLighting(DuiLib::CPaintManagerUI& pm, SessionRegistry& sessions,
                               WorkerSlots& workers, Broadcaster broadcaster)
    : m_pm(pm), m_sessions(sessions), m_workers(workers), m_broadcast(std::move(broadcaster)) {}

void CMusicLighting::RegisterRoutes(CNotifyRouter& notify, CMessageRouter& messages) {
    notify.AddAll("click", CNotifyRouter::Match::kName, {"music_setting_btn"}, "OpenMusicWindow",
                  [this](DuiLib::TNotifyUI&, const ControlName&) { OpenMusicWindow(); });
    messages.Add(kMsgRecorderFailed, "OnRecorderFailed", [this](WPARAM w, LPARAM) {
        // Takes back the string the watch posted and frees it after the handler runs. A null
        // wParam gives an empty reason.
        std::unique_ptr<std::string> problem(reinterpret_cast<std::string*>(w));
        OnRecorderFailed(problem ? *problem : std::string());
    });
    messages.Add(kMsgRecorderEnded, "OnRecorderEnded", [this](WPARAM, LPARAM) {
        platform::Trace("AudioRecord ended");
        // Commands and levels stay unsent until the companion announces itself again.
        m_known = false;
    });
}

void CMusicLighting::Start(const DuiLib::HWND& window) {
    m_window = window;
    LoadAudioFile();
    const Recorder recorder = ConfiguredRecorder();
    // Without a configured program no watch starts, but the audio file has already been loaded.
    if (recorder.program.empty()) {
        return;
    }
    m_workers.Start(kRecorderSlot, [recorder, window](platform::Event& stop) {
        WatchRecorder(recorder, window, stop);
    });
}

// Told once, on the UI thread; a companion that keeps failing is traced.
void CMusicLighting::OnRecorderFailed(const std::string& problem) {
    platform::TraceF("%s %s", kRecordOpenFailed, problem.c_str());
    if (m_failureTold) {
        return;
    }
    m_failureTold = true;
    ui::ShowMessage(m_pm.GetPaintWindow(), {}, kRecordOpenFailed, m_pm.GetDPI(), false,
                    ui::kMsgConfirmOnly);
}

// Every message of the companion's name counts as handled, including an empty block with a nonzero
// wParam or a block of another kind.
bool CMusicLighting::HandleBusMessage(const platform::BusMessage& message) {
    if (message.name != kAudioRecordCommandGuid) {
        return false;
    }
    if (message.data.empty()) {
        // An empty block with wParam 0 is the companion announcing itself; lParam is only traced.
        if (message.wParam == 0) {
            platform::TraceF("AudioRecord %lld is here", static_cast<long long>(message.lParam));
            ConnectRecorder();
        }
    } else if (message.wParam == kSpectrumBlock) {
        TakeSpectrum(message.data);
    } else if (message.wParam == kGroupBlock) {
        TakeGroups(message.data);
    }
    return true;
}

void CMusicLighting::Command(int64_t command, int64_t argument) {
    if (m_broadcast) {
        m_broadcast(kAudioRecordCommandGuid, command, argument, {});
    }
}

void CMusicLighting::ConnectRecorder() {
    m_known = true;
    for (int64_t command : kConnectCommands) {
        // Commands 0, 3 and 1 are sent in that order. Command 0 carries this process's id and the
        // others carry 0.
        Command(command, command == 0 ? getpid() : 0);
    }
    // A companion started after the groups were loaded has not heard them.
    SendGroupLevels();
}

void CMusicLighting::DisconnectRecorder() {
    if (!m_known) {
        return;
    }
    for (int64_t command : kDisconnectCommands) {
        Command(command);
    }
    m_known = false;
}

void CMusicLighting::SendSliderLevel(int channel, int value) {
    // Channels 0 to 2 become commands 6 to 8. Any other channel, or a companion not yet known,
    // sends nothing.
    if (m_known && channel >= 0 && channel < 3) {
        Command(kFirstSliderCommand + channel, value);
    }
}

// The chosen group's levels, a green of 0 sent as 1.
void CMusicLighting::SendGroupLevels() {
    if (!m_known || !m_broadcast) {
        return;
    }
    const profile::AudioGroupLevels& levels = m_groups.Chosen();
    // The 40 bytes hold red, green and blue as 32-bit values at offsets 0, 4 and 8, and the rest
    // stay zero. A green of 0 is written as 01 00 00 00.
    std::vector<uint8_t> block(kLevelBlockBytes, 0);
    PutInt32(block, 0, levels.r);
    PutInt32(block, 4, levels.g == 0 ? 1 : levels.g);
    PutInt32(block, 8, levels.b);
    m_broadcast(kAudioRecordCommandGuid, kLevelBlock, getpid(), block);
    platform::Trace("2222222222");
}

devices::DeviceSession* CMusicLighting::Keyboard() {
    // The first session of keyboard kind is cached. While no keyboard session exists the result is
    // null, and the search runs again on the next call.
    if (m_keyboard == nullptr) {
        // Sessions live as long as the registry: the first keyboard found
        // stays the one the music reaches.
        for (devices::DeviceSession* session : m_sessions.Snapshot()) {
            if (session->Kind() == devices::kDeviceKeyboard) {
                m_keyboard = session;
                break;
            }
        }
    }
    return m_keyboard;
}

void CMusicLighting::TakeSpectrum(const std::vector<uint8_t>& data) {
    // Only every third usable block returns true, so the keyboard gets levels at a third of the
    // block rate.
    if (m_bands.TakeSpectrum(data.data(), data.size())) {
        if (devices::DeviceSession* keyboard = Keyboard()) {
            keyboard->OnAudioSpectrum(m_bands.Buffer().data(), kSpectrumValues);
        }
    }
}

void CMusicLighting::TakeGroups(const std::vector<uint8_t>& data) {
    std::array<int, kMusicGroupValues> values{};
    int count = 0;
    if (MusicBands::ReadGroups(data.data(), data.size(), values, count)) {
        if (devices::DeviceSession* keyboard = Keyboard()) {
            keyboard->SetAudioGroups(values.data(), count);
        }
    }
}

void CMusicLighting::LoadAudioFile() {
    // When the Device member comes back null, the user file is overwritten from the defaults.
    m_document = profile::MemberOf(profile::ReadJsonFile(UserAudioFile()), "Device");
    if (m_document.isNull()) {
        ResetAudioFile();
        return;
    }
    LoadAudioGroups();
    SendGroupLevels();
}

void CMusicLighting::ResetAudioFile() {
    const Json::Value defaults = profile::ReadJsonFile(DefaultAudioFile());
    profile::WriteJsonFile(defaults, UserAudioFile());
    m_document = profile::MemberOf(defaults, "Device");
    LoadAudioGroups();
    SendGroupLevels();
}

void CMusicLighting::LoadAudioGroups() {
    m_groups = profile::ReadAudioGroups(m_document);
}

void CMusicLighting::SaveAudioGroups() {
    profile::WriteAudioGroups(m_groups, m_document);
}

void CMusicLighting::WriteAudioFile() {
    // The file is read again so that members beside Device are kept; anything but an object is
    // replaced by a new one.
    Json::Value file = profile::ReadJsonFile(UserAudioFile());
    if (!file.isObject()) {
        file = Json::Value(Json::objectValue);
    }
    file["Device"] = m_document;
    profile::WriteJsonFile(file, UserAudioFile());
}

void CMusicLighting::OpenMusicWindow() {
    // While the modal window is open, a second click opens nothing.
    if (m_musicWindowOpen) {
        return;
    }
    lighting::CMusicWnd window;
    if (!window.Create(m_pm.GetPaintWindow(), "  ", DuiLib::WS_POPUP, DuiLib::WS_EX_TOOLWINDOW, 0,
                       0, kMusicWindowWidth, kMusicWindowHeight)) {
        // A window that cannot be created leaves the open flag clear.
        return;
    }
    m_musicWindowOpen = true;
    window.SetDpi(m_pm.GetDPI());
    // The window starts from the groups as they are stored in the document.
    LoadAudioGroups();
    window.SetGroups(m_groups);
    window.CenterWindow();
    const DuiLib::UINT result = window.ShowModal();
    m_musicWindowOpen = false;
    // Any result but confirmation discards the window's groups.
    if (result != lighting::CMusicWnd::kConfirmed) {
        return;
    }
    // Confirmed groups are sent to a known companion, stored into the document and then written to
    // the user file.
    m_groups = window.Groups();
    SendGroupLevels();
    SaveAudioGroups();
    WriteAudioFile();
}

}  // namespace app
