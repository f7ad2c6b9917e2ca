// A termination signal (what a desktop session sends at logout) while a modal
// window of the main window is open: the modal loop ends, the window closes and
// the program's loop is asked to end, for every modal window there is.
#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>

#include "app/MainWndMessages.h"
#include "app/MainWndTestSupport.h"
#include "platform/Trace.h"
#include "support/Watchdog.h"
#include "ui/MsgWnd.h"
#include "uilib/MenuWnd.h"
#include "uilib/UiApplication.h"

namespace {

using namespace std::chrono_literals;
using apptest::MainWndHarness;
using apptest::WaitUntil;

bool WindowShown(const char* className) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == className && widget->isVisible()) {
            return true;
        }
    }
    return false;
}

struct ModalCase {
    const char* name;
    const char* windowClass;
    // Opens the window; returns once its modal loop has ended.
    std::function<void(MainWndHarness& h)> open;
};

TEST(QuitWhileModal, TerminationSignalEndsTheModalLoopAndClosesTheWindow) {
    const ModalCase cases[] = {
        {"about window", "AboutWnd",
         [](MainWndHarness& h) {
             DuiLib::SendMessage(
                 h.hwnd, app::kMsgMenuCommand,
                 reinterpret_cast<DuiLib::WPARAM>(new DuiLib::MenuCmd{"about_menu", "", ""}));
         }},
        {"settings window", "SetWnd",
         [](MainWndHarness& h) {
             DuiLib::SendMessage(h.hwnd, app::kMsgOpenSettings);
             EXPECT_FALSE(h.wnd->Aux().IsSettingsOpen());
         }},
        {"message box", "MsgWnd",
         [](MainWndHarness& h) {
             EXPECT_EQ(
                 ui::ShowMessage(h.hwnd, {}, "message_text_7", 96, true, ui::kMsgConfirmCancel), 0)
                 << "a quit request is not a confirmation";
         }},
    };
    apptest::EnsureApp();
    uilib::CUiApplication::QuitOnTerminationSignals();
    for (const ModalCase& row : cases) {
        SCOPED_TRACE(row.name);
        testing_support::Watchdog watchdog(30s, std::string("SIGTERM with the ") + row.name);
        MainWndHarness h;
        ASSERT_TRUE(h.WaitShown());
        const unsigned quitRequests = uilib::CUiApplication::QuitRequests();
        // The session ends once the window is up and modal.
        bool signalled = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!signalled && WindowShown(row.windowClass)) {
                signalled = true;
                ::raise(SIGTERM);
            }
        });
        poll.start(10);
        row.open(h);
        poll.stop();
        EXPECT_TRUE(signalled) << "the window never showed";
        EXPECT_FALSE(WindowShown(row.windowClass));
        EXPECT_FALSE(h.wnd->IsAboutOpen());
        EXPECT_GT(uilib::CUiApplication::QuitRequests(), quitRequests)
            << "the program's loop was not asked to end";
        // What the program does once its loop has ended: the main window goes
        // and its workers stop, as on the tray's exit.
        platform::ScopedTraceCapture trace;
        h.wnd->DestroyNow();
        EXPECT_TRUE(WaitUntil([&] { return h.wnd->Workers().IsShutDown(); }));
        EXPECT_TRUE(trace.Contains("退出测试"));
    }
}

}  // namespace
