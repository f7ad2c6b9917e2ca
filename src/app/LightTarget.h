// The selected device page and the lighting editor on it, as the lighting
// handlers of the main window reach them.
#pragma once

namespace DuiLib {
class CPaintManagerUI;
}
namespace pages {
class CVexmoorUSBDevice;
}
namespace lighting {
class CLightControlUI;
}

namespace app {

class CSelectorStrip;

struct LightTarget {
    pages::CVexmoorUSBDevice* page = nullptr;
    lighting::CLightControlUI* editor = nullptr;
};

// Both null when no page is selected or the page has no lighting editor.
LightTarget CurrentLightTarget(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip);

}  // namespace app
