#include "app/ProfileActions.h"

#include "app/MainWndMessages.h"
#include "app/NotifyRouter.h"
#include "app/OutcomeTeller.h"
#include "app/SelectorStrip.h"
#include "pages/KeyedDevicePage.h"
#include "pages/PageTypes.h"
#include "pages/VexmoorUSBDevice.h"
#include "ui/DeviceProfileUI.h"
#include "ui/MsgWnd.h"
#include "uilib/FileDialog.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ResourceManager.h"

namespace app {
namespace {

using profile::ProfileResult;

// The key assignment editor, and its buttons a reset turns off: the
// assignment it showed belongs to the profile as it was.
constexpr char kKeyEditorAnchor[] = "KeySetControlItem";
constexpr const char* kKeyEditorButtons[] = {"key_butt_keysave", "key_butt_keycancel",
                                             "key_butt_prosave"};

// The switch waits a moment after the pick: a user scrolling through the list
// with the keys picks each profile on the way.
constexpr int kSwitchDelayMs = 400;

}  // namespace

CProfileActions::CProfileActions(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip,
                                 COutcomeTeller& teller, TimerArm armTimer)
    : m_pm(pm), m_strip(strip), m_teller(teller), m_armTimer(std::move(armTimer)) {}

void CProfileActions::RegisterRoutes(CNotifyRouter& notify, CMessageRouter& messages) {
    using Match = CNotifyRouter::Match;
    notify.AddAll("click", Match::kName,
                  {"device_add_btn", "device_sub_btn", "device_export_btn", "device_import_btn",
                   "device_copy_btn", "device_reset_btn", "device_profile_edit_save_btn",
                   "profile_fun_spread_btn"},
                  "OnProfileButton", this, &CProfileActions::OnButton);
    notify.AddAll("itemselect", Match::kName, {"device_profile_combo"}, "OnProfileComboSelect",
                  this, &CProfileActions::OnProfileComboSelect);
    messages.AddTimer(kTimerApplyProfile, "ApplySelectedProfile",
                      [this] { ApplySelectedProfile(); });
}

void CProfileActions::OnProfileComboSelect(DuiLib::TNotifyUI&, const ControlName&) {
    if (m_armTimer) {
        m_armTimer(kTimerApplyProfile, kSwitchDelayMs);
    }
}

ui::CDeviceProfileUI* CProfileActions::Selected(pages::CVexmoorUSBDevice*& page) const {
    page = m_strip.SelectedPage();
    if (page == nullptr) {
        return nullptr;
    }
    return dynamic_cast<ui::CDeviceProfileUI*>(
        m_pm.FindSubControlByName(page, "DeviceProfileItem"));
}

void CProfileActions::OnButton(DuiLib::TNotifyUI&, const ControlName& name) {
    pages::CVexmoorUSBDevice* page = nullptr;
    ui::CDeviceProfileUI* selector = Selected(page);
    if (selector == nullptr) {
        return;
    }
    const std::string& button = name.full;
    if (button == "device_add_btn") {
        Add(*page, *selector);
    } else if (button == "device_sub_btn") {
        Delete(*page, *selector);
    } else if (button == "device_copy_btn") {
        TellFailure(selector->CopyProfile().result);
    } else if (button == "device_import_btn") {
        Import(*selector);
    } else if (button == "device_export_btn") {
        Export(*selector);
    } else if (button == "device_reset_btn") {
        Reset(*page, *selector);
    } else if (button == "device_profile_edit_save_btn") {
        Rename(*selector);
    } else if (button == "profile_fun_spread_btn") {
        selector->SetMenuVisible(!selector->IsMenuVisible());
    }
}

void CProfileActions::ApplySelectedProfile() {
    pages::CVexmoorUSBDevice* page = nullptr;
    ui::CDeviceProfileUI* selector = Selected(page);
    if (selector == nullptr) {
        return;
    }
    if (selector->GetSelectedIndex() != CurrentIndex(*selector) && !SettlePendingKeys(*page)) {
        // The user stays on the profile: the selector shows it again.
        selector->SelectProfile(CurrentIndex(*selector), false);
        return;
    }
    SwitchTo(*page, *selector);
}

int CProfileActions::CurrentIndex(ui::CDeviceProfileUI& selector) {
    const std::vector<profile::ProfileEntry>& entries = selector.List().Entries();
    const std::string current = selector.GetCurrentId();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].id == current) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Keys the user applied and has not saved to the device are not dropped by a
// switch without asking: they are saved (into the profile and the device),
// dropped, or the user stays. False when the user stays.
bool CProfileActions::SettlePendingKeys(pages::CVexmoorUSBDevice& page) {
    auto* keyed = dynamic_cast<pages::CKeyedDevicePage*>(&page);
    if (keyed == nullptr || !keyed->Keyed().KeysPending()) {
        return true;
    }
    const int answer = ui::ShowMessage(m_pm.GetPaintWindow(), {}, "key_assignments_unsaved_text",
                                       m_pm.GetDPI(), true, ui::kMsgSaveDiscardCancel);
    if (answer == 1) {
        m_teller.Follow(page, keyed->Keyed().WriteKeys());
    } else if (answer == ui::kMsgDiscarded) {
        keyed->Keyed().DiscardPendingKeys();
    } else {
        return false;
    }
    KeyEditorOff(page);
    return true;
}

