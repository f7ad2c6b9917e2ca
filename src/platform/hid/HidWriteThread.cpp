#include "platform/hid/HidWriteThread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// Shared by the owner and the thread, which keeps it alive until its last
// write has returned.
struct HidWriteThread::State {
    explicit State(WriteFunction fn) : write(std::move(fn)) {}

    WriteFunction write;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<uint8_t> report;
    uint64_t handedOver = 0;  // number of the last report given to the thread
    uint64_t started = 0;     // number of the last report the thread took up
    uint64_t finished = 0;    // number of the last report whose write returned
    int lastResult = -1;
    bool writing = false;
    bool interrupted = false;
    bool quit = false;
    std::thread thread;

    void Run() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return quit || handedOver != started; });
            if (handedOver == started) {
                return;
            }
            started = handedOver;
            std::vector<uint8_t> data = report;
            writing = true;
            lock.unlock();
            const int result = write(data.data(), data.size());
            lock.lock();
            writing = false;
            finished = started;
            lastResult = result;
            changed.notify_all();
        }
    }
};

HidWriteThread::HidWriteThread(WriteFunction write)
    : m_state(std::make_shared<State>(std::move(write))) {}

HidWriteThread::~HidWriteThread() {
    std::shared_ptr<State> state = m_state;
    std::unique_lock<std::mutex> lock(state->mutex);
    state->quit = true;
    state->interrupted = true;
    state->changed.notify_all();
    if (!state->thread.joinable()) {
        return;
    }
    if (state->writing) {
        // The thread holds the state until the write returns, then ends.
        state->thread.detach();
        return;
    }
    lock.unlock();
    state->thread.join();
}

HidIoResult HidWriteThread::Write(const uint8_t* data, std::size_t length, std::size_t& written,
                                  int timeoutMs, Event& stop) {
    using Clock = std::chrono::steady_clock;
    written = 0;
    State& state = *m_state;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    std::unique_lock<std::mutex> lock(state.mutex);
    // Waits until done() holds; false when the caller has to give up first.
    auto waitFor = [&](auto done, HidIoResult& why) {
        for (;;) {
            if (done()) {
                return true;
            }
            if (state.interrupted) {
                why = HidIoResult::kStopped;
                return false;
            }
            if (stop.Wait(0) == WaitResult::kSignaled) {
                why = HidIoResult::kStopped;
                return false;
            }
            auto wake = Clock::now() + std::chrono::milliseconds(kStopSliceMs);
            if (timeoutMs >= 0) {
                if (Clock::now() >= deadline) {
                    why = HidIoResult::kTimeout;
                    return false;
                }
                wake = std::min(wake, deadline);
            }
            state.changed.wait_until(lock, wake);
        }
    };
    HidIoResult why = HidIoResult::kTimeout;
    if (!waitFor([&] { return !state.writing && state.handedOver == state.started; }, why)) {
        return why;
    }
    if (!state.thread.joinable()) {
        state.thread = std::thread([keep = m_state] { keep->Run(); });
    }
    state.report.assign(data, data + length);
    const uint64_t mine = ++state.handedOver;
    state.changed.notify_all();
    if (!waitFor([&] { return state.finished == mine; }, why)) {
        if (state.started != mine) {
            // Not begun: take it back, so it is never written late.
            state.handedOver = state.started;
        }
        return why;
    }
    if (state.lastResult < 0) {
        return HidIoResult::kError;
    }
    written = static_cast<std::size_t>(state.lastResult);
    return HidIoResult::kOk;
}

void HidWriteThread::Interrupt() {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->interrupted = true;
    m_state->changed.notify_all();
}

}  // namespace platform
