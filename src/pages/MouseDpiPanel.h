// The mouse's setting controls: the five DPI stages ("DPI_layout_" i with
// "DPI_slider_" i, "DPI_edit_" i, "DPI_enable_check_" i, "DPI_select_check_"
// i and "DPI_color_option_" i), the report rate ("polling_rate_option_"
// 0..4) and the Windows-style pointer controls ("pointer_speed_slider",
// "pointer_precision_check", "scrolls_page_check", "scroll_speed_slider",
// "double_click_slider", with the note "pointer_desktop_note" on what the
// desktop lets the program set). It shows the stages and settings without
// raising notifications and reads back what the user set.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "devices/MouseDpi.h"
#include "devices/MouseSettings.h"
#include "profile/ProfileRecords.h"

namespace DuiLib {
class CControlUI;
class COptionUI;
class CPaintManagerUI;
class CProgressUI;
class CEditUI;
}  // namespace DuiLib

namespace pages {

class MouseDpiPanel {
public:
    // The thumbs of the current stage's slider and of the others.
    static constexpr const char* kCurrentThumb = "file='Control/SliderBar1_Thumb.png'";
    static constexpr const char* kOtherThumb = "file='Control/SliderBar2_Thumb.png'";

    // Finds the controls below page; a missing control is left alone.
    void Bind(DuiLib::CPaintManagerUI& pm, DuiLib::CControlUI* page);

    // The sliders run over the mouse's units.
    void SetRange(const devices::DpiScale& scale);
    // Each stage present in stages (at most five) with its enable state, its
    // X value on the slider and as DPI, and its colour; then the current stage.
    void ShowStages(const std::vector<profile::DpiStage>& stages, int current,
                    const devices::DpiScale& scale);
    // The slider at units and the DPI it stands for (empty without a scale).
    void ShowStageUnits(int stage, int units, const devices::DpiScale& scale);
    // After a typed DPI was taken: when the sensor could not take it as
    // typed, the hint over the stages says what it was set to instead;
    // otherwise the hint is the usual one.
    void ShowTaken(int typed, int taken);
    // The current stage: its select check and its thumb; its enable check and
    // that of a last enabled stage cannot be switched off.
    void ShowCurrent(int current);
    void ShowReportRate(int index);
    void ShowSystem(const devices::MouseSystem& system);

    int SliderUnits(int stage) const;
    std::string EditText(int stage) const;
    bool EnableChecked(int stage) const;
    // The stage's colour: the background of its colour option (0 without one).
    uint32_t StageColour(int stage) const;
    void ShowStageColour(int stage, uint8_t red, uint8_t green, uint8_t blue);
    // The chosen report rate option, -1 when none is chosen.
    int ReportRate() const;
    // The pointer settings the controls show; what no control shows stays.
    devices::MouseSystem ReadSystem(const devices::MouseSystem& current) const;
    // The pointer settings are the desktop's. Only the pointer speed can be
    // set, and only where available; the other controls are disabled, and
    // the note says what can be set.
    void ShowDesktop(bool available);

private:
    struct Stage {
        DuiLib::CControlUI* layout = nullptr;
        DuiLib::CProgressUI* slider = nullptr;
        DuiLib::CEditUI* edit = nullptr;
        DuiLib::COptionUI* enable = nullptr;
        DuiLib::COptionUI* select = nullptr;
        DuiLib::CControlUI* colour = nullptr;
    };
    void ShowEnabled(int stage, bool enabled);
    int EnabledCount() const;

    std::array<Stage, devices::kDpiStageCount> m_stages{};
    DuiLib::CControlUI* m_hint = nullptr;
    std::array<DuiLib::COptionUI*, devices::kReportRateOptions> m_reportRate{};
    int m_current = 0;
    DuiLib::CProgressUI* m_pointerSpeed = nullptr;
    DuiLib::COptionUI* m_precision = nullptr;
    DuiLib::COptionUI* m_scrollPage = nullptr;
    DuiLib::CProgressUI* m_scrollSpeed = nullptr;
    DuiLib::CProgressUI* m_doubleClick = nullptr;
    DuiLib::CControlUI* m_desktopNote = nullptr;
};

}  // namespace pages
