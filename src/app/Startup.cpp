#include "app/Startup.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include "app/ControlRequests.h"
#include "app/MainWnd.h"
#include "app/MainWndMessages.h"
#include "app/ProgramFonts.h"
#include "app/RegisteredMessages.h"
#include "app/SimulatedDevices.h"
#include "pages/PageClasses.h"
#include "platform/FileStore.h"
#include "platform/InstanceLock.h"
#include "platform/MessageBus.h"
#include "platform/Paths.h"
#include "platform/PowerEvents.h"
#include "platform/RegisteredMessage.h"
#include "platform/RuntimeFolder.h"
#include "platform/SystemLocale.h"
#include "platform/Trace.h"
#include "ui/LanguageSwitch.h"
#include "ui/RegisterCustomControls.h"
#include "ui/SkinChoice.h"
#include "uilib/ControlFactory.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/RenderEngine.h"
#include "uilib/ResourceManager.h"
#include "uilib/UiApplication.h"
#include "uilib/WindowImplBase.h"

#include <string>
#include <vector>

namespace app {
namespace {

// A second start tells the running instance to come to the front. The first one
// may still be setting up its bus, so the delivery is tried for waitMs.
// Whether an instance listens there.
bool NotifyRunningInstance(int waitMs = 800) {
    platform::BusMessage message;
    message.name = kAppTitle;
    message.wParam = 0;
    message.lParam = 1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        const platform::PostResult result = platform::PostToInstance(kAppTitle, message, 300);
        if (result != platform::PostResult::kNoInstance) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// zentor-ctl holds the instance, with no bus, while it drives the devices
// itself for one command: the start waits until it has let go rather than
// end unseen. False when the instance stays taken, or an instance comes up
// meanwhile (it is told to come to the front).
bool AwaitInstance(platform::InstanceLock& instance) {
    constexpr int kCompanionHoldMs = 15000;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kCompanionHoldMs);
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (instance.Acquire(kAppTitle)) {
            platform::Trace("单实例：zentor-ctl 已放开设备");
            return true;
        }
        if (!instance.Problem().empty() || NotifyRunningInstance(0)) {
            return false;
        }
    }
    return false;
}

// The private fonts, loaded in this order from "Font" beside the program; a
// missing file is skipped.
// WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION |
// WS_SYSMENU | WS_MINIMIZEBOX; the window is shown once it is centred.
constexpr uint32_t kMainWindowStyle = 0x96CA0000;
constexpr int kMainWindowWidth = 800;
constexpr int kMainWindowHeight = 572;

// The program's own control classes, registered so that layouts can name them.
// Each class is added here, in the order of the start-up table, when it exists.
void RegisterControlClasses() {
    ui::RegisterCustomControls();
    pages::RegisterPageClasses();
}

// The value after option; empty when the option is not given.
std::string OptionValue(int argc, char** argv, const char* option) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == option) {
            return argv[i + 1];
        }
    }
    return {};
}

// "--screenshot FILE": paint the main window into FILE once it is up, then end;
// with "--keep-running" the program says where the picture is and goes on.
std::string ScreenshotPath(int argc, char** argv) {
    return OptionValue(argc, argv, "--screenshot");
}

// "--click NAME", repeatable, with --screenshot: the shown control of that
// name is activated as a click would before the picture is taken (a function
// tab, say).
std::vector<std::string> ClickNames(int argc, char** argv) {
    std::vector<std::string> names;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--click") {
            names.push_back(argv[i + 1]);
        }
    }
    return names;
}

void ActivateShown(DuiLib::CPaintManagerUI& pm, const std::string& name) {
    DuiLib::CControlUI* root = pm.GetRoot();
    if (root == nullptr) {
        return;
    }
    DuiLib::CControlUI* control = root->FindControl(
        [&name](DuiLib::CControlUI* c) { return c->GetName() == name && c->IsVisible(); },
        DuiLib::UIFIND_ALL);
    if (control == nullptr || !control->Activate()) {
        std::fprintf(stderr, "Zentor Keyboard: no control \"%s\" to click\n", name.c_str());
    }
}

bool HasOption(int argc, char** argv, const char* option) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == option) {
            return true;
        }
    }
    return false;
}

// The shipped data the program cannot run without; "Font" and "SDK" may be
// missing (the fonts fall back, the headset library is optional).
bool CheckDataFolders() {
    for (const auto& folder : {platform::SkinFolder(), platform::DefaultDataFolder()}) {
        if (!platform::FolderReadable(folder)) {
            std::fprintf(stderr,
                         "Zentor Keyboard: the data folder %s is missing or cannot be read; "
                         "install the program again (in a build folder: build the target "
                         "zentor_data).\n",
                         folder.string().c_str());
            return false;
        }
    }
    return true;
}

