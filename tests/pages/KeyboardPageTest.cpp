// The keyboard page on its shipped layout, a view over its session against a
// simulated keyboard: the picture fitted to the keyboard, the settings shown
// in the options and taken back from them, the lights on the picture, the
// key tooltips, and the editors the layout has.
#include <gtest/gtest.h>

#include "KeyboardPageFixture.h"
#include "profile/JsonFile.h"
#include "support/Watchdog.h"
#include "ui/DeviceKeyButtonUI.h"
#include "uilib/DialogBuilder.h"

namespace {

using namespace std::chrono_literals;
using pagetest::KeyboardPageTest;
using pagetest::WaitFor;

// Fails the calling test if the ticket carries no write or its outcome is not done, printing the
// result name and message key; because ASSERT_TRUE here leaves only this helper, the test goes on
// after an empty ticket.
void ExpectDone(const devices::Ticket& ticket, const char* what) {
    ASSERT_TRUE(ticket.Valid()) << what << ": nothing was written";
    // Wait blocks until the write has finished, so the checks after each ExpectDone see the
    // keyboard, the session and the profile as that write left them.
    const devices::CommandOutcome outcome = ticket.Wait();
    EXPECT_TRUE(outcome.Done()) << what << ": " << devices::ResultName(outcome.result) << " "
                                << outcome.messageKey;
}

TEST_F(KeyboardPageTest, FirstContactFitsThePictureToTheKeyboardAndShowsItsSettings) {
    MakeIsoKeyboard();
    Slot(0)[21] = 1;  // the Windows key is locked on the keyboard
    // The page is built before the keyboard is plugged in, so it starts from the layout alone and
    // first contact must reshape it.
    auto* page = MakePage();
    ASSERT_NE(page, nullptr);
    DuiLib::CControlUI* shift = page->Picture().KeyButton(pagetest::kLeftShift);
    DuiLib::CControlUI* backslash = page->Picture().KeyButton(pagetest::kNonUsBackslash);
    ASSERT_NE(shift, nullptr);
    ASSERT_NE(backslash, nullptr);
    // Taken before first contact: the US width is the baseline that the ISO fitting below must
    // shrink.
    const int usShiftWidth = shift->GetFixedWidth();
    EXPECT_FALSE(backslash->IsOwnVisible()) << "a key of other layouts waits for a keyboard";
    Connect();

    // First contact reads the keyboard's tables; the assertion after it makes sure the picture had
    // tables to fit to.
    ExpectDone(Keyboard().FirstContact(), "first contact");
    ASSERT_TRUE(Keyboard().Tables().read);
    // The page hears of it on the UI thread.
    EXPECT_FALSE(backslash->IsOwnVisible());
    EXPECT_TRUE(WaitFor([&] { return backslash->IsOwnVisible(); }));
    EXPECT_TRUE(WaitFor([&] { return Option("winlockflag_option")->IsSelected(); }));
    // The Kana key belongs to another layout and stays hidden, while Esc, common to all, stays
    // shown.
    EXPECT_FALSE(page->Picture().KeyButton(pagetest::kKana)->IsOwnVisible());
    EXPECT_TRUE(page->Picture().KeyButton(pagetest::kEsc)->IsOwnVisible());
    // The ISO left Shift is short: it makes room for the key beside it.
    EXPECT_LT(shift->GetFixedWidth(), usShiftWidth);
    // The Shift's right edge (x plus width) must not reach past the backslash key's left edge, so
    // the two never overlap.
    EXPECT_LE(shift->GetFixedXY().x + shift->GetFixedWidth(), backslash->GetFixedXY().x);
    // Settings of the active slot, in the options and the profile.
    EXPECT_FALSE(Option("wflag_option")->IsSelected());
    EXPECT_TRUE(Option("polling_rate_option_3")->IsSelected()) << "the profile's polling rate";
    // The locked Windows key set in slot 0 before contact comes back as winFlag 1 in the session
    // and as WinFlag 1 in the saved profile.
    EXPECT_EQ(Keyboard().System().winFlag, 1);
    const Json::Value saved = profile::ReadJsonFile(ProfileFile());
    EXPECT_EQ(saved["Device"][0]["SystemStages"]["WinFlag"].asInt(), 1);
    // First contact leaves the lighting worker running; stopping it here must report kStopped.
    EXPECT_TRUE(Keyboard().IsLightWorkerRunning());
    EXPECT_EQ(Keyboard().StopLightWorker(), platform::WorkerThread::StopOutcome::kStopped);
}

TEST_F(KeyboardPageTest, AKeyboardWithoutKeysShowsNoKeys) {
    // Set before the page and the session exist, so first contact reads a keyboard reporting no
    // keys and KeyCount comes out 0.
    m_keyboard->Info()[5] = 0;
    auto* page = MakePage();
    ASSERT_NE(page, nullptr);
    Connect();
    ASSERT_TRUE(Contact());
    EXPECT_EQ(Keyboard().Tables().KeyCount(), 0);
    EXPECT_TRUE(
        WaitFor([&] { return !page->Picture().KeyButton(pagetest::kEsc)->IsOwnVisible(); }));
}

TEST_F(KeyboardPageTest, OptionsTheUserSetsReachTheKeyboardAndTheProfile) {
    auto* page = MakePage();
    ASSERT_NE(page, nullptr);
    Connect();
    ASSERT_TRUE(Contact());
    // Only the options change here; nothing reaches the keyboard until TakeOptions reads them and
    // writes.
    Option("wflag_option")->Selected(true, false);
    Option("6flag_option")->Selected(true, false);
    Option("polling_rate_option_1")->Selected(true, false);
    Option("repeat_delay_check_2")->Selected(true, false);
    ExpectDone(page->TakeOptions(), "options");
    EXPECT_EQ(Slot(0)[19], 1);  // WFlag
    EXPECT_EQ(Slot(0)[20], 1);  // Key6Flag
    // The Windows-lock option was never selected, so WinFlag is written as 0 next to the other
    // flags.
    EXPECT_EQ(Slot(0)[21], 0);  // WinFlag
    EXPECT_EQ(Slot(0)[22], 1);  // polling rate option
    const Json::Value stages = profile::ReadJsonFile(ProfileFile())["Device"][0]["SystemStages"];
    EXPECT_EQ(stages["WFlag"].asInt(), 1);
    EXPECT_EQ(stages["Key6Flag"].asInt(), 1);
    EXPECT_EQ(stages["PollingRate"].asInt(), 1);
    EXPECT_EQ(stages["RepeatDelay"].asInt(), 2);
    // Repeat-delay option 2 shows as 750ms in the label.
    EXPECT_EQ(m_pm.FindControl("repeat_delay_time_label1")->GetText(), "Repeat delay: 750ms");

    // Back to the defaults: all of them, or the repeat settings only.
    Option("6flag_option")->Selected(false, false);
    ExpectDone(page->TakeOptions(), "options");
    // Passing true restores only the repeat settings: repeatDelay goes back to 1 while wFlag keeps
    // the 1 the user set.
    ExpectDone(page->RestoreSystemDefaults(true), "repeat defaults");
    EXPECT_EQ(Keyboard().System().repeatDelay, 1);
    EXPECT_EQ(Keyboard().System().wFlag, 1);
    // Passing false restores every system setting: repeat delay 1, polling rate 3 and all flags 0,
    // shown in the options, slot 0 and the profile.
    ExpectDone(page->RestoreSystemDefaults(false), "system defaults");
    EXPECT_EQ(Keyboard().System(), (devices::SystemSettings{0, 1, 0, 3, 0, 0}));
    EXPECT_FALSE(Option("wflag_option")->IsSelected());
    EXPECT_EQ(Slot(0)[19], 0);
    EXPECT_EQ(profile::ReadJsonFile(ProfileFile())["Device"][0]["SystemStages"]["WFlag"], 0);
}

TEST_F(KeyboardPageTest, OptionsShowOutOfRangeValuesAsTheirFirstOption) {
    struct Case {
        uint16_t polling, delay;
        int pollingOption;
        const char* label;
    };
    // Polling 5 is out of range and falls to option 0, while 2 and 3 keep their own options; delay
    // 9 is out of range and shows as 250ms, like delay 0.
    const Case cases[] = {
        {5, 3, 0, "Repeat delay: 1000ms"},
        {2, 9, 2, "Repeat delay: 250ms"},
        {3, 0, 3, "Repeat delay: 250ms"},
    };
    auto* page = MakePage();
    ASSERT_NE(page, nullptr);
    // No keyboard is connected in this test, so each case goes through the profile file alone.
    Keyboard().LoadProfile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Keyboard().SetSystem(devices::SystemSettings{0, c.delay, 0, c.polling, 0, 0});
        // Each case is saved and loaded again, so RefreshUi shows what the profile holds rather
        // than what the session was last handed.
        ASSERT_TRUE(Keyboard().Save());
        Keyboard().LoadProfile();
        page->RefreshUi();
        // Exactly one of the four polling options may be selected: the expected one.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Option("polling_rate_option_" + std::to_string(i))->IsSelected(),
                      i == c.pollingOption)
                << "option " << i;
        }
        EXPECT_EQ(m_pm.FindControl("repeat_delay_time_label1")->GetText(), c.label);
    }
}

