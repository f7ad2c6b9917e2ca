#include "pages/VexmoorKeyboardDevice.h"

#include "pages/PageSequences.h"

namespace pages {

CVexmoorKeyboardDevice::CVexmoorKeyboardDevice() {
    m_deviceKind = kDeviceKeyboard;
}

CVexmoorKeyboardDevice::~CVexmoorKeyboardDevice() {
    StopWorkers();
}

std::string CVexmoorKeyboardDevice::GetClass() const {
    return "VexmoorKeyboardDevice";
}

void* CVexmoorKeyboardDevice::GetInterface(const std::string& name) {
    if (name == "VexmoorKeyboardDevice") {
        return this;
    }
    return CVexmoorUSBDevice::GetInterface(name);
}

// The device information is read in a transaction of its own (Begin, 0x03,
// End) and kept only when the read succeeded.
void CVexmoorKeyboardDevice::ReadDevice() {
    if (!m_link.IsOpen()) {
        return;
    }
    std::array<uint8_t, device::DeviceLink::kInfoSize> info{};
    if (ReadStateSequence(m_link, [&] { return m_link.ReadInfo(info.data()); }) ==
        device::kResultSuccess) {
        m_deviceInfo = info;
    }
}

}  // namespace pages
