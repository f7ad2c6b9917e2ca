// The selected device page and the lighting editor on it, as the lighting
// handlers of the main window reach them, and whether a device offers a mode.
#pragma once

namespace DuiLib {
class CPaintManagerUI;
}
namespace pages {
class CVexmoorUSBDevice;
}
namespace devices {
class DeviceSession;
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

// Whether the device's mode list offers mode to the user: false for a mode
// the list hides or does not reach, and while the list is not yet read.
bool OffersMode(const devices::DeviceSession& session, long long mode);

}  // namespace app
