// What the headset's editors share: their children found by name once, and a
// panel enabled with everything in it, so that a panel the headset lacks
// looks disabled, not only refuses clicks.
#pragma once

#include <map>
#include <string>

namespace DuiLib {
class CControlUI;
}  // namespace DuiLib

namespace headset {

void SetTreeEnabled(DuiLib::CControlUI* control, bool enabled);

// The children of an editor by name, each looked up below it the first time
// it is found; nullptr while the editor's layout lacks one.
class EditorChildren {
public:
    DuiLib::CControlUI* Find(DuiLib::CControlUI& editor, const std::string& name);

private:
    std::map<std::string, DuiLib::CControlUI*> m_found;
};

}  // namespace headset
