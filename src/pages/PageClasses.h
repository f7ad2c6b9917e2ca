// The device page classes, as the control factory and the main window's
// layout builder callback create them.
#pragma once

#include <string>

namespace DuiLib {
class CControlUI;
}

namespace pages {

// Registers the page classes the factory knows, each under the name of its
// class ("CVexmoorUSBDevice", "CVexmoorMousePadDevice", "CVexmoorVO6533Device").
// The keyboard and mouse pages are made only by their layout tags.
void RegisterPageClasses();

// A new page for a layout tag ("VexmoorKeyboardDevice", "VexmoorMouseDevice",
// "VexmoorMousePadDevice", "VexmoorVO6533Device"; compared without case), or
// nullptr.
DuiLib::CControlUI* CreatePageControl(const std::string& tag);

}  // namespace pages
