// The keyboard's option controls on its system panel: the polling rate
// ("polling_rate_option_" 0..3), the Windows-key lock ("winlockflag_option"),
// the W lock ("wflag_option"), the 6-key mode ("6flag_option"), the repeat
// rate ("repeat_rate_slider"), the repeat delay ("repeat_delay_check_" 0..3,
// told in "repeat_delay_time_label1") and the box to try the repeat in
// ("repeat_input_richedit"), with its reset ("reset_repeat_btn") and the note
// on the desktop's key repeat ("repeat_desktop_note"). It shows the system
// settings in them and reads back what the user chose.
#pragma once

#include <array>

#include "devices/KeyboardSettings.h"

namespace DuiLib {
class CControlUI;
class COptionUI;
class CPaintManagerUI;
class CProgressUI;
class CEditUI;
}  // namespace DuiLib

namespace pages {

class KeyboardOptions {
public:
    // Finds the controls below page; a missing control is left alone.
    void Bind(DuiLib::CPaintManagerUI& pm, DuiLib::CControlUI* page);

    // Shows the settings without raising notifications. Out-of-range polling
    // rates and repeat delays show their first option.
    void Show(const devices::SystemSettings& settings);
    // The settings with what the controls show now; what no control shows
    // stays as in current.
    devices::SystemSettings Read(const devices::SystemSettings& current) const;
    // The key repeat is the desktop's: where it cannot be set, its controls
    // are disabled, and the note says whether it can.
    void ShowDesktop(bool available);

    // The option getters the main window uses.
    bool WinLock() const;
    bool WLock() const;
    bool SixKeyMode() const;
    int RepeatRate() const;

    // "Repeat delay: 500ms" for a delay option index.
    static std::string DelayText(int index);

private:
    DuiLib::COptionUI* m_winLock = nullptr;
    DuiLib::COptionUI* m_wLock = nullptr;
    DuiLib::COptionUI* m_sixKey = nullptr;
    DuiLib::CProgressUI* m_repeatRate = nullptr;
    std::array<DuiLib::COptionUI*, devices::kPollingRateOptions> m_polling{};
    std::array<DuiLib::COptionUI*, devices::kRepeatDelayOptions> m_delay{};
    DuiLib::CControlUI* m_delayLabel = nullptr;
    DuiLib::CEditUI* m_repeatInput = nullptr;
    DuiLib::CControlUI* m_repeatReset = nullptr;
    DuiLib::CControlUI* m_desktopNote = nullptr;
};

}  // namespace pages
