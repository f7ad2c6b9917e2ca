/*
 * Routes the key assignment editor's events to the editor of the selected keyboard or mouse page.
 * Each handler first resolves that page and its editor with Current(). Most changes then go
 * through Apply, which reads the editor's code and stores it in the page's selected key, unless
 * that would take the last left button off a mouse. WriteToDevice has the page write its key table
 * and, when the outcome arrives, turns the buttons off and reports it. Focus on the key field
 * sends kMsgHookControl with 1 and leaving it sends 0. SetCapture installs or removes the hook,
 * and captured key presses feed the editor before Apply.
 */
#include "app/KeySetActions.h"

#include "app/MainWndMessages.h"
#include "app/NotifyRouter.h"
#include "app/OutcomeTeller.h"
#include "app/RegisteredMessages.h"
#include "app/SelectorStrip.h"
#include "lighting/KeySetControlUI.h"
#include "pages/VexmoorKeyboardDevice.h"
#include "platform/InputCapture.h"
#include "platform/Trace.h"
#include "ui/MsgWnd.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ResourceManager.h"

namespace app {
namespace {

// Compared with the page's GetFunctionPanel(): on the lighting panel a key click paints the key,
// and on the keys panel it selects the key.
constexpr int kLightingPanel = 1;
constexpr int kKeysPanel = 2;
// The assignment code that TakesLastLeftButton looks for in the mouse's key list, and in the entry
// about to be stored.
constexpr profile::AssignmentCode kLeftButton = {0x10, 0x01, 0};

}  // namespace

// The messages of the hook modes, by the names the program registers.
std::vector<macro::HookModeMessages> HookMessages() {
    // The list is built again on each call from the registered message ids. A 0 second message
    // marks a mode that has one message only.
    const RegisteredMessages& m = Messages();
    return {
        {macro::kHookSingleKey, m.hookKeySingleKey, 0},
        {macro::kHookHitKey, m.hookKeyHitKey, 0},
        {macro::kHookMacroAppend, m.hookKeyKbMacro, m.hookKeyMsMacro},
        {macro::kHookMacroBefore, m.hookKeyKbMacroPrevious, m.hookKeyMsMacroPrevious},
        {macro::kHookMacroAfter, m.hookKeyKbMacroLater, m.hookKeyMsMacroLater},
        {macro::kHookMacroReplace, m.hookKeyKbMacroSingle, m.hookKeyMsMacroSingle},
        {macro::kHookMouseSingleKey, m.hookMouSingleKey, 0},
        {macro::kHookMouseHitKey, m.hookMouHitKey, 0},
        {macro::kHookMouseMacro, m.hookMouKbMacro, 0},
    };
}

// Only references are kept, so the paint manager, strip and teller must outlive this object. dpi
// may be empty, and Tell then uses 96.
CKeySetActions::CKeySetActions(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip,
                               COutcomeTeller& teller, std::function<int()> dpi)
    : m_pm(pm), m_strip(strip), m_teller(teller), m_dpi(std::move(dpi)) {}

// The "key_" prefix also matches the editor's "key_butt_" and "key_ComBox_check_" names.
// OnKeyButtonClick ignores any name whose index is negative.
void CKeySetActions::RegisterRoutes(CNotifyRouter& notify, CMessageRouter& messages) {
    using Match = CNotifyRouter::Match;
    notify.AddAll("setfocus", Match::kName, {"keyset_keyboard_text_edit"}, "OnKeyCaptureFocus",
                  this, &CKeySetActions::OnKeyCaptureFocus);
    notify.AddAll("click", Match::kPrefix, {"key_"}, "OnKeyButtonClick", this,
                  &CKeySetActions::OnKeyButtonClick);
    notify.AddAll(
        "click", Match::kName,
        {"key_butt_keysave", "key_butt_keydefalut", "key_butt_keycancel", "key_butt_prosave"},
        "OnKeySetButton", this, &CKeySetActions::OnKeySetButton);
    notify.AddAll("selectchanged", Match::kPrefix, {"key_ComBox_check_"}, "OnKeySetOption", this,
                  &CKeySetActions::OnKeySetOption);
    notify.AddAll("itemselect", Match::kName,
                  {"keyset_function_combo", "keyset_macro_over_combo", "keyset_mousekey_combo",
                   "keyset_mouseswing_combo", "keyset_mousewheel_combo", "keyset_mousedpi_combo",
                   "keyset_media_combo", "keyset_system_combo", "keyset_macro_combo",
                   "keyset_gunkey_combo", "keyset_combokey_combo"},
                  "OnKeySetComboSelect", this, &CKeySetActions::OnKeySetComboSelect);
    notify.AddAll(
        "killfocus", Match::kName,
        {"keyset_keyboard_text_edit", "keyset_mouseswing_num_edit", "keyset_mouseswing_delay_edit",
         "keyset_mouseswing_speed_edit", "keyset_mousewheel_num_edit",
         "keyset_mousewheel_delay_edit", "keyset_mousewheel_speed_edit",
         "keyset_mousefire_interval_edit", "keyset_mousefire_num_edit", "keyset_macro_cycle_edit"},
        "OnKeySetEditDone", this, &CKeySetActions::OnKeySetEditDone);
    // Of the messages in HookMessages, only the single-key one is routed here, to OnKeyCaptured.
    messages.Add(Messages().hookKeySingleKey, "OnHookKeyCapture",
                 [this](DuiLib::WPARAM w, DuiLib::LPARAM l) { OnKeyCaptured(w, l); });
}

// Returns a default Target (both null) for any other device kind, or when the page has no
// CKeySetControlUI named "KeySetControlItem". Callers test only the editor, because page is always
// set whenever editor is.
CKeySetActions::Target CKeySetActions::Current() const {
    auto* page = dynamic_cast<pages::CKeyedDevicePage*>(m_strip.SelectedPage());
    if (page == nullptr || (page->GetDeviceKind() != pages::kDeviceKeyboard &&
                            page->GetDeviceKind() != pages::kDeviceMouse)) {
        return {};
    }
    auto* editor = dynamic_cast<lighting::CKeySetControlUI*>(
        m_pm.FindSubControlByName(page, "KeySetControlItem"));
    if (editor == nullptr) {
        return {};
    }
    return {page, editor};
}

void CKeySetActions::Apply(const Target& target) {
    // The code is read before the left-button check. For example, if key 0 on a mouse holds the
    // only left button and the editor now shows another code, the editor reverts, a message box
    // appears and nothing is stored.
    const profile::KeyEntry entry = target.editor->ReadCode();
    if (TakesLastLeftButton(*target.page, target.page->SelectedKey(), entry)) {
        // The editor shows the key as it still is.
        target.editor->ShowCurrentCode();
        Tell("message_text_6", true);
        return;
    }
    // Stored in the session right away; writing to the device waits for "key_butt_prosave".
    target.page->StoreSelectedKey(entry);
    target.editor->EnableButtons(true);
}

void CKeySetActions::OnKeyButtonClick(TNotifyUI&, const ControlName& name) {
    auto* page = dynamic_cast<pages::CKeyedDevicePage*>(m_strip.SelectedPage());
    if (page == nullptr || name.index < 0) {
        return;
    }
    const int panel = page->GetFunctionPanel();
    // The lighting panel is checked first, so clicks there never change the selected key. On a
    // page that is not a keyboard, the click does nothing.
    if (panel == kLightingPanel) {
        // On the lighting panel a key click paints the key (custom colour
        // mode only); the key assignment editor stays out of it.
        if (auto* keyboard = dynamic_cast<pages::CVexmoorKeyboardDevice*>(page)) {
            keyboard->Keyboard().PaintKeys({name.index}, keyboard->EditorShowsCustomGroup());
        }
        return;
    }
    // Any panel other than lighting or keys, or a profile that cannot be used, leaves the
    // selection as it is.
    if (panel != kKeysPanel || !CanSelectKey(*page)) {
        return;
    }
    page->SelectKey(name.index);
}

// A key is chosen only from a profile that can be kept (its file read, or set
// aside with the defaults standing in for it).
bool CKeySetActions::CanSelectKey(pages::CKeyedDevicePage& page) {
    // When the session says the profile is not usable, a trace line is written and the key stays
    // unselected.
    if (!page.Session().ProfileUsable()) {
        platform::Trace("配置文件无法读取，按键不可选");
        return false;
    }
    return true;
}

// On a mouse the only key with the left button keeps it: a mouse without one
// could not be used to undo that. The key may still be looked at.
bool CKeySetActions::TakesLastLeftButton(pages::CKeyedDevicePage& page, int key,
                                         const profile::KeyEntry& entry) {
    // The key list is copied, and all the checks run on that copy.
    const pages::CKeyedDevicePage::KeyList keys = page.KeyAssignments();
    // Returns false when the page is not a mouse, the key index is out of range, the key does not
    // hold the left button now, or the new entry keeps the left button.
    if (page.GetDeviceKind() != pages::kDeviceMouse || key < 0 ||
        key >= static_cast<int>(keys.size()) ||
        keys[static_cast<std::size_t>(key)].code != kLeftButton || entry.code == kLeftButton) {
        return false;
    }
    // Only another key holding the left button allows the change. For example, with codes [left,
    // right, middle] and key 0 given "right", the result is true. With [left, right, left], the
    // result is false.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (static_cast<int>(i) != key && keys[i].code == kLeftButton) {
            return false;
        }
    }
    return true;
}

