/*
 * Builds each path of a device's data from two roots and the device folder name: the macro store
 * and light presets sit in the user folder for the device, and the default profile and light
 * definitions sit in the default data folder. An empty root falls back to the platform's folder.
 */
#include "devices/DeviceFolders.h"

#include "platform/Paths.h"

namespace devices {

std::filesystem::path DeviceFolders::UserDataFolder() const {
    // Only with a user root set is the folder created here; without one, the platform call
    // supplies the folder.
    if (m_userDataRoot.empty()) {
        return platform::DeviceDataFolder(m_deviceFolder);
    }
    const std::filesystem::path folder = m_userDataRoot / m_deviceFolder;
    platform::EnsureFolder(folder);
    return folder;
}

std::filesystem::path DeviceFolders::DefaultDataFolder() const {
    return m_defaultDataRoot.empty() ? platform::DefaultDataFolder() : m_defaultDataRoot;
}

std::filesystem::path DeviceFolders::DefaultProfilePath() const {
    return DefaultDataFolder() / (m_deviceFolder + ".Json");
}

std::filesystem::path DeviceFolders::MacroStorePath() const {
    return UserDataFolder() / "macro.config";
}

std::filesystem::path DeviceFolders::LightDefinitionsPath() const {
    return DefaultDataFolder() / "default_light.json";
}

std::filesystem::path DeviceFolders::UserPresetsPath() const {
    return UserDataFolder() / "tolvar_light.config";
}

}  // namespace devices
