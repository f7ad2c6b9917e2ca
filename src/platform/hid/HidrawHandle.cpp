/*
 * Builds the two ways a handle reaches a hidraw node, and the handle that uses them. HidapiNodeIo
 * wraps a hidapi device and RawNodeIo a descriptor opened by hand; each returns read and write
 * functions that share ownership of the opened device, so the node closes only when the last copy
 * is gone, including the copy a HidWriteThread holds while a write still runs. HidrawHandle reads
 * by calling the slice function again and again, checking stop and Interrupt between slices and
 * dropping reports whose first byte belongs to another collection. It hands writes to a
 * HidWriteThread, created only when a write function exists.
 */
#include "platform/hid/HidrawHandle.h"

#include <fcntl.h>
#include <hidapi/hidapi.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>

namespace platform {
namespace {

// hidapi keeps one error text per device that every call rewrites, so calls
// on one device never overlap: a read takes the lock for one slice, a write
// for as long as the device takes the report.
struct HidapiDevice {
    explicit HidapiDevice(hid_device* opened) : device(opened) {}
    ~HidapiDevice() { hid_close(device); }
    hid_device* device;
    std::timed_mutex calls;
};

struct RawNode {
    explicit RawNode(int opened) : fd(opened) {}
    ~RawNode() { ::close(fd); }
    int fd;
};

}  // namespace

HidNodeIo HidapiNodeIo(void* hidDevice) {
    // Both lambdas capture this shared object, so hid_close runs only after the last copy of
    // either function is destroyed.
    auto device = std::make_shared<HidapiDevice>(static_cast<hid_device*>(hidDevice));
    HidNodeIo io;
    io.readSlice = [device](uint8_t* buffer, std::size_t length, int sliceMs) {
        // Deferred so the wait for the lock is bounded by the slice: try_lock_for gives up after
        // sliceMs, and the 0 returned lets Read recheck stop and its deadline.
        std::unique_lock<std::timed_mutex> lock(device->calls, std::defer_lock);
        // A write the device does not take holds the lock; this slice is over.
        if (!lock.try_lock_for(std::chrono::milliseconds(sliceMs))) {
            return 0;
        }
        return hid_read_timeout(device->device, buffer, length, sliceMs);
    };
    io.write = [device](const uint8_t* data, std::size_t length) {
        // Waits with no limit while a read slice holds the lock, but a slice holds it for at most
        // about sliceMs.
        std::lock_guard<std::timed_mutex> lock(device->calls);
        return hid_write(device->device, data, length);
    };
    return io;
}

HidNodeIo RawNodeIo(const std::string& node, int accessFlags) {
    // O_NONBLOCK makes a read that finds nothing queued fail with EAGAIN instead of blocking,
    // which readSlice counts as an empty slice.
    const int fd = ::open(node.c_str(), accessFlags | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return {};
    }
    auto file = std::make_shared<RawNode>(fd);
    HidNodeIo io;
    // O_ACCMODE masks out the access mode, so O_RDONLY and O_RDWR both get a reader and only
    // O_WRONLY gets none.
    if ((accessFlags & O_ACCMODE) != O_WRONLY) {
        io.readSlice = [file](uint8_t* buffer, std::size_t length, int sliceMs) {
            pollfd ready{file->fd, POLLIN, 0};
            const int polled = ::poll(&ready, 1, sliceMs);
            if (polled < 0) {
                // A signal during poll counts as an empty slice, so Read rechecks stop and its
                // time-out instead of failing.
                return errno == EINTR ? 0 : -1;
            }
            if (polled == 0) {
                return 0;
            }
            const ssize_t n = ::read(file->fd, buffer, length);
            if (n < 0) {
                return errno == EAGAIN || errno == EINTR ? 0 : -1;
            }
            return static_cast<int>(n);
        };
    }
    if ((accessFlags & O_ACCMODE) != O_RDONLY) {
        io.write = [file](const uint8_t* data, std::size_t length) {
            // A failed write returns -1, which HidWriteThread reports as kError.
            return static_cast<int>(::write(file->fd, data, length));
        };
    }
    return io;
}

HidrawHandle::HidrawHandle(HidNodeIo io, HidHandleIdentity identity,
                           std::shared_ptr<void> keepAlive)
    : m_io(std::move(io)), m_id(std::move(identity)), m_keepAlive(std::move(keepAlive)) {
    // A read-only handle gets no writer, and its Write returns kError.
    if (m_io.write) {
        m_writer = std::make_unique<HidWriteThread>(m_io.write);
    }
}

HidrawHandle::~HidrawHandle() = default;

HidIoResult HidrawHandle::Read(uint8_t* buffer, std::size_t length, std::size_t& bytesRead,
                               int timeoutMs, Event& stop) {
    using Clock = std::chrono::steady_clock;
    bytesRead = 0;
    if (!m_io.readSlice) {
        return HidIoResult::kError;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        if (m_interrupted.load() || stop.Wait(0) == WaitResult::kSignaled) {
            return HidIoResult::kStopped;
        }
        // The slice is cut to the time left: with timeoutMs 250 the slices are 100, 100 and 50,
        // and then the deadline check returns kTimeout. With 0, a single slice that does not wait
        // is tried.
        int slice = kReadSliceMs;
        if (timeoutMs >= 0) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count();
            slice = static_cast<int>(std::clamp<long long>(left, 0, slice));
        }
        const int n = m_io.readSlice(buffer, length, slice);
        if (n < 0) {
            return HidIoResult::kError;
        }
        // n > 0 makes sure buffer[0] was filled before it is taken as the report ID.
        if (n > 0 && Mine(buffer[0])) {
            bytesRead = static_cast<std::size_t>(n);
            return HidIoResult::kOk;
        }
        // A report of another collection of the same node is not ours.
        if (timeoutMs >= 0 && Clock::now() >= deadline) {
            return HidIoResult::kTimeout;
        }
    }
}

HidIoResult HidrawHandle::Write(const uint8_t* data, std::size_t length, std::size_t& bytesWritten,
                                int timeoutMs, Event& stop) {
    bytesWritten = 0;
    if (!m_writer) {
        return HidIoResult::kError;
    }
    // HidWriteThread's first wait succeeds as soon as its thread is idle, before looking at its
    // interrupted flag, so this check keeps an interrupted handle from handing over a new report.
    if (m_interrupted.load()) {
        return HidIoResult::kStopped;
    }
    return m_writer->Write(data, length, bytesWritten, timeoutMs, stop);
}

// Closing ends every transfer on this handle, not only the one that happens
// to take the stop signal.
void HidrawHandle::Interrupt() {
    // Read looks at this flag between slices, so a waiting read ends within about one slice
    // (kReadSliceMs).
    m_interrupted.store(true);
    if (m_writer) {
        m_writer->Interrupt();
    }
}

bool HidrawHandle::Mine(uint8_t reportId) const {
    return m_id.reportIds.empty() || std::find(m_id.reportIds.begin(), m_id.reportIds.end(),
                                               reportId) != m_id.reportIds.end();
}

}  // namespace platform
