/*
 * Holds pointers to the keyboard system panel's controls, found by name in Bind, and moves
 * devices::SystemSettings into and out of them. Each helper tolerates null pointers, so a layout
 * without a control simply skips that value in Show and Read. Read starts from the given settings
 * and overwrites a field only when its control exists, or for the option groups, when one of the
 * options is selected. Bind must run first; until then every pointer is null, and Show and Read
 * change nothing.
 */
#include "pages/KeyboardOptions.h"

#include "uilib/EditUI.h"
#include "uilib/OptionUI.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ProgressUI.h"
#include "uilib/ResourceManager.h"

namespace pages {
namespace {

// The repeat delay options stand for 250, 500, 750 and 1000 ms.
constexpr int kDelayStepMs = 250;

void Enable(DuiLib::CControlUI* control, bool enabled) {
    if (control != nullptr) {
        control->SetEnabled(enabled);
    }
}

template <std::size_t N>
void FindNumbered(DuiLib::CPaintManagerUI& pm, DuiLib::CControlUI* page, const char* prefix,
                  std::array<DuiLib::COptionUI*, N>& options) {
    for (std::size_t i = 0; i < N; ++i) {
        // Names run from prefix+"0" to prefix+(N-1); a control of another type becomes null
        // through dynamic_cast.
        options[i] = dynamic_cast<DuiLib::COptionUI*>(
            pm.FindSubControlByName(page, prefix + std::to_string(i)));
    }
}

template <std::size_t N>
void SelectOne(const std::array<DuiLib::COptionUI*, N>& options, int index) {
    for (std::size_t i = 0; i < N; ++i) {
        if (options[i] != nullptr) {
            // An index that matches no option, such as -1, leaves every option unselected.
            options[i]->Selected(static_cast<int>(i) == index, false);
        }
    }
}

// The index of the first selected option, or -1.
template <std::size_t N>
int SelectedOf(const std::array<DuiLib::COptionUI*, N>& options) {
    for (std::size_t i = 0; i < N; ++i) {
        // When several options are selected, the lowest index wins.
        if (options[i] != nullptr && options[i]->IsSelected()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Check(DuiLib::COptionUI* option, uint16_t flag) {
    if (option != nullptr) {
        // Any nonzero flag checks the option.
        option->Selected(flag != 0, false);
    }
}

bool Checked(const DuiLib::COptionUI* option) {
    return option != nullptr && option->IsSelected();
}

}  // namespace

void KeyboardOptions::Bind(DuiLib::CPaintManagerUI& pm, DuiLib::CControlUI* page) {
    m_winLock =
        dynamic_cast<DuiLib::COptionUI*>(pm.FindSubControlByName(page, "winlockflag_option"));
    m_wLock = dynamic_cast<DuiLib::COptionUI*>(pm.FindSubControlByName(page, "wflag_option"));
    m_sixKey = dynamic_cast<DuiLib::COptionUI*>(pm.FindSubControlByName(page, "6flag_option"));
    m_repeatRate =
        dynamic_cast<DuiLib::CProgressUI*>(pm.FindSubControlByName(page, "repeat_rate_slider"));
    FindNumbered(pm, page, "polling_rate_option_", m_polling);
    FindNumbered(pm, page, "repeat_delay_check_", m_delay);
    m_delayLabel = pm.FindSubControlByName(page, "repeat_delay_time_label1");
    m_repeatInput =
        dynamic_cast<DuiLib::CEditUI*>(pm.FindSubControlByName(page, "repeat_input_richedit"));
    m_repeatReset = pm.FindSubControlByName(page, "reset_repeat_btn");
    m_desktopNote = pm.FindSubControlByName(page, "repeat_desktop_note");
}

// The box to try the repeat in stays: it shows the desktop's repeat as it is.
void KeyboardOptions::ShowDesktop(bool available) {
    // Only the rate slider, the delay options and the reset button follow availability.
    Enable(m_repeatRate, available);
    for (DuiLib::COptionUI* option : m_delay) {
        Enable(option, available);
    }
    Enable(m_repeatReset, available);
    if (m_desktopNote != nullptr) {
        // One of two fixed strings is set, depending on availability.
        m_desktopNote->SetText(available ? "repeat_desktop_applied" : "repeat_desktop_unavailable");
    }
}

std::string KeyboardOptions::DelayText(int index) {
    // The index maps to index*250+250 ms: index 1 gives "500ms", index 3 gives "1000ms".
    return DuiLib::CResourceManager::GetInstance().Translate("Repeat_Delay_Time") +
           std::to_string(index * kDelayStepMs + kDelayStepMs) + "ms";
}

void KeyboardOptions::Show(const devices::SystemSettings& settings) {
    Check(m_winLock, settings.winFlag);
    Check(m_wLock, settings.wFlag);
    Check(m_sixKey, settings.key6Flag);
    if (m_repeatRate != nullptr) {
        m_repeatRate->SetValue(settings.repeat);
    }
    // The label is built from the same index as the selection, so both show the same delay.
    const int delay = devices::OptionIndex(settings.repeatDelay, devices::kRepeatDelayOptions);
    SelectOne(m_delay, delay);
    if (m_delayLabel != nullptr) {
        m_delayLabel->SetText(DelayText(delay));
    }
    if (m_repeatInput != nullptr) {
        // Each show empties the try box and gives it the translated prompt.
        m_repeatInput->SetText("");
        m_repeatInput->SetPromptText(
            DuiLib::CResourceManager::GetInstance().Translate("Repeat_input_text"));
    }
    SelectOne(m_polling, devices::OptionIndex(settings.pollingRate, devices::kPollingRateOptions));
}

devices::SystemSettings KeyboardOptions::Read(const devices::SystemSettings& current) const {
    devices::SystemSettings settings = current;
    if (m_winLock != nullptr) {
        // Flags are stored as 1 or 0.
        settings.winFlag = WinLock() ? 1 : 0;
    }
    if (m_wLock != nullptr) {
        settings.wFlag = WLock() ? 1 : 0;
    }
    if (m_sixKey != nullptr) {
        settings.key6Flag = SixKeyMode() ? 1 : 0;
    }
    if (m_repeatRate != nullptr) {
        // RepeatRate never returns less than 0, so the cast to uint16_t cannot wrap a negative
        // value.
        settings.repeat = static_cast<uint16_t>(RepeatRate());
    }
    if (int delay = SelectedOf(m_delay); delay >= 0) {
        // The selected option's index is written; with none selected, the current value stays.
        settings.repeatDelay = static_cast<uint16_t>(delay);
    }
    if (int polling = SelectedOf(m_polling); polling >= 0) {
        settings.pollingRate = static_cast<uint16_t>(polling);
    }
    return settings;
}

bool KeyboardOptions::WinLock() const {
    return Checked(m_winLock);
}

bool KeyboardOptions::WLock() const {
    return Checked(m_wLock);
}

bool KeyboardOptions::SixKeyMode() const {
    return Checked(m_sixKey);
}

int KeyboardOptions::RepeatRate() const {
    // A missing slider reads as 0, and a negative slider value is raised to 0.
    return m_repeatRate != nullptr ? std::max(0, m_repeatRate->GetValue()) : 0;
}

}  // namespace pages
