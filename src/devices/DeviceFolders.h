// Where a device page's data lives: the program's default data (read only)
// and the user's folder for the device, with the files the page reads and
// writes there.
#pragma once

#include <filesystem>
#include <string>

namespace devices {

class DeviceFolders {
public:
    // The device's sub-folder of the user's data folder ("Keyboard", ...).
    void SetDeviceFolder(const std::string& name) { m_deviceFolder = name; }
    const std::string& DeviceFolder() const { return m_deviceFolder; }
    // Other roots than the program's folders (tools and tests run without
    // them); empty roots mean the program's.
    void SetRoots(const std::filesystem::path& defaultData, const std::filesystem::path& userData) {
        m_defaultDataRoot = defaultData;
        m_userDataRoot = userData;
    }

    // The user's folder for the device, created when missing.
    std::filesystem::path UserDataFolder() const;
    std::filesystem::path DefaultDataFolder() const;
    // The device's default profile, "<device>.Json" in the default data.
    std::filesystem::path DefaultProfilePath() const;
    std::filesystem::path MacroStorePath() const;
    std::filesystem::path LightDefinitionsPath() const;
    std::filesystem::path UserPresetsPath() const;

private:
    std::string m_deviceFolder;
    std::filesystem::path m_defaultDataRoot;
    std::filesystem::path m_userDataRoot;
};

}  // namespace devices
