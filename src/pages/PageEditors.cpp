#include "pages/PageEditors.h"

#include "uilib/PaintManagerUI.h"

namespace pages {

void PageAnchors::Bind(DuiLib::CPaintManagerUI& pm, DuiLib::CControlUI* page) {
    profile = pm.FindSubControlByName(page, "DeviceProfileItem");
    light = pm.FindSubControlByName(page, "LightControlItem");
    keySet = pm.FindSubControlByName(page, "KeySetControlItem");
    macro = pm.FindSubControlByName(page, "MacroControlItem");
    shoot = pm.FindSubControlByName(page, "ShootControlItem");
    magic = pm.FindSubControlByName(page, "MagicControlItem");
    voice = pm.FindSubControlByName(page, "Voice6533ControlItem");
}

IPageProfileSelector* PageAnchors::ProfileSelector() const {
    return dynamic_cast<IPageProfileSelector*>(profile);
}

IPageLightSetup* PageAnchors::LightSetup() const {
    return dynamic_cast<IPageLightSetup*>(light);
}

IPageKeyEditor* PageAnchors::KeyEditor() const {
    return dynamic_cast<IPageKeyEditor*>(keySet);
}

IPageMacroEditor* PageAnchors::MacroEditor() const {
    return dynamic_cast<IPageMacroEditor*>(macro);
}

}  // namespace pages
