// The key assignments a keyboard or mouse keeps (one entry per key position
// of its picture) and the macros they refer to: storing an entry, forgetting
// macros the store no longer holds, and the results of writing macros.
#pragma once

#include <filesystem>
#include <vector>

#include "profile/ProfileRecords.h"

namespace devices {

using KeyEntries = std::vector<profile::KeyEntry>;

// Results of writing the macros besides 0 (written, or nothing to write), a
// number above 0 (too large by that many events minus one) and -1 (out of
// memory); writing the key table gives the first too.
constexpr int kMacroStoreUnreadable = -2;  // the store or a macro file cannot be read
constexpr int kMacrosNotTaken = -3;        // the device did not take the macros

// Puts entry at position index; false when there is no such position.
bool PutKeyEntry(KeyEntries& keys, int index, const profile::KeyEntry& entry);

enum class MacroRepair {
    kUnchanged,
    kChanged,
    kStoreUnreadable,  // the macros are unknown: the keys keep theirs
};

// Keys whose macro the store no longer holds (numbers at or past its count)
// get their default code back.
MacroRepair ForgetDeletedMacros(KeyEntries& keys, const std::filesystem::path& storePath);

// How many macros the store holds: 0 without a store, -1 when it cannot be
// read.
int MacroStoreCount(const std::filesystem::path& storePath);

}  // namespace devices
