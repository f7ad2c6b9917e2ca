/*
 * Runs one device's transfer jobs in post order on a worker thread started on first use, and hands
 * each caller a Ticket that shares its State with the queue. Post appends to m_waiting or merges
 * into a waiting job of the same key. Run pops the front and runs it outside the lock, and Finish
 * then publishes the outcome and runs the callbacks. The queue mutex is taken before a ticket's
 * mutex, never the reverse. Busy-listener calls are gathered under the queue lock and made after
 * it is released.
 */
#include "devices/TransferQueue.h"

#include "platform/Trace.h"

namespace devices {

// Shared by the queue and every copy of the Ticket; done turns true only after every callback has
// run.
struct Ticket::State {
    mutable std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    CommandOutcome outcome;
    std::vector<DoneCallback> callbacks;
};

bool Ticket::Finished() const {
    // An empty ticket counts as finished, and Wait and Outcome give it a default outcome.
    if (!m_state) {
        return true;
    }
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->done;
}

CommandOutcome Ticket::Wait() const {
    if (!m_state) {
        return {};
    }
    std::unique_lock<std::mutex> lock(m_state->mutex);
    m_state->finished.wait(lock, [this] { return m_state->done; });
    return m_state->outcome;
}

bool Ticket::WaitFor(int ms) const {
    if (!m_state) {
        return true;
    }
    std::unique_lock<std::mutex> lock(m_state->mutex);
    return m_state->finished.wait_for(lock, std::chrono::milliseconds(ms),
                                      [this] { return m_state->done; });
}

CommandOutcome Ticket::Outcome() const {
    if (!m_state) {
        return {};
    }
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->outcome;
}

void Ticket::Then(DoneCallback done) const {
    if (!m_state || !done) {
        return;
    }
    CommandOutcome outcome;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        // Checked under the lock, so done is either queued for Finish to run or sees the final
        // outcome. It is called after the lock is released, so it may use this ticket itself.
        if (!m_state->done) {
            m_state->callbacks.push_back(std::move(done));
            return;
        }
        outcome = m_state->outcome;
    }
    done(outcome);
}

TransferQueue::TransferQueue() = default;

TransferQueue::~TransferQueue() {
    Stop();
}

void TransferQueue::SetBusyListener(std::function<void(bool)> listener) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_busyListener = std::move(listener);
}

Ticket TransferQueue::Post(TransferJob job, DoneCallback done) {
    std::vector<std::function<void()>> calls;
    std::shared_ptr<Ticket::State> ticket;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Read under the same lock Stop sets it with, so no job can be queued after Stop has
        // emptied the queue.
        if (!m_stopped) {
            if (!job.mergeKey.empty()) {
                // Only waiting jobs merge; a running job has already taken its state, so a post
                // behind it queues anew.
                for (Entry& waiting : m_waiting) {
                    if (waiting.job.mergeKey != job.mergeKey) {
                        continue;
                    }
                    // The waiting job runs with the state as it is then, so
                    // the later post is served by it.
                    waiting.job.shown = waiting.job.shown || job.shown;
                    // Taken inside the queue's lock, which keeps the order queue, then ticket.
                    std::lock_guard<std::mutex> ticketLock(waiting.ticket->mutex);
                    if (done) {
                        waiting.ticket->callbacks.push_back(std::move(done));
                    }
                    NoteBusy(calls);
                    ticket = waiting.ticket;
                    break;
                }
            }
            if (!ticket) {
                ticket = std::make_shared<Ticket::State>();
                if (done) {
                    ticket->callbacks.push_back(std::move(done));
                }
                m_waiting.push_back({std::move(job), ticket});
                NoteBusy(calls);
                if (!m_thread.Running()) {
                    m_thread.Start([this](platform::Event& stop) { Run(stop); }, kStopMs);
                }
                m_wake.Set();
            }
        }
    }
    for (auto& call : calls) {
        call();
    }
    // A stopped queue gives a ticket already finished with kGone, and its callback runs on the
    // posting thread.
    if (!ticket) {
        ticket = std::make_shared<Ticket::State>();
        if (done) {
            ticket->callbacks.push_back(std::move(done));
        }
        Finish(ticket, CommandOutcome{DeviceResult::kGone, {}, 0});
    }
    return Ticket(ticket);
}

