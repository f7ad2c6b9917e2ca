// The sequence that writes a profile to a device, and the results it tells.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "device/DeviceLink.h"

namespace pages {

class CVexmoorUSBDevice;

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
