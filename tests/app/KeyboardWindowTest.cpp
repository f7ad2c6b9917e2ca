// The keyboard page in the real main window with a simulated keyboard: it
// shows the keyboard's keys and options after first contact, an option the
// user clicks reaches the keyboard's memory and the profile, a change made on
// the keyboard shows in the option, and the window's own state (shown or
// hidden, lighting control, sleep) reaches the pages.
#include <gtest/gtest.h>

#include <sstream>

#include "MainWndTestSupport.h"
#include "app/MainWndMessages.h"
#include "app/SimulatedDevices.h"
#include "firmware/SimControl.h"
#include "pages/VexmoorKeyboardDevice.h"
#include "profile/JsonFile.h"
#include "support/Watchdog.h"
#include "ui/DeviceOptionUI.h"
#include "uilib/OptionUI.h"
#include "uilib/SliderUI.h"

namespace {

using namespace std::chrono_literals;
using apptest::MainWndHarness;
using apptest::WaitUntil;
using testing_support::Watchdog;

// Strip positions: the mouse and keyboard pages are made first, in this order.
constexpr int kMouse = 0;
constexpr int kKeyboard = 1;
constexpr int kEsc = 0;
constexpr std::size_t kWinFlag = 21;
constexpr std::size_t kPollingRate = 22;

class KeyboardWindowTest : public ::testing::Test {
protected:
    void TearDown() override {
        h.reset();
        devices.reset();
    }

    void Start(const std::string& kinds) {
        devices = std::make_unique<app::SimulatedDevices>();
        ASSERT_TRUE(devices->Install(kinds));
        h = std::make_unique<MainWndHarness>();
        ASSERT_TRUE(h->WaitShown());
    }
    void Sim(const std::string& line) { apptest::ApplySim(*devices, line); }
    pages::CVexmoorUSBDevice* Page(int i) { return h->wnd->Strip().Option(i)->GetPage(); }
    pages::CVexmoorKeyboardDevice* Keyboard() {
        return dynamic_cast<pages::CVexmoorKeyboardDevice*>(Page(kKeyboard));
    }
    // The keyboard's memory once what the window sent has reached it.
    std::vector<uint8_t>& Memory() {
        EXPECT_TRUE(h->Settle());
        return devices->DeviceOf(sim::SimKind::kKeyboard)->Params();
    }
    bool Selected(const std::string& name) {
        auto* option = h->Driver().Find<DuiLib::COptionUI>(name);
        return option != nullptr && option->IsSelected();
    }
    Json::Value SavedStages() {
        return profile::ReadJsonFile(
            Keyboard()->Session().ProfilePath())["Device"][0]["SystemStages"];
    }

