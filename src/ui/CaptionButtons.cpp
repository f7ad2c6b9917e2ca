/*
 * Maps clicks on the caption buttons found in a layout to system commands, and shows only maximise
 * or restore after each command. Bind must run before the other two methods.
 */
#include "ui/CaptionButtons.h"

#include "uilib/ControlUI.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/WindowMessages.h"

namespace ui {

void CaptionButtons::Bind(DuiLib::CPaintManagerUI& pm) {
    m_min = pm.FindControl("minbtn");
    m_max = pm.FindControl("maxbtn");
    m_restore = pm.FindControl("restorebtn");
}

bool CaptionButtons::CommandFor(const DuiLib::CControlUI* sender, DuiLib::WPARAM& command) const {
    // Without this check, a null sender would match any button the layout lacks, since Bind leaves
    // those pointers null.
    if (sender == nullptr) {
        return false;
    }
    if (sender == m_min) {
        command = DuiLib::SC_MINIMIZE;
    } else if (sender == m_max) {
        command = DuiLib::SC_MAXIMIZE;
    } else if (sender == m_restore) {
        command = DuiLib::SC_RESTORE;
    } else {
        return false;
    }
    return true;
}

void CaptionButtons::Follow(DuiLib::WPARAM command) {
    // Minimise and any other command leave both buttons as they are.
    if (command != DuiLib::SC_MAXIMIZE && command != DuiLib::SC_RESTORE) {
        return;
    }
    const bool maximized = command == DuiLib::SC_MAXIMIZE;
    if (m_max != nullptr) {
        m_max->SetVisible(!maximized);
    }
    if (m_restore != nullptr) {
        m_restore->SetVisible(maximized);
    }
}

}  // namespace ui
