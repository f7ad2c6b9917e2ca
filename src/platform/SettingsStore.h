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

}  // namespace platform
