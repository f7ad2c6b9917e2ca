// The calls zentor-ctl runs on its main thread while it drives the devices
// itself: what the sessions' transfer threads hand back, and calls due after
// a delay. Posting is safe from any thread; RunUntil runs the calls on the
// thread that owns the queue.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace ctl {

class CallQueue {
public:
    using Clock = std::chrono::steady_clock;

    void Post(std::function<void()> call) { Later(0, std::move(call)); }
    void Later(int ms, std::function<void()> call) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_calls.push_back({Clock::now() + std::chrono::milliseconds(ms), std::move(call)});
        }
        m_wake.notify_one();
    }

    // Runs the calls as they fall due until done() says so or the deadline
    // passes; whether done() said so.
    bool RunUntil(const std::function<bool()>& done, Clock::time_point deadline) {
        while (!done()) {
            std::function<void()> call;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                const Clock::time_point now = Clock::now();
                if (now >= deadline) {
                    return false;
                }
                Clock::time_point wake = deadline;
                for (auto it = m_calls.begin(); it != m_calls.end(); ++it) {
                    if (it->due <= now) {
                        call = std::move(it->call);
                        m_calls.erase(it);
                        break;
                    }
                    wake = std::min(wake, it->due);
                }
                if (!call) {
                    m_wake.wait_until(lock, wake);
                    continue;
                }
            }
            call();
        }
        return true;
    }

private:
    struct Due {
        Clock::time_point due;
        std::function<void()> call;
    };
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Due> m_calls;
};

}  // namespace ctl
