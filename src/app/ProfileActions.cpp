#include "app/ProfileActions.h"

#include "app/SelectorStrip.h"
#include "app/UnbuiltFeature.h"
#include "pages/PageSequences.h"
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

}  // namespace

CProfileActions::CProfileActions(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip)
    : m_pm(pm), m_strip(strip) {}

ui::CDeviceProfileUI* CProfileActions::Selected(pages::CVexmoorUSBDevice*& page) const {
    page = m_strip.SelectedPage();
    if (page == nullptr) {
        return nullptr;
    }
    return dynamic_cast<ui::CDeviceProfileUI*>(
        m_pm.FindSubControlByName(page, "DeviceProfileItem"));
}

void CProfileActions::OnButton(const ControlName& name) {
    pages::CVexmoorUSBDevice* page = nullptr;
    ui::CDeviceProfileUI* selector = Selected(page);
    if (selector == nullptr) {
        return;
    }
    const std::string& button = name.full;
    if (button == "device_add_btn") {
        TellFailure(selector->AddProfile().result);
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
    if (ui::CDeviceProfileUI* selector = Selected(page)) {
        SwitchTo(*page, *selector);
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
    const pages::ProfileWriteResult written =
        pages::WriteProfileToDevice(page, selector.GetCurrentId());
    if (!written.messageKey.empty()) {
        Tell(written.messageKey, written.macroResult);
    }
}

// The page goes on with the profile selected now, at once: a save of the
// page in between would bring the deleted file back.
void CProfileActions::Delete(pages::CVexmoorUSBDevice& page, ui::CDeviceProfileUI& selector) {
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
    TraceUnbuilt("audio-reactive lighting", "ResetAudioFile");
    const int kind = page.GetDeviceKind();
    if (kind == pages::kDeviceKeyboard || kind == pages::kDeviceMouse) {
        KeyEditorOff(page);
    }
    const pages::ProfileWriteResult written =
        pages::WriteProfileToDevice(page, selector.GetCurrentId());
    if (!written.messageKey.empty()) {
        Tell(written.messageKey, written.macroResult);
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
    std::string text = DuiLib::CResourceManager::GetInstance().Translate(key);
    const std::size_t at = text.find("%d");
    if (at != std::string::npos) {
        text.replace(at, 2, std::to_string(number));
    }
    ui::ShowMessage(m_pm.GetPaintWindow(), {}, text, m_pm.GetDPI(), false, ui::kMsgConfirmOnly);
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
