// The main window's custom message handler: power events first, then the
// registered messages of companions, games and the input hook, the internal
// messages of the program's threads and windows, and the window timers.
#include <memory>

#include "app/MainWnd.h"
#include "app/MainWndMessages.h"
#include "app/RegisteredMessages.h"
#include "device/DeviceTables.h"
#include "platform/Trace.h"
#include "ui/SkinFrame.h"
#include "ui/WindowDpi.h"
#include "uilib/ButtonUI.h"
#include "uilib/MenuWnd.h"

namespace app {

// Fills the number-to-route table from the registered message numbers, and each route carries the
// name that Observe reports. Assigning by number means a later add under a number already present
// replaces the earlier route.
void CMainWnd::BuildMessageRoutes() {
    const RegisteredMessages& numbers = Messages();
    auto add = [this](uint32_t number, const char* handlerName,
                      std::function<void(WPARAM, LPARAM)> handler) {
        // A name that could not be registered has no number and reaches nothing.
        if (number != 0) {
            m_messageRoutes[number] = MessageRoute{handlerName, std::move(handler)};
        }
    };
    // Every number is read from the same Messages() table that HandleRegisteredMessage checks
    // against, so the two stay in step.
    add(numbers.broadcast, "ShowAndRaise", [this](WPARAM, LPARAM) { ShowAndRaise(); });
    add(numbers.updateProcess, "OnUpdateProcessMessage",
        [this](WPARAM w, LPARAM l) { OnUpdateProcessMessage(w, l); });
    // Only wParam 1 with lParam 0 or 1 is acted on. For example, w=1, l=0 calls SetLightControl(0,
    // false), while w=2 or l=5 is consumed and changes nothing. The false is SetLightControl's
    // broadcast flag.
    add(numbers.lightControlRequest, "SetLightControl", [this](WPARAM w, LPARAM l) {
        if (w == 1 && (l == 0 || l == 1)) {
            SetLightControl(static_cast<int>(l), false);
        }
    });
    add(numbers.workToolQuery, "AnswerWorkToolQuery",
        [this](WPARAM, LPARAM) { AnswerWorkToolQuery(); });
    add(numbers.hookKeySingleKey, "OnHookKeyCapture",
        [this](WPARAM w, LPARAM l) { m_keySet.OnKeyCaptured(w, l); });
    // The eight macro-recording hook messages share one handler name. Each lambda captures its own
    // number, so OnHookMacroRecord still learns which message arrived.
    for (uint32_t number :
         {numbers.hookKeyKbMacro, numbers.hookKeyKbMacroPrevious, numbers.hookKeyKbMacroLater,
          numbers.hookKeyKbMacroSingle, numbers.hookKeyMsMacro, numbers.hookKeyMsMacroPrevious,
          numbers.hookKeyMsMacroLater, numbers.hookKeyMsMacroSingle}) {
        add(number, "OnHookMacroRecord",
            [this, number](WPARAM w, LPARAM l) { OnHookMacroRecord(number, w, l); });
    }
    // The four game messages all reach OnGameEvent, which sees only wParam and lParam, not which
    // of the four was sent.
    for (uint32_t number :
         {numbers.gameStart, numbers.gameEnd, numbers.gameKill, numbers.gameDeath}) {
        add(number, "OnGameEvent", [this](WPARAM w, LPARAM l) { OnGameEvent(w, l); });
    }
}

// Returns false for a number with no route, so the caller moves on to the internal messages. The
// route's name is observed before its handler runs.
bool CMainWnd::HandleRegisteredMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    auto it = m_messageRoutes.find(msg);
    if (it == m_messageRoutes.end()) {
        return false;
    }
    if (msg == Messages().hookKeyMsMacro) {
        platform::Trace("WM_HOOK_KEY_MSMACRO");
    }
    Observe(it->second.handlerName);
    it->second.handler(wParam, lParam);
    return true;
}

