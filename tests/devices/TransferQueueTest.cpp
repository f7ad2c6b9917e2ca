// The queue a session's transfers run on: one after the other in the order
// posted, never on the poster's thread; a write posted while an equal one
// waits is served by it; a stopped or abandoned queue ends what waits; busy
// is told only for the jobs the user waits for.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "devices/TransferQueue.h"
#include "support/Watchdog.h"

namespace {

using namespace std::chrono_literals;
using devices::CommandOutcome;
using devices::DeviceResult;
using devices::TransferJob;
using devices::TransferQueue;
using testing_support::Watchdog;

// A job that waits until the test lets it go (or the queue stops).
struct Gate {
    // The test sets open to let the job finish; until then the job holds the queue's thread, so
    // whatever is posted after it stays waiting.
    platform::Event open{true, false};
    // Set when the job body starts, so the test knows the queue has taken this job before it posts
    // more behind it.
    std::atomic<bool> entered{false};

    // The empty third field means no merge key, so a gate job never merges; shown false makes it a
    // background job, which the busy test expects to leave Busy() false.
    TransferJob Job(const std::string& name, bool shown = true) {
        return {name,
                [this](platform::Event& stop) {
                    entered = true;
                    // Polling in 5 ms steps lets the job notice either the test opening the gate
                    // or the queue setting its stop event.
                    while (!open.IsSet() && !stop.IsSet()) {
                        open.Wait(5);
                    }
                    // A job ended by the stop rather than the gate reports kGone, which the stop
                    // case expects from the running job.
                    return CommandOutcome{
                        stop.IsSet() ? DeviceResult::kGone : DeviceResult::kDone, {}, 0};
                },
                {},
                shown};
    }
};

// Entries are added on the queue's thread and read on the test's, so both go through the mutex,
// and Entries returns a copy.
struct Log {
    std::mutex mutex;
    std::vector<std::string> entries;
    void Add(const std::string& entry) {
        std::lock_guard<std::mutex> lock(mutex);
        entries.push_back(entry);
    }
    std::vector<std::string> Entries() {
        std::lock_guard<std::mutex> lock(mutex);
        return entries;
    }
};

// Only a job that actually runs adds its name, so a merged or ended job leaves no entry; log is
// held by reference and must outlive the job.
TransferJob Recorded(Log& log, const std::string& name, const std::string& mergeKey = {}) {
    return {name,
            [&log, name](platform::Event&) {
                log.Add(name);
                return CommandOutcome{};
            },
            mergeKey, true};
}

// Returns done()'s last answer after at most 5 s, so a failed wait shows as a failed assertion
// instead of a hang.
bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    return done();
}

TEST(TransferQueueTest, JobsRunInOrderOnTheQueuesThreadAndEqualWritesMerge) {
    Watchdog watchdog(30s, "order and merging");
    TransferQueue queue;
    Gate gate;
    Log log;
    std::atomic<std::thread::id> ran{};
    const devices::Ticket first = queue.Post(gate.Job("slow read"));
    // Once the slow job has been entered, the four posts below are all pending behind it, which is
    // why Pending() is 4.
    ASSERT_TRUE(WaitFor([&] { return gate.entered.load(); }));
    EXPECT_FALSE(first.Finished()) << "the poster does not wait for the job";

    // Behind the slow job: a write, another write of the same key that the
    // first serves, and a job without a key, which never merges.
    int doneCalls = 0;
    const devices::Ticket write1 =
        queue.Post(Recorded(log, "write", "settings"), [&](const CommandOutcome&) { ++doneCalls; });
    queue.Post(Recorded(log, "other"));
    const devices::Ticket write2 = queue.Post(Recorded(log, "write again", "settings"),
                                              [&](const CommandOutcome&) { ++doneCalls; });
    queue.Post({"where",
                [&ran](platform::Event&) {
                    ran = std::this_thread::get_id();
                    return CommandOutcome{};
                },
                {},
                true});
    EXPECT_EQ(queue.Pending(), 4);
    gate.open.Set();
    const CommandOutcome outcome = write2.Wait();
    EXPECT_EQ(outcome.result, DeviceResult::kDone);
    ASSERT_TRUE(WaitFor([&] { return queue.Pending() == 0; }));
    // Only "write" and "other" ran: "write again" was served by the earlier write, and "where"
    // logs nothing.
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"write", "other"}));
    // Each poster's callback got the one write's outcome, so doneCalls is 2 although the write ran
    // once.
    EXPECT_EQ(doneCalls, 2) << "both posters hear of the one write";
    EXPECT_TRUE(write1.Finished());
    // ran was set on the queue's thread: not the test's thread, and not the default id, which
    // would mean the job never ran.
    EXPECT_NE(ran.load(), std::this_thread::get_id());
    EXPECT_NE(ran.load(), std::thread::id());

    // A callback given once the job has ended runs at once.
    bool told = false;
    write1.Then([&told](const CommandOutcome& o) { told = o.Done(); });
    EXPECT_TRUE(told);
}

