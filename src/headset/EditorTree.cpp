/*
 * Enables a control together with everything under it, walking containers recursively. It also
 * caches one editor's named children, so each name is searched for once per editor.
 */
#include "headset/EditorTree.h"

#include "uilib/ContainerUI.h"
#include "uilib/PaintManagerUI.h"

namespace headset {

void SetTreeEnabled(DuiLib::CControlUI* control, bool enabled) {
    if (control == nullptr) {
        return;
    }
    control->SetEnabled(enabled);
    if (auto* container = dynamic_cast<DuiLib::CContainerUI*>(control)) {
        for (int i = 0; i < container->GetCount(); ++i) {
            SetTreeEnabled(container->GetItemAt(i), enabled);
        }
    }
}

// A cached name returns at once. A miss searches below the editor through its paint manager, and
// only a found child is cached, so a name the layout lacks is searched again on every call.
DuiLib::CControlUI* EditorChildren::Find(DuiLib::CControlUI& editor, const std::string& name) {
    const auto found = m_found.find(name);
    if (found != m_found.end()) {
        return found->second;
    }
    DuiLib::CPaintManagerUI* pm = editor.GetManager();
    DuiLib::CControlUI* child = pm != nullptr ? pm->FindSubControlByName(&editor, name) : nullptr;
    if (child != nullptr) {
        m_found[name] = child;
    }
    return child;
}

}  // namespace headset
