// The main window on the shipped skin, offscreen: showing after the first
// scan, closing to the tray (or minimising without one), a second start
// bringing it back, the monitor's DPI, the power state, bad messages, the
// lighting-control switch, the production tool query and the shutdown.
#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <thread>

#include "MainWndTestSupport.h"
#include "app/MainWndMessages.h"
#include "app/WorkerSlots.h"
#include "pages/PageTypes.h"
#include "pages/VexmoorUSBDevice.h"
#include "platform/RegisteredMessage.h"
#include "platform/SettingsStore.h"
#include "platform/Trace.h"
#include "support/Watchdog.h"
#include "ui/DeviceOptionUI.h"
#include "ui/LanguageList.h"
#include "ui/WindowDpi.h"
#include "uilib/MenuWnd.h"

namespace {

using namespace std::chrono_literals;
using app::CMainWnd;
using apptest::MainWndHarness;
using apptest::WaitUntil;
using testing_support::Watchdog;

// Checks the first show on an empty scan: the no-device notice is visible, the device switch is
// hidden, and the window raised itself exactly once even though WaitShown only needs a count above
// zero.
TEST(MainWndTest, ShowsItselfAfterTheFirstScanWithTheNoDeviceNotice) {
    Watchdog watchdog(20s, "first show");
    MainWndHarness h;
    ASSERT_TRUE(h.hwnd);
    ASSERT_TRUE(h.wnd->IsSkinLoaded());
    ASSERT_TRUE(h.WaitShown());
    EXPECT_TRUE(h.Find("No_device_Link")->IsVisible());
    EXPECT_FALSE(h.Find("device_switch")->IsVisible());
    EXPECT_EQ(h.Count("ShowAndRaise"), 1);
    // The mouse's and the keyboard's pages come once the window has painted,
    // in the strip's first two places and hidden.
    ASSERT_TRUE(WaitUntil([&] { return h.wnd->Strip().Option(1) != nullptr; }, 5000));
    // The pages are waited for only after a paint, so a nonzero paint count here confirms they
    // were not created before the window first painted.
    EXPECT_GT(h.wnd->GetPaintManager().GetPaintCount(), 0);
    EXPECT_EQ(h.wnd->Strip().Option(0)->GetPage()->GetDeviceKind(), pages::kDeviceMouse);
    EXPECT_EQ(h.wnd->Strip().Option(1)->GetPage()->GetDeviceKind(), pages::kDeviceKeyboard);
    EXPECT_FALSE(h.wnd->Strip().Option(0)->IsShown());
    EXPECT_FALSE(h.wnd->Strip().Option(1)->IsShown());
    // A null third option shows that the empty scan builds exactly two pages, not one per possible
    // device kind.
    EXPECT_EQ(h.wnd->Strip().Option(2), nullptr);
    // The window announced that it drives the lighting.
    ASSERT_FALSE(h.broadcasts.empty());
    // The announcement is the first broadcast of the window's life; both its wParam and its lParam
    // are 1, and lParam carries the current lighting-control state.
    EXPECT_EQ(h.broadcasts[0].name, app::kLightControlAnnounceGuid);
    EXPECT_EQ(h.broadcasts[0].wParam, 1);
    EXPECT_EQ(h.broadcasts[0].lParam, 1);
}

TEST(MainWndTest, CloseButtonHidesToTheTrayAndASecondStartBringsItBack) {
    Watchdog watchdog(20s, "close to tray");
    MainWndHarness h(CMainWnd::TrayMode::kAvailable);
    ASSERT_TRUE(h.WaitShown());
    EXPECT_FALSE(h.Find("menubtn")->IsVisible());
    // The flag is atomic because the worker body runs on its own thread while the test reads it
    // from the event-loop thread.
    std::atomic<bool> workerAlive{false};
    // The worker in slot 5 blocks on its stop event with no time-out, so it stays alive until
    // something stops the workers. That makes it a probe for whether hiding to the tray stops
    // them.
    h.wnd->Workers().Start(5, [&workerAlive](platform::Event& stop) {
        workerAlive = true;
        stop.Wait(platform::Event::kInfinite);
        workerAlive = false;
    });
    ASSERT_TRUE(WaitUntil([&] { return workerAlive.load(); }));

    // With a tray, the close button hides the window instead of ending the program. The tray icon
    // exists, and the slot 5 worker still runs.
    ASSERT_TRUE(h.Driver().Click("closebtn"));
    EXPECT_EQ(h.Count("OnCloseButton"), 1);
    EXPECT_FALSE(h.wnd->IsWindowVisible());
    EXPECT_TRUE(h.wnd->Tray().IsCreated());
    EXPECT_TRUE(h.wnd->Workers().Running(5));
    EXPECT_TRUE(workerAlive);

    // A second start arrives as the broadcast message.
    DuiLib::SendMessage(h.hwnd, app::Messages().broadcast, 0, 1);
    EXPECT_TRUE(h.wnd->IsWindowVisible());
    EXPECT_FALSE(h.wnd->IsMinimized());
    // Raised on top of the others for a moment, then an ordinary window
    // again, still shown.
    auto onTop = [&] {
        // The top-most state is read from the Qt window's flags rather than from the wrapper,
        // because that is where the raise sets and clears it.
        return h.wnd->GetWidget()->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
    };
    EXPECT_TRUE(onTop());
    // Up to 5 seconds of event loop are given for the on-top flag to drop; the window must still
    // be visible afterwards.
    EXPECT_TRUE(WaitUntil([&] { return !onTop(); }, 5000));
    EXPECT_TRUE(h.wnd->IsWindowVisible());

    // The tray icon's left click toggles the window.
    h.wnd->Tray().Trigger(DuiLib::WM_LBUTTONUP);
    // The first left click hides the window. The second shows it again, and WaitShown then only
    // has to see it visible and not minimised, since ShowAndRaise was already counted.
    EXPECT_TRUE(WaitUntil([&] { return !h.wnd->IsWindowVisible(); }));
    h.wnd->Tray().Trigger(DuiLib::WM_LBUTTONUP);
    EXPECT_TRUE(h.WaitShown());
}

TEST(MainWndTest, WithoutATrayCloseMinimisesAndTheMenuButtonOffersExit) {
    Watchdog watchdog(20s, "no tray");
    MainWndHarness h(CMainWnd::TrayMode::kUnavailable);
    ASSERT_TRUE(h.WaitShown());
    // TrayMode kUnavailable forces the no-tray path whatever the platform offers, so the menu
    // button, hidden in the tray case, must be visible here.
    EXPECT_FALSE(h.wnd->HasTray());
    ASSERT_TRUE(h.Find("menubtn")->IsVisible());

    ASSERT_TRUE(h.Driver().Click("closebtn"));
    // Without a tray, close minimises instead of hiding, and the broadcast brings the window back
    // from the minimised state.
    EXPECT_TRUE(WaitUntil([&] { return h.wnd->IsMinimized(); }));
    DuiLib::SendMessage(h.hwnd, app::Messages().broadcast, 0, 1);
    EXPECT_TRUE(h.WaitShown());

    // The menu button opens the tray menu.
    ASSERT_TRUE(h.Driver().Click("menubtn"));
    EXPECT_EQ(h.Count("OnMenuButton"), 1);
    // The menu window is a separate top-level window, so it is found through the driver's global
    // lookup rather than this window's paint manager.
    ASSERT_TRUE(
        WaitUntil([] { return DuiLib::CUiTestDriver::FindShownWindow("MenuWnd") != nullptr; }));
    // Its "exit" ends the program.
    ASSERT_TRUE(DuiLib::CUiTestDriver::ClickMenuItem("exit"));
    // IsWindow turning false means the window was destroyed; up to 10 seconds are allowed because
    // the exit first shuts the workers down.
    EXPECT_TRUE(WaitUntil([&] { return !DuiLib::IsWindow(h.hwnd); }, 10000));
    EXPECT_EQ(h.Count("menu:exit"), 1);
    EXPECT_TRUE(h.wnd->Workers().IsShutDown());
}

TEST(MainWndTest, MonitorSizeChoosesTheDpi) {
    struct Case {
        int width;
        int height;
        int dpi;
    };
    // The cases pin the boundary: 1501 x 961 gets 144 while 1500 x 1080 and 1920 x 960 get 96, so
    // both width and height have to pass for 144. A zero-sized monitor falls back to 96.
    const Case cases[] = {{1920, 1080, 144}, {1366, 768, 96}, {1501, 961, 144},
                          {1500, 1080, 96},  {1920, 960, 96}, {0, 0, 96}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(ui::MainWindowDpi(c.width, c.height), c.dpi);
    }
    platform::ScopedTraceCapture trace;
    // A DPI outside the accepted values (100 here) is replaced by 96, and the given message is
    // written to the trace.
    EXPECT_EQ(ui::CheckedDpi(100, "MAIN_WND DPI SET ERROR"), 96);
    EXPECT_TRUE(trace.Contains("MAIN_WND DPI SET ERROR"));
}

TEST(MainWndTest, WindowIsLaidOutForItsMonitor) {
    Watchdog watchdog(20s, "monitor fit");
    MainWndHarness h;
    ASSERT_TRUE(h.WaitShown());
    for (auto [width, height, dpi] : {std::tuple{1920, 1080, 144}, std::tuple{1366, 768, 96}}) {
        SCOPED_TRACE(width);
        // The sizes are copied into named captures because C++17 lambdas cannot capture structured
        // bindings directly.
        h.wnd->SetMonitorProvider([w = width, hh = height] { return DuiLib::UiRect{0, 0, w, hh}; });
        // The display-change message makes the window ask the provider again, choose a DPI, apply
        // it to its paint manager and resize itself.
        DuiLib::SendMessage(h.hwnd, app::WM_DISPLAYCHANGE, 32, 0);
        EXPECT_EQ(h.wnd->ChosenDpi(), dpi);
        EXPECT_EQ(h.wnd->GetPaintManager().GetDPI(), dpi);
        DuiLib::UiRect rect = h.wnd->GetWindowRect();
        // The window is 1000 x 640 at 96 DPI scaled by dpi/96: 1000 x 640 at 96, and 1500 x 960 at
        // 144.
        EXPECT_EQ(rect.Width(), 1000 * dpi / 96);
        EXPECT_EQ(rect.Height(), 640 * dpi / 96);
        EXPECT_TRUE(h.wnd->IsWindowVisible());
    }
    // A window minimised (in the taskbar, without a tray) or hidden keeps its
    // state through a change of the display.
    h.wnd->SendMessage(DuiLib::WM_SYSCOMMAND, DuiLib::SC_MINIMIZE);
    DuiLib::SendMessage(h.hwnd, app::WM_DISPLAYCHANGE, 32, 0);
    EXPECT_TRUE(h.wnd->IsWindowVisible());
    EXPECT_TRUE(h.wnd->IsMinimized());
    h.wnd->ShowWindow(false);
    DuiLib::SendMessage(h.hwnd, app::WM_DISPLAYCHANGE, 32, 0);
    EXPECT_FALSE(h.wnd->IsWindowVisible());
    // The DPI is a setting shared by every paint manager in the process, so it is put back to 96
    // to keep later tests from starting at 144.
    DuiLib::CPaintManagerUI::SetAllDPI(96);
}

TEST(MainWndTest, HookGameAndInternalMessagesWaitForTheResume) {
    Watchdog watchdog(20s, "suspend");
    MainWndHarness h;
    ASSERT_TRUE(h.WaitShown());
    const app::RegisteredMessages& m = app::Messages();
    auto sendAll = [&] {
        DuiLib::SendMessage(h.hwnd, m.hookKeySingleKey, 0x100, 0);
        DuiLib::SendMessage(h.hwnd, m.hookKeyKbMacro, 0x100, 0);
        DuiLib::SendMessage(h.hwnd, m.gameStart, 0, 6);
        DuiLib::SendMessage(h.hwnd, app::kMsgDeviceFound, 0, 0);
        DuiLib::SendMessage(h.hwnd, app::kMsgTray, 107, DuiLib::WM_LBUTTONUP);
    };

    // A suspend notice turns PowerOn off, and from then on the hook, game, device and tray
    // messages are dropped, not queued.
    DuiLib::SendMessage(h.hwnd, app::WM_POWERBROADCAST, app::PBT_APMSUSPEND, 0);
    EXPECT_FALSE(h.wnd->PowerOn());
    h.reached.clear();
    sendAll();
    // Google Test evaluates the streamed message only when the check fails, that is when reached
    // is not empty, so front() is never called on an empty vector.
    EXPECT_TRUE(h.reached.empty()) << h.reached.front();
    // The tray left click would normally toggle the window hidden; staying visible proves it was
    // dropped during the suspend.
    EXPECT_TRUE(h.wnd->IsWindowVisible()) << "the tray click during the suspend was obeyed";

    DuiLib::SendMessage(h.hwnd, app::WM_POWERBROADCAST, app::PBT_APMRESUMEAUTOMATIC, 0);
    EXPECT_TRUE(h.wnd->PowerOn());
    sendAll();
    // After the resume the same five messages reach their handlers one each, in the order they
    // were sent.
    EXPECT_EQ(h.reached,
              (std::vector<std::string>{"OnHookKeyCapture", "OnHookMacroRecord", "OnGameEvent",
                                        "OnDeviceFound", "OnTrayLeftClick"}));
}

// The registered messages reach the operations of the features that took
// them; the messages of features the program does not have yet (the update
// process, the audio companion's commands and data) reach nothing and change
// nothing.
TEST(MainWndTest, RegisteredMessagesReachTheFeaturesThatTookThem) {
    Watchdog watchdog(20s, "registered messages");
    MainWndHarness h;
    ASSERT_TRUE(h.WaitShown());
    const app::RegisteredMessages& m = app::Messages();
    struct Row {
        const char* name;
        uint32_t number;
        const char* handler;  // nullptr: no route
    };
    const Row rows[] = {
        {"broadcast", m.broadcast, "ShowAndRaise"},
        {"light control request", m.lightControlRequest, "SetLightControl"},
        {"work tool query", m.workToolQuery, "AnswerWorkToolQuery"},
        {"single key", m.hookKeySingleKey, "OnHookKeyCapture"},
        {"keyboard macro", m.hookKeyKbMacro, "OnHookMacroRecord"},
        {"mouse macro", m.hookKeyMsMacro, "OnHookMacroRecord"},
        {"update process", m.updateProcess, nullptr},
        {"audio record command", m.audioRecordCommand, nullptr},
        {"game start", m.gameStart, "OnGameEvent"},
        {"game end", m.gameEnd, "OnGameEvent"},
        {"game kill", m.gameKill, "OnGameEvent"},
        {"game death", m.gameDeath, "OnGameEvent"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A zero number would mean the name was never registered; RegisterAllMessages runs in the
        // harness's skin loading.
        ASSERT_NE(row.number, 0u);
        // Routes are looked up by the registered number. A row with a handler must find a route
        // whose handler name matches; a row without one must find none.
        const app::MessageRoute* route = h.wnd->MessageRoutes().Find(row.number);
        if (row.handler == nullptr) {
            EXPECT_EQ(route, nullptr);
        } else {
            ASSERT_NE(route, nullptr);
            EXPECT_EQ(route->handlerName, row.handler);
        }
    }
    h.reached.clear();
    h.broadcasts.clear();
    for (uint32_t number : {m.updateProcess, m.audioRecordCommand}) {
        // The unrouted messages, and a data record with code 7 and no payload, must leave no
        // trace: no handler reached, no broadcast, the window still shown and lighting control
        // still at its starting 1.
        DuiLib::SendMessage(h.hwnd, number, 1, 6);
    }
    DuiLib::COPYDATASTRUCT audio{7, 0, nullptr};
    DuiLib::SendMessage(h.hwnd, DuiLib::WM_COPYDATA, 0, reinterpret_cast<DuiLib::LPARAM>(&audio));
    EXPECT_TRUE(h.reached.empty()) << h.reached.front();
    EXPECT_TRUE(h.broadcasts.empty());
    EXPECT_TRUE(h.wnd->IsWindowVisible());
    EXPECT_EQ(h.wnd->LightControl(), 1);
}

TEST(MainWndTest, OutOfRangeAndUnknownMessagesAreIgnored) {
    Watchdog watchdog(20s, "bad input");
    MainWndHarness h;
    ASSERT_TRUE(h.WaitShown());
    const app::RegisteredMessages& m = app::Messages();
    h.reached.clear();
    h.broadcasts.clear();
    // Indices 11, 1000 and the all-ones value are all out of range for both the found and the lost
    // message. The index-10 lost message that follows is the only one that may reach a handler.
    for (DuiLib::WPARAM index : {DuiLib::WPARAM{11}, DuiLib::WPARAM{1000}, ~DuiLib::WPARAM{0}}) {
        DuiLib::SendMessage(h.hwnd, app::kMsgDeviceFound, index, 0);
        DuiLib::SendMessage(h.hwnd, app::kMsgDeviceLost, index, 0);
    }
    DuiLib::SendMessage(h.hwnd, app::kMsgDeviceLost, 10, 0);
    EXPECT_EQ(h.reached, (std::vector<std::string>{"OnDeviceLost"}));

    // The companion's lighting request counts only with wParam 1 and lParam 0 or 1.
    DuiLib::SendMessage(h.hwnd, m.lightControlRequest, 2, 0);
    DuiLib::SendMessage(h.hwnd, m.lightControlRequest, 1, 7);
    EXPECT_EQ(h.wnd->LightControl(), 1);
    DuiLib::SendMessage(h.hwnd, m.lightControlRequest, 1, 0);
    EXPECT_EQ(h.wnd->LightControl(), 0);
    EXPECT_EQ(h.Find("control_light_status")->GetRawText(), "不控制灯光");
    EXPECT_TRUE(h.broadcasts.empty()) << "a companion's request is not announced back";

    // A registered name the window has no use for, a hook-control value other
    // than 0 or 1 and a menu message without its record change nothing.
    uint32_t other = platform::RegisterMessage("Some_Other_Program_Message");
    EXPECT_EQ(DuiLib::SendMessage(h.hwnd, other, 5, 5), 0);
    // Hook-control value 7 is neither 0 nor 1, and the menu command carries a null record; the
    // window must shrug off both and stay visible.
    DuiLib::SendMessage(h.hwnd, app::kMsgHookControl, 7, 0);
    DuiLib::SendMessage(h.hwnd, app::kMsgMenuCommand, 0, 0);
    EXPECT_TRUE(h.wnd->IsWindowVisible());
}

// Each click flips the state from 1 to 0 and back, updates the switch label, and broadcasts the
// new state in lParam: two clicks, two broadcasts, 0 then 1.
TEST(MainWndTest, LightingControlSwitchAnnouncesEachChange) {
    Watchdog watchdog(20s, "lighting control");
    MainWndHarness h;
    ASSERT_TRUE(h.WaitShown());
    h.broadcasts.clear();
    ASSERT_TRUE(h.Driver().Click("control_light_status"));
    EXPECT_EQ(h.wnd->LightControl(), 0);
    EXPECT_EQ(h.Find("control_light_status")->GetRawText(), "不控制灯光");
    ASSERT_TRUE(h.Driver().Click("control_light_status"));
    EXPECT_EQ(h.wnd->LightControl(), 1);
    EXPECT_EQ(h.Find("control_light_status")->GetRawText(), "控制灯光");
    ASSERT_EQ(h.broadcasts.size(), 2u);
    EXPECT_EQ(h.broadcasts[0].name, app::kLightControlAnnounceGuid);
    EXPECT_EQ(h.broadcasts[0].lParam, 0);
    EXPECT_EQ(h.broadcasts[1].lParam, 1);
}

TEST(MainWndTest, ProductionToolQueryListsTheDeviceKinds) {
    Watchdog watchdog(20s, "work tool");
    MainWndHarness h;
    ASSERT_TRUE(h.WaitShown());
    h.broadcasts.clear();
    DuiLib::SendMessage(h.hwnd, app::Messages().workToolQuery, 0, 0);
    // The query is answered with exactly one "WorkTool" broadcast whose lParam is 5 and whose
    // payload is 1024 bytes, read as 256 little-endian 32-bit integers.
    ASSERT_EQ(h.broadcasts.size(), 1u);
    const apptest::Broadcast& answer = h.broadcasts[0];
    EXPECT_EQ(answer.name, "WorkTool");
    EXPECT_EQ(answer.lParam, 5);
    ASSERT_EQ(answer.data.size(), 1024u);
    auto at = [&](std::size_t i) {
        // Bytes promote to int before shifting, which is fine for shifts of 8 and 16. The top byte
        // is cast to uint32_t first, because 0x80 or more shifted left by 24 does not fit in an
        // int.
        return static_cast<uint32_t>(answer.data[i * 4]) | answer.data[i * 4 + 1] << 8 |
               answer.data[i * 4 + 2] << 16 | static_cast<uint32_t>(answer.data[i * 4 + 3]) << 24;
    };
    // 2, 3, 0, 2; four kinds; then vendor, product and kind of mouse,
    // keyboard, mouse pad and headset.
    const uint32_t expected[] = {2,      3, 0,      2, 4, 0x320F, 0, 2, 0x320F,
                                 0x5055, 1, 0x320F, 0, 3, 0x0C76, 0, 7};
    // The first 17 integers are the header and the three-integer record for each of the four
    // kinds.
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(at(i), expected[i]) << "integer " << i;
    }
    // The remaining 239 integers must be zero; ASSERT stops at the first nonzero one rather than
    // reporting every slot.
    for (std::size_t i = std::size(expected); i < 256; ++i) {
        ASSERT_EQ(at(i), 0u) << "integer " << i;
    }
}

TEST(MainWndTest, ExitStopsEveryWorkerWithinItsTimeOutAndRemovesTheTray) {
    Watchdog watchdog(30s, "shutdown");
    MainWndHarness h;
    ASSERT_TRUE(h.WaitShown());
    DuiLib::HWND hwnd = h.hwnd;
    std::atomic<int> sends{0};
    // Workers that keep sending to the window must not hold up its end.
    for (int slot : {2, 3, 19}) {
        // Slots 2, 3 and 19 each send to the window every millisecond until their stop event is
        // signalled, and the stop event is passed to the send as well.
        h.wnd->Workers().Start(slot, [hwnd, &sends](platform::Event& stop) {
            while (stop.Wait(1) == platform::WaitResult::kTimeout) {
                DuiLib::SendMessage(hwnd, app::kMsgIgnored3330, 0, 0, &stop);
                ++sends;
            }
        });
    }
    // One worker overstays its time-out; the shutdown says so and still
    // waits for it.
    std::atomic<bool> lateDone{false};
    // Slot 4 only starts its 1200 ms sleep after the stop, so the shutdown can finish only by
    // waiting beyond the moment it signalled.
    h.wnd->Workers().Start(4, [&lateDone](platform::Event& stop) {
        stop.Wait(platform::Event::kInfinite);
        std::this_thread::sleep_for(1200ms);
        lateDone = true;
    });
    // Exit is issued only once more than 10 sends have happened, so the workers are actively
    // sending during the shutdown.
    ASSERT_TRUE(WaitUntil([&] { return sends > 10; }));

    platform::ScopedTraceCapture trace;
    // The record is heap-allocated and posted, and the test keeps no pointer to it afterwards. The
    // post returns at once, and the exit runs inside WaitUntil's event loop.
    auto* exit = new DuiLib::MenuCmd{"exit", "", ""};
    ASSERT_TRUE(
        DuiLib::PostMessage(hwnd, app::kMsgMenuCommand, reinterpret_cast<DuiLib::WPARAM>(exit)));
    ASSERT_TRUE(WaitUntil([&] { return !DuiLib::IsWindow(hwnd); }, 10000));
    EXPECT_TRUE(h.wnd->Workers().IsShutDown());
    EXPECT_EQ(h.wnd->Workers().RunningCount(), 0);
    // lateDone being true shows the shutdown waited for the overstaying worker instead of
    // abandoning it; the tray icon is gone afterwards.
    EXPECT_TRUE(lateDone);
    EXPECT_FALSE(h.wnd->Tray().IsCreated());
    EXPECT_TRUE(trace.Contains("退出测试"));
    EXPECT_TRUE(trace.Contains("所有对象处于激发状态"));
    EXPECT_TRUE(trace.Contains("所有对象处于非激发状态，超时"));
}

}  // namespace

