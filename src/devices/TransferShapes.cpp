#include "devices/TransferShapes.h"

namespace devices {

int ReadStateSequence(device::DeviceLink& link, const std::function<int()>& reads) {
    int result = link.Begin();
    if (result != device::kResultSuccess) {
        return result;
    }
    result = reads();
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

}  // namespace devices
