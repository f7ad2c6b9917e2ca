// The controls of the headset library as layouts name them, for layout
// builder callbacks other than the main window's (which has its own table):
// "Voice6533Control" and "MagicControl" are the editors themselves,
// "Voice6533SetControlUI", "MagicSetControlUI" and "VirtualSetControlUI" the
// equaliser and microphone editor, the voice effect editor and the surround
// panel built from their layout files.
#pragma once

#include <string>

namespace DuiLib {
class CControlUI;
class CPaintManagerUI;
class IDialogBuilderCallback;
}  // namespace DuiLib

namespace headset {

constexpr char kVoiceLayout[] = "XML/CustomControlXML/Voice6533Control.xml";
constexpr char kMagicLayout[] = "XML/CustomControlXML/MagicControl.xml";
constexpr char kSurroundLayout[] = "XML/CustomControlXML/VirtualSet.xml";

// A new control for the tag (compared without case), or nullptr. Layouts are
// built with callback for the classes they name, into manager.
DuiLib::CControlUI* CreateHeadsetControl(const std::string& tag,
                                         DuiLib::IDialogBuilderCallback* callback,
                                         DuiLib::CPaintManagerUI* manager);

}  // namespace headset
