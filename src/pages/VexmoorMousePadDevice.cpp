/*
 * Mouse pad page: it reports its own class and interface names, and on refresh reloads the
 * session's name lists and shows the session's lighting in the lighting editor when that control
 * takes light setups.
 */
#include "pages/VexmoorMousePadDevice.h"

#include "pages/PageEditors.h"

namespace pages {

std::string CVexmoorMousePadDevice::GetClass() const {
    return "VexmoorMousePadDevice";
}

void* CVexmoorMousePadDevice::GetInterface(const std::string& name) {
    if (name == "VexmoorMousePadDevice") {
        return this;
    }
    return CVexmoorUSBDevice::GetInterface(name);
}

void CVexmoorMousePadDevice::RefreshUi() {
    if (!HasSession()) {
        return;
    }
    Session().LoadNameLists();
    if (auto* editor = dynamic_cast<IPageLightSetup*>(m_lightEditor)) {
        editor->ShowLightSettings(Session().Lighting());
    }
}

}  // namespace pages
