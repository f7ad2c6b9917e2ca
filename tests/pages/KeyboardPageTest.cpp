// The keyboard page on its shipped layout against a simulated keyboard: first
// contact, the settings round trip, the frame it streams, the changes the
// keyboard reports, and what it writes of keys and macros.
#include <gtest/gtest.h>

#include "KeyboardPageFixture.h"
#include "profile/JsonFile.h"
#include "uilib/DialogBuilder.h"

namespace {

using pages::CVexmoorKeyboardDevice;
using pagetest::KeyboardPageTest;

TEST_F(KeyboardPageTest, FirstContactFitsThePictureToTheKeyboardAndShowsItsSettings) {
    MakeIsoKeyboard();
    Slot(0)[21] = 1;  // the Windows key is locked on the keyboard
    auto* page = MakePage();
    ASSERT_NE(page, nullptr);
    DuiLib::CControlUI* shift = page->Picture().KeyButton(pagetest::kLeftShift);
    DuiLib::CControlUI* backslash = page->Picture().KeyButton(pagetest::kNonUsBackslash);
    ASSERT_NE(shift, nullptr);
    ASSERT_NE(backslash, nullptr);
    const int usShiftWidth = shift->GetFixedWidth();
    EXPECT_FALSE(backslash->IsOwnVisible()) << "a key of other layouts waits for a keyboard";
    Connect(*page);

    page->ReadDevice();
    ASSERT_TRUE(page->Tables().read);
    EXPECT_TRUE(backslash->IsOwnVisible());
    EXPECT_FALSE(page->Picture().KeyButton(pagetest::kKana)->IsOwnVisible());
    EXPECT_TRUE(page->Picture().KeyButton(pagetest::kEsc)->IsOwnVisible());
    // The ISO left Shift is short: it makes room for the key beside it.
    EXPECT_LT(shift->GetFixedWidth(), usShiftWidth);
    EXPECT_LE(shift->GetFixedXY().x + shift->GetFixedWidth(), backslash->GetFixedXY().x);
    // Settings of the active slot, in the options and the profile.
    EXPECT_TRUE(Option("winlockflag_option")->IsSelected());
    EXPECT_FALSE(Option("wflag_option")->IsSelected());
    EXPECT_TRUE(Option("polling_rate_option_3")->IsSelected()) << "the profile's polling rate";
    EXPECT_EQ(page->System().winFlag, 1);
    const Json::Value saved = profile::ReadJsonFile(ProfileFile());
    EXPECT_EQ(saved["Device"][0]["SystemStages"]["WinFlag"].asInt(), 1);
    EXPECT_TRUE(page->IsLightWorkerRunning());
    EXPECT_EQ(page->StopLightWorker(), platform::WorkerThread::StopOutcome::kStopped);
}

TEST_F(KeyboardPageTest, OptionsTheUserSetsReachTheKeyboardAndTheProfile) {
    auto* page = MakePage();
    ASSERT_NE(page, nullptr);
    Connect(*page);
    page->ReadDevice();
    page->StopLightWorker();
    Option("wflag_option")->Selected(true, false);
    Option("6flag_option")->Selected(true, false);
    Option("polling_rate_option_1")->Selected(true, false);
    Option("repeat_delay_check_2")->Selected(true, false);
    EXPECT_EQ(page->TakeOptions(), device::kResultSuccess);
    EXPECT_EQ(Slot(0)[19], 1);  // WFlag
    EXPECT_EQ(Slot(0)[20], 1);  // Key6Flag
    EXPECT_EQ(Slot(0)[21], 0);  // WinFlag
    EXPECT_EQ(Slot(0)[22], 1);  // polling rate option
    const Json::Value stages = profile::ReadJsonFile(ProfileFile())["Device"][0]["SystemStages"];
    EXPECT_EQ(stages["WFlag"].asInt(), 1);
    EXPECT_EQ(stages["Key6Flag"].asInt(), 1);
    EXPECT_EQ(stages["PollingRate"].asInt(), 1);
    EXPECT_EQ(stages["RepeatDelay"].asInt(), 2);
    EXPECT_EQ(m_pm.FindControl("repeat_delay_time_label1")->GetText(), "Repeat delay: 750ms");

    // Back to the defaults: all of them, or the repeat settings only.
    Option("6flag_option")->Selected(false, false);
    EXPECT_EQ(page->TakeOptions(), device::kResultSuccess);
    EXPECT_EQ(page->RestoreSystemDefaults(true), device::kResultSuccess);
    EXPECT_EQ(page->System().repeatDelay, 1);
    EXPECT_EQ(page->System().wFlag, 1);
    EXPECT_EQ(page->RestoreSystemDefaults(false), device::kResultSuccess);
    EXPECT_EQ(page->System(), (devices::SystemSettings{0, 1, 0, 3, 0, 0}));
    EXPECT_FALSE(Option("wflag_option")->IsSelected());
    EXPECT_EQ(Slot(0)[19], 0);
}

TEST_F(KeyboardPageTest, OptionsShowOutOfRangeValuesAsTheirFirstOption) {
    struct Case {
        uint16_t polling, delay;
        int pollingOption;
        const char* label;
    };
    const Case cases[] = {
        {5, 3, 0, "Repeat delay: 1000ms"},
        {2, 9, 2, "Repeat delay: 250ms"},
        {3, 0, 3, "Repeat delay: 250ms"},
    };
    auto* page = MakePage();
    ASSERT_NE(page, nullptr);
    page->LoadProfile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        page->Profile().WriteSystemStages(0u | static_cast<uint32_t>(c.delay) << 16,
                                          0u | static_cast<uint32_t>(c.polling) << 16, 0);
        page->SaveProfile();
        page->LoadProfile();
        page->RefreshUi();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Option("polling_rate_option_" + std::to_string(i))->IsSelected(),
                      i == c.pollingOption)
                << "option " << i;
        }
        EXPECT_EQ(m_pm.FindControl("repeat_delay_time_label1")->GetText(), c.label);
    }
}