// The frame is indexed by key position; the picture shows the lights on the
// lighting panel only.
TEST_F(KeyboardPageTest, ThePictureShowsTheLightsOnTheLightingPanelOnly) {
    auto* page = MakePage();
    ASSERT_NE(page, nullptr);
    Connect();
    ASSERT_TRUE(Contact());
    auto* f1 = dynamic_cast<DuiLib::CDeviceKeyButtonUI*>(page->Picture().KeyButton(pagetest::kF1));
    ASSERT_NE(f1, nullptr);
    Keyboard().SetLedColor(pagetest::kF1, {200, 100, 50, 128});
    page->PushFrame();
    // The colour is packed with red in the low byte: 200 + (100 << 8) + (50 << 16) = 3302600.
    EXPECT_EQ(f1->GetKeyLightColor(), 200u | 100u << 8 | 50u << 16);
    EXPECT_EQ(f1->GetKeyLightAlpha(), 128);
    // On panel 4 the key stays lit but its alpha is 0, so its colour is hidden and comes back at
    // alpha 128 on panel 1.
    page->SelectFunctionPanel(4);
    page->PushFrame();
    EXPECT_EQ(f1->GetKeyLightAlpha(), 0);
    EXPECT_TRUE(f1->IsKeyLit());
    page->SelectFunctionPanel(1);
    page->PushFrame();
    EXPECT_EQ(f1->GetKeyLightAlpha(), 128);
}

