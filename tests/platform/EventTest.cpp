/*
 * Tests of platform::Event: manual and auto reset, zero, timed and unlimited waits, an event
 * created set, and AlsoSet, which links one event to another. Zero waits poll the state without
 * blocking. The threaded tests start a helper thread that calls Set after a short sleep, so the
 * main thread is already waiting when the signal comes. A Watchdog guards each threaded test
 * against a wait that never returns.
 */
#include "platform/Event.h"

#include "support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using platform::Event;
using platform::WaitResult;

TEST(Event, ManualResetStaysSetUntilReset) {
    // Manual reset, starting unset, as the first zero wait shows.
    Event event(true, false);
    EXPECT_EQ(event.Wait(0), WaitResult::kTimeout);
    event.Set();
    EXPECT_EQ(event.Wait(0), WaitResult::kSignaled);
    // A second pass shows that a waiter does not consume a manual-reset event.
    EXPECT_EQ(event.Wait(0), WaitResult::kSignaled);
    event.Reset();
    EXPECT_EQ(event.Wait(0), WaitResult::kTimeout);
}

TEST(Event, AutoResetLetsExactlyOneWaiterThrough) {
    testing_support::Watchdog watchdog(std::chrono::seconds(10), "auto-reset waiters");
    Event event(false, false);
    std::atomic<int> passed{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i) {
        waiters.emplace_back([&] {
            if (event.Wait(300) == WaitResult::kSignaled) {
                ++passed;
            }
        });
    }
    // The 50 ms sleep lets all three threads block before the single Set. The one that wins goes
    // through, and the other two time out after 300 ms, so passed is exactly 1.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    event.Set();
    for (auto& waiter : waiters) {
        waiter.join();
    }
    EXPECT_EQ(passed.load(), 1);
    // The successful waiter reset the auto-reset event.
    EXPECT_FALSE(event.IsSet());
}

TEST(Event, TimedWaitEndsWithTimeoutWhenNothingSetsIt) {
    Event event;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(event.Wait(30), WaitResult::kTimeout);
    // The wait must last the full 30 ms, not merely report a timeout.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

TEST(Event, UnlimitedWaitEndsWhenAnotherThreadSetsIt) {
    testing_support::Watchdog watchdog(std::chrono::seconds(10), "unlimited wait");
    Event event;
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        event.Set();
    });
    EXPECT_EQ(event.Wait(Event::kInfinite), WaitResult::kSignaled);
    setter.join();
}

TEST(Event, InitiallySetEventPassesAtOnce) {
    Event event(true, true);
    EXPECT_EQ(event.Wait(0), WaitResult::kSignaled);
}

// A worker's stop event passed on to the event it waits on for work: one
// wait sees both, a stop already set is passed on at once, and nothing is
// passed on once that ends.
TEST(Event, AlsoSetPassesEverySetOnUntilItEnds) {
    testing_support::Watchdog watchdog(std::chrono::seconds(10), "also set");
    Event stop;
    Event work(false, false);
    // From here on, each Set of stop also sets work.
    stop.AlsoSet(&work);
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        stop.Set();
    });
    EXPECT_EQ(work.Wait(Event::kInfinite), WaitResult::kSignaled);
    stopper.join();
    // work was unset again by its own auto reset, not by anything on stop.
    EXPECT_FALSE(work.IsSet()) << "the auto-reset event let its waiter through";

    Event late(false, false);
    // stop is still set from the thread, so linking alone sets late.
    stop.AlsoSet(&late);
    EXPECT_TRUE(late.IsSet()) << "a stop already set is passed on when the link is made";
    EXPECT_EQ(late.Wait(0), WaitResult::kSignaled);

    // A null target ends forwarding. late was consumed by the zero wait above, so both stay unset
    // after this Set.
    stop.AlsoSet(nullptr);
    stop.Reset();
    stop.Set();
    EXPECT_FALSE(late.IsSet());
    EXPECT_FALSE(work.IsSet());
}

}  // namespace