// The new profile is the one the list selects from now on: the page switches
// to it at once and the device gets it, as after a pick.
void CProfileActions::Add(pages::CVexmoorUSBDevice& page, ui::CDeviceProfileUI& selector) {
    if (!SettlePendingKeys(page)) {
        return;
    }
    const profile::ProfileChange change = selector.AddProfile();
    TellFailure(change.result);
    if (change.result == ProfileResult::kDone) {
        selector.SelectProfile(change.index, false);
        SwitchTo(page, selector);
    }
}

// The combo's selection is -1 once its selected item is gone; a switch then
// has nothing to write, and SelectProfile ignores it.
void CProfileActions::SwitchTo(pages::CVexmoorUSBDevice& page, ui::CDeviceProfileUI& selector) {
    const int index = selector.GetSelectedIndex();
    if (!selector.List().Valid(index)) {
        return;
    }
    selector.SelectProfile(index, false);
    m_teller.Follow(page, page.Session().SwitchProfile(selector.GetCurrentId()));
}

// The page goes on with the profile selected now, at once: a save of the
// page in between would bring the deleted file back.
void CProfileActions::Delete(pages::CVexmoorUSBDevice& page, ui::CDeviceProfileUI& selector) {
    const int index = selector.GetSelectedIndex();
    if (!selector.List().Valid(index) || selector.List().Count() < 2) {
        return;
    }
    std::string question =
        DuiLib::CResourceManager::GetInstance().Translate("profile_delete_question_text");
    if (const std::size_t at = question.find("%s"); at != std::string::npos) {
        question.replace(at, 2, selector.List().Entries()[static_cast<std::size_t>(index)].name);
    }
    if (ui::ShowMessage(m_pm.GetPaintWindow(), {}, question, m_pm.GetDPI(), false,
                        ui::kMsgConfirmCancel) != 1) {
        return;
    }
    const profile::ProfileChange change = selector.DeleteProfile();
    TellFailure(change.result);
    if (change.result == ProfileResult::kDone) {
        SwitchTo(page, selector);
    }
}

void CProfileActions::Rename(ui::CDeviceProfileUI& selector) {
    const std::string name = selector.GetNameEditText();
    if (name.empty()) {
        return;
    }
    switch (static_cast<profile::RenameResult>(selector.RenameProfile(name))) {
        case profile::RenameResult::kNameTaken:
            Tell("message_text_5");
            break;
        case profile::RenameResult::kNameBlank:
            Tell("message_text_25");
            break;
        case profile::RenameResult::kNotWritten:
            Tell("profile_file_failed_text");
            break;
        case profile::RenameResult::kRenamed:
            break;
    }
}

void CProfileActions::Import(ui::CDeviceProfileUI& selector) {
    std::string path;
    if (selector.GetSelectedIndex() < 0 || !DuiLib::CFileDialog::Open(kProfileFilter, path)) {
        return;
    }
    const ProfileResult result = selector.ImportProfile(path).result;
    if (result == ProfileResult::kNotAProfile) {
        Tell("profile_import_refused_text");
    }
    TellFailure(result);
}

void CProfileActions::Export(ui::CDeviceProfileUI& selector) {
    const int index = selector.GetSelectedIndex();
    std::string path;
    if (!selector.List().Valid(index) ||
        !DuiLib::CFileDialog::Save(kProfileFilter, selector.List().Entries()[index].name + ".json",
                                   path)) {
        return;
    }
    if (selector.ExportProfile(path) == ProfileResult::kFileFailed) {
        Tell("profile_export_failed_text");
    }
}

// The reset profile goes to the device as a switch writes it.
void CProfileActions::Reset(pages::CVexmoorUSBDevice& page, ui::CDeviceProfileUI& selector) {
    if (selector.GetSelectedIndex() < 0 || !Ask("message_text_22")) {
        return;
    }
    const ProfileResult result = selector.ResetProfile();
    if (result != ProfileResult::kDone) {
        TellFailure(result);
        return;
    }
    const int kind = page.GetDeviceKind();
    if (kind == pages::kDeviceKeyboard || kind == pages::kDeviceMouse) {
        KeyEditorOff(page);
    }
    m_teller.Follow(page, page.Session().SwitchProfile(selector.GetCurrentId()));
    if (m_afterReset) {
        m_afterReset();
    }
}

// A page whose layout has no key assignment editor skips this step.
void CProfileActions::KeyEditorOff(pages::CVexmoorUSBDevice& page) {
    DuiLib::CControlUI* editor = m_pm.FindSubControlByName(&page, kKeyEditorAnchor);
    if (editor == nullptr) {
        return;
    }
    if (DuiLib::CControlUI* layout = m_pm.FindSubControlByName(editor, "keyset_layout")) {
        layout->SetVisible(false);
    }
    for (const char* name : kKeyEditorButtons) {
        if (DuiLib::CControlUI* button = m_pm.FindSubControlByName(editor, name)) {
            button->SetEnabled(false);
        }
    }
}

void CProfileActions::Tell(const std::string& key, int number) const {
    ui::ShowMessage(m_pm.GetPaintWindow(), {}, COutcomeTeller::TextOf(key, number), m_pm.GetDPI(),
                    false, ui::kMsgConfirmOnly);
}

bool CProfileActions::Ask(const std::string& key) const {
    return ui::ShowMessage(m_pm.GetPaintWindow(), {}, key, m_pm.GetDPI(), true,
                           ui::kMsgConfirmCancel) == 1;
}

void CProfileActions::TellFailure(ProfileResult result) const {
    if (result == ProfileResult::kFileFailed) {
        Tell("profile_file_failed_text");
    }
}

}  // namespace app
