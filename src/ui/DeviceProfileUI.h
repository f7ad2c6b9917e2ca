// CDeviceProfileUI: the profile selector of a device page. It shows the
// device's profiles in "device_profile_combo" (the list file's entries, in
// order), the selected one's name in "device_profile_name_edit", the profile
// operations in "profile_menu_layout" and the row of function tabs, of which
// it shows those of its device kind. It decides which profile file is the
// current one; the main window writes a switch or a reset to the device
// through the page. Names are the user's: they are shown as plain text,
// never as language keys.
#pragma once

#include <string>

#include "pages/PageEditors.h"
#include "profile/ProfileList.h"
#include "uilib/HorizontalLayoutUI.h"

namespace DuiLib {
class CComboUI;
class CEditUI;
class COptionUI;
}  // namespace DuiLib

namespace ui {

class CDeviceProfileUI : public DuiLib::CHorizontalLayoutUI, public pages::IPageProfileSelector {
public:
    static constexpr int kItemHeight = 30;

    std::string GetClass() const override { return "DeviceProfile"; }
    void* GetInterface(const std::string& name) override;

    // IPageProfileSelector
    void SetDeviceKind(int kind) override;
    void SetPaths(const std::filesystem::path& userFolder,
                  const std::filesystem::path& defaultProfile) override;
    void LoadProfileList() override;
    void SelectFunctionTab(int code) override;
    std::string GetCurrentId() override { return m_currentId; }
    void ResetSelectedProfile() override;

    int GetDeviceKind() const { return m_kind; }
    // Selects profile index (the combo raises "itemselect" only with
    // notify), shows its name and stores it as the selection. An index
    // outside the list changes nothing.
    void SelectProfile(int index, bool notify);
    // The combo's selection; -1 without a combo or a selection.
    int GetSelectedIndex();
    std::string GetNameEditText();
    void SetNameEditText(const std::string& text);
    void SetMenuVisible(bool visible);
    bool IsMenuVisible();
    // The number of profiles in the list file, and the file of one of them.
    int ProfileCount();
    std::filesystem::path ProfilePath(int index);

    // The operations. Each works on the list file first and changes the
    // combo as the list changed; without a combo none does anything.
    profile::ProfileChange AddProfile();
    // Deletes the selected profile and selects the entry the list now
    // stores as selected (without a notification: the caller switches).
    profile::ProfileChange DeleteProfile();
    profile::ProfileChange CopyProfile();
    // 1 renamed, 0 name taken (or no combo), 2 name blank, 3 not written.
    int RenameProfile(const std::string& name);
    profile::ProfileChange ImportProfile(const std::string& path);
    profile::ProfileResult ExportProfile(const std::string& path);
    profile::ProfileResult ResetProfile();

    const profile::ProfileList& List() const { return m_list; }

private:
    DuiLib::CComboUI* Combo();
    DuiLib::CEditUI* NameEdit();
    DuiLib::CControlUI* Child(DuiLib::CControlUI*& cache, const char* name);
    void Mirror(int shown);
    void ShowTabsOfKind();

    profile::ProfileList m_list;
    // The list as ProfileCount last read it, for ProfilePath.
    profile::ProfileList m_counted;
    int m_kind = 0;
    std::string m_currentId;
    DuiLib::CControlUI* m_combo = nullptr;
    DuiLib::CControlUI* m_nameEdit = nullptr;
    DuiLib::CControlUI* m_menu = nullptr;
    DuiLib::CControlUI* m_tabRow = nullptr;
};

}  // namespace ui
