// A device session's link opened on a simulated device as discovery opens it,
// and a wait for the transfers a session has queued, for tests and
// benchmarks that drive sessions against the simulator.
#pragma once

#include <mutex>

#include "devices/DeviceSession.h"
#include "firmware/SimBackend.h"

namespace testing_support {

// Opens link on the collection (usagePage, usage) of the device at port,
// by cable or through its receiver, and marks it open. The keyboard, mouse
// and pad take their commands on the vendor collection; the headset on its
// consumer collection (0x000C, 0x01).
inline bool OpenSimLink(device::DeviceLink& link, sim::SimBackend& backend, int port,
                        sim::SimPath path, uint16_t usagePage = 0xFF1C, uint16_t usage = 0x92) {
    const bool receiver = path == sim::SimPath::kReceiver;
    device::HidInterface& slot = receiver ? link.WirelessInterface() : link.WiredInterface();
    std::lock_guard<std::recursive_mutex> lock(link.IoLock());
    if (!slot.Open(backend.PathOf(port, usagePage, usage), true, true, true, false)) {
        return false;
    }
    link.SetOpen(true);
    link.SetMode(receiver ? device::LINK_MODE_24G : device::LINK_MODE_WIRED);
    return true;
}

// Returns once every transfer the session queued before has run: the
// queue runs its jobs in order, so a job posted now runs after them.
inline devices::CommandOutcome DrainTransfers(devices::DeviceSession& session) {
    devices::TransferJob job;
    job.name = "test: drain";
    job.run = [](platform::Event&) { return devices::CommandOutcome{}; };
    job.shown = false;
    return session.Queue().Post(std::move(job)).Wait();
}

}  // namespace testing_support
