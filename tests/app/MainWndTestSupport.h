// A main window on the shipped skin for tests: one Qt application for the
// process, the skin and English texts loaded, the program's messages
// registered, the settings store in a folder of the test process, and a
// record of the operations the window reached.
#pragma once

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/MainWnd.h"
#include "app/RegisteredMessages.h"
#include "app/SimulatedDevices.h"
#include "firmware/SimControl.h"
#include "pages/PageClasses.h"
#include "platform/FileNotices.h"
#include "support/QtApp.h"
#include "support/TempFolder.h"
#include "ui/MsgWnd.h"
#include "ui/RegisterCustomControls.h"
#include "uilib/ControlFactory.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ResourceManager.h"
#include "uilib/UiTestDriver.h"

namespace apptest {

using testing_support::EnsureApp;

// The settings store of the test process ($XDG_CONFIG_HOME, read once per
// process): a folder of its own, so the window's language choices never
// reach the user's. (Each harness has a user data folder of its own.)
inline const std::filesystem::path& IsolatedHome() {
    static const testing_support::TempFolder home;
    static const bool set = [] {
        setenv("XDG_CONFIG_HOME", (home.Path() / "config").c_str(), 1);
        return true;
    }();
    (void)set;
    return home.Path();
}

inline void LoadSkin() {
    IsolatedHome();
    EnsureApp();
    DuiLib::CPaintManagerUI::SetResourcePath(
        (std::filesystem::path(ZENTOR_SOURCE_DIR) / "skin").string() + "/");
    auto& resources = DuiLib::CResourceManager::GetInstance();
    resources.LoadResource("res.xml");
    resources.LoadLanguage("lan_en.xml");
    app::RegisterAllMessages();
}

// Runs the event loop until done() holds or ms have passed; returns done().
inline bool WaitUntil(const std::function<bool()>& done, int ms = 3000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        DuiLib::CUiTestDriver::ProcessEvents(5);
    }
    return done();
}

// Answers every message box opened while it lives with the box's confirm
// button and keeps the texts the boxes showed, in order.
class AnsweredMessages {
public:
    AnsweredMessages() {
        ui::CMsgWnd::SetShowObserver([this](ui::CMsgWnd& box) {
            DuiLib::CControlUI* label = box.GetPaintManager().FindControl("MessageText");
            texts.push_back(label != nullptr ? label->GetText() : std::string());
            QTimer::singleShot(
                10, [&box] { DuiLib::CUiTestDriver(box.GetPaintManager()).Click("confirm_btn"); });
        });
    }
    ~AnsweredMessages() { ui::CMsgWnd::SetShowObserver({}); }
    AnsweredMessages(const AnsweredMessages&) = delete;
    AnsweredMessages& operator=(const AnsweredMessages&) = delete;

    // The text of a language key, as a box shows it.
    static std::string Text(const std::string& key) {
        return DuiLib::CResourceManager::GetInstance().Translate(key);
    }

    std::vector<std::string> texts;
};

struct Broadcast {
    std::string name;
    int64_t wParam;
    int64_t lParam;
    std::vector<uint8_t> data;
};