// What the keyboard reports reaches the options through the session: the
// page is told on the UI thread.
TEST_F(KeyboardPageTest, SettingsChangedOnTheKeyboardShowInTheOptions) {
    // Bounds the waits below, since a lost notification would otherwise leave WaitFor with nothing
    // to end it.
    testing_support::Watchdog watchdog(20s, "settings notifications");
    auto* page = MakePage();
    ASSERT_NE(page, nullptr);
    const int port = Connect();
    ASSERT_TRUE(Contact());
    ASSERT_FALSE(Option("winlockflag_option")->IsSelected());
    // The events of the keyboard arrive through this interface, opened on slot 0 for the rest of
    // the test.
    ASSERT_TRUE(Keyboard().OpenEventInterface(0, m_backend->PathOf(port, 0x000C, 0x0001)));
    // The user locks the Windows key on the keyboard.
    Slot(0)[21] = 1;
    m_backend->Notify(port, 0x0401);
    EXPECT_TRUE(WaitFor([&] { return Option("winlockflag_option")->IsSelected(); }));
    // A reset on the keyboard: the options show the default profile's.
    Slot(0)[21] = 0;
    m_backend->Notify(port, 0x0402);
    EXPECT_TRUE(WaitFor([&] { return !Option("winlockflag_option")->IsSelected(); }));
    // Closed before the fixture tears down the session and the simulator.
    Keyboard().CloseEventInterface(0);
}

