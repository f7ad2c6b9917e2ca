// What the keyboard page writes of its keys and macros: the key table with
// the macro numbers the keyboard knows, and the macro image those numbers
// point into, built from the page's macro store ("macro.config" and one
// ".mac" file per macro).
//
// The keyboard numbers macros by their order of first use: device macro k is
// the k-th macro the key positions refer to, so the store's indexes are
// renumbered on the way to the keyboard.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "devices/KeyboardTables.h"
#include "profile/ProfileRecords.h"
#include "profile/UserFile.h"

namespace devices {

constexpr uint8_t kMacroFamily = 0x70;
constexpr uint8_t kMacroRepeatFamily = 0x71;

struct MacroStoreEntry {
    std::string name;
    std::string guid;
};

enum class StoreRead {
    kRead,
    kMissing,     // no store yet: there are no macros
    kUnreadable,  // a file is there but cannot be read now: the macros are unknown
};

// The macro index ("macro.config", an object whose "MacroInfo" is an array,
// at most 64 KB) and a macro file ("<Guid>.mac", an object whose "Events"
// is an array of at most kMaxMacroEvents events, at most 1 MB), as user
// files (profile/UserFile.h).
constexpr int kMaxMacroEvents = 4000;
extern const profile::UserFileKind kMacroIndexKind;
extern const profile::UserFileKind kMacroFileKind;

// Reads the macro store. An index that is missing or no index (which is set
// aside and told) is made again from the macro files beside it, in the order
// of their identifiers (the order they were made in), each named as its file
// names it (its identifier when that name is taken, too long or missing),
// and written; without macro files the store is empty (kMissing). An index
// that cannot be read now is not taken for an empty one: that would switch
// every macro key back to its default.
StoreRead ReadMacroStore(const std::filesystem::path& path, std::vector<MacroStoreEntry>& entries);

// Writes the index of these entries; false when it could not be written (the
// old index then stays).
bool WriteMacroStore(const std::filesystem::path& path,
                     const std::vector<MacroStoreEntry>& entries);

// A device's key table and the device key of each key position of its
// picture (noKey for a position the device has no key for); the keyboard's
// positions and the mouse's buttons both write through it.
struct KeyTableMap {
    const std::vector<uint8_t>& keyTable;
    const uint8_t* positionMap;
    int positions;
    uint8_t noKey;
};

// The store indexes the mapped positions refer to, in order of first use,
// without repeats and without indexes of macros the store does not hold.
std::vector<int> CollectMacroRefs(const std::vector<profile::KeyEntry>& keys,
                                  const KeyTableMap& map, int macroCount);
std::vector<int> CollectMacroRefs(const std::vector<profile::KeyEntry>& keys,
                                  const KeyboardTables& tables, int macroCount);

// The key table to write: the keyboard's own table with each mapped
// position's code put in at its device key. Macro codes get the keyboard's
// macro number; a code naming a macro the store does not hold becomes the
// position's default code.
std::vector<uint8_t> BuildKeyTable(const std::vector<profile::KeyEntry>& keys,
                                   const KeyTableMap& map, int macroCount);
std::vector<uint8_t> BuildKeyTable(const std::vector<profile::KeyEntry>& keys,
                                   const KeyboardTables& tables, int macroCount);

// One event of a macro record: delay (little-endian), type (bit 7 set for a
// press) and button.
using MacroEventBytes = std::array<uint8_t, 4>;

// Reads the "Events" of a macro file; false when the file cannot be read or
// has no event list (a file that is no macro file is set aside and told). Delays above 65535 ms are
// held at 65535, buttons and distances at 0..255.
bool ReadMacroEvents(const std::filesystem::path& path, std::vector<MacroEventBytes>& events);

// The size of the image of these macros, and the image itself: a 16-byte
// header (0x55AA, total size, macro count), the offset table and one record
// per macro.
std::size_t MacroImageSize(const std::vector<std::vector<MacroEventBytes>>& macros);
std::vector<uint8_t> BuildMacroImage(const std::vector<std::vector<MacroEventBytes>>& macros);

// Whether a store's "Guid" can name a file of the page's folder.
bool UsableMacroGuid(const std::string& guid);

// The events of the macros refs names (store indexes), each read from its
// file in folder; false when an index is not in the store or a file cannot
// be read.
bool ReadReferencedMacros(const std::filesystem::path& folder,
                          const std::vector<MacroStoreEntry>& store, const std::vector<int>& refs,
                          std::vector<std::vector<MacroEventBytes>>& macros);

}  // namespace devices
