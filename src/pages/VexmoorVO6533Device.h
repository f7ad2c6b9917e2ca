// CVexmoorVO6533Device: the page of the VO6533 headset, a view over its
// session (which polls the headset's status); its other operations are added
// with the device's support.
#pragma once

#include "pages/VexmoorUSBDevice.h"

namespace pages {

class CVexmoorVO6533Device : public CVexmoorUSBDevice {
public:
    std::string GetClass() const override;
    void* GetInterface(const std::string& name) override;
};

}  // namespace pages
