// CPageActions: the device pages' feature. It routes the function tabs and
// the keyboard's system options to the selected page, tells the sessions
// whether the window is shown (a hidden window holds the status polling),
// hands them the lighting control (while this program does not drive the
// lighting, or while the system sleeps, nothing is streamed), and shows in
// the status bar when the selected device is busy with transfers.
#pragma once

#include <map>

#include "app/ControlName.h"
#include "app/DesktopSettings.h"
#include "app/MessageRouter.h"
#include "uilib/UiEvent.h"

namespace DuiLib {
class CPaintManagerUI;
}
namespace devices {
class DeviceSession;
}
namespace pages {
class CVexmoorKeyboardDevice;
}  // namespace pages

namespace app {

class CMouseActions;
class COutcomeTeller;
class CPageHost;
class CSelectorStrip;

class CPageActions : public IWindowFeature {
public:
    using TNotifyUI = DuiLib::TNotifyUI;

    CPageActions(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip, CPageHost& pages,
                 CMouseActions& mouse, COutcomeTeller& teller, CDesktopSettings& desktop);

    void RegisterRoutes(CNotifyRouter& notify, CMessageRouter& messages) override;

    // "deng_Op_tab" ... "Virtual7.1_Op_tab": the selected page's function
    // panel and tab row follow the tab the user chose.
    void OnFunctionTab(TNotifyUI& msg, const ControlName& name);
    // The keyboard's system options: taken into the profile and written; the
    // key repeat also set on the desktop.
    void OnKeyboardFlagOption(TNotifyUI& msg, const ControlName& name);
    void OnKeyboardRepeatSlider(TNotifyUI& msg, const ControlName& name);
    void OnPollingOrRepeatOption(TNotifyUI& msg, const ControlName& name);
    // "default_btn": every system setting back to its default;
    // "reset_repeat_btn": the repeat rate and delay only.
    void OnKeyboardSystemButton(TNotifyUI& msg, const ControlName& name);
    // A page's device became busy or idle ("devicebusy").
    void OnDeviceBusy(TNotifyUI& msg, const ControlName& name);
    // The status bar says whether the selected device is busy.
    void ShowSelectedBusy();

    // The keyboard and mouse poll their status only while the window is shown.
    void WindowShown(bool shown);
    // The lighting-control flag for the keyboard, mouse and mouse pad.
    void GiveLightControl(int flag);
    // Suspend stops every device's streaming; resume gives each back what
    // it had.
    void SetPowerState(bool on);

private:
    pages::CVexmoorKeyboardDevice* SelectedKeyboard() const;
    void SetDesktopRepeat(pages::CVexmoorKeyboardDevice& keyboard,
                          CDesktopSettings::RepeatPart part);

    DuiLib::CPaintManagerUI& m_pm;
    CSelectorStrip& m_strip;
    CPageHost& m_pages;
    CMouseActions& m_mouse;
    COutcomeTeller& m_teller;
    CDesktopSettings& m_desktop;
    std::map<const devices::DeviceSession*, int> m_streamingBeforeSuspend;
};

}  // namespace app
