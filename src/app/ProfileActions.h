// CProfileActions: the main window's share of the profile selectors. On the
// selected device's page it runs the selector's buttons (add, copy, delete,
// rename, import and export through the file dialogs, reset once the user
// confirms) and the profile switch, in which the page writes the profile now
// selected to its device. It tells the user what did not happen and why.
#pragma once

#include <string>

#include "app/ControlName.h"
#include "profile/ProfileList.h"

namespace DuiLib {
class CPaintManagerUI;
}
namespace pages {
class CVexmoorUSBDevice;
}
namespace ui {
class CDeviceProfileUI;
}

namespace app {

class CSelectorStrip;

class CProfileActions {
public:
    // The file dialogs' filter for profile files.
    static constexpr const char* kProfileFilter = "Profile Files(*.json)";

    CProfileActions(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip);

    // "device_add_btn", "device_sub_btn", "device_copy_btn",
    // "device_import_btn", "device_export_btn", "device_reset_btn",
    // "device_profile_edit_save_btn" and "profile_fun_spread_btn".
    void OnButton(const ControlName& name);
    // The profile switch (timer 1055, 400 ms after a profile was picked):
    // the selected page writes the profile its selector shows to the device.
    void ApplySelectedProfile();

private:
    // The selector of the selected page, with the page; nullptr without.
    ui::CDeviceProfileUI* Selected(pages::CVexmoorUSBDevice*& page) const;
    void SwitchTo(pages::CVexmoorUSBDevice& page, ui::CDeviceProfileUI& selector);
    void Delete(pages::CVexmoorUSBDevice& page, ui::CDeviceProfileUI& selector);
    void Rename(ui::CDeviceProfileUI& selector);
    void Import(ui::CDeviceProfileUI& selector);
    void Export(ui::CDeviceProfileUI& selector);
    void Reset(pages::CVexmoorUSBDevice& page, ui::CDeviceProfileUI& selector);
    // The key assignment editor of the page (when it has one) closes its
    // assignment and turns its buttons off.
    void KeyEditorOff(pages::CVexmoorUSBDevice& page);

    // The message box with the text of a language key ("%d" replaced by
    // number), confirm only; Ask offers cancel too and says whether the user
    // confirmed.
    void Tell(const std::string& key, int number = 0) const;
    bool Ask(const std::string& key) const;
    // Tells of a file that could not be written; nothing for the other results.
    void TellFailure(profile::ProfileResult result) const;

    DuiLib::CPaintManagerUI& m_pm;
    CSelectorStrip& m_strip;
};

}  // namespace app
