#include "app/KeySetActions.h"

#include "app/MainWndMessages.h"
#include "app/RegisteredMessages.h"
#include "app/SelectorStrip.h"
#include "lighting/KeySetControlUI.h"
#include "pages/PageSequences.h"
#include "pages/PageTypes.h"
#include "pages/VexmoorKeyboardDevice.h"
#include "pages/VexmoorUSBDevice.h"
#include "platform/InputCapture.h"
#include "platform/Trace.h"
#include "profile/JsonFile.h"
#include "ui/MsgWnd.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ResourceManager.h"

namespace app {
namespace {

constexpr int kLightingPanel = 1;
constexpr int kKeysPanel = 2;
constexpr profile::AssignmentCode kLeftButton = {0x10, 0x01, 0};

// "message_text_16" is a format with one number.
std::string WithNumber(const std::string& format, int number) {
    std::string text = format;
    const std::size_t at = text.find("%d");
    if (at != std::string::npos) {
        text.replace(at, 2, std::to_string(number));
    }
    return text;
}

}  // namespace

// The messages of the hook modes, by the names the program registers.
std::vector<macro::HookModeMessages> HookMessages() {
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

CKeySetActions::CKeySetActions(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip,
                               std::function<int()> dpi)
    : m_pm(pm), m_strip(strip), m_dpi(std::move(dpi)) {}

CKeySetActions::Target CKeySetActions::Current() const {
    pages::CVexmoorUSBDevice* page = m_strip.SelectedPage();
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
    const profile::KeyEntry entry = target.editor->ReadCode();
    target.page->StoreSelectedKey(entry);
    target.editor->EnableButtons(true);
}

void CKeySetActions::OnKeyButtonClick(TNotifyUI&, const ControlName& name) {
    pages::CVexmoorUSBDevice* page = m_strip.SelectedPage();
    if (page == nullptr || name.index < 0) {
        return;
    }
    const int panel = page->GetFunctionPanel();
    if (panel == kLightingPanel) {
        // On the lighting panel a key click paints the key (custom colour
        // mode only); the key assignment editor stays out of it.
        if (auto* keyboard = dynamic_cast<pages::CVexmoorKeyboardDevice*>(page)) {
            keyboard->PaintKey(name.index);
        }
        return;
    }
    if (panel != kKeysPanel || !CanSelectKey(*page, name.index)) {
        return;
    }
    page->SelectKey(name.index);
}

// A key is chosen only from a profile that can be read; on a mouse, the only
// key left with the left button keeps it (a mouse without one could not be
// used to undo that).
bool CKeySetActions::CanSelectKey(pages::CVexmoorUSBDevice& page, int key) {
    if (!profile::ReadJsonFile(page.ProfilePath()).isObject()) {
        platform::Trace("配置文件无法读取，按键不可选");
        return false;
    }
    const pages::DevicePageOperations::KeyList* keys = page.KeyAssignments();
    if (page.GetDeviceKind() != pages::kDeviceMouse || keys == nullptr ||
        key >= static_cast<int>(keys->size()) ||
        (*keys)[static_cast<std::size_t>(key)].code != kLeftButton) {
        return true;
    }
    for (std::size_t i = 0; i < keys->size(); ++i) {
        if (static_cast<int>(i) != key && (*keys)[i].code == kLeftButton) {
            return true;
        }
    }
    Tell("message_text_6", true);
    return false;
}

void CKeySetActions::OnKeySetButton(TNotifyUI&, const ControlName& name) {
    const Target target = Current();
    if (target.editor == nullptr) {
        return;
    }
    if (name.full == "key_butt_keysave") {
        Apply(target);
    } else if (name.full == "key_butt_keydefalut") {
        target.editor->ShowDefaultCode();
        target.editor->EnableButtons(true);
    } else if (name.full == "key_butt_keycancel") {
        target.editor->ShowCurrentCode();
        target.editor->EnableButtons(false);
    } else if (name.full == "key_butt_prosave") {
        WriteToDevice(target);
    }
}

void CKeySetActions::OnKeySetOption(TNotifyUI&, const ControlName& name) {
    const Target target = Current();
    if (target.editor != nullptr) {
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
        target.editor->OnCategoryChosen();
    } else if (name.full == "keyset_macro_over_combo") {
        target.editor->OnRepeatChosen();
    }
    Apply(target);
}

void CKeySetActions::OnKeySetEditDone(TNotifyUI&, const ControlName& name) {
    if (name.full == "keyset_keyboard_text_edit") {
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
    const auto* record = reinterpret_cast<const platform::KeyHookRecord*>(lParam);
    if (record == nullptr ||
        (wParam != platform::kKeyDownMessage && wParam != platform::kSysKeyDownMessage)) {
        return;
    }
    const Target target = Current();
    if (target.editor != nullptr && target.editor->OnKeyCaptured(record->scanCode, record->flags)) {
        Apply(target);
    }
}

// The macros the keys refer to go first; the key table only when they are on
// the device. The buttons go off only when the key table was written.
void CKeySetActions::WriteToDevice(const Target& target) {
    pages::CVexmoorUSBDevice& page = *target.page;
    const int macros = page.WriteMacros(page.CollectMacroRefs());
    if (macros > 0) {
        const std::string format =
            DuiLib::CResourceManager::GetInstance().Translate("message_text_16");
        Tell(WithNumber(format, macros), false);
        return;
    }
    if (macros == pages::kMacroStoreUnreadable || macros == pages::kMacrosNotTaken) {
        Tell(macros == pages::kMacroStoreUnreadable ? "macro_store_unreadable_text"
                                                    : "device_write_failed_text",
             true);
        return;
    }
    if (macros == -1) {
        Tell("message_text_7", true);
    }
    const int keys = page.WriteKeyTableSlot(0);
    page.SaveProfile();
    if (keys != device::kResultSuccess) {
        platform::TraceF("按键表写入失败：%d", keys);
        Tell(keys == pages::kMacroStoreUnreadable ? "macro_store_unreadable_text"
                                                  : "key_table_write_failed_text",
             true);
        return;
    }
    target.editor->EnableButtons(false);
}

void CKeySetActions::Tell(const std::string& text, bool isKey) {
    ui::ShowMessage(m_pm.GetPaintWindow(), {}, text, m_dpi ? m_dpi() : 96, isKey,
                    ui::kMsgConfirmOnly);
}

}  // namespace app
