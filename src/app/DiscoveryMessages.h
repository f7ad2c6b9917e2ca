// CDiscoveryMessages: carries the discovery worker's news to the main window
// as window messages. Found and lost entries are sent (the worker waits until
// the window has handled each: 3090 and 3091), the end of the first scan and
// the permission notice are posted.
#pragma once

#include "app/DeviceDiscovery.h"
#include "uilib/WindowChannel.h"

namespace platform {
class Event;
}

namespace app {

class CDiscoveryMessages : public IDiscoverySink {
public:
    // Runs the discovery worker on the calling (worker) thread until stop is
    // set; its news goes to wnd. A stopping worker does not wait for a window
    // that is waiting for it.
    void Run(DeviceDiscovery& discovery, platform::Event& stop, const DuiLib::HWND& wnd);

    void OnDeviceFound(std::size_t index) override;
    void OnDeviceLost(std::size_t index) override;
    void OnFirstScanDone() override;
    void OnAccessNotice() override;

private:
    // Set before the worker runs; read only on its thread.
    DuiLib::HWND m_wnd;
    platform::Event* m_stop = nullptr;
};

}  // namespace app