CMainWnd::LRESULT CMainWnd::HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam,
                                                bool& handled) {
    handled = false;
    // Power events are claimed and return 1 even while power is off, so a resume can always switch
    // the window back on. Any other power event is also claimed, with no change of state.
    if (msg == WM_POWERBROADCAST) {
        if (wParam == PBT_APMRESUMEAUTOMATIC) {
            platform::Trace("系统恢复");
            SetPowerState(true);
        } else if (wParam == PBT_APMSUSPEND) {
            platform::Trace("系统挂起");
            SetPowerState(false);
        }
        handled = true;
        return 1;
    }
    // While the system sleeps, hook, game and internal messages are dropped;
    // closing and destroying the window still reach the library.
    if (!m_powerOn) {
        // A menu command brings a MenuCmd allocated by its sender in wParam. Because the command
        // is dropped while power is off, it is deleted here so it is not leaked.
        if (msg == DuiLib::WM_MENUCOMMAND) {
            delete reinterpret_cast<DuiLib::MenuCmd*>(wParam);
            handled = true;
        }
        // Everything else is left unhandled (handled stays false) and goes to the library.
        return 0;
    }
    // Registered routes are tried before the internal message numbers.
    if (HandleRegisteredMessage(msg, wParam, lParam)) {
        handled = true;
        return 0;
    }
    return HandleInternalMessage(msg, wParam, lParam, handled);
}

CMainWnd::LRESULT CMainWnd::HandleInternalMessage(UINT msg, WPARAM wParam, LPARAM lParam,
                                                  bool& handled) {
    // Set up front because every case below consumes its message. Only HandleWindowEvent's default
    // can clear it.
    handled = true;
    switch (msg) {
        case kMsgTray:
            // A left-button release on the icon acts at once. A right-button release opens the
            // menu 10 ms later, through OnTimer's kTimerTrayMenu case.
            if (lParam == static_cast<LPARAM>(DuiLib::WM_LBUTTONUP)) {
                Observe("OnTrayLeftClick");
                OnTrayLeftClick();
            } else if (lParam == static_cast<LPARAM>(DuiLib::WM_RBUTTONUP) &&
                       !m_tray.HasOwnMenu()) {
                // An icon with its own menu has shown it already.
                SetTimer(kTimerTrayMenu, 10);
            }
            return 0;
        case kMsgHookControl:
            // 1 turns key capture on and 0 turns it off. Any other value is consumed and ignored.
            if (wParam == 0 || wParam == 1) {
                m_keySet.SetCapture(wParam == 1, GetHWND());
            }
            return 0;
        case kMsgMenuCommand: {
            // The unique_ptr owns the command and frees it on every path. A null wParam is
            // skipped.
            std::unique_ptr<DuiLib::MenuCmd> command(reinterpret_cast<DuiLib::MenuCmd*>(wParam));
            if (command) {
                Observe("menu:" + command->szName);
                OnMenuCommand(command->szName);
            }
            return 0;
        }
        case kMsgDpiTrace:
            platform::Trace("界面 DPI 1发生变化");
            return 0;
        case kMsgShowSettingProgress:
            if (DuiLib::CControlUI* progress = m_pm.FindControl("setting_progress")) {
                progress->SetVisible(true);
            }
            return 0;
        case kMsgLanguageChanged:
            ApplyLanguage(static_cast<int>(wParam), true);
            return 0;
        case ui::kMsgChooseSkinImage:
            m_aux.ChooseSkinImage();
            return 0;
        // wParam is a device index. HandleDeviceFound and HandleDeviceLost ignore any index past
        // the end of the discovery list.
        case kMsgDeviceFound:
            HandleDeviceFound(wParam);
            return 0;
        case kMsgDeviceLost:
            HandleDeviceLost(wParam);
            return 0;
        case kMsgAccessNotice:
            ShowAccessNotice();
            return 0;
        case kMsgOpenSettings:
            OpenSettingsWindow(true);
            return 0;
        case kMsgNothingToUpdate:
            if (DuiLib::CControlUI* button = m_pm.FindControl("setbtn")) {
                button->SetForeImage("");
            }
            return 0;
        case kMsgIgnored3330:
            return 0;
        case kMsgSelectorEntry:
            m_strip.OnSelectorEntry(static_cast<int>(wParam), lParam != 0);
            return 0;
        case DuiLib::WM_COPYDATA:
            OnAudioCopyData(wParam, lParam);
            return 1;
        case DuiLib::WM_TIMER:
            OnTimer(static_cast<UINT>(wParam));
            return 0;
        default:
            return HandleWindowEvent(msg, wParam, lParam, handled);
    }
}

