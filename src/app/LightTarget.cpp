/*
 * Finds the selected page and its lighting editor, and checks a mode index against a session's
 * list of visible modes.
 */
#include "app/LightTarget.h"

#include "app/SelectorStrip.h"
#include "devices/DeviceSession.h"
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

bool OffersMode(const devices::DeviceSession& session, long long mode) {
    // The bounds check rejects negative indexes, such as -1 from ModeOfSyncType, and any index
    // past the end, which includes every index while the list is empty.
    const std::vector<bool> visible = session.Names().lightModeVisible;
    return mode >= 0 && static_cast<std::size_t>(mode) < visible.size() &&
           visible[static_cast<std::size_t>(mode)];
}

}  // namespace app
