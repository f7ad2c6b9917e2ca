/*
 * Relays the discovery worker's callbacks to the main window. Run stores the window and the stop
 * event, then runs discovery on the calling thread. Its callbacks send found and lost indexes,
 * passing the stop event along, and post the end of the first scan and the access notice.
 */
#include "app/DiscoveryMessages.h"

#include "app/MainWndMessages.h"
#include "app/RegisteredMessages.h"

namespace app {

void CDiscoveryMessages::Run(DeviceDiscovery& discovery, platform::Event& stop,
                             const DuiLib::HWND& wnd) {
    m_wnd = wnd;
    m_stop = &stop;
    discovery.Run(stop);
}

void CDiscoveryMessages::OnDeviceFound(std::size_t index) {
    DuiLib::SendMessage(m_wnd, kMsgDeviceFound, index, 0, m_stop);
}

void CDiscoveryMessages::OnDeviceLost(std::size_t index) {
    DuiLib::SendMessage(m_wnd, kMsgDeviceLost, index, 0, m_stop);
}

void CDiscoveryMessages::OnFirstScanDone() {
    DuiLib::PostMessage(m_wnd, Messages().broadcast, 0, 0);
}

void CDiscoveryMessages::OnAccessNotice() {
    DuiLib::PostMessage(m_wnd, kMsgAccessNotice, 0, 0);
}

}  // namespace app
