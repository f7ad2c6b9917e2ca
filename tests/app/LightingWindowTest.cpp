// The lighting preview in the real main window with a simulated keyboard: a
// mode changed on the keyboard animates the picture while the window is
// active, a window in the background paints nothing, and the keyboard gets
// every frame of a host-rendered mode whatever the window does.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "MainWndTestSupport.h"
#include "app/SimulatedDevices.h"
#include "devices/LightTables.h"
#include "firmware/SimControl.h"
#include "pages/VexmoorKeyboardDevice.h"
#include "support/Watchdog.h"
#include "ui/DeviceKeyButtonUI.h"
#include "ui/DeviceOptionUI.h"
#include "uilib/WindowMessages.h"

namespace {

using namespace std::chrono_literals;
using apptest::MainWndHarness;
using apptest::WaitUntil;
using testing_support::Watchdog;

constexpr int kEsc = 0;

class LightingWindowTest : public ::testing::Test {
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
        ASSERT_TRUE(WaitUntil(
            [&] { return Keyboard() != nullptr && Keyboard()->Keyboard().Tables().read; }, 5000));
        // What first contact read is shown once it has all been read.
        ASSERT_TRUE(h->Settle());
    }
    void Sim(const std::string& line) { apptest::ApplySim(*devices, line); }
    pages::CVexmoorKeyboardDevice* Keyboard() {
        for (int i = 0; h->wnd->Strip().Option(i) != nullptr; ++i) {
            if (auto* page = dynamic_cast<pages::CVexmoorKeyboardDevice*>(
                    h->wnd->Strip().Option(i)->GetPage())) {
                return page;
            }
        }
        return nullptr;
    }
    pages::CVexmoorUSBDevice* Mouse() {
        for (int i = 0; h->wnd->Strip().Option(i) != nullptr; ++i) {
            pages::CVexmoorUSBDevice* page = h->wnd->Strip().Option(i)->GetPage();
            if (page != nullptr && page->GetDeviceKind() == pages::kDeviceMouse) {
                return page;
            }
        }
        return nullptr;
    }
    DuiLib::CDeviceKeyButtonUI* Light(int position) {
        return dynamic_cast<DuiLib::CDeviceKeyButtonUI*>(
            Keyboard()->Picture().LightButton(position));
    }
    void Activate(bool active) {
        DuiLib::SendMessage(h->hwnd, DuiLib::WM_ACTIVATE, active ? 1 : 0, 0);
    }
    int Paints() { return h->wnd->GetPaintManager().GetPaintCount(); }

    std::unique_ptr<app::SimulatedDevices> devices;
    std::unique_ptr<MainWndHarness> h;
};

TEST_F(LightingWindowTest, AModeChangedOnTheKeyboardAnimatesThePicture) {
    Watchdog watchdog(60s, "picture animation");
    Start("keyboard");
    Activate(true);
    Sim("set keyboard brightness 3");
    Sim("set keyboard speed 4");
    Sim("set keyboard mode 4");  // the spectrum: every key the same wheel colour
    auto* page = Keyboard();
    ASSERT_TRUE(WaitUntil([&] { return page->Session().Lighting().selectItem == 4; }, 3000));
    DuiLib::CDeviceKeyButtonUI* esc = Light(kEsc);
    ASSERT_NE(esc, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return esc->GetKeyLightAlpha() == 195; }, 3000))
        << "brightness 3: A = 195";
    std::set<uint32_t> colours;
    const int paintsBefore = Paints();
    for (int i = 0; i < 20; ++i) {
        WaitUntil([] { return false; }, 25);
        const uint32_t rgb = esc->GetKeyLightColor();
        const pages::LedColor c{static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8),
                                static_cast<uint8_t>(rgb >> 16), 0};
        EXPECT_TRUE(c.R == 255 || c.G == 255 || c.B == 255) << std::hex << rgb;
        colours.insert(rgb);
    }
    EXPECT_GT(colours.size(), 10u) << "the colours run round the wheel";
    EXPECT_GT(Paints() - paintsBefore, 5) << "the picture repaints";

    // In the background the keyboard renders the mode itself: nothing is
    // computed and nothing painted.
    Activate(false);
    WaitUntil([] { return false; }, 200);
    const uint64_t frames = page->Session().LightStats().frames;
    const int paints = Paints();
    WaitUntil([] { return false; }, 500);
    EXPECT_EQ(page->Session().LightStats().frames, frames);
    EXPECT_LE(Paints() - paints, 1);
}

