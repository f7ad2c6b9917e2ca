// A start with the desktop session ("--hidden"), in the real main window with
// a simulated keyboard: the first scan and the keyboard found leave the
// window in the tray (minimised where there is no tray), and a second start
// brings it up as always.
#include <gtest/gtest.h>

#include "MainWndTestSupport.h"
#include "app/RegisteredMessages.h"
#include "app/SimulatedDevices.h"
#include "support/Watchdog.h"

namespace {

using namespace std::chrono_literals;
using app::CMainWnd;
using apptest::MainWndHarness;
using apptest::WaitUntil;
using testing_support::Watchdog;

TEST(StartHiddenWindowTest, DiscoveryLeavesTheWindowInTheTrayUntilTheUserAsks) {
    Watchdog watchdog(60s, "hidden start");
    struct Case {
        const char* name;
        CMainWnd::TrayMode tray;
        bool visible;  // while started hidden
        bool minimised;
    } cases[] = {
        {"with a tray", CMainWnd::TrayMode::kAvailable, false, false},
        {"without a tray", CMainWnd::TrayMode::kUnavailable, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::SimulatedDevices devices;
        ASSERT_TRUE(devices.Install("keyboard"));
        MainWndHarness h(c.tray);
        // No event has run yet: discovery's news waits in the queue.
        h.wnd->SetStartHidden(true);
        ASSERT_TRUE(WaitUntil([&] { return h.Count("OnDeviceFound") > 0; }, 10000));
        ASSERT_TRUE(WaitUntil([&] { return h.Count("ShowAndRaise") > 0; }, 10000));
        ASSERT_TRUE(h.Settle());
        EXPECT_EQ(h.wnd->IsWindowVisible(), c.visible);
        EXPECT_EQ(h.wnd->IsMinimized(), c.minimised);

        // A second start of the program.
        DuiLib::SendMessage(h.hwnd, app::Messages().broadcast, 0, 1);
        EXPECT_TRUE(h.wnd->IsWindowVisible());
        EXPECT_FALSE(h.wnd->IsMinimized());
        // From now on discovery's news shows the window again.
        h.wnd->ShowWindow(false);
        DuiLib::SendMessage(h.hwnd, app::Messages().broadcast, 0, 0);
        EXPECT_TRUE(h.wnd->IsWindowVisible());
    }
}

}  // namespace
