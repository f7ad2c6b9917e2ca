// The key assignments a keyboard or mouse page keeps (one entry per key
// position of its picture), as both pages show, store and repair them.
#pragma once

#include <filesystem>
#include <vector>

#include "profile/ProfileRecords.h"

namespace pages {

struct PageAnchors;

using KeyEntries = std::vector<profile::KeyEntry>;

// Opens the key editor on the entry of position index (nothing for a
// position the page has no entry for, or without a key editor).
void ShowKeyEntry(const PageAnchors& anchors, const KeyEntries& keys, int index);

// Whether the key editor is open on a key: a new profile's entry for that
// key must then be shown, or the editor would carry the previous profile's
// code into this one.
bool KeyEditorOpen(const PageAnchors& anchors);

// Puts entry at position index; false when the page has no such position.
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

}  // namespace pages
