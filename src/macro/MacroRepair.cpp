#include "macro/MacroRepair.h"

#include <algorithm>

#include "pages/KeyboardMacros.h"
#include "profile/CBasicProfiledata.h"

namespace macro {
namespace {

bool PlaysMacro(const profile::KeyEntry& key) {
    return key.code.type == pages::kMacroFamily || key.code.type == pages::kMacroRepeatFamily;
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
    for (const std::filesystem::path& path : profiles) {
        profile::CBasicProfiledata data;
        data.SetDeviceIndex(deviceIndex);
        data.SetDefaultPath(defaultProfile);
        data.SetProfilePath(path);
        data.LoadDocument(path);
        std::vector<profile::KeyEntry> keys = data.ReadKeyList();
        if (!RepairMacroRefs(keys, deleted)) {
            continue;
        }
        data.WriteKeyList(keys);
        if (data.Save()) {
            ++result.changed;
        } else {
            result.notWritten.push_back(path);
        }
    }
    return result;
}

}  // namespace macro
