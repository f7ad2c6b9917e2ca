#include "macro/MacroControls.h"

#include "macro/MacroControlUI.h"
#include "uilib/DialogBuilder.h"
#include "uilib/UiTypes.h"

namespace macro {

DuiLib::CControlUI* CreateMacroControl(const std::string& tag,
                                       DuiLib::IDialogBuilderCallback* callback,
                                       DuiLib::CPaintManagerUI* manager) {
    if (DuiLib::EqualsNoCase(tag, "MacroControl")) {
        return new CMacroControlUI();
    }
    if (DuiLib::EqualsNoCase(tag, "MacroSetControlUI")) {
        DuiLib::CDialogBuilder builder;
        return builder.Create(kMacroLayout, {}, callback, manager);
    }
    return nullptr;
}

}  // namespace macro