namespace {

// Counts the visible top-level Qt widgets whose object name is "AboutWnd", so two about windows
// would count 2.
int VisibleAboutWindows() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        count += widget->objectName() == "AboutWnd" && widget->isVisible() ? 1 : 0;
    }
    return count;
}

// Nested timers run inside WaitUntil's event loop: 50 ms after the first choice they count the
// about windows and choose again, then 50 ms later they count again and choose exit.
TEST(MainWndTest, TrayMenuOpensOneAboutWindowAtATime) {
    Watchdog watchdog(20s, "about from the tray menu");
    MainWndHarness h;
    ASSERT_TRUE(h.WaitShown());
    DuiLib::HWND hwnd = h.hwnd;
    auto choose = [hwnd](const char* item) {
        DuiLib::PostMessage(hwnd, app::kMsgMenuCommand,
                            reinterpret_cast<DuiLib::WPARAM>(new DuiLib::MenuCmd{item, "", ""}));
    };
    // -1 marks a timer that never ran, so a callback that did not fire cannot pass as a count.
    int openWhileShown = -1;
    int openAfterSecondChoice = -1;
    QTimer::singleShot(50, [&] {
        openWhileShown = VisibleAboutWindows();
        choose("about_menu");
        QTimer::singleShot(50, [&] {
            openAfterSecondChoice = VisibleAboutWindows();
            choose("exit");
        });
    });
    choose("about_menu");
    ASSERT_TRUE(WaitUntil([&] { return !DuiLib::IsWindow(hwnd); }, 10000));
    EXPECT_EQ(openWhileShown, 1);
    // The second choice reaches the handler (two menu:about_menu records) yet still leaves one
    // about window, and exiting closes it.
    EXPECT_EQ(openAfterSecondChoice, 1);
    EXPECT_EQ(h.Count("menu:about_menu"), 2);
    EXPECT_FALSE(h.wnd->IsAboutOpen());
    EXPECT_EQ(VisibleAboutWindows(), 0);
}

}  // namespace