// A created main window, shown after its first (empty) discovery scan, with
// the program's control classes as the program registers them. Its pages
// keep their profiles in a data folder of their own.
class MainWndHarness {
public:
    // dataFolder: the user data folder to use instead of one of its own (a
    // second harness finding what a first one kept). prepare, when given,
    // fills the data folder before the window starts.
    explicit MainWndHarness(app::CMainWnd::TrayMode tray = app::CMainWnd::TrayMode::kAvailable,
                            const std::filesystem::path& dataFolder = {},
                            const std::function<void(const std::filesystem::path&)>& prepare = {})
        : dataHome("XDG_DATA_HOME", (dataFolder.empty() ? data.Path() : dataFolder).string()) {
        if (prepare) {
            prepare(dataFolder.empty() ? data.Path() : dataFolder);
        }
        LoadSkin();
        ui::RegisterCustomControls();
        pages::RegisterPageClasses();
        app::CMainWnd::SetTrayMode(tray);
        wnd = std::make_unique<app::CMainWnd>();
        wnd->SetObserver([this](const std::string& handler) { reached.push_back(handler); });
        wnd->SetBroadcaster([this](const std::string& name, int64_t w, int64_t l,
                                   const std::vector<uint8_t>& data) {
            broadcasts.push_back({name, w, l, data});
        });
        hwnd = wnd->Create({}, app::kAppTitle, 0x96CA0000, 0, 0, 0, 800, 572);
    }
    ~MainWndHarness() {
        wnd.reset();
        // Notices the window did not get to show go with it.
        platform::TakeFileNotices();
        app::CMainWnd::SetTrayMode(app::CMainWnd::TrayMode::kAuto);
        DuiLib::CControlFactory::GetInstance().Clear();
    }

    // Waits until the window has shown itself after its first scan (and is
    // shown now).
    bool WaitShown() {
        return WaitUntil([this] {
            return Count("ShowAndRaise") > 0 && wnd->IsWindowVisible() && !wnd->IsMinimized();
        });
    }
    // Waits until no device has a transfer waiting or running and what they
    // did has reached the window: a user who waits for the device. False
    // when the devices are still busy after ms.
    //
    // A queue counts a job as done before its outcome is handed on, so each
    // queue is given a job of its own to run after what it holds: once that
    // one has run, every earlier outcome is on its way to the window, whose
    // events then run. What the window did with them may have queued more.
    bool Settle(int ms = 5000) {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            std::vector<devices::Ticket> marks;
            wnd->Sessions().ForEach([&marks](devices::DeviceSession& session) {
                devices::TransferJob mark;
                mark.name = "test settle";
                mark.run = [](platform::Event&) { return devices::CommandOutcome{}; };
                mark.shown = false;
                marks.push_back(session.Queue().Post(std::move(mark)));
            });
            const int left = ms - static_cast<int>(timer.elapsed());
            const bool ran = WaitUntil(
                [&marks] {
                    for (const devices::Ticket& mark : marks) {
                        if (!mark.Finished()) {
                            return false;
                        }
                    }
                    return true;
                },
                left > 0 ? left : 0);
            if (!ran) {
                return false;
            }
            DuiLib::CUiTestDriver::ProcessEvents(10);
            bool idle = true;
            wnd->Sessions().ForEach([&idle](devices::DeviceSession& session) {
                idle = idle && session.Queue().Pending() == 0;
            });
            if (idle) {
                return true;
            }
            if (timer.elapsed() >= ms) {
                return false;
            }
        }
    }
    int Count(const std::string& handler) const {
        int n = 0;
        for (const auto& h : reached) {
            n += h == handler ? 1 : 0;
        }
        return n;
    }
    DuiLib::CUiTestDriver Driver() { return DuiLib::CUiTestDriver(wnd->GetPaintManager()); }
    DuiLib::CControlUI* Find(const std::string& name) {
        return wnd->GetPaintManager().FindControl(name);
    }

    testing_support::TempFolder data;
    testing_support::ScopedEnv dataHome;
    std::unique_ptr<app::CMainWnd> wnd;
    DuiLib::HWND hwnd;
    std::vector<std::string> reached;
    std::vector<Broadcast> broadcasts;
};

// A zentor-sim command line ("unplug keyboard", "set keyboard winlock 1")
// applied to the simulated devices; a fatal failure when it is no command or
// the devices refuse it.
inline void ApplySim(app::SimulatedDevices& devices, const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    sim::SimControlCommand command;
    std::string error;
    ASSERT_TRUE(sim::ParseSimControl(words, command, error)) << error;
    ASSERT_TRUE(devices.Apply(command)) << line;
}

}  // namespace apptest
