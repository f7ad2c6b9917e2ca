// The program's look for what Qt draws itself rather than the control tree:
// the tooltips and the file dialogs take the program's dark panels, text and
// accent colours instead of the system's light ones.
#pragma once

class QApplication;

namespace uilib {

// Gives the running application the program's palette, style and tooltip
// look. Once per application, before a window shows.
void ApplyProgramLook(QApplication& app);

}  // namespace uilib