    apptest::AnsweredMessages messages;
    std::unique_ptr<app::SimulatedDevices> devices;
    std::unique_ptr<MainWndHarness> h;
};

TEST_F(KeyboardWindowTest, AnOptionClickedReachesTheKeyboardAndAChangeOnTheKeyboardShows) {
    Watchdog watchdog(60s, "keyboard options in the window");
    Start("keyboard");
    ASSERT_TRUE(WaitUntil([&] { return Keyboard()->Keyboard().Tables().read; }, 5000));
    // What first contact read is shown once it has all been read.
    ASSERT_TRUE(h->Settle());
    pages::CVexmoorKeyboardDevice* page = Keyboard();
    // The page shows the keyboard's keys, and its options on the system tab.
    EXPECT_TRUE(page->Picture().KeyButton(kEsc)->IsVisible());
    EXPECT_FALSE(h->Driver().Find("winlockflag_option")->IsVisible()) << "the lighting tab first";
    ASSERT_TRUE(h->Driver().Click("system_Op_tab"));
    EXPECT_EQ(page->GetFunctionPanel(), 4);
    EXPECT_TRUE(Selected("system_Op_tab"));
    EXPECT_FALSE(Selected("deng_Op_tab"));
    EXPECT_TRUE(h->Driver().Find("winlockflag_option")->IsVisible());
    EXPECT_TRUE(Selected("polling_rate_option_3"));
    EXPECT_FALSE(Selected("winlockflag_option"));

    ASSERT_TRUE(h->Driver().Click("winlockflag_option"));
    EXPECT_EQ(Memory()[kWinFlag], 1);
    ASSERT_TRUE(h->Driver().Click("polling_rate_option_1"));
    EXPECT_EQ(Memory()[kPollingRate], 1);
    EXPECT_EQ(SavedStages()["WinFlag"], 1);
    EXPECT_EQ(SavedStages()["PollingRate"], 1);

    // The Windows key is unlocked on the keyboard itself, which says so.
    Sim("set keyboard winlock 0");
    EXPECT_EQ(Memory()[kWinFlag], 0);
    EXPECT_TRUE(WaitUntil([&] { return !Selected("winlockflag_option"); }, 3000));
    EXPECT_EQ(SavedStages()["WinFlag"], 0);
    EXPECT_TRUE(Selected("polling_rate_option_1"));

    // A slot key on the keyboard moves its active slot.
    Sim("slot keyboard 2 1");
    EXPECT_TRUE(WaitUntil([&] { return page->Keyboard().Mirror().slot == 2; }, 3000));
    EXPECT_EQ(page->Keyboard().Mirror().block[17], 1);

    // A reset on the keyboard resets the profile too.
    Sim("reset keyboard");
    EXPECT_TRUE(WaitUntil([&] { return Selected("polling_rate_option_3"); }, 3000));
    EXPECT_EQ(SavedStages()["PollingRate"], 3);
    EXPECT_EQ(page->Keyboard().Mirror().slot, 0);

    // Back to the lighting tab: the picture shows the lights again.
    ASSERT_TRUE(h->Driver().Click("deng_Op_tab"));
    EXPECT_EQ(page->GetFunctionPanel(), 1);
}

// What the keyboard holds and what the program shows agree after changes on
// either side: a keyboard the user moved to another slot shows the next
// change the program writes, and a setting changed on the keyboard shows on
// the page and is not written back over by an unrelated change.
TEST_F(KeyboardWindowTest, TheKeyboardUsesWhatTheProgramWritesAndThePageWhatTheKeyboardHolds) {
    Watchdog watchdog(60s, "keyboard slot and polling rate");
    Start("keyboard");
    ASSERT_TRUE(WaitUntil([&] { return Keyboard()->Keyboard().Tables().read; }, 5000));
    ASSERT_TRUE(h->Settle());
    pages::CVexmoorKeyboardDevice* page = Keyboard();

    Sim("slot keyboard 2");
    ASSERT_TRUE(WaitUntil([&] { return page->Keyboard().Mirror().slot == 2; }, 3000));
    auto* slider = h->Driver().Find<DuiLib::CSliderUI>("deng_light_slider");
    ASSERT_NE(slider, nullptr);
    const int brightness = slider->GetValue() == 1 ? 2 : 1;
    slider->SetValue(brightness);
    h->wnd->GetPaintManager().SendNotify(slider, "valuechanged");
    const std::vector<uint8_t>& memory = Memory();
    EXPECT_EQ(memory[0], 0) << "the keyboard is back on the slot written";
    EXPECT_EQ(memory[static_cast<std::size_t>(memory[0] * 25 + 2)], brightness)
        << "the block the keyboard uses has the brightness chosen";

    ASSERT_TRUE(h->Driver().Click("system_Op_tab"));
    ASSERT_TRUE(Selected("polling_rate_option_3"));
    Sim("set keyboard polling 0");
    EXPECT_TRUE(WaitUntil([&] { return Selected("polling_rate_option_0"); }, 3000));
    ASSERT_TRUE(h->Settle());
    EXPECT_EQ(SavedStages()["PollingRate"], 0);
    ASSERT_TRUE(h->Driver().Click("winlockflag_option"));
    EXPECT_EQ(Memory()[kWinFlag], 1);
    EXPECT_EQ(Memory()[kPollingRate], 0) << "the rate set on the keyboard stays";
}

// A keyboard asleep behind its receiver: nothing of it is shown, read or told
// until it wakes. Asleep again, an option the user clicks is not taken by it,
// and the user is told so.
TEST_F(KeyboardWindowTest, AKeyboardAsleepBehindItsReceiverIsReadOnceItWakes) {
    Watchdog watchdog(60s, "sleeping keyboard");
    devices = std::make_unique<app::SimulatedDevices>();
    ASSERT_TRUE(devices->Install("keyboard:receiver"));
    Sim("sleep keyboard");
    h = std::make_unique<MainWndHarness>();
    ASSERT_TRUE(h->WaitShown());
    // The receiver is there; the keyboard answers nothing, so it is not
    // shown and nothing of it is read.
    devices::KeyboardSession& session = Keyboard()->Keyboard();
    ASSERT_TRUE(WaitUntil([&] { return session.Link().IsOpen(); }, 5000));
    // The page's profile exists from the start, as the profile list made it.
    const std::string made = profile::ReadFileText(session.ProfilePath());
    ASSERT_FALSE(made.empty());
    apptest::WaitUntil([] { return false; }, 1500);
    EXPECT_FALSE(h->wnd->Strip().Option(kKeyboard)->IsShown());
    EXPECT_FALSE(session.Tables().read);
    EXPECT_EQ(profile::ReadFileText(session.ProfilePath()), made);
    EXPECT_TRUE(messages.texts.empty()) << "a device that is not shown is not talked about";
    Sim("wake keyboard");
    EXPECT_TRUE(WaitUntil([&] { return session.Tables().read; }, 8000));
    EXPECT_TRUE(WaitUntil([&] { return h->wnd->Strip().Option(kKeyboard)->IsShown(); }, 3000));
    EXPECT_TRUE(session.Link().IsWireless());
    ASSERT_TRUE(h->Settle());
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();

    // Asleep again while its page is shown: the option clicked stays in the
    // profile, the keyboard does not take it, and the user hears why.
    ASSERT_EQ(h->wnd->Strip().SelectedPage(), Keyboard());
    ASSERT_TRUE(h->Driver().Click("system_Op_tab"));
    Sim("sleep keyboard");
    ASSERT_TRUE(h->Driver().Click("winlockflag_option"));
    EXPECT_EQ(SavedStages()["WinFlag"], 1);
    ASSERT_TRUE(h->Settle());
    EXPECT_EQ(Memory()[kWinFlag], 0);
    EXPECT_EQ(messages.texts, std::vector<std::string>{messages.Text("device_unreachable_text")});
}

TEST_F(KeyboardWindowTest, TheWindowHoldsStatusPollsWhileHiddenAndGivesThePagesItsLightControl) {
    Watchdog watchdog(60s, "window state to the pages");
    Start("keyboard,mouse");
    ASSERT_TRUE(WaitUntil([&] { return Keyboard()->Keyboard().Tables().read; }, 5000));
    // What first contact read is shown once it has all been read.
    ASSERT_TRUE(h->Settle());
    auto keyboard = devices->DeviceOf(sim::SimKind::kKeyboard);
    for (int i : {kMouse, kKeyboard}) {
        EXPECT_FALSE(Page(i)->Session().StatusHold()) << i;
    }
    ASSERT_TRUE(h->Driver().Click("closebtn"));
    for (int i : {kMouse, kKeyboard}) {
        EXPECT_TRUE(Page(i)->Session().StatusHold()) << i;
    }
    DuiLib::SendMessage(h->hwnd, app::Messages().broadcast, 0, 1);
    for (int i : {kMouse, kKeyboard}) {
        EXPECT_FALSE(Page(i)->Session().StatusHold()) << i;
    }

    // The lighting control: off stops streaming; back on, the keyboard hears
    // that the host drives its lights again.
    ASSERT_TRUE(h->Driver().Click("control_light_status"));
    for (int i : {kMouse, kKeyboard}) {
        EXPECT_EQ(Page(i)->Session().Streaming(), 0) << i;
    }
    ASSERT_TRUE(h->Settle());
    ASSERT_FALSE(keyboard->HostLighting());
    ASSERT_TRUE(h->Driver().Click("control_light_status"));
    for (int i : {kMouse, kKeyboard}) {
        EXPECT_EQ(Page(i)->Session().Streaming(), 1) << i;
    }
    EXPECT_TRUE(WaitUntil([&] { return keyboard->HostLighting(); }));

    // Sleep stops every page's streaming; waking gives each back what it had.
    ASSERT_TRUE(h->Driver().Click("control_light_status"));
    Page(kMouse)->Session().SetStreaming(1);
    DuiLib::SendMessage(h->hwnd, app::WM_POWERBROADCAST, app::PBT_APMSUSPEND, 0);
    EXPECT_EQ(Page(kMouse)->Session().Streaming(), 0);
    EXPECT_EQ(Page(kKeyboard)->Session().Streaming(), 0);
    DuiLib::SendMessage(h->hwnd, app::WM_POWERBROADCAST, app::PBT_APMRESUMEAUTOMATIC, 0);
    EXPECT_EQ(Page(kMouse)->Session().Streaming(), 1);
    EXPECT_EQ(Page(kKeyboard)->Session().Streaming(), 0);
}

}  // namespace
