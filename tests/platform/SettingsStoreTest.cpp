#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <fstream>

#include <sys/stat.h>

#include <chrono>

#include "platform/FileNotices.h"
#include "support/TempFolder.h"
#include "support/Watchdog.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::TempFolder;

// QSettings reads the configuration home once per process; every test of the
// store shares one temporary home and clears the value it uses.
class SettingsStore : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_home = new TempFolder;
        ::setenv("XDG_CONFIG_HOME", s_home->Path().c_str(), 1);
    }
    static void TearDownTestSuite() {
        delete s_home;
        s_home = nullptr;
    }
    void SetUp() override { QSettings("Zentor Keyboard", "Zentor Keyboard").remove("LANGUAGE"); }
    static TempFolder* s_home;
};
TempFolder* SettingsStore::s_home = nullptr;

TEST_F(SettingsStore, MissingLanguageReadsAsNothing) {
    EXPECT_FALSE(platform::ReadLanguageSetting().has_value());
}

TEST_F(SettingsStore, WrittenLanguageIsReadBackAndKeptOnDisk) {
    ASSERT_TRUE(platform::WriteLanguageSetting(521));
    EXPECT_EQ(platform::ReadLanguageSetting(), 521u);
    auto file = s_home->Path() / "Zentor Keyboard" / "Zentor Keyboard.conf";
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    ASSERT_TRUE(platform::WriteLanguageSetting(520));
    EXPECT_EQ(platform::ReadLanguageSetting(), 520u);
}

TEST_F(SettingsStore, ValueThatIsNotANumberReadsAsNothing) {
    QSettings("Zentor Keyboard", "Zentor Keyboard").setValue("LANGUAGE", "english");
    EXPECT_FALSE(platform::ReadLanguageSetting().has_value());
    QSettings("Zentor Keyboard", "Zentor Keyboard").setValue("LANGUAGE", "99999999999");
    EXPECT_FALSE(platform::ReadLanguageSetting().has_value());
}

// The lighting programs' server: off on the loopback address and port 6742
// until stored otherwise; a stored port that is no port reads as 6742.
TEST_F(SettingsStore, LightingServerSettingIsReadBackAndABadPortIsTheDefault) {
    QSettings store("Zentor Keyboard", "Zentor Keyboard");
    for (const char* key : {"SDK_SERVER", "SDK_SERVER_LAN", "SDK_SERVER_PORT"}) {
        store.remove(key);
    }
    store.sync();
    platform::LightingServerSetting setting = platform::ReadLightingServerSetting();
    EXPECT_FALSE(setting.enabled);
    EXPECT_FALSE(setting.localNetwork);
    EXPECT_EQ(setting.port, 6742);
    ASSERT_TRUE(platform::WriteLightingServerSetting({true, true, 6743}));
    setting = platform::ReadLightingServerSetting();
    EXPECT_TRUE(setting.enabled);
    EXPECT_TRUE(setting.localNetwork);
    EXPECT_EQ(setting.port, 6743);
    for (const char* bad : {"0", "65536", "port", "-1"}) {
        QSettings("Zentor Keyboard", "Zentor Keyboard").setValue("SDK_SERVER_PORT", bad);
        EXPECT_EQ(platform::ReadLightingServerSetting().port, 6742) << bad;
    }
}

// The store's file as QSettings would meet it: a FIFO (which QSettings would
// open and wait on) or bytes that are no settings text are kept aside and
// told before QSettings reads or writes; the choice is then stored anew.
TEST_F(SettingsStore, AStoreFileThatIsNoSettingsTextIsKeptAsideNotWaitedOn) {
    using namespace std::chrono_literals;
    testing_support::Watchdog watchdog(20s, "settings store that is no file");
    const std::filesystem::path file = platform::SettingsStoreFile();
    EXPECT_EQ(file, s_home->Path() / "Zentor Keyboard" / "Zentor Keyboard.conf");
    platform::TakeFileNotices();
    for (const char* damage : {"fifo", "bytes"}) {
        SCOPED_TRACE(damage);
        std::filesystem::create_directories(file.parent_path());
        std::filesystem::remove(file);
        if (std::string(damage) == "fifo") {
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        } else {
            std::ofstream(file, std::ios::binary) << "[General]\nLANGUAGE=\xff\xfe\n";
        }
        EXPECT_FALSE(platform::ReadLanguageSetting().has_value());
        const std::vector<platform::FileNotice> notices = platform::TakeFileNotices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].file, file);
        EXPECT_TRUE(std::filesystem::exists(notices[0].keptAs));
        EXPECT_FALSE(std::filesystem::exists(file));
        ASSERT_TRUE(platform::WriteLanguageSetting(522));
        EXPECT_EQ(platform::ReadLanguageSetting(), 522u);
        std::filesystem::remove_all(notices[0].keptAs);
    }
}

}  // namespace
