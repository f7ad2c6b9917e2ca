#include "platform/SettingsStore.h"

#include <QSettings>
#include <QStandardPaths>

#include "platform/FileNotices.h"
#include "platform/IniFile.h"

namespace platform {
namespace {

const char kName[] = "Zentor Keyboard";
const char kLanguage[] = "LANGUAGE";
const char kServer[] = "SDK_SERVER";
const char kServerLan[] = "SDK_SERVER_LAN";
const char kServerPort[] = "SDK_SERVER_PORT";

// QSettings opens its file without looking at what it is (a FIFO in its place
// would hold the program); the file is looked at here before QSettings touches
// it, and one that is no settings text is set aside.
bool StoreUsable() {
    return CheckIniFile(SettingsStoreFile());
}

// Writes what was set; false (and told) when the store could not be written.
bool Synced(QSettings& settings) {
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        ReportNotSaved(SettingsStoreFile(), "the settings store could not be written");
        return false;
    }
    return true;
}

}  // namespace

std::filesystem::path SettingsStoreFile() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return std::filesystem::path(folder.toStdString()) / kName / (std::string(kName) + ".conf");
}

std::optional<uint32_t> ReadLanguageSetting() {
    if (!StoreUsable()) {
        return std::nullopt;
    }
    QSettings settings(kName, kName);
    QVariant value = settings.value(kLanguage);
    if (!value.isValid()) {
        return std::nullopt;
    }
    bool ok = false;
    qulonglong number = value.toULongLong(&ok);
    if (!ok || number > 0xFFFFFFFFull) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(number);
}

bool WriteLanguageSetting(uint32_t languageId) {
    if (!StoreUsable()) {
        ReportNotSaved(SettingsStoreFile(), "it could not be read, so it is not written over");
        return false;
    }
    QSettings settings(kName, kName);
    settings.setValue(kLanguage, static_cast<qulonglong>(languageId));
    return Synced(settings);
}

LightingServerSetting ReadLightingServerSetting() {
    LightingServerSetting setting;
    if (!StoreUsable()) {
        return setting;
    }
    QSettings settings(kName, kName);
    setting.enabled = settings.value(kServer, false).toBool();
    setting.localNetwork = settings.value(kServerLan, false).toBool();
    bool ok = false;
    const uint number = settings.value(kServerPort, setting.port).toUInt(&ok);
    if (ok && number >= 1 && number <= 65535) {
        setting.port = static_cast<uint16_t>(number);
    }
    return setting;
}

bool WriteLightingServerSetting(const LightingServerSetting& setting) {
    if (!StoreUsable()) {
        ReportNotSaved(SettingsStoreFile(), "it could not be read, so it is not written over");
        return false;
    }
    QSettings settings(kName, kName);
    settings.setValue(kServer, setting.enabled);
    settings.setValue(kServerLan, setting.localNetwork);
    settings.setValue(kServerPort, static_cast<uint>(setting.port));
    return Synced(settings);
}

}  // namespace platform
