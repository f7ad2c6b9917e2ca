/*
 * Tests WindowImplBase windows on Qt: the order of creation callbacks, window messages sent and
 * posted across threads, modal loops and quit requests, centring over an owner, DPI scaling,
 * repaint batching, menus, tray icons, and Qt events turned into window messages. MessageWnd is
 * the shared window: its inline skin has two buttons, ok and ticker. Its HandleCustomMessage
 * answers or records the custom messages, menu commands, tray notices, destroy and close that the
 * tests produce. Each test makes its own windows, and the fixture only makes sure the Qt
 * application exists.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <atomic>
#include <thread>

#include "UiTestSupport.h"
#include "platform/Event.h"
#include "support/Watchdog.h"
#include "uilib/ButtonUI.h"
#include "uilib/MenuWnd.h"
#include "uilib/TrayIcon.h"
#include "uilib/UiApplication.h"
#include "uilib/UiTestDriver.h"
#include "uilib/WindowImplBase.h"

using namespace DuiLib;

namespace {

// Two custom message numbers above WM_USER: kAsk is answered with twice its wParam, and kNote's
// wParam is recorded.
constexpr UINT kAsk = WM_USER + 10;
constexpr UINT kNote = WM_USER + 11;

class MessageWnd : public WindowImplBase {
public:
    std::string GetWindowClassName() const override { return "MessageWnd"; }
    // The skin is given as inline XML text rather than a file name.
    std::string GetSkinFile() override {
        return R"(<Window size="400,300"><VerticalLayout name="root">
                    <Button name="ok" height="30"/><Button name="ticker" height="30"/>
                  </VerticalLayout></Window>)";
    }
    // order collects InitWindow and then every notification type, so tests can check the sequence.
    void InitWindow() override { order.push_back("InitWindow"); }
    void Notify(TNotifyUI& msg) override {
        order.push_back(msg.sType);
        if (msg.sType == "click" && msg.pSender->GetName() == "ok") {
            // 42 is the code a modal loop returns for this window.
            Close(42);
        }
    }
    LRESULT HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override {
        if (msg == kAsk) {
            handled = true;
            // For example, a wParam of 21 gives 42.
            return static_cast<LRESULT>(wParam * 2);
        }
        if (msg == kNote) {
            handled = true;
            notes.push_back(static_cast<int>(wParam));
        }
        if (msg == WM_MENUCOMMAND) {
            handled = true;
            // wParam carries a heap MenuCmd; the unique_ptr deletes it once its name has been
            // read.
            std::unique_ptr<MenuCmd> command(reinterpret_cast<MenuCmd*>(wParam));
            menuChoice = command->szName;
        }
        if (msg == CTrayIcon::kDefaultMessage) {
            handled = true;
            trayEvents.push_back(lParam);
        }
        if (msg == WM_DESTROY) {
            // handled stays false, so default processing of the destroy still runs.
            destroyed = true;
        }
        if (msg == WM_CLOSE && refuseClose) {
            // Marking the close handled refuses it whenever refuseClose is set.
            handled = true;
        }
        return 0;
    }
    std::vector<std::string> order;
    std::vector<int> notes;
    std::vector<LPARAM> trayEvents;
    std::string menuChoice;
    bool destroyed = false;
    bool refuseClose = false;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { uitest::EnsureApp(); }
};

TEST_F(WindowTest, CreateBuildsTheSkinThenInitWindowThenSizeAndWindowInit) {
    MessageWnd wnd;
    ASSERT_TRUE(wnd.Create({}, "Messages", 0, 0));
    // InitWindow and the first windowsize happen inside Create; windowinit only comes once the
    // event loop runs.
    EXPECT_EQ(wnd.order, (std::vector<std::string>{"InitWindow", "windowsize"}));
    ASSERT_NE(wnd.GetPaintManager().FindControl("ok"), nullptr);
    CUiTestDriver::ProcessEvents(20);
    EXPECT_EQ(wnd.order, (std::vector<std::string>{"InitWindow", "windowsize", "windowinit"}));
    EXPECT_EQ(wnd.GetWidget()->width(), 400);
    // A resize gives another windowsize and the client size follows it, to 500.
    wnd.SetWindowPos(0, 0, 500, 300);
    EXPECT_EQ(wnd.order.back(), "windowsize");
    EXPECT_EQ(wnd.GetPaintManager().GetClientSize().cx, 500);
}

TEST_F(WindowTest, SendFromAWorkerWaitsForTheUiThreadAndPostsKeepTheirOrder) {
    testing_support::Watchdog watchdog(std::chrono::seconds(20));
    MessageWnd wnd;
    HWND hwnd = wnd.Create({}, "Messages", 0, 0);
    std::atomic<LRESULT> answer{-1};
    // The worker posts 1 and 2, sends kAsk with 21 and waits for the answer, then posts 3.
    std::thread worker([&] {
        PostMessage(hwnd, kNote, 1);
        PostMessage(hwnd, kNote, 2);
        answer = SendMessage(hwnd, kAsk, 21);
        PostMessage(hwnd, kNote, 3);
    });
    // Keeps the UI thread running its loop, which is what lets the worker's send complete.
    while (answer == -1) {
        CUiTestDriver::ProcessEvents(5);
    }
    worker.join();
    // Note 3 was posted after the send returned, so the loop runs again to deliver it.
    CUiTestDriver::ProcessEvents(20);
    EXPECT_EQ(answer, 42);
    // The posts arrive in the order they were made, before and after the send.
    EXPECT_EQ(wnd.notes, (std::vector<int>{1, 2, 3}));
    // On the UI thread a send is a direct call.
    EXPECT_EQ(wnd.SendMessage(kAsk, 5), 10);
}

TEST_F(WindowTest, BlockedSendReturnsZeroWhenTheStopEventIsSetOrTheWindowGoes) {
    testing_support::Watchdog watchdog(std::chrono::seconds(20));
    {
        // The UI thread waits for the worker (as at shutdown) and never runs
        // the loop: the send must give up when the stop event is set.
        MessageWnd wnd;
        HWND hwnd = wnd.Create({}, "Messages", 0, 0);
        platform::Event stop;
        std::atomic<LRESULT> answer{-1};
        // The fifth argument is a stop event the blocked send also waits on.
        std::thread worker([&] { answer = SendMessage(hwnd, kAsk, 1, 0, &stop); });
        // Gives the worker time to block in the send while this thread never runs the loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        stop.Set();
        worker.join();
        // 0 is what a send that gave up returns.
        EXPECT_EQ(answer, 0);
        // A later send with the event still set returns at once as well.
        EXPECT_EQ(SendMessage(hwnd, kAsk, 1, 0, &stop), 0);
    }
    {
        // Made on the heap so it can be destroyed while the worker is still blocked on it.
        auto* wnd = new MessageWnd();
        HWND hwnd = wnd->Create({}, "Messages", 0, 0);
        std::atomic<LRESULT> answer{-1};
        std::thread worker([&] { answer = SendMessage(hwnd, kAsk, 1); });
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        delete wnd;  // destroyed without ever handling the send
        worker.join();
        EXPECT_EQ(answer, 0);
        // Once the window is destroyed its handle is no longer valid: a send returns 0 and a post
        // fails.
        EXPECT_FALSE(IsWindow(hwnd));
        EXPECT_EQ(SendMessage(hwnd, kAsk, 1), 0);
        EXPECT_FALSE(PostMessage(hwnd, kNote, 1));
    }
}

TEST_F(WindowTest, ShowModalReturnsTheCodeGivenToClose) {
    testing_support::Watchdog watchdog(std::chrono::seconds(20));
    MessageWnd wnd;
    wnd.Create({}, "Modal", 0, 0);
    CUiTestDriver driver(wnd.GetPaintManager());
    // Clicking "ok" closes with 42 once the modal loop runs.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&driver] { driver.Click("ok"); }, Qt::QueuedConnection);
    // The queued click only runs once ShowModal's own loop starts; clicking ok calls Close(42),
    // which ends the loop.
    EXPECT_EQ(wnd.ShowModal(), 42u);
    EXPECT_TRUE(wnd.destroyed);
    // Returning from the modal loop has destroyed the window and dropped its widget.
    EXPECT_EQ(wnd.GetWidget(), nullptr);
}

TEST_F(WindowTest, QuitRequestEndsEveryModalLoopEvenOfAWindowThatRefusesToClose) {
    testing_support::Watchdog watchdog(std::chrono::seconds(20));
    MessageWnd outer;
    outer.refuseClose = true;
    outer.Create({}, "Outer", 0, 0);
    MessageWnd inner;
    inner.Create({}, "Inner", 0, 0);
    UINT innerResult = 0;
    bool innerReturnedFirst = false;
    // The outer loop opens the inner one; the inner loop asks to quit.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            // Queued before the inner ShowModal starts, so the quit request runs inside the inner
            // loop.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { uilib::CUiApplication::Quit(0); },
                Qt::QueuedConnection);
            innerResult = inner.ShowModal();
            // The outer widget still existing shows the outer loop had not ended when the inner
            // one returned.
            innerReturnedFirst = outer.GetWidget() != nullptr;
        },
        Qt::QueuedConnection);
    // Both loops end with IDCANCEL, the outer one too, even though its window refuses WM_CLOSE.
    EXPECT_EQ(outer.ShowModal(), static_cast<UINT>(IDCANCEL));
    EXPECT_EQ(innerResult, static_cast<UINT>(IDCANCEL));
    EXPECT_TRUE(innerReturnedFirst);
    EXPECT_TRUE(outer.destroyed);
    EXPECT_TRUE(inner.destroyed);
    EXPECT_EQ(outer.GetWidget(), nullptr);
    EXPECT_EQ(inner.GetWidget(), nullptr);

    // A modal window opened after the request runs as usual.
    MessageWnd later;
    // The quit request does not carry over: this later window closes through ok with 42.
    later.Create({}, "Later", 0, 0);
    CUiTestDriver driver(later.GetPaintManager());
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&driver] { driver.Click("ok"); }, Qt::QueuedConnection);
    EXPECT_EQ(later.ShowModal(), 42u);
}

// An owned window opens over its owner wherever the owner is, and stays on
// the owner's screen; without a shown owner it opens in the screen's middle.
TEST_F(WindowTest, AnOwnedWindowIsCentredOverItsOwner) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // The available geometry leaves out space the system reserves, so positions are measured from
    // there.
    const QRect area = screen->availableGeometry();
    MessageWnd owner;  // 400 x 300
    // The owner is shown and is 400 x 300, from its skin.
    ASSERT_TRUE(owner.Create({}, "Owner", WS_VISIBLE, 0, area.left() + 10, area.top() + 20));
    // In the second row, centring would put the child's x at width - 100, so its 200 pixels would
    // pass the right edge by 100; the child is kept on screen at width - 200, while y is 40 + 100
    // = 140.
    const struct {
        const char* name;
        QPoint ownerAt;   // relative to the work area
        QPoint expected;  // the child's top-left corner, relative to the work area
    } rows[] = {
        // 200 x 100 over 400 x 300: 100 in from the left, 100 down.
        {"top left", {10, 20}, {110, 120}},
        {"half off the right edge", {area.width() - 200, 40}, {area.width() - 200, 140}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        owner.MoveTo(area.left() + row.ownerAt.x(), area.top() + row.ownerAt.y());
        MessageWnd child;
        // A 200 x 100 child owned by the owner window.
        ASSERT_TRUE(child.Create(owner.GetHWND(), "Child", 0, WS_EX_TOOLWINDOW, 0, 0, 200, 100));
        EXPECT_EQ(child.GetOwner(), owner.GetHWND());
        ASSERT_NE(child.GetWidget()->windowHandle(), nullptr);
        // Ownership shows up in Qt as the child window's transient parent.
        EXPECT_EQ(child.GetWidget()->windowHandle()->transientParent(),
                  owner.GetWidget()->windowHandle());
        child.CenterWindow();
        EXPECT_EQ(child.GetWidget()->pos(), area.topLeft() + row.expected);
    }
    // With the owner hidden, the child has no shown owner to centre over.
    owner.ShowWindow(false);
    MessageWnd child;
    ASSERT_TRUE(child.Create(owner.GetHWND(), "Child", 0, 0, 0, 0, 200, 100));
    child.CenterWindow();
    EXPECT_EQ(child.GetWidget()->geometry().center(), area.center());
}

TEST_F(WindowTest, DpiScalesTheWindowAndRejectsOtherValues) {
    MessageWnd wnd;
    wnd.Create({}, "Dpi", 0, 0, 0, 0, 1000, 640);
    CPaintManagerUI& pm = wnd.GetPaintManager();
    // These values are rejected and leave the DPI at 96.
    for (int bad : {0, 95, 100, 240}) {
        EXPECT_FALSE(pm.SetDPI(bad)) << bad;
    }
    EXPECT_EQ(pm.GetDPI(), 96);
    // 144 is 1.5 times 96, so the 1000 x 640 window becomes 1500 x 960.
    ASSERT_TRUE(pm.SetDPI(144));
    EXPECT_EQ(wnd.GetWidget()->width(), 1500);
    EXPECT_EQ(wnd.GetWidget()->height(), 960);
    // The layout keeps its unscaled size; only the drawing grows.
    EXPECT_EQ(pm.GetClientSize().cx, 1000);
    // 30 times 1.5 gives 45.
    EXPECT_EQ(pm.ScaleValue(30), 45);
    QTemporaryDir dir;
    std::string png = dir.filePath("dpi.png").toStdString();
    ASSERT_TRUE(pm.RenderToPng(png));
    EXPECT_EQ(QImage(QString::fromStdString(png)).size(), QSize(1500, 960));
    // Applies to every paint manager: 48 is half of 96, so 1000 becomes 500.
    CPaintManagerUI::SetAllDPI(48);
    EXPECT_EQ(wnd.GetWidget()->width(), 500);
}

// Invalidations that arrive before the window gets to paint are painted
// together: a burst of them costs one repaint. (How often a window repaints
// under a stream of invalidations is measured in bench/uilib_layout.)
TEST_F(WindowTest, InvalidationsBeforeTheNextPaintCostOneRepaint) {
    // A longer watchdog, since each burst waits for a real paint.
    testing_support::Watchdog watchdog(std::chrono::seconds(60));
    MessageWnd wnd;
    wnd.Create({}, "Frames", 0, 0);
    // Only a shown window paints, so GetPaintCount can grow.
    wnd.ShowWindow(true);
    CPaintManagerUI& pm = wnd.GetPaintManager();
    // Runs the event loop until the window painted more than count times.
    auto paintsAfter = [&pm](int count) {
        while (pm.GetPaintCount() <= count) {
            CUiTestDriver::ProcessEvents(5);
        }
        return pm.GetPaintCount();
    };
    // Waits for the first paint after opening, which is the base for counting.
    const int first = paintsAfter(0);
    int paints = first;
    constexpr int kBursts = 5;
    for (int burst = 0; burst < kBursts; ++burst) {
        // Fifty invalidations per burst, alternating between the two buttons.
        for (int i = 0; i < 50; ++i) {
            pm.FindControl(i % 2 == 0 ? "ticker" : "ok")->Invalidate();
        }
        // Waits for the one paint that follows the burst, then starts the next burst.
        paints = paintsAfter(paints);
    }
    // One repaint a burst, and at most one more left from opening the window.
    EXPECT_GE(paints - first, kBursts);
    EXPECT_LE(paints - first, kBursts + 1);
}

TEST_F(WindowTest, MenuCommandReachesTheOwnerAndTrayEventsArePosted) {
    testing_support::Watchdog watchdog(std::chrono::seconds(20));
    MessageWnd owner;
    HWND hwnd = owner.Create({}, "Owner", 0, 0);
    CMenuWnd* menu =
        CMenuWnd::CreateMenu(hwnd,
                             R"(<Window><VerticalLayout width="160" height="60" bkcolor="#FF1E2128">
             <MenuElement name="setwnd_menu" text="Settings"/><MenuElement name="exit" text="Exit"/>
           </VerticalLayout></Window>)",
                             10, 10);
    ASSERT_NE(menu, nullptr);
    // A name that matches no menu element is refused.
    EXPECT_FALSE(menu->Choose("nothing"));
    EXPECT_TRUE(menu->Choose("exit"));
    // The command reaches the owner as a message, so the loop must run before menuChoice is set.
    CUiTestDriver::ProcessEvents(50);
    EXPECT_EQ(owner.menuChoice, "exit");

    CTrayIcon tray;
    // A tray icon for the owner window, using icon id 107.
    tray.CreateTrayIcon(hwnd, 107, "Zentor Keyboard");
    tray.Trigger(WM_LBUTTONUP);
    tray.Trigger(WM_RBUTTONUP);
    CUiTestDriver::ProcessEvents(20);
    // Each triggered mouse message reaches the owner as lParam of the tray message, in order: 514
    // and 517 are the values of WM_LBUTTONUP and WM_RBUTTONUP.
    EXPECT_EQ(owner.trayEvents, (std::vector<LPARAM>{514, 517}));
    tray.DeleteTrayIcon();
    // After the icon is deleted, a trigger no longer reaches the owner.
    tray.Trigger(WM_LBUTTONUP);
    CUiTestDriver::ProcessEvents(20);
    EXPECT_EQ(owner.trayEvents.size(), 2u);
}

// A pop-up holds the pointer while it is open, so a press anywhere on the
// screen reaches it: outside it closes the menu without a command, inside it
// goes to the menu's items.
TEST_F(WindowTest, APressOutsideAPopUpMenuClosesItWithoutACommand) {
    testing_support::Watchdog watchdog(std::chrono::seconds(20));
    MessageWnd owner;
    HWND hwnd = owner.Create({}, "Owner", 0, 0);
    CMenuWnd* menu =
        CMenuWnd::CreateMenu(hwnd,
                             R"(<Window><VerticalLayout width="160" height="60" bkcolor="#FF1E2128">
             <MenuElement name="exit" text="Exit" height="30"/>
           </VerticalLayout></Window>)",
                             10, 10);
    ASSERT_NE(menu, nullptr);
    QWidget* widget = menu->GetWidget();
    // Sends a left-button press at a point given in the menu's own coordinates, maps it to global
    // for the event, and then runs the loop so that any close can take effect.
    auto press = [widget](QPointF at) {
        QMouseEvent event(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
        CUiTestDriver::ProcessEvents(50);
    };
    // Inside the first item, which is 30 high.
    press(QPointF(20, 15));
    EXPECT_NE(CUiTestDriver::FindShownWindow("MenuWnd"), nullptr) << "a press inside closed it";
    // 40 pixels past the menu's bottom-right corner, outside it.
    press(QPointF(widget->width() + 40, widget->height() + 40));
    EXPECT_EQ(CUiTestDriver::FindShownWindow("MenuWnd"), nullptr);
    // Closing by a press outside sent no menu command.
    EXPECT_EQ(owner.menuChoice, "");
}

// The window system's own news reaches the window as the messages a window
// expects: activation, the mouse entering and leaving.
class SystemNewsWnd : public WindowImplBase {
public:
    std::string GetWindowClassName() const override { return "SystemNewsWnd"; }
    std::string GetSkinFile() override {
        return R"(<Window size="200,100"><VerticalLayout name="root"/></Window>)";
    }
    void Notify(TNotifyUI&) override {}
    // Records only activation, hover, leave, display change and DPI change, together with their
    // wParam; all other messages pass unrecorded.
    LRESULT HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM, bool&) override {
        if (msg == WM_ACTIVATE || msg == WM_MOUSEHOVER || msg == WM_MOUSELEAVE ||
            msg == WM_DISPLAYCHANGE || msg == WM_DPICHANGED) {
            news.emplace_back(msg, wParam);
        }
        return 0;
    }
    std::vector<std::pair<UINT, WPARAM>> news;
};

TEST_F(WindowTest, WindowSystemEventsArriveAsWindowMessages) {
    SystemNewsWnd wnd;
    ASSERT_TRUE(wnd.Create({}, "News", 0, 0));
    QWidget* widget = wnd.GetWidget();
    ASSERT_NE(widget, nullptr);
    // Drops whatever arrived while the window was being created, so only the three events below
    // are counted.
    wnd.news.clear();

    // A Qt enter event comes in as WM_MOUSEHOVER, and the Leave event below as WM_MOUSELEAVE.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(widget, &enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
    QEvent activation(QEvent::ActivationChange);
    QCoreApplication::sendEvent(widget, &activation);

    ASSERT_EQ(wnd.news.size(), 3u);
    EXPECT_EQ(wnd.news[0].first, WM_MOUSEHOVER);
    EXPECT_EQ(wnd.news[1].first, WM_MOUSELEAVE);
    EXPECT_EQ(wnd.news[2].first, WM_ACTIVATE);
    // The activation's wParam is 1 when the widget is the active window and 0 otherwise.
    EXPECT_EQ(wnd.news[2].second, widget->isActiveWindow() ? 1u : 0u);
}

}  // namespace
