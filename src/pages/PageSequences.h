// The fixed shapes in which the device pages talk to a device, and the
// sequence that writes a profile to a device. The page classes call these
// instead of sending link commands in their own order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "device/DeviceLink.h"

namespace pages {

class CVexmoorUSBDevice;

// Read state: Begin, the reads, End. The reads run only after a successful
// Begin; End is sent whenever Begin succeeded. Returns Begin's failure code,
// else the reads' result.
int ReadStateSequence(device::DeviceLink& link, const std::function<int()>& reads);

// Write a block: Begin, one write, End (the link pauses before End). The write
// and End are sent even after a failed Begin, as the pages always close a
// transfer; the write's result is returned.
int WriteBlockSequence(device::DeviceLink& link, const std::function<int()>& write);

// Status poll: the presence query, then (when present) a single status read of
// n bytes at offset 0. -101 when the device is not reachable.
int StatusPollSequence(device::DeviceLink& link, uint8_t* status, uint8_t n);

// Results of WriteMacros besides 0 (written, or nothing to write), a number
// above 0 (too large by that many events minus one) and -1 (out of memory);
// WriteKeyTable gives the first too.
constexpr int kMacroStoreUnreadable = -2;  // the store or a macro file cannot be read
constexpr int kMacrosNotTaken = -3;        // the device did not take the macros

// What the main window must tell the user after writing a profile.
struct ProfileWriteResult {
    int macroResult = 0;  // WriteMacros' result
    bool keyTableWritten = false;
    // "message_text_16", "message_text_7", "macro_store_unreadable_text",
    // "device_write_failed_text" or empty
    std::string messageKey;
};

// Writing a profile to a device: sets the profile name, loads it, refreshes
// the page and writes settings, macros and the key table of slot 0. The key
// table is not written when the macros it would refer to are not on the
// device (they do not fit, cannot be read or were not taken).
ProfileWriteResult WriteProfileToDevice(CVexmoorUSBDevice& page, const std::string& profileName);

}  // namespace pages
