/*
 * Keeps the profiles' key assignments in step when a macro is deleted. Keys that played the macro
 * get their default code back, and keys playing later macros move down one index.
 * RepairProfileFiles first tries a text scan and rewrites only the codes it found; when the scan
 * is unsure, it loads the whole document instead. Changed files from the scan path are replaced
 * together, and the result counts the saved files and lists those that could not be written.
 */
#include "macro/MacroRepair.h"

#include <algorithm>

#include "devices/KeyboardMacros.h"
#include "platform/FileStore.h"
#include "profile/CBasicProfiledata.h"
#include "profile/JsonFile.h"
#include "profile/KeyListText.h"

namespace macro {
namespace {

// Both macro kinds carry the macro index in param1.
bool PlaysMacro(const profile::KeyEntry& key) {
    return key.code.type == devices::kMacroFamily || key.code.type == devices::kMacroRepeatFamily;
}

// The slow way, for a file whose text the scan does not vouch for: the
// document is loaded, repaired and written whole.
void RepairDocument(const std::filesystem::path& path, int deviceIndex,
                    const std::filesystem::path& defaultProfile, int deleted,
                    ProfilesRepair& result) {
    profile::CBasicProfiledata data;
    data.SetDeviceIndex(deviceIndex);
    data.SetDefaultPath(defaultProfile);
    data.SetProfilePath(path);
    data.LoadDocument(path);
    std::vector<profile::KeyEntry> keys = data.ReadKeyList();
    // When the key list is unchanged, the file is neither written nor counted.
    if (!RepairMacroRefs(keys, deleted)) {
        return;
    }
    data.WriteKeyList(keys);
    // A file counts as changed only once it is saved; a failed save adds its path to notWritten.
    if (data.Save()) {
        ++result.changed;
    } else {
        result.notWritten.push_back(path);
    }
}

}  // namespace

bool RefersToMacro(const std::vector<profile::KeyEntry>& keys, int index) {
    return std::any_of(keys.begin(), keys.end(), [&](const profile::KeyEntry& key) {
        return PlaysMacro(key) && key.code.param1 == index;
    });
}

bool RepairMacroRefs(std::vector<profile::KeyEntry>& keys, int deleted) {
    bool changed = false;
    for (profile::KeyEntry& key : keys) {
        if (!PlaysMacro(key)) {
            continue;
        }
        // When deleting macro 2, a key on 2 takes its default code, a key on 5 becomes 4, and a
        // key on 1 stays as it is.
        if (key.code.param1 == deleted) {
            key.code = key.defaultCode;
            changed = true;
        } else if (key.code.param1 > deleted) {
            --key.code.param1;
            changed = true;
        }
    }
    return changed;
}

ProfilesRepair RepairProfileFiles(const std::vector<std::filesystem::path>& profiles,
                                  int deviceIndex, const std::filesystem::path& defaultProfile,
                                  int deleted) {
    ProfilesRepair result;
    std::vector<platform::FileReplacement> repaired;
    for (const std::filesystem::path& path : profiles) {
        std::string text = profile::ReadFileText(path);
        std::vector<profile::KeyCodeText> found;
        // kNoEntry means the file has no key list for this device entry, so it is skipped.
        switch (profile::FindKeyListCodes(text, deviceIndex, found)) {
            case profile::KeyListScan::kNoEntry:
                continue;
            case profile::KeyListScan::kUnsure:
                RepairDocument(path, deviceIndex, defaultProfile, deleted, result);
                continue;
            case profile::KeyListScan::kFound:
                break;
        }
        // The found codes are copied into key entries so the same RepairMacroRefs serves both
        // paths. The order is kept, so results map back to found index by index.
        std::vector<profile::KeyEntry> keys(found.size());
        for (size_t k = 0; k < found.size(); ++k) {
            keys[k].code = found[k].code;
            keys[k].defaultCode = found[k].defaultCode;
        }
        if (!RepairMacroRefs(keys, deleted)) {
            continue;
        }
        for (size_t k = 0; k < found.size(); ++k) {
            found[k].code = keys[k].code;
        }
        // WriteKeyCodes puts the repaired codes back into the file's own text, so nothing else in
        // the file is rewritten.
        repaired.push_back({path, profile::WriteKeyCodes(text, found)});
    }
    // The scan-path files are replaced together after the loop. Document-path files were already
    // saved one by one inside RepairDocument.
    platform::ReplaceFiles(repaired);
    for (const platform::FileReplacement& file : repaired) {
        if (file.done) {
            ++result.changed;
        } else {
            result.notWritten.push_back(file.path);
        }
    }
    return result;
}

}  // namespace macro
