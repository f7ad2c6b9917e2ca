// CPageActions: the main window's share of the device pages. It routes the
// function tabs and the keyboard's system options to the selected page, tells
// the pages whether the window is shown (a hidden window holds the status
// polling), and hands them the lighting control: while this program does not
// drive the lighting, or while the system sleeps, the pages stream nothing.
// Its profile actions run the pages' profile selectors.
#pragma once

#include <map>

#include "app/ControlName.h"
#include "app/MouseActions.h"
#include "app/ProfileActions.h"
#include "uilib/UiEvent.h"

namespace DuiLib {
class CPaintManagerUI;
}
namespace pages {
class CVexmoorUSBDevice;
class CVexmoorKeyboardDevice;
}  // namespace pages

namespace app {

class CPageHost;
class CSelectorStrip;

class CPageActions {
public:
    using TNotifyUI = DuiLib::TNotifyUI;

    CPageActions(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip, CPageHost& pages);

    // "deng_Op_tab" ... "Virtual7.1_Op_tab": the selected page's function
    // panel and tab row follow the tab the user chose.
    void OnFunctionTab(TNotifyUI& msg, const ControlName& name);
    // The keyboard's system options: taken into the profile and written.
    void OnKeyboardFlagOption(TNotifyUI& msg, const ControlName& name);
    void OnKeyboardRepeatSlider(TNotifyUI& msg, const ControlName& name);
    void OnPollingOrRepeatOption(TNotifyUI& msg, const ControlName& name);
    // "default_btn": every system setting back to its default;
    // "reset_repeat_btn": the repeat rate and delay only.
    void OnKeyboardSystemButton(TNotifyUI& msg, const ControlName& name);
    // The profile selector's buttons, and the profile switch of timer 1055.
    void OnProfileButton(TNotifyUI&, const ControlName& name) { m_profiles.OnButton(name); }
    // The mouse page's DPI stages, setting tabs and pointer controls.
    CMouseActions& Mouse() { return m_mouse; }
    void ApplySelectedProfile() { m_profiles.ApplySelectedProfile(); }

    // The keyboard and mouse pages poll their status only while the window
    // is shown.
    void WindowShown(bool shown);
    // The lighting-control flag for the keyboard, mouse and mouse pad pages.
    void GiveLightControl(int flag);
    // Suspend stops every page's streaming; resume gives each page back what
    // it had.
    void SetPowerState(bool on);

private:
    pages::CVexmoorKeyboardDevice* SelectedKeyboard() const;

    DuiLib::CPaintManagerUI& m_pm;
    CSelectorStrip& m_strip;
    CPageHost& m_pages;
    CProfileActions m_profiles;
    CMouseActions m_mouse;
    std::map<const pages::CVexmoorUSBDevice*, int> m_streamingBeforeSuspend;
};

}  // namespace app
