// CKeySetControlUI: the key assignment editor of the keyboard and mouse
// pages ("KeySetControlItem"). It shows the assignment of the key chosen on
// the picture in the panel of its category and turns the panel back into a
// code (ReadCode) whenever the user changes something; the main window
// stores that code in the page at once. The key field captures the next key
// pressed instead of taking typed text.
#pragma once

#include <string>
#include <vector>

#include "lighting/KeyCodeNamer.h"
#include "lighting/KeyCodeTables.h"
#include "pages/PageEditors.h"
#include "uilib/HorizontalLayoutUI.h"

namespace DuiLib {
class CComboUI;
class CEditUI;
class CTabLayoutUI;
}  // namespace DuiLib

namespace lighting {

class CKeySetControlUI : public DuiLib::CHorizontalLayoutUI, public pages::IPageKeyEditor {
public:
    std::string GetClass() const override { return "KeySetControl"; }
    void* GetInterface(const std::string& name) override;

    // pages::IPageKeyEditor
    void FindControls() override;
    void SetEditorKind(int kind) override;
    void SetMainWindow(const DuiLib::HWND& wnd) override { m_mainWnd = wnd; }
    void SetMacroList(const std::vector<std::string>& names) override;
    void SetKeyEntry(const profile::KeyEntry& entry) override;
    const pages::IKeyCodeNamer& Namer() const override { return m_namer; }

    void AddMacroName(const std::string& name);
    void RemoveMacroName(int index);
    void RenameMacro(int index, const std::string& name);

    void ShowCurrentCode() { ShowCode(m_entry.code); }
    void ShowDefaultCode() { ShowCode(m_entry.defaultCode); }
    void SetCurrentCode(const AssignmentCode& code) { m_entry.code = code; }
    // Shows a code in the panel of its category; a type without a category
    // hides the panel. Sets no selection notification off.
    void ShowCode(const AssignmentCode& code);
    // The panel as a code: stored as the edited entry's current code, and
    // the entry returned.
    profile::KeyEntry ReadCode();
    void EnableButtons(bool enabled);
    // Every modifier option off, then option n (-1: none, 0: no modifier,
    // 1 Ctrl, 2 Shift, 3 Alt, 4 Windows) on.
    void SelectModifier(int n);
    int GetModifier() const;
    // The key field shows the name of a key (empty: no key).
    void SetKeyText(const char* nameKey);

    // The function list's choice: its category's panel, emptied for a
    // keyboard key.
    void OnCategoryChosen();
    // The repeat list's choice: the count field only for a number of plays.
    void OnRepeatChosen();
    // A key caught while the key field had the focus (scan code and the
    // flags of its hook record); true when the panel took it and should be
    // applied.
    bool OnKeyCaptured(uint32_t scanCode, uint32_t flags);

    const profile::KeyEntry& Entry() const { return m_entry; }
    int Kind() const { return m_kind; }
    // The category shown, -1 when the panel is hidden.
    int ShownCategory() const;

private:
    int ShowKeyboardCode(const AssignmentCode& code);
    void ShowMacroCode(const AssignmentCode& code);
    void ShowMotion(const AssignmentCode& code, bool wheel);
    void ShowCategory(int category);
    AssignmentCode ReadKeyboardCode() const;
    AssignmentCode ReadMacroCode() const;
    AssignmentCode ReadMotion(bool wheel) const;
    AssignmentCode ReadRow(DuiLib::CComboUI* combo, std::span<const NamedCode> rows) const;
    DuiLib::CControlUI* Child(const std::string& name) const;

    profile::KeyEntry m_entry{};
    int m_kind = 0;
    DuiLib::HWND m_mainWnd;
    CKeyCodeNamer m_namer;

    DuiLib::CControlUI* m_layout = nullptr;
    DuiLib::CComboUI* m_function = nullptr;
    DuiLib::CTabLayoutUI* m_tabs = nullptr;
    DuiLib::CControlUI* m_buttons[4] = {};
    DuiLib::CComboUI* m_mouseKey = nullptr;
    DuiLib::CComboUI* m_swingDirection = nullptr;
    DuiLib::CEditUI* m_swing[3] = {};  // number, delay, speed
    DuiLib::CComboUI* m_wheelDirection = nullptr;
    DuiLib::CEditUI* m_wheel[3] = {};  // number, delay, speed
    DuiLib::CComboUI* m_dpi = nullptr;
    DuiLib::CEditUI* m_fireInterval = nullptr;
    DuiLib::CEditUI* m_fireCount = nullptr;
    DuiLib::CEditUI* m_keyText = nullptr;
    DuiLib::CComboUI* m_media = nullptr;
    DuiLib::CComboUI* m_system = nullptr;
    DuiLib::CComboUI* m_macro = nullptr;
    DuiLib::CComboUI* m_macroRepeat = nullptr;
    DuiLib::CControlUI* m_macroCountLayout = nullptr;
    DuiLib::CEditUI* m_macroCount = nullptr;
    DuiLib::CComboUI* m_gunKey = nullptr;
    DuiLib::CComboUI* m_shortcut = nullptr;
};

}  // namespace lighting
