// The program's controls the main layout names by class: the custom controls
// and editors created by their class, the device pages by their layout tag,
// and the composite controls built from layout files of their own.
#pragma once

#include <functional>
#include <string>

namespace DuiLib {
class CControlUI;
}

namespace app {

// Builds a control tree from a layout file of the skin.
using LayoutBuilder = std::function<DuiLib::CControlUI*(const std::string& file)>;

// The control of a layout class, or nullptr for a class the library knows.
DuiLib::CControlUI* CreateMainControl(const std::string& className,
                                      const LayoutBuilder& buildLayout);

}  // namespace app