// The mouse's picture animates its modes whether the mouse is on its cable or
// behind its receiver: the lights change and the picture is repainted.
TEST_F(LightingWindowTest, TheMousePictureAnimatesOnEitherPath) {
    Watchdog watchdog(90s, "mouse picture animation");
    for (const char* kinds : {"keyboard,mouse", "keyboard,mouse:receiver"}) {
        SCOPED_TRACE(kinds);
        Start(kinds);
        ASSERT_TRUE(WaitUntil([&] { return Mouse() != nullptr; }, 5000));
        pages::CVexmoorUSBDevice* mouse = Mouse();
        ASSERT_TRUE(WaitUntil([&] { return h->wnd->Strip().OptionIndexOf(mouse) >= 0; }, 5000));
        h->wnd->Strip().ShowOption(h->wnd->Strip().OptionIndexOf(mouse), true, true);
        ASSERT_EQ(h->wnd->Strip().SelectedPage(), mouse);
        Activate(true);
        for (int mode : {0, 2}) {  // the group wave, breathing
            SCOPED_TRACE(mode);
            profile::LightInfo light = mouse->Session().Lighting();
            light.selectItem = static_cast<uint8_t>(mode);
            light.speed = 4;
            light.light = 4;
            mouse->Session().SetLighting(light);
            WaitUntil([] { return false; }, 100);
            const int paints = Paints();
            WaitUntil([] { return false; }, 500);
            EXPECT_GT(Paints() - paints, 2) << "the picture repaints as its lights change";
        }
        h.reset();
        devices.reset();
    }
}

// In the host-rendered modes the keyboard gets every frame the page computes,
// whatever the window does: hidden by its close button, shown and active, in
// the background, or showing the mouse's page. Each state is fed for a second
// as the audio capture feeds it.
TEST_F(LightingWindowTest, TheKeyboardGetsEveryHostRenderedFrameWhateverTheWindowDoes) {
    Watchdog watchdog(90s, "host-rendered streaming");
    Start("keyboard,mouse");
    ASSERT_TRUE(WaitUntil([&] { return Mouse() != nullptr; }, 5000));
    auto keyboard = devices->DeviceOf(sim::SimKind::kKeyboard);
    auto* page = Keyboard();
    devices::KeyboardSession& session = page->Keyboard();
    // Column bars, blue on black.
    session.SetAudioLighting(profile::FromWords(profile::AudioLightWords{0, 0xFF0000, 0}));
    enum class State { kHidden, kShown, kBackground, kOtherPage };
    const struct {
        const char* name;
        State state;
    } states[] = {{"hidden", State::kHidden},
                  {"shown", State::kShown},
                  {"background", State::kBackground},
                  {"other page", State::kOtherPage}};
    for (uint8_t mode : {29, 30}) {
        profile::LightInfo light = session.Lighting();
        light.selectItem = mode;
        light.light = 4;
        session.SetLighting(light);
        for (const auto& s : states) {
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << ", " << s.name);
            h->wnd->Strip().ShowOption(h->wnd->Strip().OptionIndexOf(page), true, true);
            if (s.state == State::kHidden) {
                ASSERT_TRUE(h->Driver().Click("closebtn"));
            } else {
                h->wnd->ShowWindow(true, false);
                Activate(s.state != State::kBackground);
            }
            if (s.state == State::kOtherPage) {
                h->wnd->Strip().ShowOption(h->wnd->Strip().OptionIndexOf(Mouse()), true, true);
                ASSERT_EQ(h->wnd->Strip().SelectedPage(), Mouse());
            }
            WaitUntil([] { return false; }, 100);
            const int framesBefore = keyboard->FramesBegun();
            const uint64_t computed = session.LightStats().generation;
            // 40 feeds in a second: band levels (mode 29), group colours (30).
            for (int i = 0; i < 40; ++i) {
                std::vector<int> levels(25, (i * 170) % 2000);
                session.OnAudioSpectrum(levels.data(), 25);
                const int groups[6] = {i * 6, 0, 255 - i * 6, 0, 0, 0};
                session.SetAudioGroups(groups, 6);
                WaitUntil([] { return false; }, 25);
            }
            WaitUntil([] { return false; }, 100);
            const int newFrames = static_cast<int>(session.LightStats().generation - computed);
            const int frames = keyboard->FramesBegun() - framesBefore;
            if (mode == 30) {
                EXPECT_GE(frames, 38) << "one frame for each group colour";
                EXPECT_LE(frames, 43);
                const uint8_t led = session.Tables().ledMap[kEsc];
                EXPECT_EQ(keyboard->LastFrame()[3 * led], 233) << "the last colour: 234 * 255 >> 8";
                EXPECT_EQ(keyboard->LastFrame()[3 * led + 2], 20) << "21 * 255 >> 8";
            } else {
                EXPECT_GE(newFrames, 40) << "the bars rise with each level and fade between";
                EXPECT_GE(frames, newFrames * 9 / 10) << "computed " << newFrames;
                EXPECT_LE(frames, newFrames + 2);
            }
        }
    }
}

}  // namespace
