// The main window with simulated devices: plugging and unplugging them while
// the window runs shows and hides their selector entries and pages, moves a
// device between its receiver and its cable, and drives the strip's arrows.
#include <gtest/gtest.h>

#include <sstream>

#include "MainWndTestSupport.h"
#include "app/SimulatedDevices.h"
#include "firmware/SimControl.h"
#include "pages/VexmoorKeyboardDevice.h"
#include "pages/VexmoorUSBDevice.h"
#include "support/Watchdog.h"
#include "ui/DeviceOptionUI.h"
#include "uilib/TabLayoutUI.h"

namespace {

using namespace std::chrono_literals;
using apptest::MainWndHarness;
using apptest::WaitUntil;
using testing_support::Watchdog;

// Strip positions: the mouse and keyboard pages are made first, in this order.
constexpr int kMouse = 0;
constexpr int kKeyboard = 1;
// The Windows key lock in slot 0 of the keyboard's settings.
constexpr std::size_t kWinFlag = 21;

class HotPlugWindowTest : public ::testing::Test {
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
    ui::CDeviceOptionUI* Option(int i) { return h->wnd->Strip().Option(i); }
    bool Shown(int i) { return Option(i) != nullptr && Option(i)->IsShown(); }
    bool Selected(int i) { return Shown(i) && Option(i)->IsSelected(); }
    pages::CVexmoorUSBDevice* Page(int i) { return Option(i)->GetPage(); }
    bool Waits(const std::function<bool()>& done) { return WaitUntil(done, 4000); }
    int PageTab() {
        return h->wnd->GetPaintManager()
            .FindControl<DuiLib::CTabLayoutUI>("device_switch")
            ->GetCurSel();
    }
    bool NoDeviceNotice() { return h->Find("No_device_Link")->IsOwnVisible(); }