namespace {

TEST(MainWndTest, TrayIconCarriesTheMenuItemsAndItsExitEndsTheProgram) {
    Watchdog watchdog(20s, "tray menu");
    // The config folder is redirected before the language is written, so the setting lands in the
    // process's own store and the window reads Chinese at start.
    apptest::IsolatedHome();
    ASSERT_TRUE(platform::WriteLanguageSetting(ui::kLanguageIdChinese));
    MainWndHarness h;
    ASSERT_TRUE(h.WaitShown());
    std::vector<std::pair<std::string, std::string>> items;
    for (const auto& item : h.wnd->Tray().GetMenuItems()) {
        items.emplace_back(item.name, item.text);
    }
    // The window starts in the stored language, Chinese.
    EXPECT_EQ(items, (std::vector<std::pair<std::string, std::string>>{
                         {"setwnd_menu", "设置"}, {"about_menu", "关于"}, {"exit", "退出"}}));
    // A language change (to the list's second entry, English) renames the items.
    DuiLib::SendMessage(h.hwnd, app::kMsgLanguageChanged, 1);
    // The language change keeps the three items and renames them; the third, exit, reads "Exit".
    ASSERT_EQ(h.wnd->Tray().GetMenuItems().size(), 3u);
    EXPECT_EQ(h.wnd->Tray().GetMenuItems()[2].text, "Exit");

    // Choosing a name that is not among the items returns false, and only a known item is acted
    // on.
    EXPECT_FALSE(h.wnd->Tray().ChooseMenuItem("nothing"));
    ASSERT_TRUE(h.wnd->Tray().ChooseMenuItem("exit"));
    EXPECT_TRUE(WaitUntil([&] { return !DuiLib::IsWindow(h.hwnd); }, 10000));
    EXPECT_EQ(h.Count("menu:exit"), 1);
    EXPECT_TRUE(h.wnd->Workers().IsShutDown());
}

}  // namespace
