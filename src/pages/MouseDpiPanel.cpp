/*
 * Binds the mouse page's DPI stage rows, report rate options and pointer controls, then moves
 * values between them and the profile and mouse settings records. Bind must run first. It stores
 * pointers that are null for any control the layout lacks or that has another type, and every
 * other method skips null pointers. The Show methods write values into the controls. The getters
 * and ReadSystem read back what the user set. ShowStages fills the enable checks before
 * ShowCurrent counts them, so a last enabled stage is locked.
 */
#include "pages/MouseDpiPanel.h"

#include "devices/KeyboardSettings.h"

#include <algorithm>

#include "uilib/EditUI.h"
#include "uilib/OptionUI.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ResourceManager.h"
#include "uilib/SliderUI.h"

namespace pages {
namespace {

// Sets the top byte over the 24-bit colour that ShowStageColour builds, so that byte is always set
// in the background colour.
constexpr uint32_t kOpaque = 0xFF000000;
constexpr char kHintText[] = "dpi_hint";
constexpr char kRoundedText[] = "dpi_rounded_text";

// The control named prefix followed by the decimal index, so prefix "DPI_slider_" with 2 finds
// "DPI_slider_2". The result is null when the name is missing or the control is not a T.
template <class T>
T* Numbered(DuiLib::CPaintManagerUI& pm, DuiLib::CControlUI* page, const char* prefix, int i) {
    return dynamic_cast<T*>(pm.FindSubControlByName(page, prefix + std::to_string(i)));
}

template <class T>
T* Named(DuiLib::CPaintManagerUI& pm, DuiLib::CControlUI* page, const char* name) {
    return dynamic_cast<T*>(pm.FindSubControlByName(page, name));
}

void SetValue(DuiLib::CProgressUI* slider, int value) {
    if (slider != nullptr) {
        slider->SetValue(value);
    }
}

// The false argument keeps the option from raising a notification, so showing a state does not
// look like a user change.
void Check(DuiLib::COptionUI* option, bool selected) {
    if (option != nullptr) {
        option->Selected(selected, false);
    }
}

bool Checked(const DuiLib::COptionUI* option) {
    return option != nullptr && option->IsSelected();
}

void Enable(DuiLib::CControlUI* control, bool enabled) {
    if (control != nullptr) {
        control->SetEnabled(enabled);
    }
}

}  // namespace

void MouseDpiPanel::Bind(DuiLib::CPaintManagerUI& pm, DuiLib::CControlUI* page) {
    // Each stage row is looked up by its index. A row the layout lacks keeps null members, and
    // every later use skips them.
    for (int i = 0; i < devices::kDpiStageCount; ++i) {
        Stage& s = m_stages[static_cast<std::size_t>(i)];
        s.layout = Numbered<DuiLib::CControlUI>(pm, page, "DPI_layout_", i);
        s.slider = Numbered<DuiLib::CProgressUI>(pm, page, "DPI_slider_", i);
        s.edit = Numbered<DuiLib::CEditUI>(pm, page, "DPI_edit_", i);
        s.enable = Numbered<DuiLib::COptionUI>(pm, page, "DPI_enable_check_", i);
        s.select = Numbered<DuiLib::COptionUI>(pm, page, "DPI_select_check_", i);
        s.colour = Numbered<DuiLib::CControlUI>(pm, page, "DPI_color_option_", i);
    }
    for (int i = 0; i < devices::kReportRateOptions; ++i) {
        m_reportRate[static_cast<std::size_t>(i)] =
            Numbered<DuiLib::COptionUI>(pm, page, "polling_rate_option_", i);
    }
    m_pointerSpeed = Named<DuiLib::CProgressUI>(pm, page, "pointer_speed_slider");
    m_hint = Named<DuiLib::CControlUI>(pm, page, "dpi_hint_label");
    m_precision = Named<DuiLib::COptionUI>(pm, page, "pointer_precision_check");
    m_scrollPage = Named<DuiLib::COptionUI>(pm, page, "scrolls_page_check");
    m_scrollSpeed = Named<DuiLib::CProgressUI>(pm, page, "scroll_speed_slider");
    m_doubleClick = Named<DuiLib::CProgressUI>(pm, page, "double_click_slider");
    m_desktopNote = Named<DuiLib::CControlUI>(pm, page, "pointer_desktop_note");
}

// Precision, scrolling and double-click speed stay in the profile only: the
// desktop keeps them per toolkit, beyond what a program can set.
void MouseDpiPanel::ShowDesktop(bool available) {
    Enable(m_pointerSpeed, available);
    Enable(m_precision, false);
    Enable(m_scrollPage, false);
    Enable(m_scrollSpeed, false);
    Enable(m_doubleClick, false);
    if (m_desktopNote != nullptr) {
        m_desktopNote->SetText(available ? "pointer_desktop_speed_only"
                                         : "pointer_desktop_unavailable");
    }
}

void MouseDpiPanel::SetRange(const devices::DpiScale& scale) {
    // Every slider runs from 0 to the scale's sliderMax, so slider values are the mouse's units
    // and not DPI.
    for (Stage& s : m_stages) {
        if (s.slider != nullptr) {
            s.slider->SetMinValue(0);
            s.slider->SetMaxValue(scale.sliderMax);
        }
    }
}

void MouseDpiPanel::ShowStages(const std::vector<profile::DpiStage>& stages, int current,
                               const devices::DpiScale& scale) {
    // Profiles with more stages than the panel has are cut to the panel's rows. With fewer stages,
    // the remaining rows keep whatever they showed before. Only the X value of each stage is
    // shown.
    const int count = std::min<int>(static_cast<int>(stages.size()), devices::kDpiStageCount);
    for (int i = 0; i < count; ++i) {
        const profile::DpiStage& stage = stages[static_cast<std::size_t>(i)];
        ShowEnabled(i, stage.stageActive != 0);
        ShowStageUnits(i, stage.stageDPIX, scale);
        ShowStageColour(i, stage.stageColorR, stage.stageColorG, stage.stageColorB);
    }
    // Runs after the loop, because ShowCurrent counts the enable checks that ShowEnabled has just
    // set.
    ShowCurrent(current);
}

void MouseDpiPanel::ShowStageUnits(int stage, int units, const devices::DpiScale& scale) {
    if (stage < 0 || stage >= devices::kDpiStageCount) {
        return;
    }
    Stage& s = m_stages[static_cast<std::size_t>(stage)];
    SetValue(s.slider, units);
    if (s.edit != nullptr) {
        const std::optional<int> dpi = devices::DpiOfUnits(scale, units);
        // The edit is left empty when DpiOfUnits gives no value for these units.
        s.edit->SetText(dpi ? std::to_string(*dpi) : std::string());
    }
}

void MouseDpiPanel::ShowTaken(int typed, int taken) {
    if (m_hint == nullptr) {
        return;
    }
    // When the sensor took the typed DPI unchanged, the usual hint key is shown.
    if (typed == taken) {
        m_hint->SetText(kHintText);
        return;
    }
    // Otherwise the first "%d" in the translated text becomes the value that was taken. With typed
    // 1650 and taken 1600, "%d" is replaced by "1600". Text without "%d" is shown as it is.
    std::string text = DuiLib::CResourceManager::GetInstance().Translate(kRoundedText);
    const std::size_t at = text.find("%d");
    if (at != std::string::npos) {
        text.replace(at, 2, std::to_string(taken));
    }
    m_hint->SetPlainText(text);
}

void MouseDpiPanel::ShowEnabled(int stage, bool enabled) {
    // Does no range check, so stage must lie in 0 to kDpiStageCount minus 1, as ShowStages
    // guarantees. The enable check only gets ticked here; whether it can be clicked is decided by
    // ShowCurrent.
    Stage& s = m_stages[static_cast<std::size_t>(stage)];
    // The row's own controls follow the layout, so that a stage switched off
    // looks it and takes no input.
    for (DuiLib::CControlUI* control : {s.layout, static_cast<DuiLib::CControlUI*>(s.slider),
                                        static_cast<DuiLib::CControlUI*>(s.edit),
                                        static_cast<DuiLib::CControlUI*>(s.select), s.colour}) {
        if (control != nullptr) {
            control->SetEnabled(enabled);
        }
    }
    Check(s.enable, enabled);
}

// Counts the ticked enable checks, not the profile's values. A missing enable check counts as off.
int MouseDpiPanel::EnabledCount() const {
    int count = 0;
    for (const Stage& s : m_stages) {
        count += Checked(s.enable) ? 1 : 0;
    }
    return count;
}

void MouseDpiPanel::ShowCurrent(int current) {
    m_current = devices::StageIndex(current);
    // With exactly one enabled stage, that stage's enable check is locked so the user cannot
    // switch every stage off.
    const bool lastOne = EnabledCount() == 1;
    for (int i = 0; i < devices::kDpiStageCount; ++i) {
        Stage& s = m_stages[static_cast<std::size_t>(i)];
        const bool isCurrent = i == m_current;
        // Only a real slider control has thumbs. A plain progress control in that slot keeps its
        // look, and only its select check follows.
        if (auto* slider = dynamic_cast<DuiLib::CSliderUI*>(s.slider)) {
            slider->SetThumbImage(isCurrent ? kCurrentThumb : kOtherThumb);
            slider->Invalidate();
        }
        Check(s.select, isCurrent);
        if (s.enable != nullptr) {
            // The current stage can never be switched off. Example: only stage 3 is enabled and
            // stage 0 is current. Stage 0's check is locked because it is current, and stage 3's
            // because it is the last one on. Stages 1, 2 and 4 stay clickable so they can be
            // switched on.
            s.enable->SetEnabled(!isCurrent && !(lastOne && s.enable->IsSelected()));
        }
    }
}

void MouseDpiPanel::ShowReportRate(int index) {
    // Exactly the option at the index from OptionIndex is ticked, and every other option is
    // cleared.
    const int chosen = devices::OptionIndex(index, devices::kReportRateOptions);
    for (int i = 0; i < devices::kReportRateOptions; ++i) {
        Check(m_reportRate[static_cast<std::size_t>(i)], i == chosen);
    }
}

void MouseDpiPanel::ShowSystem(const devices::MouseSystem& system) {
    SetValue(m_pointerSpeed, system.mouseSpeed);
    Check(m_precision, system.pointerPrecision != 0);
    Check(m_scrollPage, system.scrollPage != 0);
    SetValue(m_scrollSpeed, system.wheelLines);
    SetValue(m_doubleClick, system.doubleClickTime);
    ShowReportRate(system.reportRate);
}

// Out-of-range stages and missing sliders give 0, like StageColour. EditText gives an empty string
// in the same cases.
int MouseDpiPanel::SliderUnits(int stage) const {
    if (stage < 0 || stage >= devices::kDpiStageCount) {
        return 0;
    }
    const Stage& s = m_stages[static_cast<std::size_t>(stage)];
    return s.slider != nullptr ? s.slider->GetValue() : 0;
}

std::string MouseDpiPanel::EditText(int stage) const {
    if (stage < 0 || stage >= devices::kDpiStageCount) {
        return {};
    }
    const Stage& s = m_stages[static_cast<std::size_t>(stage)];
    return s.edit != nullptr ? s.edit->GetText() : std::string();
}

bool MouseDpiPanel::EnableChecked(int stage) const {
    return stage >= 0 && stage < devices::kDpiStageCount &&
           Checked(m_stages[static_cast<std::size_t>(stage)].enable);
}

uint32_t MouseDpiPanel::StageColour(int stage) const {
    if (stage < 0 || stage >= devices::kDpiStageCount) {
        return 0;
    }
    const Stage& s = m_stages[static_cast<std::size_t>(stage)];
    return s.colour != nullptr ? s.colour->GetBkColor() : 0;
}

void MouseDpiPanel::ShowStageColour(int stage, uint8_t red, uint8_t green, uint8_t blue) {
    if (stage < 0 || stage >= devices::kDpiStageCount) {
        return;
    }
    if (DuiLib::CControlUI* colour = m_stages[static_cast<std::size_t>(stage)].colour) {
        // The channels are packed as bytes. Red 0x12, green 0x34 and blue 0x56 give 0xFF123456.
        colour->SetBkColor(kOpaque | static_cast<uint32_t>(red) << 16 |
                           static_cast<uint32_t>(green) << 8 | blue);
    }
}

// Gives the first ticked option's index. It gives -1 when no option is ticked or the layout has no
// options.
int MouseDpiPanel::ReportRate() const {
    for (int i = 0; i < devices::kReportRateOptions; ++i) {
        if (Checked(m_reportRate[static_cast<std::size_t>(i)])) {
            return i;
        }
    }
    return -1;
}

devices::MouseSystem MouseDpiPanel::ReadSystem(const devices::MouseSystem& current) const {
    // Starts from current, so any field without a control keeps its value. The report rate is kept
    // too when no option is ticked.
    devices::MouseSystem system = current;
    if (m_pointerSpeed != nullptr) {
        system.mouseSpeed = static_cast<uint16_t>(m_pointerSpeed->GetValue());
    }
    if (m_precision != nullptr) {
        system.pointerPrecision = m_precision->IsSelected() ? 1 : 0;
    }
    if (m_scrollPage != nullptr) {
        system.scrollPage = m_scrollPage->IsSelected() ? 1 : 0;
    }
    if (m_scrollSpeed != nullptr) {
        system.wheelLines = static_cast<uint16_t>(m_scrollSpeed->GetValue());
    }
    if (m_doubleClick != nullptr) {
        system.doubleClickTime = static_cast<uint16_t>(m_doubleClick->GetValue());
    }
    if (const int rate = ReportRate(); rate >= 0) {
        system.reportRate = static_cast<uint16_t>(rate);
    }
    return system;
}

}  // namespace pages
