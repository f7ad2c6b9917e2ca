/*
 * Creates the lighting library's controls for a layout builder callback. Two tags return a new
 * bare editor control. Three tags build a whole layout file with a local CDialogBuilder, passing
 * the callback and manager on, and return the builder's result. Tags are compared without case. An
 * unknown tag yields nullptr, so the caller can try its other factories.
 */
#include "lighting/LightingControls.h"

#include "lighting/KeySetControlUI.h"
#include "lighting/LightControlUI.h"
#include "uilib/DialogBuilder.h"
#include "uilib/UiTypes.h"

namespace lighting {

DuiLib::CControlUI* CreateLightingControl(const std::string& tag,
                                          DuiLib::IDialogBuilderCallback* callback,
                                          DuiLib::CPaintManagerUI* manager) {
    if (DuiLib::EqualsNoCase(tag, "KeySetControl")) {
        return new CKeySetControlUI();
    }
    if (DuiLib::EqualsNoCase(tag, "LightControl")) {
        return new CLightControlUI();
    }
    if (DuiLib::EqualsNoCase(tag, "LightSetControlUI")) {
        DuiLib::CDialogBuilder builder;
        return builder.Create(kLightLayout, {}, callback, manager);
    }
    if (DuiLib::EqualsNoCase(tag, "LightSetControlNarrowUI")) {
        DuiLib::CDialogBuilder builder;
        return builder.Create(kLightNarrowLayout, {}, callback, manager);
    }
    if (DuiLib::EqualsNoCase(tag, "KeySetControlUI")) {
        DuiLib::CDialogBuilder builder;
        return builder.Create(kKeySetLayout, {}, callback, manager);
    }
    return nullptr;
}

}  // namespace lighting
