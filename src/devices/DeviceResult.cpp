/*
 * Turns link result codes into DeviceResult values, and results into trace names and language keys
 * for the user. ResultOfLink checks the code first and then the link's state, so a plain failure
 * counts as a lost device before it can count as a time-out.
 */
#include "devices/DeviceResult.h"

#include "device/DeviceLink.h"

namespace devices {

const char* ResultName(DeviceResult result) {
    switch (result) {
        case DeviceResult::kDone:
            return "done";
        case DeviceResult::kNotOpen:
            return "not open";
        case DeviceResult::kTimedOut:
            return "timed out";
        case DeviceResult::kUnreachable:
            return "unreachable";
        case DeviceResult::kRefused:
            return "refused";
        case DeviceResult::kFailed:
            return "failed";
        case DeviceResult::kGone:
            return "device gone";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

std::string SettingsFailureText(DeviceResult result) {
    switch (result) {
        case DeviceResult::kUnreachable:
            return "device_unreachable_text";
        case DeviceResult::kTimedOut:
        case DeviceResult::kRefused:
        case DeviceResult::kFailed:
            return "device_settings_failed_text";
        // No text for these: success needs none, and a device that is absent or gone is not a
        // settings failure.
        case DeviceResult::kDone:
        case DeviceResult::kNotOpen:
        case DeviceResult::kGone:
            break;
    }
    return {};
}

DeviceResult ResultOfLink(int code, device::DeviceLink& link, bool wasOpen) {
    switch (code) {
        case device::kResultSuccess:
            return DeviceResult::kDone;
        case device::kResultUnreachable:
            return DeviceResult::kUnreachable;
        case device::kResultStatusFF:
        case device::kResultStatusFE:
            return DeviceResult::kRefused;
        default:
            break;
    }
    // Any other code lands here and the link's state decides. For example, a failure code on a
    // link that was open at the start and is closed now gives kGone, and on a link that was never
    // open it gives kNotOpen.
    if (!link.IsOpen()) {
        return wasOpen ? DeviceResult::kGone : DeviceResult::kNotOpen;
    }
    // Discovery sees a device go a little later than its transfers fail.
    if (!link.DevicePresent()) {
        return DeviceResult::kGone;
    }
    // Only the plain failure code can count as a time-out, and only when the link says its last
    // failure timed out.
    if (code == device::kResultFailed && device::DeviceLink::LastFailureTimedOut()) {
        return DeviceResult::kTimedOut;
    }
    return DeviceResult::kFailed;
}

}  // namespace devices
