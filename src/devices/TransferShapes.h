// The fixed shapes in which a session talks to its device. The device kinds'
// transfers are built from these instead of sending link commands in their
// own order.
#pragma once

#include <cstdint>
#include <functional>

#include "device/DeviceLink.h"

namespace devices {

// Read state: Begin, the reads, End. The reads run only after a successful
// Begin; End is sent whenever Begin succeeded. Returns Begin's failure code,
// else the reads' result.
int ReadStateSequence(device::DeviceLink& link, const std::function<int()>& reads);

// Write a block: Begin, one write, End (the link pauses before End). The write
// and End are sent even after a failed Begin, as a transfer is always closed;
// the write's result is returned.
int WriteBlockSequence(device::DeviceLink& link, const std::function<int()>& write);

// Status poll: the presence query, then (when present) a single status read of
// n bytes at offset 0. -101 when the device is not reachable.
int StatusPollSequence(device::DeviceLink& link, uint8_t* status, uint8_t n);

constexpr int kWirelessQueryTries = 26;
constexpr int kWirelessQueryPauseMs = 50;

// Asks the receiver until it confirms its device, at most 26 times with a
// 50 ms pause (pause(ms), a sleep without one) after each negative answer.
// True when it confirmed.
bool QueryWirelessUntilConfirmed(device::DeviceLink& link,
                                 const std::function<void(int ms)>& pause = {});

}  // namespace devices
