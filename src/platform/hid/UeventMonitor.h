// Listens to the kernel's device events (a netlink socket of the uevent
// family) on a thread of its own and calls back when a hidraw node comes or
// goes. The thread sleeps in one poll until an event arrives or the monitor is
// destroyed, so a quiet system never wakes it.
#pragma once

#include <cstddef>
#include <functional>
#include <thread>

namespace platform {

class UeventMonitor {
public:
    using Callback = std::function<void()>;

    UeventMonitor() = default;
    ~UeventMonitor();
    UeventMonitor(const UeventMonitor&) = delete;
    UeventMonitor& operator=(const UeventMonitor&) = delete;

    // Opens the socket and starts the thread; changed runs on that thread for
    // every hidraw event. False (and nothing started) when the system does not
    // let this process listen.
    bool Start(Callback changed);

    // Whether one kernel event message (NUL-separated "KEY=value" fields after
    // an "action@devpath" header) adds or removes a hidraw node.
    static bool IsHidrawEvent(const char* message, std::size_t length);

private:
    void Listen();

    int m_socket = -1;
    int m_wake = -1;
    Callback m_changed;
    std::thread m_thread;
};

}  // namespace platform
