#include "app/SessionRegistry.h"

namespace app {

SessionRegistry::~SessionRegistry() {
    StopAll();
}

devices::DeviceSession& SessionRegistry::Add(std::unique_ptr<devices::DeviceSession> session) {
    m_sessions.push_back(std::move(session));
    return *m_sessions.back();
}

void SessionRegistry::ForEach(const std::function<void(devices::DeviceSession&)>& fn) const {
    for (const auto& session : m_sessions) {
        fn(*session);
    }
}

void SessionRegistry::ForEachConnected(
    const std::function<void(devices::DeviceSession&)>& fn) const {
    for (const auto& session : m_sessions) {
        if (session->IsOpen()) {
            fn(*session);
        }
    }
}

int SessionRegistry::ConnectedCount() const {
    int count = 0;
    ForEachConnected([&count](devices::DeviceSession&) { ++count; });
    return count;
}

void SessionRegistry::StopAll() {
    for (const auto& session : m_sessions) {
        session->StopWorkers();
    }
}

}  // namespace app
