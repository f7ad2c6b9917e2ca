/*
 * Builds the fixed link sequences that device transfers use: reads wrapped in Begin and End, a
 * single block write, a status poll gated on presence, and a bounded presence retry.
 */
#include "devices/TransferShapes.h"

#include <chrono>
#include <thread>

#include "platform/Trace.h"

namespace devices {

int ReadStateSequence(device::DeviceLink& link, const std::function<int()>& reads) {
    int result = link.Begin();
    if (result != device::kResultSuccess) {
        return result;
    }
    result = reads();
    // End's own result is dropped; the caller sees the reads' result.
    link.End();
    return result;
}

int WriteBlockSequence(device::DeviceLink& link, const std::function<int()>& write) {
    link.Begin();
    int result = write();
    link.End();
    return result;
}

int StatusPollSequence(device::DeviceLink& link, uint8_t* status, uint8_t n) {
    if (!link.QueryWireless()) {
        return device::kResultUnreachable;
    }
    return link.ReadStatus(status, n, 0);
}

bool QueryWirelessUntilConfirmed(device::DeviceLink& link,
                                 const std::function<void(int ms)>& pause) {
    bool confirmed = false;
    for (int attempt = 1; attempt <= kWirelessQueryTries && !confirmed; ++attempt) {
        // Each attempt is one presence query; the loop stops at the first true answer.
        confirmed = link.QueryWireless();
        if (confirmed) {
            break;
        }
        if (attempt < kWirelessQueryTries) {
            platform::Trace("获取2.4G模式失败");
        }
        // The pause also follows the last negative answer, so a device that never confirms costs
        // kWirelessQueryTries pauses before false returns.
        if (pause) {
            pause(kWirelessQueryPauseMs);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(kWirelessQueryPauseMs));
        }
    }
    platform::Trace("获取2");
    return confirmed;
}

}  // namespace devices
