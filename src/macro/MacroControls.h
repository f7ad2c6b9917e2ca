// The library's controls by layout tag, for builder callbacks other than the
// main window's: "MacroControl" is the macro editor itself, "MacroSetControlUI"
// the editor built from its layout file ("MacroSetControlNarrowUI" from the
// one for a narrow, tall panel); "ShootControl" and
// "ShootKeySetControlUI" the same for the recoil pattern editor.
#pragma once

#include <string>

namespace DuiLib {
class CControlUI;
class CPaintManagerUI;
class IDialogBuilderCallback;
}  // namespace DuiLib

namespace macro {

constexpr char kMacroLayout[] = "XML/CustomControlXML/MacroControl.xml";
constexpr char kMacroNarrowLayout[] = "XML/CustomControlXML/MacroControlNarrow.xml";
constexpr char kShootLayout[] = "XML/CustomControlXML/ShootControl.xml";

// nullptr for a tag of another library.
DuiLib::CControlUI* CreateMacroControl(const std::string& tag,
                                       DuiLib::IDialogBuilderCallback* callback,
                                       DuiLib::CPaintManagerUI* manager);

}  // namespace macro
