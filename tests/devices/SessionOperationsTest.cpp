// The session's plain operations: the name lists its editors show, and the
// sequence that switches to a profile and writes it to the device, with the
// message the user is told of each way it can end.
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

#include "SimSessionFixture.h"
#include "devices/KeyedSession.h"
#include "support/MacroStoreFiles.h"
#include "support/TempFolder.h"

namespace {

using devices::CommandOutcome;
using devices::DeviceResult;

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

TEST(SessionNameListTest, ListsComeFromTheModelsEntries) {
    testing_support::TempFolder defaults;
    testing_support::TempFolder user;
    WriteText(defaults.Path() / "default_light.json", R"({
        "DefaultLightName": [[{"LightName": "a", "visible": true, "value": 1}],
                             [{"LightName": "wave", "visible": false, "value": 7},
                              {"LightName": "static", "visible": true, "value": 9}]],
        "AreaLightName": [[], [{"LightName": "top"}, {"LightName": "side"}]]})");
    WriteText(user.Path() / "kb" / "macro.config",
              R"({"MacroInfo": [{"MacroName": "m1"}, {"MacroName": "m2"}]})");
    WriteText(user.Path() / "kb" / "tolvar_light.config",
              R"({"LightInfo": [[], [{"LightName": "mine"}]]})");
    devices::DeviceSession session(devices::kDeviceMousePad);
    session.SetDeviceFolderName("kb");
    session.SetDataRoots(defaults.Path(), user.Path());
    session.SetModelIndex(1);
    session.LoadNameLists();
    EXPECT_EQ(session.Names().macros, (std::vector<std::string>{"m1", "m2"}));
    EXPECT_EQ(session.Names().lightModes, (std::vector<std::string>{"wave", "static"}));
    EXPECT_EQ(session.Names().lightModeVisible, (std::vector<bool>{false, true}));
    EXPECT_EQ(session.Names().deviceModeCodes, (std::vector<int>{7, 9}));
    EXPECT_EQ(session.Names().areaLights, (std::vector<std::string>{"top", "side"}));
    EXPECT_EQ(session.Names().userPresets, (std::vector<std::string>{"mine"}));

    // Broken files leave the lists as they were, except the macro list,
    // which is emptied first.
    WriteText(defaults.Path() / "default_light.json", "{ broken");
    WriteText(user.Path() / "kb" / "macro.config", "[]");
    std::filesystem::remove(user.Path() / "kb" / "tolvar_light.config");
    session.LoadNameLists();
    EXPECT_TRUE(session.Names().macros.empty());
    EXPECT_EQ(session.Names().lightModes, (std::vector<std::string>{"wave", "static"}));
    EXPECT_EQ(session.Names().userPresets, (std::vector<std::string>{"mine"}));
}

// What the scripted device answers to each step of a profile write.
struct Script {
    CommandOutcome settings;
    int info = device::kResultSuccess;
    int capacity = 128;
    int macroImage = device::kResultSuccess;
    int keyTable = device::kResultSuccess;
};

// A keyed session whose device part is scripted: the real sequence of the
// session runs over it, and every step it takes is logged, with what the
// observer is told.
class ScriptedSession : public devices::KeyedSession, public devices::ISessionObserver {
public:
    explicit ScriptedSession(const Script& script)
        : KeyedSession(devices::kDeviceKeyboard), m_script(script) {
        SetObserver(this);
    }
    ~ScriptedSession() override {
        SetObserver(nullptr);
        StopWorkers();
    }

    std::vector<std::string> Log() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_log;
    }
    void OnSessionRefresh() override { Note("refresh"); }
    void OnFollowSelectedKey() override { Note("follow key"); }
    void ClearLog() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_log.clear();
    }

