/*
 * Creates the macro library's controls from a layout tag, compared without regard to case. The
 * editor classes are constructed directly. The layout-file variants are built by CDialogBuilder
 * with the caller's callback and paint manager, so tags nested in those files are resolved the
 * same way. Any other tag gives nullptr.
 */
#include "macro/MacroControls.h"

#include "macro/MacroControlUI.h"
#include "macro/ShootControlUI.h"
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
        // The root control built from the editor's layout file is returned.
        return builder.Create(kMacroLayout, {}, callback, manager);
    }
    if (DuiLib::EqualsNoCase(tag, "MacroSetControlNarrowUI")) {
        DuiLib::CDialogBuilder builder;
        return builder.Create(kMacroNarrowLayout, {}, callback, manager);
    }
    if (DuiLib::EqualsNoCase(tag, "ShootControl")) {
        return new CShootControlUI();
    }
    if (DuiLib::EqualsNoCase(tag, "ShootKeySetControlUI")) {
        DuiLib::CDialogBuilder builder;
        return builder.Create(kShootLayout, {}, callback, manager);
    }
    return nullptr;
}

}  // namespace macro
