/*
 * Tests the paint manager's timers on a small fixed tree: a container root holding two named
 * controls, ticker and other, attached to one paint manager. A Recorder gets its notifications. A
 * timer fires as a timer notification whose sender is the control and whose wParam is the timer
 * id. The tests run the event loop in short slices until a condition holds or a time limit passes,
 * and a watchdog bounds the longer ones.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "UiTestSupport.h"
#include "support/Watchdog.h"
#include "uilib/ContainerUI.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/UiTestDriver.h"

using namespace DuiLib;

namespace {

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        uitest::EnsureApp();
        root = new CContainerUI();
        control = new CControlUI();
        control->SetName("ticker");
        other = new CControlUI();
        other->SetName("other");
        root->Add(control);
        root->Add(other);
        pm.AttachDialog(root);
        pm.AddNotifier(&recorder);
    }

    // Returns as soon as done() is true or ms milliseconds have passed; it never fails by itself,
    // so callers check the outcome afterwards.
    void RunUntil(const std::function<bool()>& done, int ms) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < ms) {
            // Short slices let done() be checked about every 5 ms.
            CUiTestDriver::ProcessEvents(5);
        }
    }

    CPaintManagerUI pm;
    CContainerUI* root;
    CControlUI* control;
    CControlUI* other;
    uitest::Recorder recorder;
};

TEST_F(TimerTest, TimersRepeatWithTheirIdUntilKilled) {
    testing_support::Watchdog watchdog(std::chrono::seconds(20));
    // Two timers with different ids, 7 and 8, both with a 10 ms period.
    ASSERT_TRUE(pm.SetTimer(control, 7, 10));
    ASSERT_TRUE(pm.SetTimer(other, 8, 10));
    RunUntil([&] { return recorder.Of("timer").size() >= 6; }, 5000);
    ASSERT_GE(recorder.Of("timer").size(), 6u);
    // Every timer event came from one of the two named controls; none has an empty or other
    // sender.
    EXPECT_EQ(recorder.Of("timer:ticker").size() + recorder.Of("timer:other").size(),
              recorder.Of("timer").size());

    EXPECT_TRUE(pm.KillTimer(control, 7));
    // The timer is already gone, so a second kill reports false.
    EXPECT_FALSE(pm.KillTimer(control, 7));
    // Clears the history, so only timer events after the kill are counted below.
    recorder.events.clear();
    RunUntil([&] { return recorder.Of("timer:other").size() >= 3; }, 5000);
    EXPECT_TRUE(recorder.Of("timer:ticker").empty());
    // The last notification came from the id 8 timer, which is still running.
    EXPECT_EQ(recorder.last.wParam, 8u);
}

TEST_F(TimerTest, FireTimerDeliversAtOnceAndOnlyForLiveTimers) {
    CUiTestDriver driver(pm);
    // No timer with id 3 exists yet, so the driver refuses to fire one.
    EXPECT_FALSE(driver.FireTimer("ticker", 3));
    // A 100000 ms period means the timer never fires by itself during the test, so the one
    // recorded event is the one the driver fired.
    pm.SetTimer(control, 3, 100000);
    EXPECT_TRUE(driver.FireTimer("ticker", 3));
    EXPECT_EQ(recorder.events, std::vector<std::string>{"timer:ticker"});
    EXPECT_EQ(recorder.last.wParam, 3u);
}

TEST_F(TimerTest, RemovingAControlKillsItsTimers) {
    testing_support::Watchdog watchdog(std::chrono::seconds(20));
    pm.SetTimer(control, 1, 5);
    pm.SetTimer(other, 2, 5);
    root->Remove(control);  // deletes it
    // Removing the control also dropped its timer.
    EXPECT_FALSE(pm.HasTimer(control, 1));
    RunUntil([&] { return recorder.Of("timer:other").size() >= 3; }, 5000);
    EXPECT_GE(recorder.Of("timer:other").size(), 3u);
    // Every timer event after the removal came from the other control.
    EXPECT_EQ(recorder.Of("timer").size(), recorder.Of("timer:other").size());
}

TEST_F(TimerTest, AHandlerMayKillItsOwnTimer) {
    testing_support::Watchdog watchdog(std::chrono::seconds(20));
    class KillOnce : public INotifyUI {
    public:
        explicit KillOnce(CPaintManagerUI& pm) : m_pm(pm) {}
        void Notify(TNotifyUI& msg) override {
            if (msg.sType == "timer") {
                ++count;
                // Kills the very timer being delivered, from inside its own notification.
                m_pm.KillTimer(msg.pSender, static_cast<UINT>(msg.wParam));
            }
        }
        int count = 0;
        CPaintManagerUI& m_pm;
    } once(pm);
    // The recorder added in SetUp still gets notifications alongside this handler.
    pm.AddNotifier(&once);
    pm.SetTimer(control, 4, 5);
    RunUntil([&] { return once.count > 0; }, 10000);
    // Ten more periods: a timer still running would have fired again.
    CUiTestDriver::ProcessEvents(50);
    // The handler ran exactly once, so the timer it killed did not fire again.
    EXPECT_EQ(once.count, 1);
    EXPECT_FALSE(pm.HasTimer(control, 4));
}

}  // namespace
