/*
 * Ties a profile combo, a name edit, an operations menu and a row of function tabs to the profile
 * list m_list. Each operation asks m_list for the change, then Mirror rebuilds the combo's items
 * from m_list's entries and reselects silently, so the combo follows the list. SelectProfile keeps
 * the combo, the list's selection, the name edit and m_currentId in step. Child controls are
 * looked up by name once and then cached. Profile count and paths come from a second list,
 * m_counted, which ProfileCount refreshes.
 */
#include "ui/DeviceProfileUI.h"

#include <algorithm>
#include <cstdint>

#include "pages/FunctionTabs.h"
#include "uilib/ComboUI.h"
#include "uilib/ContainerUI.h"
#include "uilib/EditUI.h"
#include "uilib/ListLabelElementUI.h"
#include "uilib/OptionUI.h"
#include "uilib/PaintManagerUI.h"

namespace ui {
namespace {

constexpr int kKeyboard = 1;
constexpr int kMousePad = 3;
constexpr int kHeadset = 7;
constexpr int kMouse = 2;

// Tab codes: 2 keys, 3 macros, 4 system, 5 pointer, 6 voice, 7 voice
// effects, 8 virtual surround.
constexpr int kKeysTab = 2;
constexpr int kMacrosTab = 3;
constexpr int kSystemTab = 4;
constexpr int kPointerTab = 5;
constexpr int kVoiceTab = 6;
constexpr int kSurroundTab = 8;
// The magic tab, which on a mouse page opens the recoil patterns.
constexpr int kMagicTab = 7;
constexpr char kRecoilTabText[] = "tab_recoil";

}  // namespace

void* CDeviceProfileUI::GetInterface(const std::string& name) {
    if (name == "DeviceProfile") {
        return this;
    }
    return CHorizontalLayoutUI::GetInterface(name);
}

// Stores the first control found in the caller's pointer. A failed lookup is retried on the next
// call, and a found control is never looked up again.
DuiLib::CControlUI* CDeviceProfileUI::Child(DuiLib::CControlUI*& cache, const char* name) {
    if (cache == nullptr && m_pManager != nullptr) {
        cache = m_pManager->FindSubControlByName(this, name);
    }
    return cache;
}

DuiLib::CComboUI* CDeviceProfileUI::Combo() {
    return dynamic_cast<DuiLib::CComboUI*>(Child(m_combo, "device_profile_combo"));
}

DuiLib::CEditUI* CDeviceProfileUI::NameEdit() {
    return dynamic_cast<DuiLib::CEditUI*>(Child(m_nameEdit, "device_profile_name_edit"));
}

// One selector per page: the tabs of each form a group of their own, also
// beside another page of the same kind (option groups span the window).
void CDeviceProfileUI::SetDeviceKind(int kind) {
    m_kind = kind;
    if (m_pManager == nullptr) {
        return;
    }
    // Tab codes run from 1 through kFunctionTabCount inclusive.
    for (int code = 1; code <= pages::kFunctionTabCount; ++code) {
        if (auto* tab = dynamic_cast<DuiLib::COptionUI*>(
                m_pManager->FindSubControlByName(this, pages::FunctionTabName(code)))) {
            tab->SetGroup("profile_function_tab_" +
                          std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        }
    }
}

void CDeviceProfileUI::SetPaths(const std::filesystem::path& userFolder,
                                const std::filesystem::path& defaultProfile) {
    m_list.SetPaths(userFolder, defaultProfile);
}

void CDeviceProfileUI::LoadProfileList() {
    m_list.Load();
    // Mirror(-1) fills the combo without any selection, and SelectProfile then applies the list's
    // stored selection.
    Mirror(-1);
    const int selected = m_list.Selected();
    if (m_list.Valid(selected)) {
        // m_currentId is set here as well because SelectProfile returns early when the combo lacks
        // the item.
        m_currentId = m_list.Entries()[selected].id;
    }
    SelectProfile(selected, false);
    ShowTabsOfKind();
}

void CDeviceProfileUI::ShowTabsOfKind() {
    if (m_pManager == nullptr) {
        return;
    }
    auto show = [this](int code, bool visible) {
        if (DuiLib::CControlUI* tab =
                m_pManager->FindSubControlByName(this, pages::FunctionTabName(code))) {
            tab->SetVisible(visible);
        }
    };
    // Tabs are only hidden or shown by kind. A tab hidden for one kind is shown again only where a
    // later rule shows it: tabs 6 to 8 for a headset and 7 for a mouse.
    if (m_kind == kKeyboard || m_kind == kMousePad || m_kind == kHeadset) {
        show(kPointerTab, false);
    }
    if (m_kind == kMousePad || m_kind == kHeadset) {
        for (int code : {kMacrosTab, kSystemTab, kKeysTab}) {
            show(code, false);
        }
    }
    if (m_kind == kHeadset) {
        // Covers codes 6, 7 and 8, the voice, voice-effects and surround tabs.
        for (int code = kVoiceTab; code <= kSurroundTab; ++code) {
            show(code, true);
        }
    }
    // The mouse's third key panel holds its recoil patterns.
    if (m_kind == kMouse) {
        show(kMagicTab, true);
        if (DuiLib::CControlUI* tab =
                m_pManager->FindSubControlByName(this, pages::FunctionTabName(kMagicTab))) {
            tab->SetText(kRecoilTabText);
        }
    }
}

void CDeviceProfileUI::SelectFunctionTab(int code) {
    if (m_pManager != nullptr) {
        pages::SelectFunctionTab(*m_pManager, this, code);
    }
}

// The combo shows the list as it is now, with shown selected (silently).
void CDeviceProfileUI::Mirror(int shown) {
    DuiLib::CComboUI* combo = Combo();
    if (combo == nullptr) {
        return;
    }
    combo->RemoveAll();
    for (const profile::ProfileEntry& entry : m_list.Entries()) {
        // Each item has a fixed height, and the profile name is both its text and its user data.
        auto* item = new DuiLib::CListLabelElementUI();
        item->SetFixedHeight(kItemHeight);
        item->SetPlainText(entry.name);
        item->SetUserData(entry.name);
        combo->Add(item);
    }
    // An invalid index such as -1 leaves the combo with nothing selected.
    if (m_list.Valid(shown)) {
        combo->SelectItem(shown, false, false);
    }
}

void CDeviceProfileUI::SelectProfile(int index, bool notify) {
    DuiLib::CComboUI* combo = Combo();
    // The index must be valid in the list and present in the combo, which holds once Mirror has
    // run after the last list change.
    if (combo == nullptr || !m_list.Valid(index) || index >= combo->GetCount()) {
        return;
    }
    // The combo is selected first, then the list's own selection follows.
    combo->SelectItem(index, false, notify);
    m_list.Select(index);
    if (m_list.Valid(index)) {
        SetNameEditText(m_list.Entries()[index].name);
        m_currentId = m_list.Entries()[index].id;
    }
}

int CDeviceProfileUI::GetSelectedIndex() {
    DuiLib::CComboUI* combo = Combo();
    return combo != nullptr ? combo->GetCurSel() : -1;
}

std::string CDeviceProfileUI::GetNameEditText() {
    DuiLib::CEditUI* edit = NameEdit();
    return edit != nullptr ? edit->GetText() : std::string();
}

void CDeviceProfileUI::SetNameEditText(const std::string& text) {
    if (DuiLib::CEditUI* edit = NameEdit()) {
        edit->SetPlainText(text);
    }
}

// The operations take the place of the function tabs while they are shown.
void CDeviceProfileUI::SetMenuVisible(bool visible) {
    if (DuiLib::CControlUI* menu = Child(m_menu, "profile_menu_layout")) {
        menu->SetVisible(visible);
        if (DuiLib::CControlUI* tabs = Child(m_tabRow, "function_tab_row")) {
            tabs->SetVisible(!visible);
        }
    }
}

bool CDeviceProfileUI::IsMenuVisible() {
    DuiLib::CControlUI* menu = Child(m_menu, "profile_menu_layout");
    return menu != nullptr && menu->IsOwnVisible();
}

int CDeviceProfileUI::ProfileCount() {
    // m_counted is pointed at the folder holding the list file and refreshed on every call.
    m_counted.SetPaths(m_list.ListPath().parent_path(), {});
    m_counted.Refresh();
    return m_counted.Count();
}

std::filesystem::path CDeviceProfileUI::ProfilePath(int index) {
    // Uses the entries from the last ProfileCount call. An index out of their range gives an empty
    // path.
    return m_counted.Valid(index) ? m_counted.ProfilePath(m_counted.Entries()[index].id)
                                  : std::filesystem::path();
}

profile::ProfileChange CDeviceProfileUI::AddProfile() {
    if (Combo() == nullptr) {
        return {};
    }
    // The current selection is captured before Add and reapplied by Mirror, so the new profile is
    // listed but not selected.
    const int shown = GetSelectedIndex();
    const profile::ProfileChange change = m_list.Add();
    Mirror(shown);
    return change;
}

profile::ProfileChange CDeviceProfileUI::DeleteProfile() {
    DuiLib::CComboUI* combo = Combo();
    const int selected = GetSelectedIndex();
    // Refuses with no selection or fewer than two profiles in the combo, so the last profile is
    // never deleted here.
    if (combo == nullptr || selected < 0 || combo->GetCount() < 2) {
        return {};
    }
    const profile::ProfileChange change = m_list.Delete(selected);
    // On failure the combo is left as it was.
    if (change.result != profile::ProfileResult::kDone) {
        return change;
    }
    Mirror(-1);
    // The change's index tells which profile to show once the deleted one is gone.
    SelectProfile(change.index, false);
    return change;
}

profile::ProfileChange CDeviceProfileUI::CopyProfile() {
    const int selected = GetSelectedIndex();
    if (selected < 0) {
        return {};
    }
    const profile::ProfileChange change = m_list.Copy(selected);
    // The copy is listed while the original stays selected.
    Mirror(selected);
    return change;
}

int CDeviceProfileUI::RenameProfile(const std::string& name) {
    const int selected = GetSelectedIndex();
    if (Combo() == nullptr) {
        // With no combo, the rename is reported as a taken name.
        return static_cast<int>(profile::RenameResult::kNameTaken);
    }
    const profile::RenameResult result = m_list.Rename(selected, name);
    // The combo is rebuilt whatever the result. The name edit shows the new name only when the
    // rename succeeded.
    Mirror(selected);
    if (result == profile::RenameResult::kRenamed) {
        SetNameEditText(name);
    }
    return static_cast<int>(result);
}

profile::ProfileChange CDeviceProfileUI::ImportProfile(const std::string& path) {
    if (Combo() == nullptr) {
        return {};
    }
    const int shown = GetSelectedIndex();
    const profile::ProfileChange change = m_list.Import(path);
    Mirror(shown);
    return change;
}
profile::ProfileResult CDeviceProfileUI::ExportProfile(const std::string& path) {
    const int selected = GetSelectedIndex();
    // Returns kRefused when there is no combo or no selection.
    if (Combo() == nullptr || selected < 0) {
        return profile::ProfileResult::kRefused;
    }
    return m_list.Export(selected, path);
}

profile::ProfileResult CDeviceProfileUI::ResetProfile() {
    const int selected = GetSelectedIndex();
    if (Combo() == nullptr || selected < 0) {
        return profile::ProfileResult::kRefused;
    }
    // Passes the device kind along with the selected index.
    return m_list.Reset(selected, m_kind);
}

void CDeviceProfileUI::ResetSelectedProfile() {
    // The result is discarded.
    ResetProfile();
}

}  // namespace ui