protected:
    CommandOutcome RunCommit() override {
        Note("settings");
        return m_script.settings;
    }
    int ReadTables() override { return device::kResultSuccess; }
    int ReadSettings(uint64_t) override { return device::kResultSuccess; }
    int ReadMacroCapacity(int& capacity) override {
        Note("info");
        capacity = m_script.capacity;
        return m_script.info;
    }
    int WriteMacroImageNow(const std::vector<uint8_t>& image) override {
        Note("macros " + std::to_string(image.size()));
        return m_script.macroImage;
    }
    // Two device keys, for the picture's first two positions.
    DeviceKeys KeysOfDevice() override {
        DeviceKeys keys;
        keys.read = true;
        keys.keyTable = {0x20, 0, 0x29, 0x20, 0, 0x3A};
        keys.positionMap = {0, 1};
        keys.noKey = devices::kNoKey;
        return keys;
    }
    int WriteTableNow(const std::vector<uint8_t>& table, int slot) override {
        Note("key table " + std::to_string(slot) + ": " + std::to_string(table[1]) + " " +
             std::to_string(table[4]));
        return m_script.keyTable;
    }

private:
    void Note(const std::string& step) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_log.push_back(step);
    }

    Script m_script;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_log;
};

using SessionProfileWriteTest = simsession::SimSessionTest;

// The settings go first, then the macros the keys use, then the key table,
// which names them: macros the device does not hold stop the write before the
// key table.
TEST_F(SessionProfileWriteTest, MacrosThatDoNotFitStopBeforeTheKeyTable) {
    const CommandOutcome refused{DeviceResult::kRefused, "device_settings_failed_text", 0};
    // Two macros of two events: 16 + 2 x 2 + 2 x (4 + 2 x 4) = 44 bytes.
    // The first position plays the second macro, the second the first: on
    // the device they are macros 0 and 1.
    const std::vector<std::string> all = {"settings", "info", "macros 44", "key table 0: 0 1"};
    struct Case {
        const char* name;
        Script script;
        std::vector<std::string> steps;
        DeviceResult result;
        const char* message;
        int number;
    };
    const Case cases[] = {
        {"everything is taken", {}, all, DeviceResult::kDone, "", 0},
        {"the macros are 12 bytes too large",
         {{}, device::kResultSuccess, 32},
         {"settings", "info"},
         DeviceResult::kFailed,
         "message_text_16",
         4},
        {"the device information cannot be read",
         {{}, device::kResultFailed},
         {"settings", "info"},
         DeviceResult::kFailed,
         "device_write_failed_text",
         0},
        {"the device does not take the macros",
         {{}, device::kResultSuccess, 128, device::kResultStatusFF},
         {"settings", "info", "macros 44"},
         DeviceResult::kFailed,
         "device_write_failed_text",
         0},
        {"the key table is refused",
         {{}, device::kResultSuccess, 128, device::kResultSuccess, device::kResultStatusFF},
         all,
         DeviceResult::kRefused,
         "key_table_write_failed_text",
         0},
        {"the settings are refused, the keys taken",
         {refused},
         all,
         DeviceResult::kRefused,
         "device_settings_failed_text",
         0},
        {"the device went away during the settings",
         {{DeviceResult::kGone, "", 0}},
         {"settings"},
         DeviceResult::kGone,
         "",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSession& session = Make<ScriptedSession>("keyboard", 0, 0, c.script);
        testing_support::WriteMacroStore(session.Folders().UserDataFolder(),
                                         {{"first", 2}, {"second", 2}});
        session.SetProfileName("Game");
        session.LoadProfile();
        devices::KeyedSession::KeyList keys = session.Keys();
        ASSERT_GE(keys.size(), 2u);
        keys[0].code = {devices::kMacroFamily, 1, 0};
        keys[1].code = {devices::kMacroFamily, 0, 0};
        session.ReplaceKeys(keys);
        ASSERT_TRUE(session.Save());
        session.ClearLog();
        // The scripted device needs no interface, only a link that is open.
        session.Link().SetOpen(true);
        const CommandOutcome outcome = session.SwitchProfile("Game").Wait();
        EXPECT_EQ(session.ProfileName(), "Game");
        EXPECT_EQ(outcome.result, c.result) << devices::ResultName(outcome.result);
        EXPECT_EQ(outcome.messageKey, c.message);
        EXPECT_EQ(outcome.number, c.number);
        // The profile is loaded and shown before anything goes to the device.
        std::vector<std::string> expected = {"follow key", "follow key", "refresh"};
        expected.insert(expected.end(), c.steps.begin(), c.steps.end());
        EXPECT_EQ(session.Log(), expected);
        m_sessions.clear();
    }
}

}  // namespace
