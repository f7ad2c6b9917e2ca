// CVexmoorMouseDevice: the page of a mouse, a view over its MouseSession; it
// answers to the base page's class name. It shows and takes the five DPI
// stages, the report rate and the pointer settings, and shows the lighting on
// the picture's strip, secondary lights and logo.
#pragma once

#include "devices/MouseSession.h"
#include "pages/KeyedDevicePage.h"
#include "pages/MouseDpiPanel.h"

namespace pages {

class CVexmoorMouseDevice : public CKeyedDevicePage {
public:
    std::string GetClass() const override;
    void* GetInterface(const std::string& name) override;

    devices::MouseSession& Mouse();

    void InitPage() override;
    void RefreshUi() override;
    // The pointer settings are the desktop's.
    void ShowDesktopSettings(bool available) override { m_panel.ShowDesktop(available); }

    // The DPI controls as the user moves them. Each stores into the profile,
    // saves it and writes the settings; the ticket is empty when nothing is
    // written (nothing can be converted, the stage does not exist, the change
    // is refused or changes nothing).
    // A slider being dragged: its DPI is shown, nothing is stored or written.
    void PreviewStageSlider(int stage);
    devices::Ticket TakeStageSlider(int stage);
    // A typed DPI: taken as the nearest unit at or below it within the
    // sensor's range; the edit then shows that unit's DPI.
    devices::Ticket TakeStageEdit(int stage);
    devices::Ticket TakeStageEnabled(int stage);
    devices::Ticket SelectStage(int stage);
    // The colour (0xAARRGGBB, alpha ignored) of a stage.
    devices::Ticket SetDpiStageColor(int stage, uint32_t colour);
    devices::Ticket TakeReportRate();
    // The Windows-style pointer settings: stored and saved, not written to
    // the mouse.
    void TakePointerSettings();

    const MouseDpiPanel& Panel() const { return m_panel; }

protected:
    void FitPicture() override;
    // The strip's and logo's buttons, then the secondary lights
    // ("light_0_" N) and the logo from their frame entries.
    bool ShowLights() override;

private:
    void BindSecondaryLights(DuiLib::CContainerUI* container);
    void ShowStages();
    devices::Ticket SaveAndWrite();
    bool HasStage(int stage);
    bool TakesDpi(int stage, const devices::DpiScale& scale);

    MouseDpiPanel m_panel;
    std::vector<DuiLib::CControlUI*> m_secondaryLights;
    std::vector<int> m_secondaryIndex;
    DuiLib::CControlUI* m_logo = nullptr;
    int m_logoLed = -1;
};

}  // namespace pages
