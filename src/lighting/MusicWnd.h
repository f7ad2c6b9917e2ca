// CMusicWnd: the music window ("music.xml"), shown modally from the audio
// panel. It edits a copy of the four music groups: the chosen group (one of
// four tab options), the group names, and each group's red, green and blue
// level (0..9). ShowModal returns kConfirmed when the user pressed "okbtn"
// (Groups() then holds the edit) and kClosed for every other way out.
#pragma once

#include "profile/AudioGroups.h"
#include "uilib/WindowImplBase.h"

namespace DuiLib {
class COptionUI;
class CSliderUI;
}  // namespace DuiLib

namespace lighting {

class CMusicWnd : public DuiLib::WindowImplBase {
public:
    static constexpr DuiLib::UINT kClosed = 0;
    static constexpr DuiLib::UINT kConfirmed = 1;

    std::string GetWindowClassName() const override { return "MusicWnd"; }
    std::string GetSkinFile() override { return "XML/music.xml"; }
    void InitWindow() override;
    void Notify(DuiLib::TNotifyUI& msg) override;
    DuiLib::LRESULT HandleCustomMessage(DuiLib::UINT msg, DuiLib::WPARAM wParam,
                                        DuiLib::LPARAM lParam, bool& handled) override;

    // 48, 72, ... 192; anything else is taken as 96 (with the trace
    // "SET_WND DPI SET ERROR").
    void SetDpi(int dpi);
    int GetDpi() const { return m_dpi; }
    void SetGroups(const profile::AudioGroups& groups);
    const profile::AudioGroups& Groups() const { return m_groups; }

    // The name an emptied name edit N (1..4) takes.
    static const char* DefaultName(int n);

private:
    void ShowAll();
    // The sliders show group k; false (traced) when a slider is missing.
    bool ShowLevels(int k);
    void OnTab(int k);
    void OnSlider(DuiLib::CControlUI* sender);
    void OnNameLeft(int n, DuiLib::CControlUI* edit);
    // The group whose tab option is selected; 0 when none is.
    int SelectedTab() const;
    void Finish(DuiLib::UINT result);

    profile::AudioGroups m_groups;
    DuiLib::CControlUI* m_closeButton = nullptr;
    DuiLib::COptionUI* m_tabs[profile::kAudioGroupCount] = {};
    DuiLib::CSliderUI* m_sliders[3] = {};
    int m_dpi = 96;
    DuiLib::UINT m_result = kClosed;
};

}  // namespace lighting
