#include "headset/EditorTree.h"

#include "uilib/ContainerUI.h"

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

}  // namespace headset
