#include "pages/VexmoorMouseDevice.h"

#include "pages/MouseRecoil.h"
#include "uilib/PaintManagerUI.h"

namespace pages {

CVexmoorMouseDevice::CVexmoorMouseDevice() {
    m_deviceKind = kDeviceMouse;
}

CVexmoorMouseDevice::~CVexmoorMouseDevice() {
    StopWorkers();
}

std::string CVexmoorMouseDevice::GetClass() const {
    return "VexmoorUSBDevice";
}

void* CVexmoorMouseDevice::GetInterface(const std::string& name) {
    if (name == "VexmoorMouseDevice") {
        return this;
    }
    return CVexmoorUSBDevice::GetInterface(name);
}

void CVexmoorMouseDevice::InitPage() {
    CVexmoorUSBDevice::InitPage();
    if (m_pManager != nullptr) {
        BindRecoilEditor(dynamic_cast<IPageShootEditor*>(
                             m_pManager->FindSubControlByName(this, "ShootControlItem")),
                         Folders());
    }
}

int CVexmoorMouseDevice::WriteRecoilPatterns() {
    std::vector<uint8_t> image;
    if (!BuildRecoilImage(Folders().UserDataFolder(), image)) {
        return device::kResultFailed;
    }
    return WriteRecoilImage(Link(), image);
}

}  // namespace pages