TEST_F(KeyboardPageTest, AWriteChangesOnlyItsOwnSlot) {
    auto* page = MakePage();
    ASSERT_NE(page, nullptr);
    Connect(*page);
    page->LoadProfile();
    // Slot 0's custom group is byte 0 of slot 1; byte 0 of slot 0 is the
    // active slot number.
    m_keyboard->Params()[0] = 2;
    Slot(0)[25] = 4;
    Slot(1)[25] = 3;
    EXPECT_EQ(page->WriteSettings(1, 0, 1, 0, 0), device::kResultSuccess);
    EXPECT_EQ(Slot(0)[25], 4) << "the slot before keeps its custom group";
    EXPECT_EQ(Slot(1)[1], 1) << "the profile's mode (wave) is written";
    EXPECT_EQ(Slot(1)[25], 0) << "the profile's own custom group";
    EXPECT_EQ(page->WriteSettings(0, 0, 1, 0, 0), device::kResultSuccess);
    EXPECT_EQ(m_keyboard->Params()[0], 2) << "the active slot stays";
    // The write's result is the link's.
    m_keyboard->Faults().status = 0xFF;
    EXPECT_EQ(page->WriteSettings(0, 0, 1, 0, 0), device::kResultStatusFF);
    EXPECT_EQ(page->WriteSettings(16, 0, 1, 0, 0), device::kResultFailed) << "no such slot";
}

