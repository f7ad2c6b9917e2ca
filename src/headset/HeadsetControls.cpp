/*
 * Maps layout tag names, compared without case, to headset controls. The two editor tags give
 * objects built in code. Three panel tags are built from their layout files by a dialog builder,
 * using the caller's callback and manager. Any other tag gives nullptr.
 */
#include "headset/HeadsetControls.h"

#include "headset/MagicControlUI.h"
#include "headset/Voice6533ControlUI.h"
#include "uilib/DialogBuilder.h"
#include "uilib/UiTypes.h"

namespace headset {

DuiLib::CControlUI* CreateHeadsetControl(const std::string& tag,
                                         DuiLib::IDialogBuilderCallback* callback,
                                         DuiLib::CPaintManagerUI* manager) {
    if (DuiLib::EqualsNoCase(tag, "Voice6533Control")) {
        return new CVoice6533ControlUI();
    }
    if (DuiLib::EqualsNoCase(tag, "MagicControl")) {
        return new CMagicControlUI();
    }
    const char* layout = nullptr;
    if (DuiLib::EqualsNoCase(tag, "Voice6533SetControlUI")) {
        layout = kVoiceLayout;
    } else if (DuiLib::EqualsNoCase(tag, "MagicSetControlUI")) {
        layout = kMagicLayout;
    } else if (DuiLib::EqualsNoCase(tag, "VirtualSetControlUI")) {
        layout = kSurroundLayout;
    }
    // A nullptr here lets the caller fall back to its own creators for the tag.
    if (layout == nullptr) {
        return nullptr;
    }
    DuiLib::CDialogBuilder builder;
    return builder.Create(layout, {}, callback, manager);
}

}  // namespace headset
