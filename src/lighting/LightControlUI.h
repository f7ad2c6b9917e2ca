// CLightControlUI: the lighting editor of the device pages
// ("LightControlItem", layout skin/XML/CustomControlXML/LightControl.xml).
// A passive view: it shows a page's lighting settings, reads single controls
// back and enables, shows or hides its sections by device kind and mode.
// The main window's CLightActions store what the user changes in the page;
// the editor itself never reaches the profile or the device.
#pragma once

#include <string>
#include <vector>

#include "pages/PageEditors.h"
#include "pages/PageTypes.h"
#include "uilib/HorizontalLayoutUI.h"

namespace lighting {

class CLightControlUI : public DuiLib::CHorizontalLayoutUI, public pages::IPageLightSetup {
public:
    static constexpr uint32_t kOpaque = 0xFF000000;

    std::string GetClass() const override { return "LightControl"; }
    void* GetInterface(const std::string& name) override;

    // pages::IPageLightSetup
    // Also shows the preset colours of the colour file (see ShowPresetColours).
    void SetEditorKind(int kind) override;
    void SetModeNames(const std::vector<std::string>& names,
                      const std::vector<bool>& visible) override;
    void ShowLightSettings(const profile::LightInfo& settings) override;
    void SelectCustomGroup(int group) override;

    // The audio panel. Show keeps the settings and shows the edited colour
    // (foreground or background, by the colour type); Get reads the mode,
    // the seven-colour flag and the colour type back into them and, with
    // takeColour, the colour button's colour into the edited colour. Both
    // trace and return false when a control they need is missing.
    bool ShowAudioSettings(const profile::AudioLightInfo& audio) override;
    bool GetAudioSettings(bool takeColour, profile::AudioLightInfo& audio);
    uint32_t GetAudioOptionColour(int n) const;
    uint32_t GetAudioPaletteColour() const;
    // Channel 0 red, 1 green, 2 blue; empty (traced) when missing.
    std::string GetAudioColourText(int channel) const;

    int Kind() const { return m_kind; }
    void SelectMode(int index);
    int GetModeIndex() const;
    int GetCustomModeIndex() const override;
    void SelectSubMode(int index);
    int GetSubModeIndex() const;
    void SetBrightness(int value);
    int GetBrightness() const;
    void SetSpeed(int value);
    int GetSpeed() const;
    // Channel 0 red, 1 green, 2 blue.
    void SetColourText(int channel, const std::string& text);
    std::string GetColourText(int channel) const;
    // The palette's colour; setting it also sets the colour button.
    void SetPaletteColour(uint32_t colour);
    uint32_t GetPaletteColour() const;
    void SetColourButton(uint32_t colour);
    // The background colour of "color_option_" n (0 when missing).
    uint32_t GetOptionColour(int n) const;
    void SetSevenColour(bool on);
    bool GetSevenColour() const;
    // Non-zero: right to left ("deng_FXL_check") chosen.
    void SetDirection(int fx);
    // Shown only when the mode allows it and more than one device is shown.
    void SetSameModeAvailable(bool available);
    void UpdateSections(int kind, int mode);

private:
    DuiLib::CControlUI* Child(const std::string& name) const;
    template <typename T>
    T* ChildAs(const std::string& name) const {
        return dynamic_cast<T*>(Child(name));
    }
    void ShowSameMode(bool modeAllows);
    // The preset colour buttons take the palette dialog's swatches from the
    // colour file; without a colour file they keep the layout's colours.
    void ShowPresetColours();
    void ScopeOptionGroups();

    int m_kind = 0;
    bool m_sameModeAvailable = false;
    bool m_groupsScoped = false;
    profile::AudioLightInfo m_audio{};
};

}  // namespace lighting
