/*
 * Shows a coloured notice and hides it again on a timer of the paint manager. ShowNotice starts
 * the timer, and DoEvent ends it and hides the label.
 */
#include "ui/NoticeLabelUI.h"

#include "uilib/PaintManagerUI.h"
#include "uilib/RenderEngine.h"

namespace ui {

CNoticeLabelUI::CNoticeLabelUI() {
    SetVisible(false);
    // It lies over the page: a press goes to what is under it.
    SetMouseEnabled(false);
    SetTextStyle(DuiLib::DT_SINGLELINE | DuiLib::DT_VCENTER | DuiLib::DT_CENTER);
}

void CNoticeLabelUI::ShowNotice(const std::string& text, bool failed) {
    m_failed = failed;
    SetPlainText(text);
    SetTextColor(failed ? kFailedColor : kDoneColor);
    SetVisible(true);
    if (m_pManager != nullptr) {
        // Killing the timer first restarts it, so a second notice within kShowMs gets its full
        // time. Without a manager no timer starts and the notice stays.
        m_pManager->KillTimer(this, kHideTimer);
        m_pManager->SetTimer(this, kHideTimer, kShowMs);
    }
}

void CNoticeLabelUI::DoEvent(DuiLib::TEventUI& event) {
    if (event.Type == DuiLib::UIEVENT_TIMER && event.wParam == kHideTimer) {
        if (m_pManager != nullptr) {
            // Killed here so that the hide happens once for each ShowNotice.
            m_pManager->KillTimer(this, kHideTimer);
        }
        SetVisible(false);
        return;
    }
    CLabelUI::DoEvent(event);
}

}  // namespace ui