// Every button needs an editor. The name "key_butt_keydefalut" is matched exactly as spelled.
void CKeySetActions::OnKeySetButton(TNotifyUI&, const ControlName& name) {
    const Target target = Current();
    if (target.editor == nullptr) {
        return;
    }
    if (name.full == "key_butt_keysave") {
        Apply(target);
    } else if (name.full == "key_butt_keydefalut") {
        // The default is only shown, not stored. The buttons come on so that a save passes it
        // through Apply.
        target.editor->ShowDefaultCode();
        target.editor->EnableButtons(true);
    } else if (name.full == "key_butt_keycancel") {
        // Cancel shows the stored code again and turns the buttons off; nothing in the session
        // changes.
        target.editor->ShowCurrentCode();
        target.editor->EnableButtons(false);
    } else if (name.full == "key_butt_prosave") {
        WriteToDevice(target);
    }
}

void CKeySetActions::OnKeySetOption(TNotifyUI&, const ControlName& name) {
    const Target target = Current();
    if (target.editor != nullptr) {
        // The modifier option's index from its name is selected first, so Apply reads a code that
        // includes it.
        target.editor->SelectModifier(name.index);
        Apply(target);
    }
}

void CKeySetActions::OnKeySetComboSelect(TNotifyUI&, const ControlName& name) {
    const Target target = Current();
    if (target.editor == nullptr) {
        return;
    }
    if (name.full == "keyset_function_combo") {
        // The category and repeat lists change the editor's own layout first. Every list choice
        // then ends in Apply.
        target.editor->OnCategoryChosen();
    } else if (name.full == "keyset_macro_over_combo") {
        target.editor->OnRepeatChosen();
    }
    Apply(target);
}

