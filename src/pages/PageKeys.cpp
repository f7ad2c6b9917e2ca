/*
 * Shows, stores and repairs a page's key assignments, each checked against the position range
 * before use, and counts the macros a store holds.
 */
#include "pages/PageKeys.h"

#include "devices/KeyboardMacros.h"
#include "pages/PageEditors.h"
#include "uilib/ControlUI.h"

namespace pages {

void ShowKeyEntry(const PageAnchors& anchors, const KeyEntries& keys, int index) {
    IPageKeyEditor* editor = anchors.KeyEditor();
    // Both the editor and the position are checked, so a position past the end opens nothing.
    if (editor != nullptr && index >= 0 && index < static_cast<int>(keys.size())) {
        anchors.keySet->SetVisible(true);
        editor->SetKeyEntry(keys[static_cast<std::size_t>(index)]);
    }
}

bool KeyEditorOpen(const PageAnchors& anchors) {
    return anchors.keySet != nullptr && anchors.keySet->IsVisible();
}

bool PutKeyEntry(KeyEntries& keys, int index, const profile::KeyEntry& entry) {
    if (index < 0 || index >= static_cast<int>(keys.size())) {
        return false;
    }
    keys[static_cast<std::size_t>(index)] = entry;
    return true;
}

MacroRepair ForgetDeletedMacros(KeyEntries& keys, const std::filesystem::path& storePath) {
    const int count = MacroStoreCount(storePath);
    // An unreadable store returns before any key is touched, so no assignment is reset against an
    // unknown count.
    if (count < 0) {
        return MacroRepair::kStoreUnreadable;
    }
    MacroRepair result = MacroRepair::kUnchanged;
    for (profile::KeyEntry& entry : keys) {
        // Only macro-family codes are checked: with 3 macros stored, a param1 of 3 or more goes
        // back to the key's default code, while 0 to 2 stay.
        if ((entry.code.type == devices::kMacroFamily ||
             entry.code.type == devices::kMacroRepeatFamily) &&
            entry.code.param1 >= count) {
            entry.code = entry.defaultCode;
            result = MacroRepair::kChanged;
        }
    }
    return result;
}

int MacroStoreCount(const std::filesystem::path& storePath) {
    std::vector<devices::MacroStoreEntry> store;
    // Only kUnreadable counts as failure; any other read result gives the size of what was read.
    if (devices::ReadMacroStore(storePath, store) == devices::StoreRead::kUnreadable) {
        return -1;
    }
    return static_cast<int>(store.size());
}

}  // namespace pages
