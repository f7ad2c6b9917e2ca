/*
 * Connects a keyed device page's session to its editors. BindEditors wires the profile selector,
 * light, macro and key editors that m_anchors finds. The other methods keep the key tooltips and
 * the key editor in step with the session's key list. Keyed casts Session(), so the page's session
 * must be a KeyedSession.
 */
#include "pages/KeyedDevicePage.h"

#include "pages/KeyNames.h"
#include "uilib/ControlUI.h"
#include "uilib/PaintManagerUI.h"

namespace pages {

devices::KeyedSession& CKeyedDevicePage::Keyed() {
    // The cast is unchecked; it holds only when the session really is a KeyedSession.
    return static_cast<devices::KeyedSession&>(Session());
}

CKeyedDevicePage::KeyList CKeyedDevicePage::KeyAssignments() {
    // Returns a copy of the list, or an empty list without a session, in which case SelectKey
    // shows nothing.
    return HasSession() ? Keyed().Keys() : KeyList{};
}

void CKeyedDevicePage::BindEditors() {
    m_anchors.Bind(*m_pManager, this);
    const std::string selected =
        SetUpProfileSelector(m_anchors.ProfileSelector(), GetDeviceKind(), Session().Folders());
    // An empty name from the selector leaves the session's profile name as it was.
    if (!selected.empty()) {
        Session().SetProfileName(selected);
    }
    SetUpLightEditor(m_anchors.light);
    IPageMacroEditor* macros = m_anchors.MacroEditor();
    if (macros != nullptr) {
        // The folder must be set before LoadStore so the store is read from the user data folder.
        macros->SetFolder(Session().Folders().UserDataFolder());
        macros->LoadStore();
    }
    if (IPageKeyEditor* keys = m_anchors.KeyEditor()) {
        keys->FindControls();
        keys->SetEditorKind(GetDeviceKind());
        // The key panel stays hidden until SelectKey shows it for a valid key.
        m_anchors.keySet->SetVisible(false);
        keys->SetMainWindow(m_mainWnd);
        // Without a macro editor the store's own names are the list.
        keys->SetMacroList(macros != nullptr ? macros->MacroNames() : Session().Names().macros);
    }
}

void CKeyedDevicePage::SelectKey(int index) {
    // The base class handles the selection first; the editor is filled only for an index inside
    // the list.
    CVexmoorUSBDevice::SelectKey(index);
    IPageKeyEditor* editor = m_anchors.KeyEditor();
    const KeyList keys = KeyAssignments();
    if (editor != nullptr && index >= 0 && index < static_cast<int>(keys.size())) {
        m_anchors.keySet->SetVisible(true);
        editor->SetKeyEntry(keys[static_cast<std::size_t>(index)]);
    }
}

void CKeyedDevicePage::StoreSelectedKey(const profile::KeyEntry& entry) {
    // Tooltips are rebuilt only when the session reports that the key was stored.
    if (Keyed().StoreKey(m_currentKey, entry)) {
        ShowTooltips();
    }
}

void CKeyedDevicePage::ReplaceKeyAssignments(const KeyList& keys) {
    Keyed().ReplaceKeys(keys);
    ShowTooltips();
    // When the key panel is open, it then reloads the selected key from the new list.
    FollowSelectedKey();
}

void CKeyedDevicePage::FollowSelectedKey() {
    if (m_anchors.keySet != nullptr && m_anchors.keySet->IsVisible()) {
        // A visible key panel means a key is being edited.
        SelectKey(m_currentKey);
    }
}

void CKeyedDevicePage::ShowTooltips() {
    if (IPageKeyEditor* editor = m_anchors.KeyEditor()) {
        // Tooltips need the key editor's namer, so without a key editor none are set.
        pages::ShowKeyTooltips(m_picture, Keyed().Keys(), Session().Names().macros,
                               editor->Namer());
    }
}

void CKeyedDevicePage::ShowTextsAgain() {
    // Without an open session, only the macro rows are shown again.
    if (Session().IsOpen()) {
        RefreshUi();
    }
    if (IPageMacroEditor* macros = m_anchors.MacroEditor()) {
        macros->ShowRowsAgain();
    }
}

void CKeyedDevicePage::OnMacrosChanged() {
    // Tooltips are rebuilt only when the macro repair changed an assignment.
    if (Keyed().OnMacrosChanged() == devices::MacroRepair::kChanged) {
        ShowTooltips();
    }
}

void CKeyedDevicePage::LoadNameLists() {
    Session().LoadNameLists();
}

void CKeyedDevicePage::RefreshUi() {
    if (!HasSession()) {
        return;
    }
    // Name lists are reloaded first so the tooltips use current names.
    Session().LoadNameLists();
    ShowTooltips();
    if (IPageLightSetup* editor = m_anchors.LightSetup()) {
        editor->ShowLightSettings(Session().Lighting());
    }
}

}  // namespace pages
