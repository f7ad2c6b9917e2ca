// CMacroControlUI: the macro editor of the keyboard and mouse pages
// ("MacroControlItem", layout skin/XML/CustomControlXML/MacroControl.xml).
// The macro list shows the page's macro store; the event list the events of
// the selected macro, one row "macro_action" each (name, press or release,
// pause in the "macro_delay" edit). Each row is kept as its event record, so
// nothing of a macro is lost between the list and its file. The editor
// handles no clicks; the main window's CMacroActions calls it and saves the
// macro after every change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "macro/MacroRecorder.h"
#include "macro/MacroStore.h"
#include "pages/PageEditors.h"
#include "uilib/HorizontalLayoutUI.h"

namespace DuiLib {
class CEditUI;
class CListUI;
class COptionUI;
}  // namespace DuiLib

namespace macro {

// The names of keys, given by the program's key tables.
class IMacroKeyTable {
public:
    virtual ~IMacroKeyTable() = default;
    // The event kind (10 key, 9 modifier) and code of the key with this scan
    // code; false when no key of the table has it.
    virtual bool KeyOfScanCode(uint32_t scanCode, bool extended, int& type, int& button) const = 0;
    // The language key naming a key event; empty when none.
    virtual std::string KeyName(int type, int button) const = 0;
};

enum class EventMove { kTop, kBottom, kUp, kDown };

class CMacroControlUI : public DuiLib::CHorizontalLayoutUI, public pages::IPageMacroEditor {
public:
    static constexpr unsigned kScrollTimer = 4101;

    std::string GetClass() const override { return "MacroControl"; }
    void* GetInterface(const std::string& name) override;
    void DoEvent(DuiLib::TEventUI& event) override;

    // pages::IPageMacroEditor
    void SetFolder(const std::filesystem::path& userFolder) override;
    void LoadStore() override;
    std::vector<std::string> MacroNames() const override { return m_startNames; }

    void SetKeyTable(const IMacroKeyTable* table) { m_keys = table; }
    MacroStore& Store() { return m_store; }
    int SelectedMacro() const;
    void SelectMacro(int index);

    // The store's operations on the macro list; see MacroStore. A new macro
    // takes the name typed in "macro_edit_macroname", or the next free one.
    std::string AddMacro();
    // Whether the name typed in "macro_edit_macroname" is another macro's.
    bool TypedNameTaken();
    // The text of "macro_edit_macroname" as the selected macro's name; index
    // receives the selected index.
    RenameResult RenameSelected(std::string& name, int& index);
    // Removes the selected macro from the store and the list; its index, or
    // -1 when nothing was removed.
    int RemoveSelected();
    ImportResult Import(const std::filesystem::path& source, std::string& name);
    bool ExportSelected(const std::filesystem::path& target);

    // The selected macro's events into the event list (none selected: none).
    void LoadEvents();
    // The rows' texts in the language now loaded; typed pauses are kept.
    void ShowRowsAgain() override;
    // The event list, with each row's typed pause, into the selected macro's
    // file; an empty pause becomes "0". False when nothing was written.
    bool SaveEvents();
    const std::vector<MacroEvent>& Events() const { return m_events; }
    int SelectedEvent() const;
    void SelectEvent(int index);

    void MoveEvent(EventMove move);
    void DeleteEvent();
    void DeleteAllEvents();
    // A mouse button press or release after the selected event.
    void InsertMouseButton(int button, bool down);
    // A move (kind 4 or 5; down: left or up) of the distance typed in edit.
    void InsertMove(int type, bool down, const std::string& edit);

    // Recording. "macro_check_time" selected: fixed pauses.
    bool FixedDelaySelected() const;
    // "macro_fixed_time_edit" as the fixed pause, held at 65535 there too.
    void ReadFixedDelay();
    uint32_t FixedDelay() const { return m_fixedDelay; }
    void SetEditingEnabled(bool enabled);
    void BeginRecording(RecordTime time, int hookMode, uint32_t now);
    void EndRecording();
    bool Recording() const { return m_recording; }
    // A captured key or mouse button for the running recording; true when
    // the event list took it.
    bool RecordKey(bool press, uint32_t scanCode, bool extended, uint32_t now);
    bool RecordMouse(uint32_t message, uint32_t mouseData, bool onStopButton, uint32_t now);

private:
    DuiLib::CControlUI* Child(const std::string& name) const;
    DuiLib::CListUI* NameList() const;
    DuiLib::CListUI* ActionList() const;
    void EnableSelectionControls(bool enabled);
    DuiLib::CControlUI* MakeRow(const MacroEvent& event) const;
    void ShowRow(DuiLib::CControlUI* row, const MacroEvent& event) const;
    void InsertRow(int index);
    void ReadTypedDelays();
    void InsertEvent(const MacroEvent& event);
    bool Place(MacroEvent event, uint32_t now);
    void ScrollTo(int index);

    MacroStore m_store;
    std::vector<std::string> m_startNames;
    std::vector<MacroEvent> m_events;
    const IMacroKeyTable* m_keys = nullptr;
    MacroRecorder m_recorder;
    uint32_t m_fixedDelay = 50;
    int m_hookMode = 0;
    bool m_recording = false;
};

}  // namespace macro
