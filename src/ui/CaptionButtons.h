// The minimise, maximise and restore buttons of a window's caption
// ("minbtn", "maxbtn", "restorebtn"): a click on one is the window's system
// command, and of maximise and restore only the one that applies shows.
#pragma once

#include "uilib/UiTypes.h"

namespace DuiLib {
class CControlUI;
class CPaintManagerUI;
}  // namespace DuiLib

namespace ui {

class CaptionButtons {
public:
    // Finds the buttons the layout has.
    void Bind(DuiLib::CPaintManagerUI& pm);
    // The system command a click on sender stands for; false for any other
    // control.
    bool CommandFor(const DuiLib::CControlUI* sender, DuiLib::WPARAM& command) const;
    // After a system command: maximising and restoring swap the two buttons.
    void Follow(DuiLib::WPARAM command);

private:
    DuiLib::CControlUI* m_min = nullptr;
    DuiLib::CControlUI* m_max = nullptr;
    DuiLib::CControlUI* m_restore = nullptr;
};

}  // namespace ui
