/*
 * Wires the device page notifications to the selected page. RegisterRoutes maps tab, option,
 * slider and button names, plus the busy notification from any sender, onto member handlers.
 * Keyboard handlers take the option controls into the selected keyboard and follow the returned
 * ticket so failures are told. Polling-rate options go to the mouse when no keyboard is selected.
 * The session-wide methods walk every hosted page. SetPowerState keeps each session's streaming
 * value in a map across suspend.
 */
#include "app/PageActions.h"

#include "app/MouseActions.h"
#include "app/NotifyRouter.h"
#include "app/OutcomeTeller.h"
#include "app/PageHost.h"
#include "app/SelectorStrip.h"
#include "pages/FunctionTabs.h"
#include "pages/VexmoorKeyboardDevice.h"
#include "uilib/OptionUI.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/UiTypes.h"

namespace app {
namespace {

constexpr char kStatusLabel[] = "status_text";
constexpr char kReadyText[] = "main_status_ready";
constexpr char kBusyText[] = "device_busy_text";

// Headsets are left out, so GiveLightControl never changes their streaming.
bool TakesLightControl(int kind) {
    return kind == pages::kDeviceKeyboard || kind == pages::kDeviceMouse ||
           kind == pages::kDeviceMousePad;
}

}  // namespace

CPageActions::CPageActions(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip, CPageHost& pages,
                           CMouseActions& mouse, COutcomeTeller& teller, CDesktopSettings& desktop)
    : m_pm(pm),
      m_strip(strip),
      m_pages(pages),
      m_mouse(mouse),
      m_teller(teller),
      m_desktop(desktop) {}

void CPageActions::RegisterRoutes(CNotifyRouter& notify, CMessageRouter&) {
    using Match = CNotifyRouter::Match;
    notify.AddAll("click", Match::kName, {"default_btn", "reset_repeat_btn"},
                  "OnKeyboardSystemButton", this, &CPageActions::OnKeyboardSystemButton);
    // Prefix routes: every numbered option sharing one of these prefixes reaches one handler,
    // which tells the two families apart by name.prefix.
    notify.AddAll("selectchanged", Match::kPrefix, {"polling_rate_option_", "repeat_delay_check_"},
                  "OnPollingOrRepeatOption", this, &CPageActions::OnPollingOrRepeatOption);
    notify.AddAll("selectchanged", Match::kName,
                  {"winlockflag_option", "wflag_option", "6flag_option"}, "OnKeyboardFlagOption",
                  this, &CPageActions::OnKeyboardFlagOption);
    notify.AddAll("selectchanged", Match::kName,
                  {"deng_Op_tab", "key_Op_tab", "macro_Op_tab", "system_Op_tab", "cursor_Op_tab",
                   "6533_voice_Op_tab", "magic_Op_tab", "Virtual7.1_Op_tab"},
                  "OnFunctionTab", this, &CPageActions::OnFunctionTab);
    notify.AddAll("valuechanged", Match::kName, {"repeat_rate_slider"}, "OnKeyboardRepeatSlider",
                  this, &CPageActions::OnKeyboardRepeatSlider);
    // The empty key is ignored for any-sender routes, so a busy notification from any page
    // refreshes the status bar.
    notify.AddAll(pages::CVexmoorUSBDevice::kBusyNotification, Match::kAnySender, {""},
                  "OnDeviceBusy", this, &CPageActions::OnDeviceBusy);
}

pages::CVexmoorKeyboardDevice* CPageActions::SelectedKeyboard() const {
    // nullptr when nothing is selected or the selected page is no keyboard; the keyboard handlers
    // then do nothing.
    return dynamic_cast<pages::CVexmoorKeyboardDevice*>(m_strip.SelectedPage());
}

void CPageActions::SetDesktopRepeat(pages::CVexmoorKeyboardDevice& keyboard,
                                    CDesktopSettings::RepeatPart part) {
    m_desktop.ApplyKeyRepeat(keyboard.Keyboard().System(), part);
}

void CPageActions::OnFunctionTab(TNotifyUI& msg, const ControlName& name) {
    pages::CVexmoorUSBDevice* page = m_strip.SelectedPage();
    const int code = pages::FunctionTabCode(name.full);
    // A code of 0 means the name is no known function tab. ChosenNow drops the deselected tab, so
    // each change acts once.
    if (page == nullptr || code == 0 || !ChosenNow(msg)) {
        return;
    }
    page->SelectFunctionPanel(code);
    pages::SelectPageFunctionTab(m_pm, page, code);
}

void CPageActions::OnKeyboardFlagOption(TNotifyUI&, const ControlName&) {
    if (pages::CVexmoorKeyboardDevice* keyboard = SelectedKeyboard()) {
        m_teller.Follow(*keyboard, keyboard->TakeOptions());
    }
}

void CPageActions::OnKeyboardRepeatSlider(TNotifyUI&, const ControlName&) {
    if (pages::CVexmoorKeyboardDevice* keyboard = SelectedKeyboard()) {
        m_teller.Follow(*keyboard, keyboard->TakeOptions());
        SetDesktopRepeat(*keyboard, CDesktopSettings::RepeatPart::kRate);
    }
}

void CPageActions::OnPollingOrRepeatOption(TNotifyUI& msg, const ControlName& name) {
    // Checked first, so the option being deselected reaches neither the keyboard nor the mouse.
    if (!ChosenNow(msg)) {
        return;
    }
    if (pages::CVexmoorKeyboardDevice* keyboard = SelectedKeyboard()) {
        m_teller.Follow(*keyboard, keyboard->TakeOptions());
        // Only repeat-delay options touch the desktop; polling-rate changes go to the device
        // alone.
        if (DuiLib::EqualsNoCase(name.prefix, "repeat_delay_check_")) {
            SetDesktopRepeat(*keyboard, CDesktopSettings::RepeatPart::kDelay);
        }
    } else {
        m_mouse.OnReportRate(msg);
    }
}

void CPageActions::OnKeyboardSystemButton(TNotifyUI&, const ControlName& name) {
    if (pages::CVexmoorKeyboardDevice* keyboard = SelectedKeyboard()) {
        // true limits the restore to repeat rate and delay, yet the desktop is given both parts
        // either way.
        m_teller.Follow(*keyboard,
                        keyboard->RestoreSystemDefaults(name.full == "reset_repeat_btn"));
        SetDesktopRepeat(*keyboard, CDesktopSettings::RepeatPart::kBoth);
    }
}

void CPageActions::OnDeviceBusy(TNotifyUI&, const ControlName&) {
    ShowSelectedBusy();
}

void CPageActions::ShowSelectedBusy() {
    pages::CVexmoorUSBDevice* page = m_strip.SelectedPage();
    // The short-circuit keeps Session() from being called on a page without a session.
    const bool busy = page != nullptr && page->HasSession() && page->Session().Busy();
    if (DuiLib::CControlUI* status = m_pm.FindControl(kStatusLabel)) {
        status->SetText(busy ? kBusyText : kReadyText);
    }
}

void CPageActions::WindowShown(bool shown) {
    m_pages.ForEachPage([shown](pages::CVexmoorUSBDevice& page) {
        const int kind = page.GetDeviceKind();
        // Only keyboard and mouse pages with a power control are held; the hold is the inverse of
        // shown.
        if ((kind == pages::kDeviceKeyboard || kind == pages::kDeviceMouse) &&
            page.GetPowerControl() != nullptr) {
            page.Session().SetStatusHold(!shown);
        }
    });
}

void CPageActions::GiveLightControl(int flag) {
    m_pages.ForEachPage([flag](pages::CVexmoorUSBDevice& page) {
        if (TakesLightControl(page.GetDeviceKind())) {
            page.Session().SetStreaming(flag);
        }
    });
}

void CPageActions::SetPowerState(bool on) {
    if (!on) {
        m_pages.ForEachPage([this](pages::CVexmoorUSBDevice& page) {
            // emplace never overwrites: after two suspends without a resume, the value from the
            // first is kept, not the 0 set then.
            m_streamingBeforeSuspend.emplace(&page.Session(), page.Session().Streaming());
            page.Session().SetStreaming(0);
        });
        return;
    }
    m_pages.ForEachPage([this](pages::CVexmoorUSBDevice& page) {
        auto it = m_streamingBeforeSuspend.find(&page.Session());
        if (it != m_streamingBeforeSuspend.end()) {
            // Sessions not recorded at suspend keep their current streaming.
            page.Session().SetStreaming(it->second);
        }
    });
    // Cleared so the next suspend records fresh values.
    m_streamingBeforeSuspend.clear();
}

}  // namespace app
