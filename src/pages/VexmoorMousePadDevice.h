// CVexmoorMousePadDevice: the page of a lighted mouse pad, a view over its
// PadSession. It shows the pad's lighting on the picture's fifteen lights
// and in the lighting editor (the main window's lighting handlers write the
// user's changes); the power control shows the charger's status the
// session polls.
#pragma once

#include "pages/VexmoorUSBDevice.h"

namespace pages {

class CVexmoorMousePadDevice : public CVexmoorUSBDevice {
public:
    std::string GetClass() const override;
    void* GetInterface(const std::string& name) override;

    // The names the editor lists, and the session's lighting in the
    // lighting editor (the pad has no audio-reactive mode).
    void RefreshUi() override;
};

}  // namespace pages
