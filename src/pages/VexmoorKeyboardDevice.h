// CVexmoorKeyboardDevice: the page of a keyboard. Beyond the page base it polls the keyboard's
// status and asks the receiver whether the keyboard is there; its other device operations are
// added with the device's support.
#pragma once

#include <array>
#include <cstdint>

#include "pages/VexmoorUSBDevice.h"

namespace pages {

class CVexmoorKeyboardDevice : public CVexmoorUSBDevice {
public:
    CVexmoorKeyboardDevice();
    ~CVexmoorKeyboardDevice() override;

    std::string GetClass() const override;
    void* GetInterface(const std::string& name) override;
    // First contact: reads the keyboard's device information.
    void ReadDevice() override;
    void PollStatus() override { PollStatusWhenPresent(); }
    int IsWirelessOnline() override { return WirelessDeviceOnline(); }
    // The device information record last read (zeros before first contact).
    const std::array<uint8_t, device::DeviceLink::kInfoSize>& DeviceInfo() const {
        return m_deviceInfo;
    }

private:
    std::array<uint8_t, device::DeviceLink::kInfoSize> m_deviceInfo{};
};

}  // namespace pages
