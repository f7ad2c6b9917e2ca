/*
 * Drives the shared effect on its own thread. Run waits on the stop event for the time that each
 * Wake returns. Wake collects the sessions in step, steps the effect under the mutex when a step
 * is due, and fills their frames. Take runs on the UI thread and shares the same mutex. It clears
 * the due time, so the following wake steps at once.
 */
#include "app/LightSyncWorker.h"

#include <chrono>

#include "app/SessionRegistry.h"
#include "devices/DeviceSession.h"
#include "platform/Trace.h"

namespace app {
namespace {

// A steady clock keeps due times unaffected by changes to the wall clock.
uint64_t NowMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

}  // namespace

void LightSyncWorker::Take(const SyncSettings& settings) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_effect.Take(settings);
    m_dueAtMs = 0;
}

SyncSettings LightSyncWorker::Settings() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_effect.Settings();
}

void LightSyncWorker::Run(platform::Event& stop) {
    // A first wait of 0 makes the first wake immediate.
    int waitMs = 0;
    // The loop ends as soon as the wait returns anything other than a timeout.
    while (stop.Wait(waitMs) == platform::WaitResult::kTimeout) {
        ++m_wakeUps;
        waitMs = Wake(NowMs());
    }
    platform::Trace("同步灯光线程设定退出");
}

int LightSyncWorker::Wake(uint64_t nowMs) {
    const std::vector<devices::DeviceSession*> inStep = InStep();
    devices::LedColor colour{};
    int waitMs = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (inStep.empty()) {
            // Whoever joins next starts with a step at once.
            m_dueAtMs = 0;
            return kIdleWaitMs;
        }
        // An early wake returns the time still left; with the step due at 1500 ms and now at 1200
        // ms, it waits 300 ms.
        if (nowMs < m_dueAtMs) {
            return static_cast<int>(m_dueAtMs - nowMs);
        }
        colour = m_effect.Step(nowMs);
        waitMs = m_effect.MsUntilNextStep(nowMs);
        m_dueAtMs = nowMs + static_cast<uint64_t>(waitMs);
    }
    // Frames are filled outside the lock, so Take on the UI thread never waits on FillFrame.
    ++m_steps;
    for (devices::DeviceSession* session : inStep) {
        session->FillFrame(colour);
    }
    return waitMs;
}

std::vector<devices::DeviceSession*> LightSyncWorker::InStep() const {
    std::vector<devices::DeviceSession*> sessions = m_sessions.Snapshot();
    // A device another lighting program drives takes its frames from there.
    std::erase_if(sessions, [](devices::DeviceSession* s) {
        // Closed sessions, sessions not in step, and sessions fed frames by the host are dropped.
        return !s->IsOpen() || !s->IsSync() || s->IsHostFrame();
    });
    return sessions;
}

}  // namespace app
