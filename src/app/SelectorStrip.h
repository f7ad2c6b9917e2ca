// CSelectorStrip: the device selector strip of the main window
// ("device_select_layout"). It shows, hides and chooses entries, scrolls with
// the previous and next arrows, shows the chosen entry's power status, and
// keeps the no-device notice in step with what is shown.
#pragma once

#include <functional>

namespace DuiLib {
class CPaintManagerUI;
}
namespace ui {
class CDeviceOptionUI;
}
namespace pages {
class CVexmoorUSBDevice;
}

namespace app {

class CPageHost;

class CSelectorStrip {
public:
    // closeAuxiliaryWindows runs when the chosen entry goes away.
    CSelectorStrip(DuiLib::CPaintManagerUI& pm, CPageHost& pages,
                   std::function<void()> closeAuxiliaryWindows);

    // Entries are addressed by their position in the strip.
    ui::CDeviceOptionUI* Option(int index);
    // The position of the page's entry, or -1.
    int OptionIndexOf(const pages::CVexmoorUSBDevice* page);
    void ShowOption(int index, bool visible, bool select);
    // Hides an entry; when it was the chosen one, the first other shown entry
    // is chosen instead.
    void HideOption(int index);
    // Whether any entry is shown, the first shown entry and how many are shown.
    bool FirstShown(int& first, int& count);
    // The page of the first entry that is shown and selected, or nullptr.
    pages::CVexmoorUSBDevice* SelectedPage();
    int SelectedOption() const { return m_selectedOption; }
    int SelectedKind() const { return m_selectedKind; }
    int SelectedRole() const { return m_selectedRole; }

    // An entry's own news (message 3331): show it (choosing it when nothing
    // else is shown) or hide it.
    void OnSelectorEntry(int position, bool show);
    // The user chose an entry ("device_select").
    void OnDeviceSelected();
    // Each entry's picture follows whether it is now in view (its entry
    // chosen, the window active): the pictures' lighting workers tell of
    // new frames only while they are.
    void ShowFrames();
    // The arrows; neither wraps around.
    void Scroll(bool next);
    // The notice, the page tabs and the arrows follow whether an entry shows.
    void UpdateNoDeviceNotice();

private:
    void Choose(int index, const ui::CDeviceOptionUI& option);
    void ShowPowerOf(const ui::CDeviceOptionUI& option);
    void AfterShowOrHide();

    DuiLib::CPaintManagerUI& m_pm;
    CPageHost& m_pages;
    std::function<void()> m_closeAuxiliaryWindows;
    int m_selectedOption = -1;
    int m_selectedKind = 0;
    int m_selectedRole = 0;
};

}  // namespace app
