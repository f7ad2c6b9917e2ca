/*
 * Builds the about window from its layout and fills its version label once at start. Caption
 * clicks and system commands go through CaptionButtons, so maximise and restore swap after each
 * command. A language-change message only repaints the window, and the window's own timer is
 * stopped the first time it fires.
 */
#include "ui/AboutWnd.h"

#include "uilib/WindowMessages.h"

namespace ui {
namespace {

constexpr DuiLib::UINT kMsgLanguageChanged = 3089;
constexpr DuiLib::UINT kOwnTimer = 1;

}  // namespace

void CAboutWnd::InitWindow() {
    m_closeButton = m_pm.FindControl("closebtn");
    m_caption.Bind(m_pm);
    m_menuButton = m_pm.FindControl("menubtn");
    // The translation is read back from a hidden label, so the label shows
    // the text of the language loaded when the window opens.
    DuiLib::CControlUI* probe = m_pm.FindControl("text_test");
    DuiLib::CControlUI* label = m_pm.FindControl("software_ver_label");
    if (probe != nullptr && label != nullptr) {
        probe->SetText("software_rev_text");
        // The version text is appended directly to the translation, with no separator added.
        label->SetText(probe->GetText() + m_version);
    }
}

std::string CAboutWnd::VersionLabelText() const {
    DuiLib::CControlUI* label = m_pm.FindControl("software_ver_label");
    return label != nullptr ? label->GetText() : std::string();
}

void CAboutWnd::Notify(DuiLib::TNotifyUI& msg) {
    if (msg.sType == "click" && msg.pSender != nullptr) {
        if (msg.pSender == m_closeButton) {
            // Returning here skips the base Notify for the close click.
            Close(DuiLib::IDCANCEL);
            return;
        }
        DuiLib::WPARAM command = 0;
        if (m_caption.CommandFor(msg.pSender, command)) {
            SendMessage(DuiLib::WM_SYSCOMMAND, command);
        }
    }
    WindowImplBase::Notify(msg);
}

DuiLib::LRESULT CAboutWnd::HandleCustomMessage(DuiLib::UINT msg, DuiLib::WPARAM wParam,
                                               DuiLib::LPARAM lParam, bool& handled) {
    handled = false;
    switch (msg) {
        case DuiLib::WM_SYSCOMMAND: {
            DuiLib::LRESULT result = OnSysCommand(msg, wParam, lParam, handled);
            // The buttons follow the command after OnSysCommand has handled it. handled is then
            // set to true whatever OnSysCommand reported.
            m_caption.Follow(wParam);
            handled = true;
            return result;
        }
        case kMsgLanguageChanged:
            m_pm.Redraw();
            handled = true;
            return 0;
        case DuiLib::WM_TIMER:
            // Other timers stay unhandled and pass on.
            if (wParam == kOwnTimer) {
                KillTimer(kOwnTimer);
                handled = true;
            }
            return 0;
        default:
            return 0;
    }
}

}  // namespace ui
