// The controls of the lighting library as layouts name them, for layout
// builder callbacks other than the main window's (which has its own table):
// "KeySetControl" is the key assignment editor itself, "KeySetControlUI" the
// editor built from its layout file "XML/CustomControlXML/KeySetControl.xml";
// "LightControl" and "LightSetControlUI" the same for the lighting editor;
// "LightSetControlNarrowUI" the lighting editor in two columns, for a page
// whose picture stands beside its panels.
#pragma once

#include <string>

namespace DuiLib {
class CControlUI;
class CPaintManagerUI;
class IDialogBuilderCallback;
}  // namespace DuiLib

namespace lighting {

constexpr char kKeySetLayout[] = "XML/CustomControlXML/KeySetControl.xml";
constexpr char kLightLayout[] = "XML/CustomControlXML/LightControl.xml";
constexpr char kLightNarrowLayout[] = "XML/CustomControlXML/LightControlNarrow.xml";

// A new control for the tag (compared without case), or nullptr. Layouts are
// built with callback for the classes they name, into manager.
DuiLib::CControlUI* CreateLightingControl(const std::string& tag,
                                          DuiLib::IDialogBuilderCallback* callback,
                                          DuiLib::CPaintManagerUI* manager);

}  // namespace lighting