void TransferQueue::Run(platform::Event& stop) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Recorded for OnQueueThread.
        m_threadId = std::this_thread::get_id();
    }
    for (;;) {
        Entry entry;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_stopped || stop.IsSet()) {
                break;
            }
            if (m_waiting.empty()) {
                lock.unlock();
                // Waits without the lock so that Post can queue; Post and Stop both set m_wake.
                m_wake.Wait(platform::Event::kInfinite);
                continue;
            }
            entry = std::move(m_waiting.front());
            m_waiting.pop_front();
            // m_running keeps the job counted by Pending, and m_runningShown keeps the device busy
            // while the job runs outside the lock.
            m_running = entry.ticket;
            m_runningShown = entry.job.shown;
        }
        const CommandOutcome outcome =
            entry.job.run ? entry.job.run(stop) : CommandOutcome{DeviceResult::kFailed, {}, 0};
        if (outcome.result != DeviceResult::kDone) {
            platform::TraceF("device transfer \"%s\": %s", entry.job.name.c_str(),
                             ResultName(outcome.result));
        }
        std::vector<std::function<void()>> calls;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_running.reset();
            m_runningShown = false;
            NoteBusy(calls);
        }
        // Finish runs before the busy calls, so a listener that sees busy turn false finds the
        // callbacks' effects already done.
        Finish(entry.ticket, outcome);
        for (auto& call : calls) {
            call();
        }
    }
    platform::Trace("设备传输线程设定退出");
}

// The callbacks run before the ticket counts as finished, so that a waiter
// finds what they did; callbacks added meanwhile run in the same turn.
void TransferQueue::Finish(const std::shared_ptr<Ticket::State>& ticket,
                           const CommandOutcome& outcome) {
    std::vector<DoneCallback> callbacks;
    {
        std::lock_guard<std::mutex> lock(ticket->mutex);
        ticket->outcome = outcome;
        // Callbacks run outside the ticket lock, so a callback may call Then or Outcome on the
        // same ticket without deadlock.
        callbacks.swap(ticket->callbacks);
    }
    for (;;) {
        for (const DoneCallback& callback : callbacks) {
            callback(outcome);
        }
        callbacks.clear();
        std::lock_guard<std::mutex> lock(ticket->mutex);
        // done is set under the lock that Then checks. A Then arriving during the first pass lands
        // in ticket->callbacks and runs in the next pass; one arriving after this runs at once on
        // its own thread.
        if (ticket->callbacks.empty()) {
            ticket->done = true;
            break;
        }
        callbacks.swap(ticket->callbacks);
    }
    ticket->finished.notify_all();
}

void TransferQueue::EndWaiting(DeviceResult result) {
    std::deque<Entry> ended;
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Swapping empties the queue in one step; the running job is untouched and ends with its
        // own outcome.
        ended.swap(m_waiting);
        NoteBusy(calls);
    }
    for (Entry& entry : ended) {
        Finish(entry.ticket, CommandOutcome{result, {}, 0});
    }
    for (auto& call : calls) {
        call();
    }
}

void TransferQueue::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set before EndWaiting, so a Post racing with Stop ends at once instead of filling the
        // emptied list.
        m_stopped = true;
    }
    EndWaiting(DeviceResult::kGone);
    // Wakes a Run that is idle on m_wake, so it sees m_stopped and leaves its loop.
    m_wake.Set();
    m_thread.Stop(kStopMs);
}

bool TransferQueue::Busy() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_busy;
}

int TransferQueue::Pending() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_waiting.size()) + (m_running ? 1 : 0);
}

bool TransferQueue::OnQueueThread() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_threadId == std::this_thread::get_id();
}

void TransferQueue::NoteBusy(std::vector<std::function<void()>>& calls) {
    // The device is busy when the running job or any waiting job is shown; only a change queues a
    // listener call.
    bool busy = m_runningShown;
    for (const Entry& entry : m_waiting) {
        busy = busy || entry.job.shown;
    }
    if (busy == m_busy) {
        return;
    }
    m_busy = busy;
    if (m_busyListener) {
        // The listener is copied into the call, so the call stays valid after the lock is released
        // even if SetBusyListener replaces it meanwhile.
        calls.push_back([listener = m_busyListener, busy] { listener(busy); });
    }
}

}  // namespace devices
