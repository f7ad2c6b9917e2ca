#include "app/LightTarget.h"

#include "app/SelectorStrip.h"
#include "lighting/LightControlUI.h"
#include "pages/VexmoorUSBDevice.h"
#include "uilib/PaintManagerUI.h"

namespace app {

LightTarget CurrentLightTarget(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip) {
    pages::CVexmoorUSBDevice* page = strip.SelectedPage();
    if (page == nullptr) {
        return {};
    }
    auto* editor =
        dynamic_cast<lighting::CLightControlUI*>(pm.FindSubControlByName(page, "LightControlItem"));
    if (editor == nullptr) {
        return {};
    }
    return {page, editor};
}

}  // namespace app
