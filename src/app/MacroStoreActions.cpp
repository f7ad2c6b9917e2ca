// The main window's macro actions that change the store (rename, delete with
// the repair of the profiles' keys, import, export) and recording.
#include "app/KeySetActions.h"
#include "app/MacroActions.h"
#include "app/OutcomeTeller.h"
#include "app/RegisteredMessages.h"
#include "app/SelectorStrip.h"
#include "lighting/KeySetControlUI.h"
#include "macro/DeviceHook.h"
#include "macro/MacroControlUI.h"
#include "macro/MacroRepair.h"
#include "pages/KeyedDevicePage.h"
#include "platform/InputCapture.h"
#include "platform/Trace.h"
#include "ui/DeviceProfileUI.h"
#include "ui/MsgWnd.h"
#include "uilib/ContainerUI.h"
#include "uilib/FileDialog.h"
#include "uilib/PaintManagerUI.h"

namespace app {
namespace fs = std::filesystem;
namespace {

// The file-dialog filter that both import and export pass, so the two dialogs offer the same file
// type.
constexpr char kMacroFilter[] = "Macro Files(*.mac)";
// The device index handed to RepairProfileFiles for every other profile a deletion rewrites; it is
// fixed at 0 here and is not taken from the page.
constexpr int kDeviceIndex = 0;

// Milliseconds of the monotonic steady clock, cut to 32 bits. The recording start and each
// recorded key and mouse event are stamped from this one clock, so spans between them come from
// the same source. The value wraps to 0 every 2^32 ms, about 49.7 days.
uint32_t TickNow() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The page's profiles other than the current one, as its profile list names
// them; none without a profile selector.
std::vector<fs::path> OtherProfiles(DuiLib::CPaintManagerUI& pm, pages::CKeyedDevicePage& page) {
    // The control is looked up under the page and downcast. A missing control and a control of
    // another class both give nullptr, and so an empty list.
    auto* selector =
        dynamic_cast<ui::CDeviceProfileUI*>(pm.FindSubControlByName(&page, "DeviceProfileItem"));
    std::vector<fs::path> profiles;
    if (selector == nullptr) {
        return profiles;
    }
    // The current profile is left out by path equality, because DeleteMacro repairs that profile
    // separately through the page's in-memory key assignments.
    const fs::path current = page.Session().ProfilePath();
    const int count = selector->ProfileCount();
    for (int i = 0; i < count; ++i) {
        fs::path path = selector->ProfilePath(i);
        // Empty paths are skipped along with the current profile, so RepairProfileFiles sees only
        // named files other than the one the page holds in memory.
        if (!path.empty() && path != current) {
            profiles.push_back(std::move(path));
        }
    }
    return profiles;
}

}  // namespace

// Shows a confirm/cancel message for a language key and reports true only when the box returns 1.
// Without a DPI callback, 96 is used.
bool CMacroActions::Ask(const std::string& key) {
    return ui::ShowMessage(m_pm.GetPaintWindow(), {}, key, m_dpi ? m_dpi() : 96, true,
                           ui::kMsgConfirmCancel) == 1;
}

// The same message box, with only a confirm button; its result is ignored.
void CMacroActions::Tell(const std::string& key) {
    ui::ShowMessage(m_pm.GetPaintWindow(), {}, key, m_dpi ? m_dpi() : 96, true,
                    ui::kMsgConfirmOnly);
}

// Runs after the store's set of names changes. The key editor, when the page has one, gets the
// whole list again, and then the page reloads its name lists. t.editor must be non-null here.
void CMacroActions::NamesChanged(const Target& t) {
    if (t.keys != nullptr) {
        t.keys->SetMacroList(t.editor->Store().Names());
    }
    t.page->LoadNameLists();
}

void CMacroActions::RenameMacro(const Target& t) {
    std::string name;
    int index = -1;
    // RenameSelected fills name and index with the new name and the renamed slot, and only the
    // kRenamed branch uses them. Any result not tested below leaves the UI as it is.
    const macro::RenameResult result = t.editor->RenameSelected(name, index);
    if (result == macro::RenameResult::kTaken) {
        Tell("message_text_5");
    } else if (result == macro::RenameResult::kNotWritten) {
        Tell("macro_store_write_failed_text");
    } else if (result == macro::RenameResult::kRenamed) {
        if (t.keys != nullptr) {
            // Only the entry at index changes in the key editor, while the page's own lists are
            // reloaded in full below.
            t.keys->RenameMacro(index, name);
        }
        t.page->LoadNameLists();
        t.page->RefreshUi();
    }
}

// The keys of every profile follow the store: the current profile's keys
// first ask, then the other profiles are repaired and saved, then the macro
// goes; the current profile's keys reach the keyboard as the key editor's
// save does.
void CMacroActions::DeleteMacro(const Target& t) {
    // The order matters. The user confirms, and confirms again if the current profile's keys use
    // the macro. Profiles are touched only after the store removal succeeds, so a failed removal
    // leaves every profile file as it was.
    const int index = t.editor->SelectedMacro();
    if (index < 0 || !Ask("message_text_4")) {
        return;
    }
    // A copy of the current profile's keys. It is checked and repaired here and is put back into
    // the page only if the repair changed it.
    std::vector<profile::KeyEntry> keys = t.page->KeyAssignments();
    if (macro::RefersToMacro(keys, index) && !Ask("message_text_2")) {
        return;
    }
    // RemoveSelected returns the index it removed. Any other value is taken as a failed store
    // write and stops the deletion before any profile is repaired.
    if (t.editor->RemoveSelected() != index) {
        Tell("macro_store_write_failed_text");
        return;
    }
    // The other profiles' files are repaired for the removed index and written on disk, with the
    // default profile path passed along. Files that could not be written are listed in notWritten
    // and keep their old keys.
    const macro::ProfilesRepair repaired =
        macro::RepairProfileFiles(OtherProfiles(m_pm, *t.page), kDeviceIndex,
                                  t.page->Session().Folders().DefaultProfilePath(), index);
    for (const fs::path& path : repaired.notWritten) {
        platform::TraceF("macro delete: profile %s keeps its keys", path.string().c_str());
    }
    // RepairMacroRefs edits keys in place and reports whether any key changed.
    const bool changed = macro::RepairMacroRefs(keys, index);
    if (t.keys != nullptr) {
        t.keys->RemoveMacroName(index);
    }
    t.page->LoadNameLists();
    // Only when a key referred to the macro are the assignments replaced and written to the
    // keyboard, and m_teller then follows the outcome of WriteKeys.
    if (changed) {
        t.page->ReplaceKeyAssignments(keys);
        m_teller.Follow(*t.page, t.page->Keyed().WriteKeys());
    }
    // Told once, after the UI is updated, however many profiles failed; each failed path was
    // already traced above.
    if (!repaired.notWritten.empty()) {
        Tell("macro_profiles_not_repaired_text");
    }
}

void CMacroActions::ImportMacro(const Target& t) {
    std::string path;
    // A cancelled dialog or an empty path ends the import with no message.
    if (!DuiLib::CFileDialog::Open(kMacroFilter, path) || path.empty()) {
        return;
    }
    std::string name;
    switch (t.editor->Import(path, name)) {
        case macro::ImportResult::kImported:
            NamesChanged(t);
            break;
        case macro::ImportResult::kNotAMacro:
            Tell("macro_import_invalid_text");
            break;
        case macro::ImportResult::kNotWritten:
            Tell("macro_store_write_failed_text");
            break;
        case macro::ImportResult::kFull:
            break;
    }
}

void CMacroActions::ExportMacro(const Target& t) {
    // Without a selection no dialog opens; with one, the selected macro's name is offered as the
    // file name.
    const int index = t.editor->SelectedMacro();
    std::string path;
    if (index < 0 ||
        !DuiLib::CFileDialog::Save(kMacroFilter, t.editor->Store().Entries()[index].name, path) ||
        path.empty()) {
        return;
    }
    if (!t.editor->ExportSelected(path)) {
        Tell("macro_export_failed_text");
    }
}

void CMacroActions::StartRecording(const Target& t, int time, int hookMode) {
    if (t.editor->SelectedMacro() < 0) {
        return;
    }
    // A time of 0 picks the mode from the editor: 2 when fixed delay is selected, otherwise 1. Any
    // other value is cast to RecordTime as given.
    if (time == 0) {
        time = t.editor->FixedDelaySelected() ? 2 : 1;
    }
    // The hook's message numbers are set before Install, so the records it posts carry the numbers
    // OnHookRecord compares against.
    m_hook.SetMessages(HookMessages());
    // Install returning 0 counts as failure. The user is told, no recording begins,
    // m_recordingPage is unchanged and the selectors stay enabled.
    if (m_hook.Install(hookMode, m_pm.GetPaintWindow(), true, true) == 0) {
        Tell("macro_record_failed_text");
        return;
    }
    t.editor->BeginRecording(static_cast<macro::RecordTime>(time), hookMode, TickNow());
    // m_recordingPage marks the page that owns the recording. OnHookRecord drops events for any
    // other page, and StopRecording uses it to find the editor again.
    m_recordingPage = t.page;
    EnableSelectors(t.page, false);
}

// While a recording runs the user can neither choose another device nor
// another profile: the recording belongs to this page and this profile's keys.
void CMacroActions::EnableSelectors(pages::CKeyedDevicePage* page, bool enabled) {
    // Both the device strip and this page's profile selector are switched. A lookup that fails or
    // that is not a container is skipped.
    for (DuiLib::CControlUI* selector : {m_pm.FindControl("device_select_layout"),
                                         m_pm.FindSubControlByName(page, "DeviceProfileItem")}) {
        if (auto* container = dynamic_cast<DuiLib::CContainerUI*>(selector)) {
            container->SetEnabled(enabled);
            // The container's children are switched for mouse input together with the container
            // itself.
            container->SetMouseChildEnabled(enabled);
        }
    }
}

void CMacroActions::StopRecording() {
    // The page is cleared and the hook removed before anything else. A call with no recording
    // running therefore only removes the hook and returns.
    pages::CKeyedDevicePage* page = m_recordingPage;
    m_recordingPage = nullptr;
    m_hook.Remove();
    if (page == nullptr) {
        return;
    }
    // A lost device's page is hidden, never destroyed, while the window lives.
    EnableSelectors(page, true);
    auto* editor =
        dynamic_cast<macro::CMacroControlUI*>(m_pm.FindSubControlByName(page, "MacroControlItem"));
    // Only a recording that is still running is ended, and its events are saved after it ends.
    if (editor != nullptr && editor->Recording()) {
        editor->EndRecording();
        editor->SaveEvents();
    }
}

void CMacroActions::AfterDeviceLost() {
    // The recording is stopped only when its page is no longer the strip's selected page; if the
    // lost device belonged to another page, the recording goes on.
    if (m_recordingPage != nullptr && m_strip.SelectedPage() != m_recordingPage) {
        StopRecording();
    }
}

void CMacroActions::OnHookRecord(uint32_t number, DuiLib::WPARAM wParam, DuiLib::LPARAM lParam) {
    const Target t = Current();
    // An event is dropped unless the selected page is the recording page, its editor is still
    // recording, and lParam points at a record.
    if (t.editor == nullptr || t.page != m_recordingPage || !t.editor->Recording() || lParam == 0) {
        return;
    }
    const RegisteredMessages& m = Messages();
    // Four registered numbers carry mouse records; every other number routed here is read as a
    // keyboard record.
    const bool mouse = number == m.hookKeyMsMacro || number == m.hookKeyMsMacroPrevious ||
                       number == m.hookKeyMsMacroLater || number == m.hookKeyMsMacroSingle;
    if (!mouse) {
        const auto* key = reinterpret_cast<const platform::KeyHookRecord*>(lParam);
        const bool press =
            wParam == platform::kKeyDownMessage || wParam == platform::kSysKeyDownMessage;
        // Key-down and system-key-down count as presses and anything else as a release. Bit 0 of
        // the record's flags is passed as a bool next to the scan code.
        t.editor->RecordKey(press, key->scanCode, (key->flags & 1) != 0, TickNow());
        return;
    }
    const auto* record = reinterpret_cast<const platform::MouseHookRecord*>(lParam);
    bool onStop = false;
    // The stop button's position is made screen-relative by adding the window's left and top, then
    // tested half-open. With the window at (100,50) and the button at left 10, right 40, x from
    // 110 to 139 counts as on it. Without a window-rect callback the origin is 0,0.
    if (DuiLib::CControlUI* stop = m_pm.FindSubControlByName(t.editor, "macro_btn_stopredio")) {
        const DuiLib::UiRect window = m_windowRect ? m_windowRect() : DuiLib::UiRect{};
        const DuiLib::UiRect& pos = stop->GetPos();
        onStop = record->x >= window.left + pos.left && record->x < window.left + pos.right &&
                 record->y >= window.top + pos.top && record->y < window.top + pos.bottom;
    }
    t.editor->RecordMouse(static_cast<uint32_t>(wParam), record->mouseData, onStop, TickNow());
}

}  // namespace app
