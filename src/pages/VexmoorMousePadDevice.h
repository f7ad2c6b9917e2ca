// CVexmoorMousePadDevice: the page of a lighted mouse pad, a view over its
// session (which polls the pad's status: charger state, phone type); its
// other operations are added with the device's support.
#pragma once

#include "pages/VexmoorUSBDevice.h"

namespace pages {

class CVexmoorMousePadDevice : public CVexmoorUSBDevice {
public:
    std::string GetClass() const override;
    void* GetInterface(const std::string& name) override;
};

}  // namespace pages
