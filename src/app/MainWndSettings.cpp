// The main window's share of the settings window, the language and the skin
// palette: the calls into its auxiliary windows (AuxWindows.h), and what
// follows a change of language in the window itself and its pages.
#include "app/MainWnd.h"
#include "pages/VexmoorUSBDevice.h"

namespace app {

void CMainWnd::ApplyLanguage(int index, bool chosen) {
    if (!m_aux.ApplyLanguage(index, chosen)) {
        return;
    }
    RefreshTrayMenu();
    // The keyboard and mouse pages set some texts themselves; a page whose
    // device has not answered yet sets them at its first contact.
    m_pageHost.ForEachPage([](pages::CVexmoorUSBDevice& page) {
        const int kind = page.GetDeviceKind();
        if ((kind == pages::kDeviceKeyboard || kind == pages::kDeviceMouse) &&
            page.Link().IsOpen()) {
            page.RefreshUi();
        }
    });
}

void CMainWnd::OpenSettingsWindow(bool centred) {
    m_aux.OpenSettings(centred);
}

void CMainWnd::OpenSkinFrame() {
    m_aux.OpenSkinFrame();
}

}  // namespace app
