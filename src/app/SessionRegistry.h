// SessionRegistry: the sessions of the devices the program has met, owned by
// the application and filled by the page host as devices are found. Features
// that span devices (lighting in step, game lighting, the other programs'
// lighting) reach every device through it, never through a page. Sessions
// live until the program ends; only their links follow the devices.
//
// Workers read the list while the UI thread appends to it: every walk goes
// over a copy taken under the registry's lock, and the callbacks run without
// it (a callback may add a session).
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "devices/DeviceSession.h"

namespace app {

class SessionRegistry {
public:
    SessionRegistry() = default;
    ~SessionRegistry();
    SessionRegistry(const SessionRegistry&) = delete;
    SessionRegistry& operator=(const SessionRegistry&) = delete;

    // Takes the session; returns it.
    devices::DeviceSession& Add(std::unique_ptr<devices::DeviceSession> session);
    // The sessions as they are now; each stays valid until the registry goes.
    std::vector<devices::DeviceSession*> Snapshot() const;
    void ForEach(const std::function<void(devices::DeviceSession&)>& fn) const;
    // The sessions whose device is connected now.
    void ForEachConnected(const std::function<void(devices::DeviceSession&)>& fn) const;
    int Count() const;
    int ConnectedCount() const;
    // Ends every session's threads (the program's end); the sessions stay.
    void StopAll();

private:
    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<devices::DeviceSession>> m_sessions;
};

}  // namespace app
