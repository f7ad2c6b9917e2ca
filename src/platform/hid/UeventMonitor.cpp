/*
 * Listens for kernel uevents on a background thread. Start opens a non-blocking netlink socket
 * bound to the kernel's group, plus an eventfd, then runs Listen, which polls both. Each wake
 * empties the socket and calls the callback once if any message in that batch added or removed a
 * hidraw node, or if events were lost. The destructor writes to the eventfd so the poll returns,
 * joins the thread, and only then closes both descriptors, which the thread uses until it ends.
 */
#include "platform/hid/UeventMonitor.h"

#include <linux/netlink.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace platform {
namespace {

// The kernel's own multicast group of device events (udev's copies go to
// another group, with a header of their own).
constexpr uint32_t kKernelEvents = 1;

}  // namespace

UeventMonitor::~UeventMonitor() {
    if (m_thread.joinable()) {
        // An eventfd takes an 8-byte counter; any non-zero value makes it readable and ends the
        // poll in Listen.
        const uint64_t one = 1;
        ssize_t written = ::write(m_wake, &one, sizeof one);
        (void)written;
        m_thread.join();
    }
    if (m_socket >= 0) {
        ::close(m_socket);
    }
    if (m_wake >= 0) {
        ::close(m_wake);
    }
}

bool UeventMonitor::Start(Callback changed) {
    // A second Start is refused while the thread runs, so the descriptors and callback are never
    // replaced under it.
    if (m_thread.joinable()) {
        return false;
    }
    m_socket =
        ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_KOBJECT_UEVENT);
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    // nl_groups is a bitmask; this value subscribes to the first group only.
    address.nl_groups = kKernelEvents;
    if (m_socket < 0 || m_wake < 0 ||
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (m_socket >= 0) {
            ::close(m_socket);
        }
        if (m_wake >= 0) {
            ::close(m_wake);
        }
        // Both are reset to -1 so the destructor does not close them a second time.
        m_socket = m_wake = -1;
        return false;
    }
    m_changed = std::move(changed);
    m_thread = std::thread([this] { Listen(); });
    return true;
}

void UeventMonitor::Listen() {
    char message[8192];
    for (;;) {
        pollfd fds[2] = {{m_socket, POLLIN, 0}, {m_wake, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // The wake descriptor is checked first, so destruction wins even when events are waiting
        // on the socket.
        if (fds[1].revents != 0) {
            return;
        }
        bool hidraw = false;
        // Draining until recv fails turns a burst of events into a single callback.
        for (;;) {
            const ssize_t n = ::recv(m_socket, message, sizeof message, 0);
            if (n < 0) {
                // ENOBUFS: events were lost; the list may have changed.
                hidraw = hidraw || errno == ENOBUFS;
                if (errno == EINTR || errno == ENOBUFS) {
                    continue;
                }
                // Any other error, EAGAIN once the socket is empty included, ends the drain.
                break;
            }
            hidraw = hidraw || IsHidrawEvent(message, static_cast<std::size_t>(n));
        }
        if (hidraw && m_changed) {
            // The callback runs on the listening thread, and the destructor's join waits for it to
            // return.
            m_changed();
        }
    }
}

bool UeventMonitor::IsHidrawEvent(const char* message, std::size_t length) {
    const std::string_view all(message, length);
    // The header names the action before '@'.
    const std::size_t at = all.find('@');
    // The header runs to the first NUL and the '@' must fall inside it:
    // "remove@/devices/x\0SUBSYSTEM=hidraw\0" gives the action "remove".
    const std::size_t headerEnd = all.find('\0');
    if (at == std::string_view::npos || headerEnd == std::string_view::npos || at > headerEnd) {
        return false;
    }
    const std::string_view action = all.substr(0, at);
    if (action != "add" && action != "remove") {
        return false;
    }
    std::size_t start = headerEnd + 1;
    while (start < all.size()) {
        std::size_t end = all.find('\0', start);
        if (end == std::string_view::npos) {
            end = all.size();
        }
        // Each field is compared whole, so "SUBSYSTEM=hidraw2" does not match; a last field with
        // no NUL ends at the message end.
        if (all.substr(start, end - start) == "SUBSYSTEM=hidraw") {
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace platform
