// The main window's side of device discovery: the worker's news reaches the
// page host on the UI thread, and the selector strip's notifications reach
// the strip.
#include "app/MainWnd.h"
#include "app/MainWndMessages.h"
#include "pages/VexmoorUSBDevice.h"
#include "ui/MsgWnd.h"

namespace app {

void CMainWnd::ShowAccessNotice() {
    std::string text;
    if (m_discovery->TakeAccessNotice(text)) {
        ui::ShowMessage(GetHWND(), {}, text, m_dpi, false, ui::kMsgConfirmOnly);
    }
}

void CMainWnd::HandleDeviceFound(WPARAM index) {
    if (index >= m_discovery->Devices().size()) {
        return;
    }
    Observe("OnDeviceFound");
    m_pageHost.OnFound(index);
    ShowAndRaise();
}

void CMainWnd::HandleDeviceLost(WPARAM index) {
    if (index >= m_discovery->Devices().size()) {
        return;
    }
    Observe("OnDeviceLost");
    m_pageHost.OnLost(index);
    m_macros.AfterDeviceLost();
}

void CMainWnd::OnDeviceSelected(TNotifyUI&, const ControlName&) {
    m_strip.OnDeviceSelected();
}

void CMainWnd::OnDeviceSelectorScroll(TNotifyUI&, const ControlName& name) {
    m_strip.Scroll(name.full == "device_select_next");
}

// A page animates its picture only while the window is active or the mouse is
// over it; a hidden or background window costs no repaints.
void CMainWnd::GivePagesWindowFlags() {
    const int flag = (m_active || m_mouseInside) ? 1 : 0;
    m_pageHost.ForEachPage([flag](pages::CVexmoorUSBDevice& page) { page.SetWindowActive(flag); });
}

}  // namespace app
