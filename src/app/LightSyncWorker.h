// The worker that animates the devices in step: at each step of the effect it
// computes one colour and lays it over the whole frame of every connected
// device whose session is in step; each session's own worker then streams
// its frame to its device. It waits on its stop event until the next step is
// due, and while no device is in step until it is stopped: the same-mode
// button starts it anew with the devices it puts in step.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "app/LightSyncEffect.h"
#include "platform/Event.h"

namespace devices {
class DeviceSession;
}

namespace app {

class SessionRegistry;

class LightSyncWorker {
public:
    static constexpr int kIdleWaitMs = platform::Event::kInfinite;

    explicit LightSyncWorker(const SessionRegistry& sessions) : m_sessions(sessions) {}

    // New settings from the same-mode button (UI thread); the next wake
    // steps at once.
    void Take(const SyncSettings& settings);
    SyncSettings Settings() const;

    // The worker's body: runs until stop is set.
    void Run(platform::Event& stop);
    // One wake at nowMs: the step when it is due, laid over the frames of the
    // sessions in step. Returns the milliseconds until the next wake.
    int Wake(uint64_t nowMs);

    // Wakes and steps so far, for the benchmarks.
    uint64_t WakeUps() const { return m_wakeUps.load(); }
    uint64_t Steps() const { return m_steps.load(); }

private:
    // The connected sessions in step now, from a copy of the registry's list.
    std::vector<devices::DeviceSession*> InStep() const;

    const SessionRegistry& m_sessions;
    mutable std::mutex m_mutex;  // the effect and when it steps next
    LightSyncEffect m_effect;
    uint64_t m_dueAtMs = 0;
    std::atomic<uint64_t> m_wakeUps{0};
    std::atomic<uint64_t> m_steps{0};
};

}  // namespace app