void CKeySetActions::OnKeySetEditDone(TNotifyUI&, const ControlName& name) {
    if (name.full == "keyset_keyboard_text_edit") {
        // Leaving the key field ends the capture without an Apply, since each captured press was
        // already applied.
        DuiLib::SendMessage(m_pm.GetPaintWindow(), kMsgHookControl, 0, 0);
        return;
    }
    const Target target = Current();
    if (target.editor != nullptr) {
        Apply(target);
    }
}

void CKeySetActions::OnKeyCaptureFocus(TNotifyUI&, const ControlName&) {
    DuiLib::SendMessage(m_pm.GetPaintWindow(), kMsgHookControl, 1, 0);
}

// The message list is set again before each install, so the hook always has the current registered
// ids.
void CKeySetActions::SetCapture(bool on, const DuiLib::HWND& window) {
    if (!on) {
        m_hook.Remove();
        return;
    }
    m_hook.SetMessages(HookMessages());
    m_hook.Install(macro::kHookSingleKey, window, true, true);
}

// Only presses are taken: the release of a modifier held for a combination
// would otherwise replace the combination with the modifier alone.
void CKeySetActions::OnKeyCaptured(DuiLib::WPARAM wParam, DuiLib::LPARAM lParam) {
    // lParam is read as the hook's record. A null record, or any message other than a key-down or
    // sys-key-down, is ignored.
    const auto* record = reinterpret_cast<const platform::KeyHookRecord*>(lParam);
    if (record == nullptr ||
        (wParam != platform::kKeyDownMessage && wParam != platform::kSysKeyDownMessage)) {
        return;
    }
    const Target target = Current();
    // Apply runs only when the editor reports that it took the scan code.
    if (target.editor != nullptr && target.editor->OnKeyCaptured(record->scanCode, record->flags)) {
        Apply(target);
    }
}

// The session writes the macros the keys refer to first, the key table only
// when they are on the device. The buttons go off once the key table is on
// the device; what it did not take is told.
void CKeySetActions::WriteToDevice(const Target& target) {
    lighting::CKeySetControlUI* editor = target.editor;
    // The editor pointer and device kind are captured by value, so the callback does not call
    // Current() again when the outcome arrives.
    const devices::Ticket written = target.page->Keyed().WriteKeys();
    const int kind = target.page->GetDeviceKind();
    // The callback is wrapped by the page's OnUi. The buttons go off only on a Done() outcome, but
    // the teller is told of every outcome.
    written.Then(target.page->OnUi([this, editor, kind](const devices::CommandOutcome& outcome) {
        if (outcome.Done()) {
            editor->EnableButtons(false);
        }
        m_teller.TellWritten(kind, outcome);
    }));
}

void CKeySetActions::Tell(const std::string& text, bool isKey) {
    // The dialog has a confirm button only. Without a DPI function, 96 is passed.
    ui::ShowMessage(m_pm.GetPaintWindow(), {}, text, m_dpi ? m_dpi() : 96, isKey,
                    ui::kMsgConfirmOnly);
}

}  // namespace app
