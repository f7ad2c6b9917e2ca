// TransferQueue: the thread on which one device's configuration transfers
// run, one after the other in the order they were posted. Whoever posts gets
// a ticket at once and never waits for the device: the outcome is handed to
// the callbacks given with the post (on the queue's thread), and a caller
// that is not the UI thread (a tool, a test) may wait on the ticket.
//
// A job posted with a merge key joins a job of the same key that is still
// waiting instead of queueing again: a settings write waiting behind a slow
// transfer is written once, with the state as it is when it runs.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devices/DeviceResult.h"
#include "platform/Event.h"
#include "platform/WorkerThread.h"

namespace devices {

// Called with the outcome of a job, on the queue's thread (or on the thread
// that ends the waiting jobs).
using DoneCallback = std::function<void(const CommandOutcome&)>;

class Ticket {
public:
    Ticket() = default;

    bool Valid() const { return m_state != nullptr; }
    // The job has ended and its callbacks have run.
    bool Finished() const;
    // Waits for the outcome (and the callbacks); never from the UI thread.
    CommandOutcome Wait() const;
    // False when the job has not finished within ms.
    bool WaitFor(int ms) const;
    // The outcome once finished (a default outcome before).
    CommandOutcome Outcome() const;
    // done gets the outcome: at once (on this thread) when the job has
    // finished, else with the job's other callbacks. Nothing for an empty
    // ticket.
    void Then(DoneCallback done) const;

private:
    friend class TransferQueue;
    struct State;
    explicit Ticket(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    std::shared_ptr<State> m_state;
};

struct TransferJob {
    // For traces: "write settings", "first contact", ...
    std::string name;
    // Runs on the queue's thread; stop is set when the queue stops, for
    // waits inside the job to end early.
    std::function<CommandOutcome(platform::Event& stop)> run;
    // Jobs of the same non-empty key merge while one of them waits.
    std::string mergeKey;
    // Whether the device counts as busy while the job waits or runs; the
    // background polls (status, presence) do not.
    bool shown = true;
};

class TransferQueue {
public:
    static constexpr int kStopMs = 1000;

    TransferQueue();
    ~TransferQueue();
    TransferQueue(const TransferQueue&) = delete;
    TransferQueue& operator=(const TransferQueue&) = delete;

    // Told on every change of whether a shown job waits or runs (true: the
    // device is busy). Set before the first post.
    void SetBusyListener(std::function<void(bool)> listener);

    // Queues the job (starting the thread on first use); done, when given,
    // gets its outcome. A stopped queue ends the job at once with kGone.
    Ticket Post(TransferJob job, DoneCallback done = {});
    // Every job that has not started yet ends with result, without running.
    void EndWaiting(DeviceResult result);
    // Ends the waiting jobs (kGone) and stops the thread once the running
    // job has returned. Later posts end at once.
    void Stop();

    bool Busy() const;
    // Jobs waiting or running.
    int Pending() const;
    // Whether the calling thread is the queue's.
    bool OnQueueThread() const;

private:
    struct Entry {
        TransferJob job;
        std::shared_ptr<Ticket::State> ticket;
    };
    void Run(platform::Event& stop);
    void Finish(const std::shared_ptr<Ticket::State>& ticket, const CommandOutcome& outcome);
    // Recounts the shown jobs and tells the listener of a change; the lock
    // is held.
    void NoteBusy(std::vector<std::function<void()>>& calls);

    mutable std::mutex m_mutex;
    std::deque<Entry> m_waiting;
    std::shared_ptr<Ticket::State> m_running;
    bool m_runningShown = false;
    bool m_busy = false;
    bool m_stopped = false;
    std::function<void(bool)> m_busyListener;
    platform::Event m_wake{false, false};
    platform::WorkerThread m_thread;
    std::thread::id m_threadId;
};

}  // namespace devices
