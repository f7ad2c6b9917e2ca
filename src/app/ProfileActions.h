// CProfileActions: the profile selectors' feature. On the selected device's
// page it runs the selector's buttons (add, which switches to the new
// profile, copy, delete and reset once the user confirms, rename, import and
// export through the file dialogs) and the profile switch 400 ms after a
// profile was picked, in which the device's session takes the profile now
// selected and writes it to the device; key assignments applied and not
// saved are saved or dropped as the user says first. It tells the user what
// did not happen and why.
#pragma once

#include <functional>
#include <string>

#include "app/ControlName.h"
#include "app/MessageRouter.h"
#include "profile/ProfileList.h"
#include "uilib/UiEvent.h"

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

class COutcomeTeller;
class CSelectorStrip;

class CProfileActions : public IWindowFeature {
public:
    // The file dialogs' filter for profile files.
    static constexpr const char* kProfileFilter = "Profile Files(*.json)";
    // Arms a window timer of the main window: its identifier and period.
    using TimerArm = std::function<void(DuiLib::UINT id, int ms)>;

    CProfileActions(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip, COutcomeTeller& teller,
                    TimerArm armTimer);

    void RegisterRoutes(CNotifyRouter& notify, CMessageRouter& messages) override;

    // "device_add_btn", "device_sub_btn", "device_copy_btn",
    // "device_import_btn", "device_export_btn", "device_reset_btn",
    // "device_profile_edit_save_btn" and "profile_fun_spread_btn".
    void OnButton(DuiLib::TNotifyUI& msg, const ControlName& name);
    // A profile picked in "device_profile_combo": the switch follows 400 ms later.
    void OnProfileComboSelect(DuiLib::TNotifyUI& msg, const ControlName& name);
    // The profile switch (timer 1055): the selected page's session takes the
    // profile its selector shows and writes it to the device.
    void ApplySelectedProfile();
    // Called after a profile was reset (the music groups go back to theirs).
    void SetAfterReset(std::function<void()> afterReset) { m_afterReset = std::move(afterReset); }

private:
    // The selector of the selected page, with the page; nullptr without.
    ui::CDeviceProfileUI* Selected(pages::CVexmoorUSBDevice*& page) const;
    void SwitchTo(pages::CVexmoorUSBDevice& page, ui::CDeviceProfileUI& selector);
    // The index of the profile the page has; -1 when the list lacks it.
    static int CurrentIndex(ui::CDeviceProfileUI& selector);
    bool SettlePendingKeys(pages::CVexmoorUSBDevice& page);
    void Add(pages::CVexmoorUSBDevice& page, ui::CDeviceProfileUI& selector);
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
    COutcomeTeller& m_teller;
    std::function<void()> m_afterReset;
    TimerArm m_armTimer;
};

}  // namespace app