TEST_F(KeyboardPageTest, AFailedReadIsNotSavedOverTheProfile) {
    struct Case {
        const char* name;
        sim::SimPath path;
        std::function<void(pagetest::KeyboardPageTest&)> breakIt;
        int result;
    };
    const Case cases[] = {
        {"status 0xFF", sim::SimPath::kCable,
         [](pagetest::KeyboardPageTest& t) { t.m_keyboard->Faults().status = 0xFF; },
         device::kResultStatusFF},
        {"the receiver cannot reach the keyboard", sim::SimPath::kReceiver,
         [](pagetest::KeyboardPageTest& t) { t.m_backend->SetReachable(t.m_port, false); },
         device::kResultUnreachable},
        {"the block read fails after the slot read", sim::SimPath::kCable,
         [](pagetest::KeyboardPageTest& t) {
             t.m_keyboard->Faults().afterPackets = 2;  // Begin and the slot number
             t.m_keyboard->Faults().status = 0xFE;
         },
         device::kResultStatusFE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_keyboard->Faults() = {};
        auto* page = MakePage();
        ASSERT_NE(page, nullptr);
        Connect(*page, c.path);
        page->LoadProfile();
        ASSERT_EQ(page->ReadSettings(), device::kResultSuccess);
        const std::string before = profile::ReadFileText(ProfileFile());
        const devices::KeyboardMirror mirror = page->Mirror();
        const devices::SystemSettings system = page->System();
        Slot(0)[21] ^= 1;
        Slot(0)[6] = 0x42;
        c.breakIt(*this);
        EXPECT_EQ(page->ReadSettings(), c.result);
        EXPECT_EQ(profile::ReadFileText(ProfileFile()), before);
        EXPECT_EQ(page->System(), system);
        EXPECT_EQ(page->GetLightSettingsRecord().red, mirror.red);
        m_pm.DetachAndDeleteRoot();
        m_backend->Unplug(m_port);
    }
}

}  // namespace

namespace {

// A profile selector as the page talks to it: it records what it is told.
class RecordingSelector : public DuiLib::CControlUI, public pages::IPageProfileSelector {
public:
    void SetDeviceKind(int kind) override { calls.push_back("kind " + std::to_string(kind)); }
    void SetPaths(const std::filesystem::path&, const std::filesystem::path& defaults) override {
        calls.push_back("paths " + defaults.filename().string());
    }
    void LoadProfileList() override { calls.push_back("load"); }
    void SelectFunctionTab(int code) override { calls.push_back("tab " + std::to_string(code)); }
    std::string GetCurrentId() override { return "2024_01_02_03_04_05_006"; }
    void ResetSelectedProfile() override { calls.push_back("reset"); }
    std::vector<std::string> calls;
};

class SelectorCallback : public pagetest::Callback {
public:
    DuiLib::CControlUI* CreateControl(const std::string& name) override {
        return name == "Selector" ? new RecordingSelector()
                                  : pagetest::Callback::CreateControl(name);
    }
};

TEST_F(KeyboardPageTest, AnEditorTheLayoutHasIsBoundAndTheOthersAreDoneWithout) {
    SelectorCallback callback;
    DuiLib::CDialogBuilder builder;
    auto* page = dynamic_cast<pages::CVexmoorKeyboardDevice*>(builder.Create(
        R"(<VexmoorKeyboardDevice>
             <SelectPanel name="keyboard_device_key_light">
               <DeviceKeyButton name="key_0" userdata="light_0"/>
             </SelectPanel>
             <Selector name="DeviceProfileItem"/>
           </VexmoorKeyboardDevice>)",
        {}, &callback, &m_pm));
    ASSERT_NE(page, nullptr);
    m_pm.AttachDialog(page);
    page->SetPageXml("test.xml");
    page->SetKeyButtonCount(170);
    page->SetLedCount(170);
    page->SetDeviceFolderName("keyboard");
    page->SetDataRoots(std::filesystem::path(ZENTOR_SOURCE_DIR) / "DefaultData", m_user.Path());
    page->InitPage();
    auto* selector = m_pm.FindControl<RecordingSelector>("DeviceProfileItem");
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->calls,
              (std::vector<std::string>{"kind 1", "paths keyboard.Json", "load", "tab 1"}));
    EXPECT_EQ(page->GetCurrentProfileName(), "2024_01_02_03_04_05_006");
    EXPECT_EQ(page->LoadProfile(), 1);
    EXPECT_TRUE(
        std::filesystem::exists(m_user.Path() / "keyboard" / "2024_01_02_03_04_05_006.Json"));
    ASSERT_NE(page->Picture().KeyButton(0), nullptr);
    // Without the lighting, key and macro editors the page still refreshes.
    page->RefreshUi();
    page->SelectKey(0);
}

}  // namespace