TEST_F(KeyboardPageTest, KeyTooltipsNameTheDefaultAndTheAssignedKey) {
    auto* page = MakePage();
    ASSERT_NE(page, nullptr);
    Keyboard().LoadProfile();
    auto keys = page->KeyAssignments();
    // The first byte is the same in both entries; the two after it carry the modifier and the key,
    // and zero in both means the key is off.
    keys[pagetest::kEsc].code = {0x20, 0x01, 0x04};  // Ctrl+A
    keys[pagetest::kF1].code = {0x20, 0, 0};         // switched off
    Keyboard().ReplaceKeys(keys);
    // Saved and loaded back so the tooltips come from the profile that RefreshUi reads.
    ASSERT_TRUE(Keyboard().Save());
    Keyboard().LoadProfile();
    page->RefreshUi();
    auto* esc = dynamic_cast<DuiLib::CDeviceKeyButtonUI*>(page->Picture().KeyButton(0));
    auto* f1 = dynamic_cast<DuiLib::CDeviceKeyButtonUI*>(page->Picture().KeyButton(pagetest::kF1));
    auto* f2 = dynamic_cast<DuiLib::CDeviceKeyButtonUI*>(page->Picture().KeyButton(2));
    ASSERT_TRUE(esc != nullptr && f1 != nullptr && f2 != nullptr);
    // Each tooltip gives the key's default name, then the assignment from the profile.
    EXPECT_EQ(esc->GetToolTip(), "Esc\nAssigned: Left Ctrl+A");
    EXPECT_EQ(f1->GetToolTip(), "F1\nAssigned: Off");
    EXPECT_EQ(f2->GetToolTip(), "F2\nAssigned: F2");
    // The set mark is shown (0) for keys whose assignment differs from their default and hidden
    // (1) for F2, left as itself.
    EXPECT_EQ(esc->IsKeySetMarkHidden(), 0);
    EXPECT_EQ(f1->IsKeySetMarkHidden(), 0);
    EXPECT_EQ(f2->IsKeySetMarkHidden(), 1);

    // A new entry for the selected key shows at once.
    page->SelectKey(2);
    profile::KeyEntry entry = page->KeyAssignments()[2];
    entry.code = {0x20, 0, 0};
    // Storing the entry updates the tooltip and the mark without a RefreshUi.
    page->StoreSelectedKey(entry);
    EXPECT_EQ(f2->GetToolTip(), "F2\nAssigned: Off");
    EXPECT_EQ(f2->IsKeySetMarkHidden(), 0);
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
    // A fixed id: the session takes it as its profile name and as the profile's file name.
    std::string GetCurrentId() override { return "2024_01_02_03_04_05_006"; }
    void ResetSelectedProfile() override { calls.push_back("reset"); }
    std::vector<std::string> calls;
};

class SelectorCallback : public pagetest::Callback {
public:
    // Only the "Selector" tag becomes a RecordingSelector; every other tag goes to the fixture's
    // callback.
    DuiLib::CControlUI* CreateControl(const std::string& name) override {
        return name == "Selector" ? new RecordingSelector()
                                  : pagetest::Callback::CreateControl(name);
    }
};

TEST_F(KeyboardPageTest, AnEditorTheLayoutHasIsBoundAndTheOthersAreDoneWithout) {
    SelectorCallback callback;
    DuiLib::CDialogBuilder builder;
    // The layout holds one key button and the selector, and none of the lighting, key or macro
    // editors.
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
    // The counts are set as for a full keyboard although the layout has a single key button.
    page->SetKeyButtonCount(170);
    page->SetLedCount(170);
    page->AttachSession(Keyboard());
    page->InitPage();
    auto* selector = m_pm.FindControl<RecordingSelector>("DeviceProfileItem");
    ASSERT_NE(selector, nullptr);
    // InitPage tells the selector, in this order, its device kind, its paths (keyboard.Json as the
    // defaults file), to load its list and to select tab 1.
    EXPECT_EQ(selector->calls,
              (std::vector<std::string>{"kind 1", "paths keyboard.Json", "load", "tab 1"}));
    EXPECT_EQ(Keyboard().ProfileName(), "2024_01_02_03_04_05_006");
    // Loading writes the profile under the user folder's keyboard directory, named after the
    // selector's id.
    Keyboard().LoadProfile();
    EXPECT_TRUE(
        std::filesystem::exists(m_user.Path() / "keyboard" / "2024_01_02_03_04_05_006.Json"));
    ASSERT_NE(page->Picture().KeyButton(0), nullptr);
    // Without the lighting, key and macro editors the page still refreshes.
    page->RefreshUi();
    page->SelectKey(0);
    page->StoreSelectedKey(page->KeyAssignments()[0]);
}

}  // namespace
