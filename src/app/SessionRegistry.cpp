/*
 * Keeps device sessions in a vector of owning pointers guarded by one mutex. Add appends under the
 * lock. Every walk (ForEach, ForEachConnected, ConnectedCount, StopAll) first copies the raw
 * pointers under the lock with Snapshot, then calls out with the lock released. A callback that
 * adds a session therefore does not deadlock, and it sees only the sessions that were copied.
 */
#include "app/SessionRegistry.h"

namespace app {

SessionRegistry::~SessionRegistry() {
    // Stops the workers while m_sessions still owns the sessions; the vector itself is destroyed
    // only after this body returns.
    StopAll();
}

devices::DeviceSession& SessionRegistry::Add(std::unique_ptr<devices::DeviceSession> session) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sessions.push_back(std::move(session));
    // The reference survives later pushes because growing the vector moves the unique_ptrs, not
    // the sessions they point to.
    return *m_sessions.back();
}

std::vector<devices::DeviceSession*> SessionRegistry::Snapshot() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<devices::DeviceSession*> sessions;
    sessions.reserve(m_sessions.size());
    for (const auto& session : m_sessions) {
        sessions.push_back(session.get());
    }
    return sessions;
}

void SessionRegistry::ForEach(const std::function<void(devices::DeviceSession&)>& fn) const {
    for (devices::DeviceSession* session : Snapshot()) {
        fn(*session);
    }
}

void SessionRegistry::ForEachConnected(
    const std::function<void(devices::DeviceSession&)>& fn) const {
    for (devices::DeviceSession* session : Snapshot()) {
        if (session->IsOpen()) {
            fn(*session);
        }
    }
}

int SessionRegistry::Count() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_sessions.size());
}

int SessionRegistry::ConnectedCount() const {
    int count = 0;
    // Counts outside the lock over a snapshot, so the number may already be stale when it returns.
    ForEachConnected([&count](devices::DeviceSession&) { ++count; });
    return count;
}

void SessionRegistry::StopAll() {
    for (devices::DeviceSession* session : Snapshot()) {
        session->StopWorkers();
    }
}

}  // namespace app
