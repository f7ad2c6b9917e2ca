/*
 * Stores key assignments and repairs keys whose macro number the store no longer holds. The count
 * comes from ReadMacroStore; an unreadable store changes nothing, while a missing store counts as
 * 0 macros.
 */
#include "devices/KeyAssignments.h"

#include "devices/KeyboardMacros.h"

namespace devices {

bool PutKeyEntry(KeyEntries& keys, int index, const profile::KeyEntry& entry) {
    if (index < 0 || index >= static_cast<int>(keys.size())) {
        return false;
    }
    keys[static_cast<std::size_t>(index)] = entry;
    return true;
}

MacroRepair ForgetDeletedMacros(KeyEntries& keys, const std::filesystem::path& storePath) {
    const int count = MacroStoreCount(storePath);
    if (count < 0) {
        return MacroRepair::kStoreUnreadable;
    }
    MacroRepair result = MacroRepair::kUnchanged;
    for (profile::KeyEntry& entry : keys) {
        // With a store of 3 macros, a macro key numbered 3 or more goes back to its default code;
        // numbers 0 to 2 stay.
        if ((entry.code.type == kMacroFamily || entry.code.type == kMacroRepeatFamily) &&
            entry.code.param1 >= count) {
            entry.code = entry.defaultCode;
            result = MacroRepair::kChanged;
        }
    }
    return result;
}

int MacroStoreCount(const std::filesystem::path& storePath) {
    std::vector<MacroStoreEntry> store;
    if (ReadMacroStore(storePath, store) == StoreRead::kUnreadable) {
        return -1;
    }
    return static_cast<int>(store.size());
}

}  // namespace devices