// The main window, created hidden; it broadcasts to the companions through
// the bus. nullptr (with a line on stderr) when the skin cannot build it.
CMainWnd* CreateMainWindow(platform::MessageBus& bus, bool hidden) {
    auto* mainWnd = new CMainWnd();
    mainWnd->SetStartHidden(hidden);
    mainWnd->SetBroadcaster([&bus](const std::string& name, int64_t wParam, int64_t lParam,
                                   const std::vector<uint8_t>& data) {
        bus.Broadcast(platform::BusMessage{name, wParam, lParam, data});
    });
    DuiLib::HWND hwnd = mainWnd->Create({}, kAppTitle, kMainWindowStyle & ~DuiLib::WS_VISIBLE, 0, 0,
                                        0, kMainWindowWidth, kMainWindowHeight);
    if (!hwnd || !mainWnd->IsSkinLoaded()) {
        std::fprintf(stderr, "Zentor Keyboard: the main window could not be created from %s\n",
                     platform::SkinFolder().string().c_str());
        delete mainWnd;
        return nullptr;
    }
    return mainWnd;
}

// Registered messages from other processes reach the main window as posted
// window messages (the simulator's commands excepted), system sleep and wake
// as power broadcasts.
void ConnectMessages(const DuiLib::HWND& hwnd, platform::MessageBus& bus,
                     SimulatedDevices& simulated, CControlRequests& control, CMusicLighting& music,
                     platform::PowerEvents& power) {
    bus.SetHandler(
        [hwnd, &simulated, &control, &music](uint32_t number, const platform::BusMessage& message) {
            if (simulated.HandleBusMessage(message) || control.HandleBusMessage(message) ||
                music.HandleBusMessage(message)) {
                return;
            }
            DuiLib::PostMessage(hwnd, number, static_cast<DuiLib::WPARAM>(message.wParam),
                                static_cast<DuiLib::LPARAM>(message.lParam));
        });
    power.Start([hwnd](bool suspending) {
        DuiLib::PostMessage(hwnd, WM_POWERBROADCAST,
                            suspending ? PBT_APMSUSPEND : PBT_APMRESUMEAUTOMATIC, 0);
    });
}

// "--screenshot FILE": the window is painted into FILE once it is up.
void ScheduleScreenshot(int argc, char** argv, CMainWnd* mainWnd) {
    std::string screenshot = ScreenshotPath(argc, argv);
    if (screenshot.empty()) {
        return;
    }
    const bool keepRunning = HasOption(argc, argv, "--keep-running");
    // Clicks wait for the devices' first contact.
    const std::vector<std::string> clicks = ClickNames(argc, argv);
    // "--screenshot-after MS": later, for a window that takes its time (the
    // music lighting hearing a sound).
    const int after = std::atoi(OptionValue(argc, argv, "--screenshot-after").c_str());
    uilib::CUiApplication::RunLater(
        after > 0        ? after
        : clicks.empty() ? 800
                         : 1500,
        [mainWnd, screenshot, clicks, keepRunning] {
            for (const std::string& name : clicks) {
                ActivateShown(mainWnd->GetPaintManager(), name);
            }
            if (!mainWnd->GetPaintManager().RenderToPng(screenshot)) {
                std::fprintf(stderr, "Zentor Keyboard: cannot write %s\n", screenshot.c_str());
            } else if (keepRunning) {
                std::printf("Zentor Keyboard: the picture of the window is in %s\n",
                            screenshot.c_str());
                std::fflush(stdout);
            }
            if (!keepRunning) {
                mainWnd->Close(DuiLib::IDOK);
            }
        });
}

}  // namespace