TEST(TransferQueueTest, WaitingJobsEndAsGoneWhenTheDeviceGoesOrTheQueueStops) {
    Watchdog watchdog(30s, "ending waiting jobs");
    struct Case {
        const char* name;
        bool stop;  // the queue stops (the program ends) rather than the device going
    };
    for (const Case& c : {Case{"the device goes", false}, Case{"the queue stops", true}}) {
        SCOPED_TRACE(c.name);
        TransferQueue queue;
        Gate gate;
        Log log;
        const devices::Ticket running = queue.Post(gate.Job("running"));
        ASSERT_TRUE(WaitFor([&] { return gate.entered.load(); }));
        DeviceResult told = DeviceResult::kDone;
        const devices::Ticket waiting = queue.Post(
            Recorded(log, "waiting"), [&told](const CommandOutcome& o) { told = o.result; });
        if (c.stop) {
            // Stop sets the running job's stop event, so the gate returns kGone; a post after the
            // stop is ended as kGone at once.
            queue.Stop();
            EXPECT_EQ(running.Wait().result, DeviceResult::kGone)
                << "the running job sees the stop and ends early";
            EXPECT_EQ(queue.Post(Recorded(log, "late")).Wait().result, DeviceResult::kGone);
        } else {
            // EndWaiting ends only the queued job; the running gate still has to be opened and
            // then reports kDone.
            queue.EndWaiting(DeviceResult::kGone);
            gate.open.Set();
            EXPECT_EQ(running.Wait().result, DeviceResult::kDone) << "what runs, ends itself";
        }
        EXPECT_EQ(waiting.Wait().result, DeviceResult::kGone);
        EXPECT_EQ(told, DeviceResult::kGone);
        EXPECT_TRUE(log.Entries().empty()) << "an ended job never runs";
    }
}

TEST(TransferQueueTest, BusyFollowsTheJobsTheUserWaitsForOnly) {
    Watchdog watchdog(30s, "busy");
    TransferQueue queue;
    std::mutex mutex;
    std::vector<bool> changes;
    // The listener records each busy change; the lock guards the list, which the test thread also
    // reads.
    queue.SetBusyListener([&](bool busy) {
        std::lock_guard<std::mutex> lock(mutex);
        changes.push_back(busy);
    });
    Gate poll;
    queue.Post(poll.Job("status poll", false));
    ASSERT_TRUE(WaitFor([&] { return poll.entered.load(); }));
    EXPECT_FALSE(queue.Busy()) << "a background poll is no business of the user's";
    Gate write;
    queue.Post(write.Job("write", true));
    // Busy turns true as soon as a shown job is posted, while it still waits behind the poll.
    EXPECT_TRUE(queue.Busy());
    poll.open.Set();
    ASSERT_TRUE(WaitFor([&] { return write.entered.load(); }));
    EXPECT_TRUE(queue.Busy());
    write.open.Set();
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return changes.size() == 2;
    }));
    EXPECT_FALSE(queue.Busy());
    std::lock_guard<std::mutex> lock(mutex);
    // Only two changes: true when the write was posted and false when it ended; the poll caused
    // none.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

}  // namespace
