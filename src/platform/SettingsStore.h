// The program's small per-user settings store (the chosen language), kept by
// QSettings under the organisation and application "Zentor Keyboard". A store
// file that is no settings text is set aside and told before it is read or
// written (IniFile.h), so it is never written over.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform {

// "$XDG_CONFIG_HOME/Zentor Keyboard/Zentor Keyboard.conf".
std::filesystem::path SettingsStoreFile();

// The stored "LANGUAGE" value: the "Language_ID" of the chosen language, or
// nothing when none was ever stored or the stored value is not a number.
std::optional<uint32_t> ReadLanguageSetting();

// Stores "LANGUAGE"; false when the store cannot be written.
bool WriteLanguageSetting(uint32_t languageId);

// Whether other lighting programs may drive the devices over the network
// ("SDK_SERVER", "SDK_SERVER_LAN", "SDK_SERVER_PORT"): off, on the loopback
// address and port 6742 unless stored otherwise.
struct LightingServerSetting {
    bool enabled = false;
    bool localNetwork = false;
    uint16_t port = 6742;
};
LightingServerSetting ReadLightingServerSetting();
bool WriteLightingServerSetting(const LightingServerSetting& setting);

}  // namespace platform
