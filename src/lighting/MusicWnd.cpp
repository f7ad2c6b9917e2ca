/*
 * Runs the dialog that edits the audio light groups, each with a name and red, green and blue
 * levels. SetGroups fills the working copy in m_groups and ShowAll shows it. As notifications
 * arrive, the tabs pick the group, the sliders edit its levels and the name edits rename it and
 * its tab, all written straight into m_groups. InitWindow must run before anything is shown,
 * because it looks up the tab and slider pointers. Every close goes through Finish, which records
 * kConfirmed for "okbtn" and kClosed otherwise.
 */
#include "lighting/MusicWnd.h"

#include "platform/Trace.h"
#include "ui/WindowDpi.h"
#include "uilib/OptionUI.h"
#include "uilib/SliderUI.h"

namespace lighting {
namespace {

constexpr char kTabPrefix[] = "audio_select_tab";
constexpr char kNamePrefix[] = "audio_edit_name";
constexpr const char* kSliders[] = {"audio_r_slider", "audio_g_slider", "audio_b_slider"};
constexpr char kNoControl[] = "GetAudioLightInfo control is NULL";

// N (1..4) of a name that is prefix followed by one digit; 0 otherwise.
int NumberAfter(const std::string& name, const char* prefix) {
    // Example: "audio_select_tab3" is the prefix plus one character and '3' is in range, giving 3.
    // "audio_select_tab12" fails the size test and "audio_select_tab0" fails the digit test, so
    // both give 0.
    const std::string p(prefix);
    if (name.size() != p.size() + 1 || name.compare(0, p.size(), p) != 0) {
        return 0;
    }
    const char digit = name.back();
    return digit >= '1' && digit <= '0' + profile::kAudioGroupCount ? digit - '0' : 0;
}

uint8_t* LevelOf(profile::AudioGroupLevels& levels, int channel) {
    // Any channel other than 0 or 1 maps to blue.
    return channel == 0 ? &levels.r : channel == 1 ? &levels.g : &levels.b;
}

}  // namespace

const char* CMusicWnd::DefaultName(int n) {
    static const char* const kNames[] = {"第一组", "第二组", "第三组", "第四组"};
    // Group numbers outside 1..kAudioGroupCount get an empty name.
    return n >= 1 && n <= profile::kAudioGroupCount ? kNames[n - 1] : "";
}

void CMusicWnd::InitWindow() {
    m_closeButton = m_pm.FindControl("closebtn");
    for (int k = 0; k < profile::kAudioGroupCount; ++k) {
        m_tabs[k] = m_pm.FindControl<DuiLib::COptionUI>(kTabPrefix + std::to_string(k + 1));
    }
    for (int c = 0; c < 3; ++c) {
        // A missing slider stays null, and ShowLevels then shows no level at all.
        m_sliders[c] = m_pm.FindControl<DuiLib::CSliderUI>(kSliders[c]);
        if (m_sliders[c] != nullptr) {
            m_sliders[c]->SetMinValue(0);
            // The range caps values at kAudioLevelTop; OnSlider narrows them to uint8_t when it
            // stores them.
            m_sliders[c]->SetMaxValue(profile::kAudioLevelTop);
        }
    }
    ShowAll();
}

void CMusicWnd::SetDpi(int dpi) {
    m_dpi = ui::CheckedDpi(dpi, "SET_WND DPI SET ERROR");
    m_pm.SetDPI(m_dpi);
}

void CMusicWnd::SetGroups(const profile::AudioGroups& groups) {
    m_groups = groups;
    ShowAll();
}

void CMusicWnd::ShowAll() {
    // The tabs are indexed by the stored selection, so selected must be below kAudioGroupCount. If
    // that tab is missing, nothing is shown, not even the names.
    DuiLib::COptionUI* tab = m_tabs[m_groups.selected];
    if (tab == nullptr) {
        platform::Trace(kNoControl);
        return;
    }
    // Selecting this tab makes SelectedTab, and so OnSlider, target the stored group.
    tab->Selected(true, false);
    for (int k = 0; k < profile::kAudioGroupCount; ++k) {
        const std::string& name = m_groups.names[static_cast<std::size_t>(k)];
        if (m_tabs[k] != nullptr) {
            m_tabs[k]->SetText(name);
        }
        if (DuiLib::CControlUI* edit = m_pm.FindControl(kNamePrefix + std::to_string(k + 1))) {
            edit->SetText(name);
        }
    }
    ShowLevels(m_groups.selected);
}

bool CMusicWnd::ShowLevels(int k) {
    // All three sliders are checked before any is set, so one missing slider leaves every slider
    // unchanged.
    for (DuiLib::CSliderUI* slider : m_sliders) {
        if (slider == nullptr) {
            platform::Trace(kNoControl);
            return false;
        }
    }
    auto& levels = m_groups.levels[static_cast<std::size_t>(k)];
    for (int c = 0; c < 3; ++c) {
        m_sliders[c]->SetValue(*LevelOf(levels, c));
    }
    return true;
}

int CMusicWnd::SelectedTab() const {
    for (int k = 0; k < profile::kAudioGroupCount; ++k) {
        if (m_tabs[k] != nullptr && m_tabs[k]->IsSelected()) {
            return k;
        }
    }
    // With no tab selected, slider changes go to the first group.
    return 0;
}

void CMusicWnd::OnTab(int k) {
    // selectchanged also arrives for the tab that loses selection. Only the newly selected tab
    // updates the stored selection and the sliders.
    if (k < 0 || k >= profile::kAudioGroupCount || m_tabs[k] == nullptr ||
        !m_tabs[k]->IsSelected()) {
        return;
    }
    m_groups.selected = static_cast<uint8_t>(k);
    ShowLevels(k);
}

void CMusicWnd::OnSlider(DuiLib::CControlUI* sender) {
    for (int c = 0; c < 3; ++c) {
        if (sender == m_sliders[c]) {
            // The group is read from the tabs rather than from m_groups.selected, so a change
            // lands on the tab shown as selected.
            auto& levels = m_groups.levels[static_cast<std::size_t>(SelectedTab())];
            *LevelOf(levels, c) = static_cast<uint8_t>(m_sliders[c]->GetValue());
        }
    }
}

void CMusicWnd::OnNameLeft(int n, DuiLib::CControlUI* edit) {
    if (n < 1 || n > profile::kAudioGroupCount) {
        return;
    }
    std::string name = edit->GetText();
    // An emptied name is replaced by the group's default and written back to the edit, so a group
    // never keeps an empty name.
    if (name.empty()) {
        name = DefaultName(n);
        edit->SetText(name);
    }
    m_groups.names[static_cast<std::size_t>(n - 1)] = name;
    if (m_tabs[n - 1] != nullptr) {
        m_tabs[n - 1]->SetText(name);
    }
}

void CMusicWnd::Finish(DuiLib::UINT result) {
    // Stored before closing because WM_CLOSE passes m_result on as the close result.
    m_result = result;
    Close(result);
}

void CMusicWnd::Notify(DuiLib::TNotifyUI& msg) {
    DuiLib::CControlUI* sender = msg.pSender;
    if (sender != nullptr) {
        const std::string& name = sender->GetName();
        if (msg.sType == "click" && sender == m_closeButton) {
            Finish(kClosed);
        } else if (msg.sType == "click" && name == "okbtn") {
            Finish(kConfirmed);
        } else if (msg.sType == "selectchanged" && NumberAfter(name, kTabPrefix) > 0) {
            OnTab(NumberAfter(name, kTabPrefix) - 1);
        } else if (msg.sType == "valuechanged") {
            OnSlider(sender);
        } else if (msg.sType == "killfocus" && NumberAfter(name, kNamePrefix) > 0) {
            OnNameLeft(NumberAfter(name, kNamePrefix), sender);
        }
    }
    // Every notification, handled here or not, also reaches the base window.
    WindowImplBase::Notify(msg);
}

DuiLib::LRESULT CMusicWnd::HandleCustomMessage(DuiLib::UINT msg, DuiLib::WPARAM wParam,
                                               DuiLib::LPARAM lParam, bool& handled) {
    handled = false;
    switch (msg) {
        case DuiLib::WM_CLOSE:
            // Only "okbtn" confirms; every other way out is a cancel.
            handled = true;
            return CWindowWnd::HandleMessage(msg, m_result, lParam);
        case DuiLib::WM_SYSCOMMAND:
            if (wParam == DuiLib::SC_CLOSE) {
                handled = true;
                // The system close button ends the dialog the same way as "closebtn".
                Finish(kClosed);
            }
            return 0;
        case DuiLib::WM_DPICHANGED:
            // Keeps the DPI the window moved to and marks the message handled.
            m_dpi = ui::TakeDpiChange(*this, wParam, lParam, "SET_WND DPI SET ERROR");
            handled = true;
            return 0;
        default:
            return 0;
    }
}

}  // namespace lighting
