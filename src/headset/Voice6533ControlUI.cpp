/*
 * Reads and writes the equaliser, microphone and monitoring controls of the editor, each found by
 * name through a per-editor cache. A missing control makes a setter do nothing and a getter return
 * -1, false or empty text. Equaliser choices are numbered 1 to 13 and bands 0 to 9. The custom
 * curves' panel is enabled only while both the custom flag and the equaliser availability hold,
 * and it is recomputed whenever either changes.
 */
#include "headset/Voice6533ControlUI.h"

#include <algorithm>

#include "headset/EditorTree.h"
#include "profile/WideText.h"
#include "uilib/ComboUI.h"
#include "uilib/EditUI.h"
#include "uilib/ListLabelElementUI.h"
#include "uilib/OptionUI.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/SliderUI.h"

namespace headset {
namespace {

constexpr int kBands = 10;
constexpr int kCurveRowHeight = 30;

// Builds child names such as "6533_eq_hz_slider_3" from a prefix and a number.
std::string Numbered(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

}  // namespace

void* CVoice6533ControlUI::GetInterface(const std::string& name) {
    if (name == "Voice6533Control") {
        return this;
    }
    return CHorizontalLayoutUI::GetInterface(name);
}

DuiLib::CControlUI* CVoice6533ControlUI::Child(const std::string& name) {
    return m_children.Find(*this, name);
}

void CVoice6533ControlUI::SelectEqOption(int choice) {
    // Every choice is cleared before one is set, so at most one stays selected. A choice of 0 or
    // 14 leaves none selected and m_eqChoice at 0.
    for (int n = 1; n <= kEqChoices; ++n) {
        if (auto* option =
                dynamic_cast<DuiLib::COptionUI*>(Child(Numbered("6533_eq_option_", n)))) {
            option->Selected(false, false);
        }
    }
    m_eqChoice = choice >= 1 && choice <= kEqChoices ? choice : 0;
    if (m_eqChoice == 0) {
        return;
    }
    if (auto* option =
            dynamic_cast<DuiLib::COptionUI*>(Child(Numbered("6533_eq_option_", m_eqChoice)))) {
        option->Selected(true, false);
    }
}

void CVoice6533ControlUI::SetBand(int band, int value) {
    // Bands outside 0..9 are ignored; the value reaches the slider unchanged.
    if (band < 0 || band >= kBands) {
        return;
    }
    if (auto* slider =
            dynamic_cast<DuiLib::CSliderUI*>(Child(Numbered("6533_eq_hz_slider_", band)))) {
        slider->SetValue(value);
    }
}

int CVoice6533ControlUI::GetBand(int band) {
    auto* slider =
        band >= 0 && band < kBands
            ? dynamic_cast<DuiLib::CSliderUI*>(Child(Numbered("6533_eq_hz_slider_", band)))
            : nullptr;
    // -1 stands for an out-of-range band or a missing slider.
    return slider != nullptr ? slider->GetValue() : -1;
}

void CVoice6533ControlUI::SetCustomLayoutEnabled(bool enabled) {
    m_customEnabled = enabled;
    SetTreeEnabled(Child("custom_eq_option_layout"), enabled && m_equaliserAvailable);
}

void CVoice6533ControlUI::SetCustomNames(const std::vector<std::wstring>& names, int selected) {
    auto* combo = dynamic_cast<DuiLib::CComboUI*>(Child("custom_eq_name_combo"));
    if (combo == nullptr) {
        return;
    }
    // The list is rebuilt from scratch. Each item shows the UTF-8 form of its name, carries the
    // same text as user data, and is 30 high.
    combo->RemoveAll();
    for (const std::wstring& name : names) {
        auto* item = new DuiLib::CListLabelElementUI();
        const std::string text = profile::WideToUtf8(name);
        item->SetPlainText(text);
        item->SetUserData(text);
        item->SetFixedHeight(kCurveRowHeight);
        combo->Add(item);
    }
    // The selection applies only when it names an item of the rebuilt list, so -1, or 5 with three
    // names, selects nothing. The name field is emptied afterwards.
    if (selected >= 0 && selected < combo->GetCount()) {
        combo->SelectItem(selected, false, false);
    }
    SetNameText("");
}

int CVoice6533ControlUI::SelectedCustomName() {
    auto* combo = dynamic_cast<DuiLib::CComboUI*>(Child("custom_eq_name_combo"));
    return combo != nullptr ? combo->GetCurSel() : -1;
}

void CVoice6533ControlUI::SetOption(const char* name, bool on) {
    if (auto* option = dynamic_cast<DuiLib::COptionUI*>(Child(name))) {
        option->Selected(on, false);
    }
}

bool CVoice6533ControlUI::OptionOn(const char* name) {
    auto* option = dynamic_cast<DuiLib::COptionUI*>(Child(name));
    return option != nullptr && option->IsSelected();
}

void CVoice6533ControlUI::SetLevel(const char* name, int percent) {
    if (auto* slider = dynamic_cast<DuiLib::CSliderUI*>(Child(name))) {
        // Levels are clamped to 0..100 before reaching the slider: 130 becomes 100 and -10 becomes
        // 0. Reads are not clamped and give -1 without a slider.
        slider->SetValue(std::clamp(percent, 0, 100));
    }
}

int CVoice6533ControlUI::GetLevel(const char* name) {
    auto* slider = dynamic_cast<DuiLib::CSliderUI*>(Child(name));
    return slider != nullptr ? slider->GetValue() : -1;
}

void CVoice6533ControlUI::SetMicOption(bool on) {
    SetOption("6533_MicIn_option", on);
}

void CVoice6533ControlUI::SetMicLevel(int percent) {
    SetLevel("6533_MicIn_slider", percent);
}

int CVoice6533ControlUI::GetMicLevel() {
    return GetLevel("6533_MicIn_slider");
}

void CVoice6533ControlUI::SetMonitorOption(bool on) {
    SetOption("6533_MicMoniter_option", on);
}

void CVoice6533ControlUI::SetMonitorLevel(int percent) {
    SetLevel("6533_MicMoniter_slider", percent);
}

int CVoice6533ControlUI::GetMonitorLevel() {
    return GetLevel("6533_MicMoniter_slider");
}

void CVoice6533ControlUI::ShowAvailable(bool equaliser, bool microphone, bool monitoring,
                                        const std::string& note) {
    const std::pair<const char*, bool> parts[] = {
        {"hs_eq_layout", equaliser},
        {"hs_mic_layout", microphone},
        {"hs_monitor_layout", monitoring},
    };
    // Each of the three panels is enabled or disabled, with all its contents, by its own flag.
    for (const auto& [name, available] : parts) {
        SetTreeEnabled(Child(name), available);
    }
    m_equaliserAvailable = equaliser;
    // The custom panel is recomputed after the loop with the new equaliser flag, so its state
    // holds even if it lies inside hs_eq_layout and the loop just changed it.
    SetCustomLayoutEnabled(m_customEnabled);
    if (DuiLib::CControlUI* line = Child("hs_audio_note")) {
        line->SetText(note);
        line->SetVisible(!note.empty());
    }
}

std::string CVoice6533ControlUI::NameText() {
    DuiLib::CControlUI* edit = Child("custom_eq_name_edit");
    return edit != nullptr ? edit->GetRawText() : std::string();
}

void CVoice6533ControlUI::SetNameText(const std::string& text) {
    if (DuiLib::CControlUI* edit = Child("custom_eq_name_edit")) {
        edit->SetPlainText(text);
    }
}

}  // namespace headset