    apptest::AnsweredMessages messages;
    std::unique_ptr<app::SimulatedDevices> devices;
    std::unique_ptr<MainWndHarness> h;
};

TEST_F(HotPlugWindowTest, PluggedDevicesShowTheirEntriesAndLostOnesHandTheSelectionOn) {
    Watchdog watchdog(40s, "plug and unplug");
    Start("keyboard");
    ASSERT_TRUE(Waits([&] { return Selected(kKeyboard); }));
    EXPECT_FALSE(Shown(kMouse));
    EXPECT_FALSE(NoDeviceNotice());
    EXPECT_TRUE(Page(kKeyboard)->Session().IsOpen());
    EXPECT_EQ(PageTab(), Option(kKeyboard)->GetTabIndex());
    EXPECT_EQ(h->wnd->Strip().SelectedPage(), Page(kKeyboard));
    // First contact reads the keyboard's device information.
    auto* keyboard = dynamic_cast<pages::CVexmoorKeyboardDevice*>(Page(kKeyboard));
    ASSERT_NE(keyboard, nullptr);
    const auto info = devices->DeviceOf(sim::SimKind::kKeyboard)->Info();
    EXPECT_TRUE(Waits([&] { return keyboard->Keyboard().Tables().info == info; }));

    // A second device shows up without taking the selection.
    Sim("plug mouse cable");
    ASSERT_TRUE(Waits([&] { return Shown(kMouse); }));
    EXPECT_FALSE(Option(kMouse)->IsSelected());
    EXPECT_TRUE(Selected(kKeyboard));
    EXPECT_NE(Option(kMouse)->GetTabIndex(), Option(kKeyboard)->GetTabIndex());

    // Losing the chosen device chooses the one left, and its page.
    Sim("unplug keyboard");
    ASSERT_TRUE(Waits([&] { return !Shown(kKeyboard); }));
    EXPECT_FALSE(Page(kKeyboard)->Session().IsOpen());
    EXPECT_TRUE(Selected(kMouse));
    EXPECT_EQ(PageTab(), Option(kMouse)->GetTabIndex());
    EXPECT_EQ(h->wnd->Strip().SelectedPage(), Page(kMouse));
    EXPECT_FALSE(NoDeviceNotice());

    // Nothing left: the notice, and no page chosen.
    Sim("unplug mouse");
    ASSERT_TRUE(Waits([&] { return !Shown(kMouse); }));
    EXPECT_TRUE(NoDeviceNotice());
    EXPECT_EQ(h->wnd->Strip().SelectedPage(), nullptr);
    EXPECT_EQ(PageTab(), 0);

    // The same device again uses the page it had.
    pages::CVexmoorUSBDevice* keyboardPage = Page(kKeyboard);
    Sim("plug keyboard cable");
    ASSERT_TRUE(Waits([&] { return Selected(kKeyboard); }));
    EXPECT_EQ(Page(kKeyboard), keyboardPage);
    EXPECT_EQ(Option(2), nullptr) << "no second keyboard entry";
    EXPECT_FALSE(NoDeviceNotice());
    // What the lost devices still had to do ended with them, untold.
    ASSERT_TRUE(h->Settle());
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
}

TEST_F(HotPlugWindowTest, AKeyboardMovesFromItsReceiverToItsCableAndBack) {
    Watchdog watchdog(40s, "receiver and cable");
    Start("keyboard:receiver");
    // Behind the receiver the entry shows itself once the device answers.
    ASSERT_TRUE(Waits([&] { return Selected(kKeyboard); }));
    device::DeviceLink& link = Page(kKeyboard)->Session().Link();
    EXPECT_TRUE(link.IsOpen());
    EXPECT_TRUE(link.IsWireless());

    Sim("plug keyboard cable");
    ASSERT_TRUE(Waits([&] { return !link.IsWireless(); }));
    EXPECT_TRUE(link.IsOpen());
    EXPECT_TRUE(Selected(kKeyboard));

    // The cable goes, the receiver is still there: back to the receiver.
    Sim("use keyboard receiver");
    ASSERT_TRUE(Waits([&] { return link.IsWireless(); }));
    EXPECT_TRUE(link.IsOpen());
    EXPECT_TRUE(Shown(kKeyboard));
    EXPECT_FALSE(NoDeviceNotice());

    // While the cable serves the device, the receiver leaving and coming
    // back changes nothing.
    Sim("plug keyboard cable");
    ASSERT_TRUE(Waits([&] { return !link.IsWireless(); }));
    const int found = h->Count("OnDeviceFound");
    const int lost = h->Count("OnDeviceLost");
    Sim("use keyboard cable");
    ASSERT_TRUE(Waits([&] { return h->Count("OnDeviceLost") >= lost + 2; }));
    Sim("plug keyboard receiver");
    ASSERT_TRUE(Waits([&] { return h->Count("OnDeviceFound") >= found + 2; }));
    EXPECT_TRUE(link.IsOpen());
    EXPECT_FALSE(link.IsWireless());
    EXPECT_TRUE(Selected(kKeyboard));
}

// A notification of the device reaches its page through the window's own
// handling of the event interfaces, on the cable and behind the receiver, and
// losing the device stops the page's reader.
TEST_F(HotPlugWindowTest, DeviceNotificationsReachThePageOnEitherPath) {
    struct Case {
        const char* name;
        const char* kinds;
        int slot;  // the page's event slot of that path
    };
    for (const Case& c : {Case{"cable", "keyboard", 0}, Case{"receiver", "keyboard:receiver", 1}}) {
        SCOPED_TRACE(c.name);
        Watchdog watchdog(40s, "notifications");
        Start(c.kinds);
        ASSERT_TRUE(Waits([&] { return Selected(kKeyboard); }));
        auto* page = dynamic_cast<pages::CVexmoorKeyboardDevice*>(Page(kKeyboard));
        ASSERT_NE(page, nullptr);
        devices::KeyboardSession& session = page->Keyboard();
        ASSERT_TRUE(Waits([&] { return session.EventReaders().IsReaderRunning(c.slot); }));
        ASSERT_TRUE(Waits([&] { return session.Tables().read; }));
        ASSERT_TRUE(h->Settle());
        // The keyboard changes a setting without telling, then says that its
        // settings changed: they are read again.
        ASSERT_EQ(session.System().winFlag, 0);
        devices->DeviceOf(sim::SimKind::kKeyboard)->Params()[kWinFlag] = 1;
        Sim("notify keyboard 0x0401");
        ASSERT_TRUE(Waits([&] { return session.EventReaders().LastCode(c.slot) == 0x0401; }));
        EXPECT_TRUE(Waits([&] { return session.System().winFlag == 1; }));

        Sim("unplug keyboard");
        ASSERT_TRUE(Waits([&] { return !Shown(kKeyboard); }));
        EXPECT_TRUE(Waits([&] { return !session.EventReaders().IsReaderRunning(c.slot); }));
        TearDown();
    }
}

// A click on an entry's name chooses it as a click on its picture does.
TEST_F(HotPlugWindowTest, AClickOnAnEntrysNameChoosesIt) {
    Watchdog watchdog(40s, "entry name");
    Start("keyboard,mouse");
    ASSERT_TRUE(Waits([&] { return Shown(kKeyboard) && Shown(kMouse); }));
    DuiLib::CControlUI* name = h->Driver().Find("device_select_name");
    ASSERT_NE(name, nullptr);
    const int named = name->GetParent() == Option(kMouse) ? kMouse : kKeyboard;
    const int other = named == kMouse ? kKeyboard : kMouse;
    if (Selected(named)) {
        h->wnd->Strip().ShowOption(other, true, true);
    }
    ASSERT_TRUE(Selected(other));
    ASSERT_TRUE(h->Driver().Click("device_select_name"));
    EXPECT_TRUE(Selected(named));
    EXPECT_FALSE(Option(other)->IsSelected());
    EXPECT_EQ(PageTab(), Option(named)->GetTabIndex());
}

TEST_F(HotPlugWindowTest, TheArrowsStepThroughShownEntriesWithoutWrapping) {
    Watchdog watchdog(40s, "arrows");
    Start("keyboard,mouse");
    ASSERT_TRUE(Waits([&] { return Shown(kKeyboard) && Shown(kMouse); }));
    const int first = Selected(kMouse) ? kMouse : kKeyboard;
    const int second = first == kMouse ? kKeyboard : kMouse;
    ASSERT_TRUE(Selected(first));
    // Next from the first shown entry goes to the other one; next on the
    // last one and previous on the first one change nothing.
    if (first == kMouse) {
        ASSERT_TRUE(h->Driver().Click("device_select_next"));
    } else {
        ASSERT_TRUE(h->Driver().Click("device_select_prev"));
    }
    EXPECT_TRUE(Selected(second));
    EXPECT_EQ(PageTab(), Option(second)->GetTabIndex());
    ASSERT_TRUE(h->Driver().Click(first == kMouse ? "device_select_next" : "device_select_prev"));
    EXPECT_TRUE(Selected(second));
    ASSERT_TRUE(h->Driver().Click(first == kMouse ? "device_select_prev" : "device_select_next"));
    EXPECT_TRUE(Selected(first));
    ASSERT_TRUE(h->Driver().Click(first == kMouse ? "device_select_prev" : "device_select_next"));
    EXPECT_TRUE(Selected(first));
    EXPECT_FALSE(Option(second)->IsSelected());
}

TEST_F(HotPlugWindowTest, PagesHearWhetherTheWindowIsActiveOrUnderTheMouse) {
    Watchdog watchdog(std::chrono::seconds(30), "window flags");
    Start("keyboard,mouse");
    ASSERT_TRUE(Waits([&] { return Shown(kKeyboard) && Shown(kMouse); }));
    struct Step {
        DuiLib::UINT msg;
        DuiLib::WPARAM wParam;
        int expected;
    } steps[] = {
        {DuiLib::WM_ACTIVATE, 0, 0},    // deactivated: neither active nor under the mouse
        {DuiLib::WM_MOUSEHOVER, 0, 1},  // the mouse comes over the inactive window
        {DuiLib::WM_MOUSELEAVE, 0, 0},  // and leaves it again
        {DuiLib::WM_ACTIVATE, 1, 1},    // activated
        {DuiLib::WM_MOUSELEAVE, 0, 1},  // still active without the mouse
    };
    for (const Step& step : steps) {
        DuiLib::SendMessage(h->wnd->GetHWND(), step.msg, step.wParam, 0);
        for (int i : {kMouse, kKeyboard}) {
            EXPECT_EQ(Page(i)->Session().WindowActive(), step.expected != 0)
                << "message 0x" << std::hex << step.msg << " wParam " << step.wParam << " page "
                << i;
        }
    }
}

}  // namespace
