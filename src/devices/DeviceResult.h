// What became of an operation on a device, in terms its caller can act on:
// done, or why not. The link's result codes (1, 0, -1, -101, -102, -103) are
// read into it once, at the session, so no caller has to know them.
#pragma once

#include <string>

namespace device {
class DeviceLink;
}

namespace devices {

enum class DeviceResult {
    kDone,
    kNotOpen,      // the device is not connected: nothing was sent
    kTimedOut,     // the device did not answer in time
    kUnreachable,  // the receiver cannot reach the device (asleep, out of range)
    kRefused,      // the device answered with status 0xFF or 0xFE
    kFailed,       // anything else: a report could not be written, a bad answer
    kGone,         // the device went away before or while the operation ran
};

// "done", "not open", ... for traces and tests.
const char* ResultName(DeviceResult result);

// The result a link operation's code stands for. A failure on a link that was
// open when the operation began and is closed now, or whose device is no
// longer there, means the device went away.
DeviceResult ResultOfLink(int code, device::DeviceLink& link, bool wasOpen = true);

// The outcome of one queued operation: the result, and what the user must be
// told of it (a language key, with a number for texts that hold "%d"; empty
// when there is nothing to tell).
struct CommandOutcome {
    DeviceResult result = DeviceResult::kDone;
    std::string messageKey;
    int number = 0;

    bool Done() const { return result == DeviceResult::kDone; }
};

// The language key that tells the user a settings write failed with result;
// empty for success and for a device that is not there (nothing to tell).
std::string SettingsFailureText(DeviceResult result);

}  // namespace devices
