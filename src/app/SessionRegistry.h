// SessionRegistry: the sessions of the devices the program has met, owned by
// the application and filled by the page host as devices are found. Features
// that span devices (lighting in step, game lighting, the other programs'
// lighting) reach every device through it, never through a page. Sessions
// live until the program ends; only their links follow the devices.
#pragma once

#include <functional>
#include <memory>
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
    void ForEach(const std::function<void(devices::DeviceSession&)>& fn) const;
    // The sessions whose device is connected now.
    void ForEachConnected(const std::function<void(devices::DeviceSession&)>& fn) const;
    int Count() const { return static_cast<int>(m_sessions.size()); }
    int ConnectedCount() const;
    // Ends every session's threads (the program's end); the sessions stay.
    void StopAll();

private:
    std::vector<std::unique_ptr<devices::DeviceSession>> m_sessions;
};

}  // namespace app