int RunProgram(int argc, char** argv) {
    uilib::CUiApplication application(argc, argv, kAppTitle);
    // Before anything is created that a signal must not leave behind (the
    // instance lock, the bus socket).
    application.QuitOnTerminationSignals();

    platform::TraceF("数据目录：%s", platform::DataFolder().string().c_str());
    if (!CheckDataFolders()) {
        return 1;
    }

    CProgramFonts fonts(platform::FontFolder());
    fonts.LoadForStart(ui::CLanguageSwitch(ui::CLanguageSwitch::ProgramListFile())
                           .StartFace(platform::SystemLanguageName()));

    uint32_t broadcast = RegisterBroadcastMessage();
    platform::TraceF("软件标示：%d", static_cast<int>(broadcast));
    if (!platform::IsRegisteredMessageNumber(broadcast)) {
        std::fprintf(stderr, "Zentor Keyboard: the broadcast message could not be registered\n");
        return 0;
    }

    // Whoever controls the folder of the lock and the bus could pose as the
    // running instance; a folder that is not safely this user's stops the start.
    platform::RuntimeFolder runtime = platform::FindRuntimeFolder();
    if (!runtime.Usable()) {
        std::fprintf(stderr, "Zentor Keyboard: %s\n", runtime.Problem().c_str());
        return 1;
    }
    platform::InstanceLock instance;
    if (!instance.Acquire(kAppTitle)) {
        if (!instance.Problem().empty()) {
            std::fprintf(stderr, "Zentor Keyboard: %s\n", instance.Problem().c_str());
            return 1;
        }
        if (NotifyRunningInstance() || !AwaitInstance(instance)) {
            return 0;
        }
    }
    // Saves that a crash or a kill interrupted left their temporary files;
    // with the instance held, no other instance writes there now.
    const int stale = platform::RemoveStaleTemporaries(platform::UserDataFolder(), 1);
    if (stale > 0) {
        platform::TraceF("%d temporary files of interrupted saves removed", stale);
    }

    platform::MessageBus bus;
    if (!bus.Listen(kAppTitle)) {
        const std::string socket = platform::BusSocketPath(kAppTitle);
        std::fprintf(stderr,
                     "Zentor Keyboard: cannot open the message bus socket %s; remove what is "
                     "there (rm -r '%s') and start the program again.\n",
                     socket.c_str(), socket.c_str());
        return 1;
    }

    DuiLib::CPaintManagerUI::SetInstancePath(platform::ProgramFolder().string() + "/");
    DuiLib::CPaintManagerUI::SetResourcePath(platform::SkinFolder().string() + "/");
    DuiLib::CResourceManager::GetInstance().LoadResource("res.xml");
    // "--hidden" (the desktop session's autostart entry): the window stays in
    // the tray until the user brings it up. Otherwise the background it is
    // to wear is decoded on a thread of its own while the window is made: on
    // the UI thread that took a third of the first paint.
    const bool startHidden = HasOption(argc, argv, "--hidden");
    if (!startHidden) {
        const std::optional<ui::SkinChoice> skin = ui::ReadStoredSkin(ui::SkinChoiceFile());
        DuiLib::CRenderEngine::PrefetchImage(skin ? skin->image : ui::kDefaultBackground);
    }

    RegisterControlClasses();
    RegisterAllMessages();
    platform::UserDataFolder();

    // "--simulate ...": simulated devices take the place of the HID layer
    // before anything looks for devices.
    SimulatedDevices simulated;
    if (!simulated.InstallFromCommandLine(argc, argv)) {
        return 0;
    }

    // The capture companion of the music lighting beside the program;
    // "--audio-source SPEC" hands it a source other than the sound server
    // ("sine:440", "wav:FILE").
    CMusicLighting::Recorder recorder = CMusicLighting::ProgramRecorder();
    const std::string audioSource = OptionValue(argc, argv, "--audio-source");
    if (!audioSource.empty()) {
        recorder.arguments = {"--source", audioSource};
    }
    CMusicLighting::SetRecorder(recorder);

    CMainWnd* mainWnd = CreateMainWindow(bus, startHidden);
    if (mainWnd == nullptr) {
        return 1;
    }
    // Scripts (zentor-ctl) reach the devices through the window's sessions.
    CControlRequests control(
        mainWnd->Sessions(), mainWnd->Pages(), mainWnd->GetPaintManager(),
        [&bus](const platform::BusMessage& reply) { return bus.Broadcast(reply); },
        [](int ms, std::function<void()> call) {
            uilib::CUiApplication::RunLater(ms, std::move(call));
        });
    platform::PowerEvents power;
    ConnectMessages(mainWnd->GetHWND(), bus, simulated, control, mainWnd->Music(), power);
    // The main window shows itself once the first device scan has ended.
    mainWnd->CenterWindow();
    // The fonts of the other languages once the window can be seen (at once
    // when it starts hidden); a text drawn before in one of their scripts
    // is drawn again.
    auto loadRest = [&fonts, mainWnd] {
        if (fonts.LoadRest() && DuiLib::CRenderEngine::FlushCjkAndThaiTexts() > 0) {
            mainWnd->GetPaintManager().Redraw();
        }
        // Registering a font once the font database is in use rebuilds it:
        // what the old one held goes back to the system instead of staying
        // in the heap's free lists.
        malloc_trim(0);
    };
    if (HasOption(argc, argv, "--hidden")) {
        uilib::CUiApplication::RunLater(0, loadRest);
    } else {
        mainWnd->GetPaintManager().AfterNextPaint(loadRest);
    }
    ScheduleScreenshot(argc, argv, mainWnd);

    application.Run();

    bus.SetHandler([](uint32_t, const platform::BusMessage&) {});
    delete mainWnd;
    DuiLib::CResourceManager::GetInstance().Release();
    bus.Close();
    instance.Release();
    fonts.RemoveAll();
    return 0;
}

}  // namespace app
