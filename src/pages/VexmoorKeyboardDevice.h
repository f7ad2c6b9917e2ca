// CVexmoorKeyboardDevice: the page of a keyboard, a view over its
// KeyboardSession. It fits the picture to the keys the keyboard has, shows
// the lighting on the lighting panel only, fills the options of the system
// panel and takes back what the user sets there.
#pragma once

#include "devices/KeyboardSession.h"
#include "pages/KeyboardOptions.h"
#include "pages/KeyedDevicePage.h"
#include "pages/PictureFit.h"

namespace pages {

class CVexmoorKeyboardDevice : public CKeyedDevicePage {
public:
    std::string GetClass() const override;
    void* GetInterface(const std::string& name) override;

    devices::KeyboardSession& Keyboard();

    void InitPage() override;
    void RefreshUi() override;
    // The Fn key is chosen only on the lighting panel.
    void SelectFunctionPanel(int code) override;
    // The key repeat is the desktop's.
    void ShowDesktopSettings(bool available) override { m_options.ShowDesktop(available); }

    // The system panel's options as the user set them: stored in the
    // profile, saved and written to the keyboard.
    devices::Ticket TakeOptions();
    // The system settings (or only the repeat rate and delay) back to the
    // default profile's; saved, shown and written.
    devices::Ticket RestoreSystemDefaults(bool repeatOnly);
    // Whether the lighting editor has a custom colour group chosen: only a
    // group it shows is one the user meant to change.
    bool EditorShowsCustomGroup() const;

    const KeyboardOptions& Options() const { return m_options; }

protected:
    void FitPicture() override;
    // The frame is indexed by key position; the picture shows the lights on
    // the lighting panel only.
    bool ShowLights() override;

private:
    KeyboardOptions m_options;
    PictureFit m_fit;
};

}  // namespace pages
