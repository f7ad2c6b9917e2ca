/*
 * Implements the macro-list side of CMacroControlUI: finding named children, filling the name list
 * from the store, and selecting, adding, renaming, removing, importing and exporting macros, plus
 * loading and saving the selected macro's events. Name-list rows match m_store.Entries() by index,
 * each holding its entry's guid as user data, so every store change is followed by the same change
 * to the list. Selecting a macro leads to LoadEvents, which rebuilds m_events and the event list.
 * SaveEvents first pulls the typed pauses out of the rows.
 */
#include "macro/MacroControlUI.h"

#include <chrono>

#include "uilib/EditUI.h"
#include "uilib/ListLabelElementUI.h"
#include "uilib/ListUI.h"
#include "uilib/OptionUI.h"
#include "uilib/PaintManagerUI.h"

namespace macro {
namespace {

// Height in pixels of each name-list row.
constexpr int kNameRowHeight = 30;
// Controls usable only while a macro is selected: LoadStore and removing the last macro disable
// them, and LoadEvents enables them.
constexpr const char* kSelectionControls[] = {"macro_action_layout", "mouse_move_layout",
                                              "macro_btn_export", "macro_btn_name_sub",
                                              "macro_btn_name_edit"};

}  // namespace

void* CMacroControlUI::GetInterface(const std::string& name) {
    // The name "MacroControl" yields this object; any other name goes to the base layout.
    if (name == "MacroControl") {
        return this;
    }
    return CHorizontalLayoutUI::GetInterface(name);
}

void CMacroControlUI::DoEvent(DuiLib::TEventUI& event) {
    // The scroll timer is one-shot: it is killed on its first tick, then the list scrolls to the
    // selected event.
    if (event.Type == DuiLib::UIEVENT_TIMER && event.wParam == kScrollTimer) {
        if (m_pManager != nullptr) {
            m_pManager->KillTimer(this, kScrollTimer);
        }
        ScrollTo(SelectedEvent());
        return;
    }
    CHorizontalLayoutUI::DoEvent(event);
}

DuiLib::CControlUI* CMacroControlUI::Child(const std::string& name) const {
    // Without a paint manager every lookup gives nullptr, and each caller checks for that.
    return m_pManager != nullptr
               ? m_pManager->FindSubControlByName(const_cast<CMacroControlUI*>(this), name)
               : nullptr;
}

DuiLib::CListUI* CMacroControlUI::NameList() const {
    // dynamic_cast gives nullptr when the named control is not a list.
    return dynamic_cast<DuiLib::CListUI*>(Child("macro_name_list"));
}

DuiLib::CListUI* CMacroControlUI::ActionList() const {
    return dynamic_cast<DuiLib::CListUI*>(Child("macro_action_list"));
}

void CMacroControlUI::SetFolder(const std::filesystem::path& userFolder) {
    m_store.SetFolder(userFolder);
}

void CMacroControlUI::LoadStore() {
    m_store.Load();
    // A snapshot of the names as loaded; MacroNames returns it, not later edits.
    m_startNames = m_store.Names();
    // After a reload no macro is selected, so the events and their rows are cleared.
    m_events.clear();
    if (DuiLib::CListUI* list = ActionList()) {
        list->RemoveAll();
    }
    DuiLib::CListUI* names = NameList();
    if (names == nullptr) {
        return;
    }
    names->RemoveAll();
    for (const MacroStoreEntry& entry : m_store.Entries()) {
        auto* row = new DuiLib::CListLabelElementUI();
        row->SetText(entry.name);
        row->SetUserData(entry.guid);
        row->SetFixedHeight(kNameRowHeight);
        names->Add(row);
    }
    EnableSelectionControls(false);
}

int CMacroControlUI::SelectedMacro() const {
    DuiLib::CListUI* names = NameList();
    const int selected = names != nullptr ? names->GetCurSel() : -1;
    // A list selection past the store's count is treated as none; -1 stays -1.
    return selected < m_store.Count() ? selected : -1;
}

void CMacroControlUI::SelectMacro(int index) {
    if (DuiLib::CListUI* names = NameList()) {
        // The list's "itemselect" brings the events; a list that is already
        // on the row raises none, so they are loaded here as well.
        if (!names->SelectItem(index) || names->GetCurSel() == index) {
            LoadEvents();
        }
    }
}

void CMacroControlUI::EnableSelectionControls(bool enabled) {
    for (const char* name : kSelectionControls) {
        if (DuiLib::CControlUI* control = Child(name)) {
            control->SetEnabled(enabled);
        }
    }
}

bool CMacroControlUI::TypedNameTaken() {
    DuiLib::CControlUI* edit = Child("macro_edit_macroname");
    // False when the edit is missing; the store decides whether the name is taken.
    return edit != nullptr && m_store.NameTaken(edit->GetText());
}

std::string CMacroControlUI::AddMacro() {
    DuiLib::CControlUI* edit = Child("macro_edit_macroname");
    // The store picks the name; an empty result means nothing was added, and the edit and list are
    // left as they were.
    const std::string name =
        m_store.Add(std::chrono::system_clock::now(), edit != nullptr ? edit->GetText() : "");
    if (name.empty()) {
        return name;
    }
    if (edit != nullptr) {
        edit->SetText({});
    }
    if (DuiLib::CListUI* names = NameList()) {
        auto* row = new DuiLib::CListLabelElementUI();
        row->SetText(name);
        // The new entry is the store's last, so its guid is Entries().back() and its row is
        // appended at the same index.
        row->SetUserData(m_store.Entries().back().guid);
        row->SetFixedHeight(kNameRowHeight);
        names->Add(row);
    }
    // Selecting the new macro loads its events into the event list.
    SelectMacro(m_store.Count() - 1);
    return name;
}

RenameResult CMacroControlUI::RenameSelected(std::string& name, int& index) {
    // The index and typed name are reported to the caller whether or not the rename succeeds.
    index = SelectedMacro();
    DuiLib::CControlUI* edit = Child("macro_edit_macroname");
    name = edit != nullptr ? edit->GetText() : std::string();
    const RenameResult result = m_store.Rename(index, name);
    if (result == RenameResult::kRenamed) {
        if (DuiLib::CListUI* names = NameList()) {
            // The row at the same index takes the new name, and the edit is cleared only on
            // success.
            names->GetItemAt(index)->SetText(name);
        }
        edit->SetText({});
    }
    return result;
}

int CMacroControlUI::RemoveSelected() {
    const int index = SelectedMacro();
    // Nothing selected, or the store refuses: -1, with both lists untouched.
    if (index < 0 || !m_store.Remove(index)) {
        return -1;
    }
    // The removed macro's events and rows go first, since the selection moves.
    m_events.clear();
    if (DuiLib::CListUI* list = ActionList()) {
        list->RemoveAll();
    }
    if (DuiLib::CListUI* names = NameList()) {
        names->RemoveAt(index);
        if (m_store.Count() > 0) {
            // The selection moves to the first macro, which loads its events.
            SelectMacro(0);
        }
    }
    if (m_store.Count() == 0) {
        // With no macros left, the selection-only controls are disabled.
        EnableSelectionControls(false);
    }
    return index;
}

ImportResult CMacroControlUI::Import(const std::filesystem::path& source, std::string& name) {
    // The count before the import is the new entry's index; a row is added only when exactly one
    // entry was appended.
    const int before = m_store.Count();
    const ImportResult result = m_store.Import(source, std::chrono::system_clock::now(), name);
    if (result == ImportResult::kImported && m_store.Count() == before + 1) {
        if (DuiLib::CListUI* names = NameList()) {
            auto* row = new DuiLib::CListLabelElementUI();
            row->SetText(name);
            row->SetUserData(m_store.Entries().back().guid);
            row->SetFixedHeight(kNameRowHeight);
            names->Add(row);
        }
        SelectMacro(before);
    }
    return result;
}

bool CMacroControlUI::ExportSelected(const std::filesystem::path& target) {
    // Passes the selected index, -1 when none is selected, to the store.
    return m_store.Export(SelectedMacro(), target);
}

void CMacroControlUI::LoadEvents() {
    const int index = SelectedMacro();
    DuiLib::CListUI* list = ActionList();
    // Events and rows are cleared first, so with no selection both stay empty.
    m_events.clear();
    if (list != nullptr) {
        list->RemoveAll();
    }
    if (index < 0) {
        return;
    }
    EnableSelectionControls(true);
    m_events = m_store.LoadEvents(index);
    // One row per event, in order; InsertRow builds each row from m_events.
    for (int i = 0; i < static_cast<int>(m_events.size()); ++i) {
        InsertRow(i);
    }
}

bool CMacroControlUI::SaveEvents() {
    const int index = SelectedMacro();
    if (index < 0) {
        return false;
    }
    // Typed pauses go into m_events before writing, so pauses edited in the rows are saved.
    ReadTypedDelays();
    return m_store.SaveEvents(index, m_events);
}

bool CMacroControlUI::FixedDelaySelected() const {
    auto* check = dynamic_cast<DuiLib::COptionUI*>(Child("macro_check_time"));
    // A missing check box counts as not selected.
    return check != nullptr && check->IsSelected();
}

void CMacroControlUI::ReadFixedDelay() {
    auto* edit = dynamic_cast<DuiLib::CEditUI*>(Child("macro_fixed_time_edit"));
    if (edit == nullptr) {
        return;
    }
    // For example "70000" becomes 65535 and "12ab" becomes 12; the edit is rewritten with the
    // caret at the end.
    m_fixedDelay = DelayFromText(edit->GetText());
    const std::string shown = std::to_string(m_fixedDelay);
    // Rewritten only when the text differs, so a valid entry is left as typed.
    if (edit->GetText() != shown) {
        edit->SetText(shown);
        edit->SetSel(static_cast<int>(shown.size()), static_cast<int>(shown.size()));
    }
}

void CMacroControlUI::SetEditingEnabled(bool enabled) {
    // The name tab and event list, children included, take no mouse input while disabled.
    for (const char* name : {"macro_name_tab", "macro_action_list"}) {
        if (auto* container = dynamic_cast<DuiLib::CContainerUI*>(Child(name))) {
            container->SetMouseEnabled(enabled);
            container->SetMouseChildEnabled(enabled);
        }
    }
    for (const char* name : {"macro_tab_macroaction_edit", "macro_tab_macrodelay_edit"}) {
        if (DuiLib::CControlUI* control = Child(name)) {
            control->SetEnabled(enabled);
        }
    }
    // Start and stop are swapped, so exactly one of them is visible.
    if (DuiLib::CControlUI* start = Child("macro_btn_starredio")) {
        start->SetVisible(enabled);
    }
    if (DuiLib::CControlUI* stop = Child("macro_btn_stopredio")) {
        stop->SetVisible(!enabled);
    }
}

}  // namespace macro