// Activation, the mouse entering and leaving, and DPI and display changes.
CMainWnd::LRESULT CMainWnd::HandleWindowEvent(UINT msg, WPARAM wParam, LPARAM lParam,
                                              bool& handled) {
    handled = true;
    switch (msg) {
        // Activation sets both flags at once. Deactivating therefore also clears m_mouseInside,
        // and the pages' flag drops to 0 until a later hover sets it again.
        case WM_ACTIVATE:
            m_active = wParam != 0;
            m_mouseInside = wParam != 0;
            GivePagesWindowFlags();
            return 0;
        case WM_MOUSEHOVER:
            platform::Trace("鼠标移入");
            m_mouseInside = true;
            GivePagesWindowFlags();
            return 0;
        case WM_MOUSELEAVE:
            platform::Trace("鼠标移出");
            m_mouseInside = false;
            GivePagesWindowFlags();
            return 0;
        case WM_DPICHANGED: {
            // The low word of wParam carries the new DPI, and lParam points to the suggested
            // window rectangle, as Windows sends them with WM_DPICHANGED. The window takes that
            // rectangle, then is centred and relaid out.
            int dpi = ui::CheckedDpi(static_cast<int>(wParam & 0xFFFF), "MAIN_WND DPI SET ERROR");
            m_pm.SetDPI(dpi);
            if (const auto* suggested = reinterpret_cast<const DuiLib::UiRect*>(lParam)) {
                SetWindowPos(suggested->left, suggested->top, suggested->Width(),
                             suggested->Height());
            }
            CenterWindow();
            m_pm.NeedUpdate();
            platform::Trace("界面 DPI 发生变化");
            return 0;
        }
        // Records that the display changed and refits the window to the monitor straight away.
        case WM_DISPLAYCHANGE:
            platform::Trace("显示器分辨率发生变化");
            m_displayChanged = true;
            FitWindowToMonitor();
            return 0;
        default:
            handled = false;
            return 0;
    }
}

void CMainWnd::OnTimer(UINT id) {
    // Every timer is killed before its work runs, so each SetTimer fires once. A timer repeats
    // only if its work sets it again.
    KillTimer(id);
    switch (id) {
        case kTimerFitWindow:
            FitWindowToMonitor();
            m_pm.NeedUpdate();
            SendAudioCaptureStart();
            break;
        case kTimerTrayMenu:
            OpenTrayMenu();
            break;
        case kTimerApplyProfile:
            ApplySelectedProfile();
            break;
        case kTimerGameLight:
            OnGameLightEnd();
            break;
        default:
            break;
    }
}

void CMainWnd::OnGameEvent(WPARAM wParam, LPARAM lParam) {
    // WPARAM is unsigned, so only 0, 1 and 2 reach ApplyGameLight. Larger values are ignored but
    // still restart the timer.
    if (wParam <= 2) {
        ApplyGameLight(static_cast<int>(wParam), static_cast<int>(lParam));
    }
    // Every game event, even one that leaves the device alone, restarts the
    // time until the device's own lighting comes back.
    SetTimer(kTimerGameLight, 5000);
}

}  // namespace app
