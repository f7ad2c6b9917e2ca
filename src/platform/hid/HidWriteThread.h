// Writes of one device handle on a thread of their own. A hidraw write blocks
// until the device has taken the report (the kernel gives a wedged USB device
// seconds per report), and nothing can cancel it; running it here lets the
// caller give up when its time-out runs out, its stop event is set or the
// handle is closed, while the write itself ends whenever the kernel lets it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Event.h"
#include "platform/hid/HidBackend.h"

namespace platform {

class HidWriteThread {
public:
    // Writes one report; the bytes written, or -1 on failure. It keeps what it
    // writes to (the device) alive for as long as a write may still run.
    using WriteFunction = std::function<int(const uint8_t* data, std::size_t length)>;

    // A caller waiting for its write looks at its stop event this often.
    static constexpr int kStopSliceMs = 10;

    explicit HidWriteThread(WriteFunction write);
    // Returns at once: a write still running ends on its own, and the thread
    // with it.
    ~HidWriteThread();
    HidWriteThread(const HidWriteThread&) = delete;
    HidWriteThread& operator=(const HidWriteThread&) = delete;

    // One report, waiting at most timeoutMs (-1: without limit) for the
    // device to take it. A report that has not started when the caller gives
    // up is never written. While an earlier write the caller gave up on still
    // runs, the device is not taking reports: the new one waits its turn
    // within its own time-out.
    HidIoResult Write(const uint8_t* data, std::size_t length, std::size_t& written, int timeoutMs,
                      Event& stop);

    // Ends a waiting Write at once, and every later one.
    void Interrupt();

    struct State;

private:
    std::shared_ptr<State> m_state;
};

}  // namespace platform
