// Key assignments name a macro by its index in the store (kind 0x70 or 0x71,
// the index in the first parameter). When a macro goes, the keys that played
// it get their default back and the keys of later macros follow their macro
// one place down, in every profile of the page.
#pragma once

#include <filesystem>
#include <vector>

#include "profile/ProfileRecords.h"

namespace macro {

// Whether a key plays macro `index`.
bool RefersToMacro(const std::vector<profile::KeyEntry>& keys, int index);

// Repairs the keys for the deletion of macro `deleted`; true when a key
// changed.
bool RepairMacroRefs(std::vector<profile::KeyEntry>& keys, int deleted);

struct ProfilesRepair {
    int changed = 0;  // profiles repaired and saved
    std::vector<std::filesystem::path>
        notWritten;  // profiles that needed it but could not be saved
};

// Repairs the key lists of the profile files (device entry `deviceIndex`)
// and saves those that changed; a file whose keys need nothing is not
// written.
ProfilesRepair RepairProfileFiles(const std::vector<std::filesystem::path>& profiles,
                                  int deviceIndex, const std::filesystem::path& defaultProfile,
                                  int deleted);

}  // namespace macro
