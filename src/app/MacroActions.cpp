/*
 * Routes the macro editor's notifications and the hook's recording messages to handlers. Each
 * handler looks up its target anew through Current, which accepts only a selected keyboard or
 * mouse page that has a macro editor, and installs the key table on that editor. The stop button
 * always works. Every other button, the action menu and delay edits do nothing while a recording
 * runs. Each event edit is followed by SaveEvents. Items of the action menu either start a
 * recording with a time rule and a hook mode, or insert mouse-button press and release events.
 */
#include "app/MacroActions.h"

#include <memory>

#include "app/NotifyRouter.h"
#include "app/RegisteredMessages.h"
#include "app/SelectorStrip.h"
#include "lighting/KeyCodeTables.h"
#include "lighting/KeySetControlUI.h"
#include "macro/DeviceHook.h"
#include "macro/MacroControlUI.h"
#include "pages/KeyedDevicePage.h"
#include "uilib/MenuWnd.h"
#include "uilib/PaintManagerUI.h"

namespace app {
namespace {

// The layout file that CreateMenu loads for the action menu.
constexpr char kActionMenu[] = "XML/Menus/macro_action_menu.xml";

// The key tables as the macro editor names and records keys.
class MacroKeyTable : public macro::IMacroKeyTable {
public:
    // Finds the keyboard-table row for a scan code. A row with a nonzero param2 yields a key event
    // whose button is param2; otherwise it yields a modifier event whose button is param1.
    bool KeyOfScanCode(uint32_t scanCode, bool extended, int& type, int& button) const override {
        const int row = lighting::FindKeyByScanCode(scanCode, extended);
        if (row < 0) {
            return false;
        }
        const lighting::AssignmentCode& code =
            lighting::KeyboardKeyTable()[static_cast<size_t>(row)].code;
        type = code.param2 != 0 ? macro::kEventKey : macro::kEventModifier;
        button = code.param2 != 0 ? code.param2 : code.param1;
        return true;
    }
    std::string KeyName(int type, int button) const override {
        // Buttons outside 0..255 get an empty name, because the lookups below take uint8_t.
        if (button < 0 || button > 0xFF) {
            return {};
        }
        // Key events are looked up by usage code; any other type is looked up by modifier row.
        const int row = type == macro::kEventKey
                            ? lighting::FindKeyByUsage(static_cast<uint8_t>(button))
                            : lighting::FindModifierRow(static_cast<uint8_t>(button));
        return row < 0 ? std::string()
                       : lighting::KeyboardKeyTable()[static_cast<size_t>(row)].nameKey;
    }
};

// The editor keeps a pointer to this object, which is why it has namespace scope.
const MacroKeyTable kKeyTable;

// The menu items that insert mouse buttons: name prefix and button bit.
struct ButtonItem {
    const char* prefix;
    int button;
};
// Menu item names are one of these prefixes followed by "down", "up" or "click".
constexpr ButtonItem kButtonItems[] = {
    {"left_", 0x01}, {"right_", 0x02}, {"middle_", 0x04}, {"forward_", 0x10}, {"back_", 0x08},
};

// The menu items that record: name, time rule (0: as the start button), hook mode.
struct RecordItem {
    const char* name;
    int time;
    int hookMode;
};
// The time rule is passed unchanged to StartRecording. The "previous" rows hook before the
// selected event, the "later" rows hook after it, and the edit item replaces it.
constexpr RecordItem kRecordItems[] = {
    {"redio_previous_record_time", 0, macro::kHookMacroBefore},
    {"redio_previous_constant_time", 2, macro::kHookMacroBefore},
    {"redio_previous_ignore_time", 3, macro::kHookMacroBefore},
    {"redio_later_record_time", 0, macro::kHookMacroAfter},
    {"redio_later_constant_time", 2, macro::kHookMacroAfter},
    {"redio_later_ignore_time", 3, macro::kHookMacroAfter},
    {"macro_action_edit", 3, macro::kHookMacroReplace},
};

}  // namespace

CMacroActions::CMacroActions(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip,
                             macro::CDeviceHook& hook, COutcomeTeller& teller,
                             std::function<DuiLib::UiRect()> windowRect, std::function<int()> dpi)
    : m_pm(pm),
      m_strip(strip),
      m_hook(hook),
      m_teller(teller),
      m_windowRect(std::move(windowRect)),
      m_dpi(std::move(dpi)) {}

void CMacroActions::RegisterRoutes(CNotifyRouter& notify, CMessageRouter& messages) {
    using Match = CNotifyRouter::Match;
    // A row's activation and its context menu both open the same action menu.
    notify.AddAll("itemactivate", Match::kName, {"macro_action"}, "OnMacroActionMenu", this,
                  &CMacroActions::OnMacroActionMenu);
    notify.AddAll("menu", Match::kName, {"macro_action"}, "OnMacroActionMenu", this,
                  &CMacroActions::OnMacroActionMenu);
    // All of these clicks go to one handler, which dispatches on the full control name.
    notify.AddAll(
        "click", Match::kName,
        {"macro_btn_starredio", "macro_btn_stopredio", "macro_btn_name_add", "macro_btn_name_sub",
         "macro_btn_name_edit", "macro_btn_save", "macro_btn_cancel", "macro_btn_export",
         "macro_btn_import", "macro_btn_up", "macro_btn_down", "macro_btn_uptop",
         "macro_btn_downbottom", "macro_btn_delete", "macro_btn_deleteall",
         "macro_inset_moveleftkey_btn", "macro_inset_moverightkey_btn", "macro_inset_moveupkey_btn",
         "macro_inset_movedownkey_btn"},
        "OnMacroButton", this, &CMacroActions::OnMacroButton);
    notify.AddAll("itemselect", Match::kName, {"macro_name_list"}, "OnMacroListSelect", this,
                  &CMacroActions::OnMacroListSelect);
    notify.AddAll("killfocus", Match::kName, {"macro_delay"}, "OnMacroDelayEdit", this,
                  &CMacroActions::OnMacroDelayEdit);
    const RegisteredMessages& m = Messages();
    // Each of the eight registered messages is captured in its own lambda, so OnHookRecord learns
    // which message arrived.
    for (uint32_t number : {m.hookKeyKbMacro, m.hookKeyKbMacroPrevious, m.hookKeyKbMacroLater,
                            m.hookKeyKbMacroSingle, m.hookKeyMsMacro, m.hookKeyMsMacroPrevious,
                            m.hookKeyMsMacroLater, m.hookKeyMsMacroSingle}) {
        messages.Add(
            number, "OnHookMacroRecord",
            [this, number](DuiLib::WPARAM w, DuiLib::LPARAM l) { OnHookRecord(number, w, l); });
    }
}

// Pages of any other kind yield an empty target; the key-set editor may still be null in a target
// that is returned.
CMacroActions::Target CMacroActions::Current() const {
    auto* page = dynamic_cast<pages::CKeyedDevicePage*>(m_strip.SelectedPage());
    if (page == nullptr || (page->GetDeviceKind() != pages::kDeviceKeyboard &&
                            page->GetDeviceKind() != pages::kDeviceMouse)) {
        return {};
    }
    auto* editor =
        dynamic_cast<macro::CMacroControlUI*>(m_pm.FindSubControlByName(page, "MacroControlItem"));
    if (editor == nullptr) {
        return {};
    }
    editor->SetKeyTable(&kKeyTable);
    auto* keys = dynamic_cast<lighting::CKeySetControlUI*>(
        m_pm.FindSubControlByName(page, "KeySetControlItem"));
    return {page, editor, keys};
}

void CMacroActions::OnMacroButton(TNotifyUI&, const ControlName& name) {
    const Target t = Current();
    if (t.editor == nullptr) {
        return;
    }
    const std::string& n = name.full;
    // Stop is checked before the recording guard, so it works in the middle of a recording.
    if (n == "macro_btn_stopredio") {
        StopRecording();
        return;
    }
    if (t.editor->Recording()) {
        return;
    }
    if (n == "macro_btn_starredio") {
        // The start button records with time rule 0 in append mode.
        StartRecording(t, 0, macro::kHookMacroAppend);
    } else if (n == "macro_btn_name_add") {
        // A name already in use shows a message. Otherwise, only a non-empty result from AddMacro
        // leads to NamesChanged.
        if (t.editor->TypedNameTaken()) {
            Tell("message_text_5");
        } else if (!t.editor->AddMacro().empty()) {
            NamesChanged(t);
        }
    } else if (n == "macro_btn_name_sub") {
        DeleteMacro(t);
    } else if (n == "macro_btn_name_edit") {
        RenameMacro(t);
    } else if (n == "macro_btn_import") {
        ImportMacro(t);
    } else if (n == "macro_btn_export") {
        ExportMacro(t);
    } else if (n == "macro_btn_save") {
        t.editor->SaveEvents();
    } else if (n == "macro_btn_cancel") {
        t.editor->LoadEvents();
    } else {
        // The table is built once. Each of its edits needs a selected macro and is saved
        // immediately.
        static const std::pair<const char*, std::function<void(macro::CMacroControlUI&)>> kEdits[] =
            {
                {"macro_btn_uptop", [](auto& e) { e.MoveEvent(macro::EventMove::kTop); }},
                {"macro_btn_downbottom", [](auto& e) { e.MoveEvent(macro::EventMove::kBottom); }},
                {"macro_btn_up", [](auto& e) { e.MoveEvent(macro::EventMove::kUp); }},
                {"macro_btn_down", [](auto& e) { e.MoveEvent(macro::EventMove::kDown); }},
                {"macro_btn_delete", [](auto& e) { e.DeleteEvent(); }},
                {"macro_btn_deleteall", [](auto& e) { e.DeleteAllEvents(); }},
                {"macro_inset_moveleftkey_btn",
                 [](auto& e) { e.InsertMove(macro::kEventMoveX, true, "mouse_x_left_edit"); }},
                {"macro_inset_moverightkey_btn",
                 [](auto& e) { e.InsertMove(macro::kEventMoveX, false, "mouse_x_right_edit"); }},
                {"macro_inset_moveupkey_btn",
                 [](auto& e) { e.InsertMove(macro::kEventMoveY, true, "mouse_y_up_edit"); }},
                {"macro_inset_movedownkey_btn",
                 [](auto& e) { e.InsertMove(macro::kEventMoveY, false, "mouse_y_down_edit"); }},
            };
        // The loop does not stop at a match; since the names are distinct, at most one edit runs.
        for (const auto& [button, edit] : kEdits) {
            if (n == button && t.editor->SelectedMacro() >= 0) {
                edit(*t.editor);
                t.editor->SaveEvents();
            }
        }
    }
}

void CMacroActions::OnMacroListSelect(TNotifyUI&, const ControlName&) {
    const Target t = Current();
    if (t.editor != nullptr) {
        t.editor->LoadEvents();
    }
}

void CMacroActions::OnMacroDelayEdit(TNotifyUI&, const ControlName&) {
    const Target t = Current();
    // Delay edits are not saved while a recording runs.
    if (t.editor != nullptr && !t.editor->Recording()) {
        t.editor->SaveEvents();
    }
}

void CMacroActions::OnMacroActionMenu(TNotifyUI&, const ControlName&) {
    const Target t = Current();
    if (t.editor == nullptr || t.editor->Recording()) {
        return;
    }
    int x = 0;
    int y = 0;
    // The menu opens at the cursor, on the window that this paint manager paints.
    DuiLib::CMenuWnd::GetCursorPos(x, y);
    DuiLib::CMenuWnd::CreateMenu(m_pm.GetPaintWindow(), kActionMenu, x, y);
}

bool CMacroActions::OnMenuItem(const std::string& item) {
    const Target t = Current();
    for (const RecordItem& row : kRecordItems) {
        if (item == row.name) {
            // A matched record item reports true even when nothing starts, i.e. with no editor,
            // during a recording, or with no macro selected.
            if (t.editor != nullptr && !t.editor->Recording() && t.editor->SelectedMacro() >= 0) {
                StartRecording(t, row.time, row.hookMode);
            }
            return true;
        }
    }
    for (const ButtonItem& row : kButtonItems) {
        const std::string prefix = row.prefix;
        // A position of 0 from rfind with start 0 means the item begins with the prefix.
        if (item.rfind(prefix, 0) != 0) {
            continue;
        }
        const std::string action = item.substr(prefix.size());
        // For example, "left_click" inserts a press and then a release of bit 0x01, while
        // "back_up" inserts only a release of bit 0x08.
        if (action != "down" && action != "up" && action != "click") {
            continue;
        }
        if (t.editor == nullptr || t.editor->Recording() || t.editor->SelectedMacro() < 0) {
            return true;
        }
        if (action != "up") {
            t.editor->InsertMouseButton(row.button, true);
        }
        if (action != "down") {
            t.editor->InsertMouseButton(row.button, false);
        }
        t.editor->SaveEvents();
        return true;
    }
    // Returning false leaves the item to other handlers.
    return false;
}

}  // namespace app
