/*
 * Works out where a page's files live. User data sits in a per-device folder under the user root,
 * or in the platform's device folder when no root is set. Shipped defaults sit under the default
 * root or the platform's default folder.
 */
#include "pages/PageFolders.h"

#include "platform/Paths.h"

namespace pages {

std::filesystem::path PageFolders::UserDataFolder() const {
    // An empty user root falls back to the platform folder for this device. Otherwise the folder
    // is created first, so callers can write into the returned path at once.
    if (m_userDataRoot.empty()) {
        return platform::DeviceDataFolder(m_deviceFolder);
    }
    const std::filesystem::path folder = m_userDataRoot / m_deviceFolder;
    platform::EnsureFolder(folder);
    return folder;
}

std::filesystem::path PageFolders::DefaultDataFolder() const {
    return m_defaultDataRoot.empty() ? platform::DefaultDataFolder() : m_defaultDataRoot;
}

std::filesystem::path PageFolders::DefaultProfilePath() const {
    return DefaultDataFolder() / (m_deviceFolder + ".Json");
}

std::filesystem::path PageFolders::MacroStorePath() const {
    return UserDataFolder() / "macro.config";
}

std::filesystem::path PageFolders::LightDefinitionsPath() const {
    return DefaultDataFolder() / "default_light.json";
}

std::filesystem::path PageFolders::UserPresetsPath() const {
    return UserDataFolder() / "tolvar_light.config";
}

}  // namespace pages
