// The lighting in step and the game's lighting in the real main window with a
// simulated keyboard, mouse and mouse pad: the same-mode button puts all
// three in step (the frames counted and compared at the devices), a device
// unplugged or edited leaves the step alone, fewer than two devices end it;
// game events switch the selected device's lighting for a while and give
// every device they changed its own lighting back, without a byte of any
// profile file changing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "MainWndTestSupport.h"
#include "app/SimulatedDevices.h"
#include "devices/LightTables.h"
#include "firmware/SimControl.h"
#include "lighting/LightControlUI.h"
#include "pages/VexmoorUSBDevice.h"
#include "support/SpectrumFrames.h"
#include "support/Watchdog.h"
#include "ui/DeviceOptionUI.h"
#include "uilib/SliderUI.h"

namespace {

using testing_support::SpectrumPositions;
using testing_support::StepsApart;

using namespace std::chrono_literals;
using apptest::MainWndHarness;
using apptest::WaitUntil;
using testing_support::Watchdog;

constexpr int kKeyboardSpectrum = 4;
constexpr int kMouseSpectrum = 1;
constexpr int kPadSpectrum = 1;
// The settings block of slot 0 in the keyboard's and the pad's memory, the
// lighting at the front of the mouse's.
constexpr std::size_t kBlockBytes = 26;

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LightSyncWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        devices = std::make_unique<app::SimulatedDevices>();
        ASSERT_TRUE(devices->Install("keyboard,mouse,pad"));
        h = std::make_unique<MainWndHarness>();
        ASSERT_TRUE(h->WaitShown());
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (sim::SimKind kind : kKinds) {
                    pages::CVexmoorUSBDevice* page = Page(kind);
                    if (page == nullptr || !page->Session().IsLightWorkerRunning()) {
                        return false;
                    }
                }
                return true;
            },
            8000));
        ASSERT_TRUE(h->Settle());
    }
    void TearDown() override {
        h.reset();
        devices.reset();
    }

    static constexpr sim::SimKind kKinds[] = {sim::SimKind::kKeyboard, sim::SimKind::kMouse,
                                              sim::SimKind::kMousePad};

    pages::CVexmoorUSBDevice* Page(sim::SimKind kind) {
        const int code = kind == sim::SimKind::kKeyboard ? 1 : kind == sim::SimKind::kMouse ? 2 : 3;
        for (int i = 0; h->wnd->Strip().Option(i) != nullptr; ++i) {
            auto* page = h->wnd->Strip().Option(i)->GetPage();
            if (page != nullptr && page->HasSession() && page->Session().Kind() == code) {
                return page;
            }
        }
        return nullptr;
    }
    devices::DeviceSession& Session(sim::SimKind kind) { return Page(kind)->Session(); }
    sim::FirmwareModel& Firmware(sim::SimKind kind) { return *devices->DeviceOf(kind); }
    void Select(sim::SimKind kind) {
        auto& strip = h->wnd->Strip();
        strip.ShowOption(strip.OptionIndexOf(Page(kind)), true, true);
        ASSERT_EQ(strip.SelectedPage(), Page(kind));
    }
    lighting::CLightControlUI* Editor(sim::SimKind kind) {
        return dynamic_cast<lighting::CLightControlUI*>(
            h->wnd->GetPaintManager().FindSubControlByName(Page(kind), "LightControlItem"));
    }
    void Sim(const std::string& line) { apptest::ApplySim(*devices, line); }
    void Slide(const std::string& name, int value) {
        auto* slider = h->Driver().Find<DuiLib::CSliderUI>(name);
        ASSERT_NE(slider, nullptr) << name;
        slider->SetValue(value);
        h->wnd->GetPaintManager().SendNotify(slider, "valuechanged");
    }
    std::vector<uint8_t> Frame(sim::SimKind kind) {
        return devices->Backend()->LastFrameOf(Firmware(kind));
    }
    std::vector<uint8_t> Block(sim::SimKind kind) {
        EXPECT_TRUE(h->Settle());
        const std::vector<uint8_t>& params = Firmware(kind).Params();
        return {params.begin(), params.begin() + kBlockBytes};
    }

    // The keyboard in its spectrum at full brightness and the slowest speed
    // (a step every 56 ms), given to every device.
    void SpectrumForAll() {
        Select(sim::SimKind::kKeyboard);
        ASSERT_TRUE(h->Driver().SelectItem("light_combo_modeSelect", kKeyboardSpectrum));
        Slide("deng_light_slider", 4);
        Slide("deng_speed_slider", 0);
        ASSERT_TRUE(h->Settle());
        ASSERT_TRUE(h->Driver().Click("deng_same_mode"));
        ASSERT_TRUE(h->Settle());
    }

    // The devices given get new frames, and every two of them show spectrum
    // positions at most one step apart, sample after sample.
    void ExpectInStep(std::vector<sim::SimKind> kinds) {
        std::vector<int> framesBefore;
        for (sim::SimKind kind : kinds) {
            framesBefore.push_back(Firmware(kind).FramesBegun());
        }
        for (int sample = 0; sample < 10; ++sample) {
            apptest::WaitUntil([] { return false; }, 40);
            std::vector<std::vector<int>> positions;
            for (sim::SimKind kind : kinds) {
                positions.push_back(SpectrumPositions(Frame(kind)));
            }
            for (std::size_t a = 0; a < kinds.size(); ++a) {
                for (std::size_t b = a + 1; b < kinds.size(); ++b) {
                    const int apart = StepsApart(positions[a], positions[b]);
                    EXPECT_GE(apart, 0) << "device " << a << " or " << b << " shows no spectrum";
                    EXPECT_LE(apart, 1) << "devices " << a << " and " << b << ", sample " << sample;
                }
            }
        }
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            EXPECT_GT(Firmware(kinds[i]).FramesBegun(), framesBefore[i] + 3)
                << "device " << i << " was streamed the steps";
        }
    }

    std::unique_ptr<app::SimulatedDevices> devices;
    std::unique_ptr<MainWndHarness> h;
};

TEST_F(LightSyncWindowTest, SameModeGivesEveryDeviceItsSpectrumAndRunsThemInStep) {
    Watchdog watchdog(90s, "the lighting in step");
    SpectrumForAll();
    const struct {
        sim::SimKind kind;
        int mode;
    } expected[] = {{sim::SimKind::kKeyboard, kKeyboardSpectrum},
                    {sim::SimKind::kMouse, kMouseSpectrum},
                    {sim::SimKind::kMousePad, kPadSpectrum}};
    for (const auto& e : expected) {
        SCOPED_TRACE(static_cast<int>(e.kind));
        EXPECT_TRUE(Session(e.kind).IsSync());
        EXPECT_EQ(Session(e.kind).Lighting().selectItem, e.mode) << "the kind's own spectrum";
        EXPECT_EQ(Session(e.kind).Lighting().light, 4) << "the keyboard's brightness";
        EXPECT_EQ(Session(e.kind).Lighting().speed, 0) << "the keyboard's speed";
        EXPECT_EQ(Editor(e.kind)->GetModeIndex(), e.mode) << "the editor shows it";
    }
    ExpectInStep({sim::SimKind::kKeyboard, sim::SimKind::kMouse, sim::SimKind::kMousePad});
}

TEST_F(LightSyncWindowTest, AnUnpluggedDeviceLeavesTheOthersInStepAndOneDeviceEndsTheStep) {
    Watchdog watchdog(90s, "unplugged while in step");
    SpectrumForAll();
    Sim("unplug mouse");
    ASSERT_TRUE(WaitUntil([&] { return !Session(sim::SimKind::kMouse).IsOpen(); }, 5000));
    ExpectInStep({sim::SimKind::kKeyboard, sim::SimKind::kMousePad});

    Sim("unplug pad");
    ASSERT_TRUE(WaitUntil([&] { return !Session(sim::SimKind::kKeyboard).IsSync(); }, 5000))
        << "a single device shown has nothing to be in step with";
    WaitUntil([] { return false; }, 100);
    const uint64_t steps = h->wnd->LightSync().Worker().Steps();
    WaitUntil([] { return false; }, 300);
    EXPECT_EQ(h->wnd->LightSync().Worker().Steps(), steps) << "the worker steps no more";
}

// Each way the user edits the pad's lighting takes the pad, and only the pad,
// out of the step; the edit reaches its lighting. A preset colour does too
// (in step it would not show).
TEST_F(LightSyncWindowTest, AnEditOnOneDeviceTakesOnlyThatOneOutOfStep) {
    Watchdog watchdog(120s, "an edit while in step");
    const struct {
        const char* what;
        std::function<void()> edit;
        std::function<bool(const profile::LightInfo&)> took;
    } edits[] = {
        {"brightness", [&] { Slide("deng_light_slider", 2); },
         [](const profile::LightInfo& l) { return l.light == 2; }},
        {"preset colour", [&] { h->Driver().Click("color_option_3"); },
         [](const profile::LightInfo& l) { return l.multiColor == 0 && l.green == 255; }},
        {"mode", [&] { h->Driver().SelectItem("light_combo_modeSelect", 3); },
         [](const profile::LightInfo& l) { return l.selectItem == 3; }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        SpectrumForAll();
        ASSERT_TRUE(Session(sim::SimKind::kMousePad).IsSync());
        Select(sim::SimKind::kMousePad);
        e.edit();
        ASSERT_TRUE(h->Settle());
        EXPECT_FALSE(Session(sim::SimKind::kMousePad).IsSync());
        EXPECT_TRUE(e.took(Session(sim::SimKind::kMousePad).Lighting()));
        EXPECT_TRUE(Session(sim::SimKind::kKeyboard).IsSync());
        EXPECT_TRUE(Session(sim::SimKind::kMouse).IsSync());
        ExpectInStep({sim::SimKind::kKeyboard, sim::SimKind::kMouse});
    }
}

class GameLightingWindowTest : public LightSyncWindowTest {
protected:
    void SetUp() override {
        LightSyncWindowTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        h->wnd->GameLighting().SetDurationMs(kDurationMs);
        // Each device holds the lighting its page shows (a factory mode the
        // mode list hides is shown, and so written, as the list's first).
        for (sim::SimKind kind : kKinds) {
            Session(kind).Commit();
        }
        for (sim::SimKind kind : kKinds) {
            profiles.push_back(FileBytes(Session(kind).ProfilePath()));
            blocks.push_back(Block(kind));
            lights.push_back(Session(kind).Lighting());
        }
    }
    void Game(DuiLib::UINT message, DuiLib::WPARAM variant, DuiLib::LPARAM mode) {
        DuiLib::SendMessage(h->hwnd, message, variant, mode);
    }
    // Every device shows, holds and keeps in its profile its own lighting.
    void ExpectOwnLighting() {
        for (std::size_t i = 0; i < std::size(kKinds); ++i) {
            SCOPED_TRACE(static_cast<int>(i));
            const sim::SimKind kind = kKinds[i];
            EXPECT_FALSE(Session(kind).HasTemporaryLighting());
            EXPECT_EQ(Session(kind).Lighting().selectItem, lights[i].selectItem);
            EXPECT_EQ(Editor(kind)->GetModeIndex(), lights[i].selectItem);
            EXPECT_EQ(Block(kind), blocks[i]) << "the device's memory as before";
            EXPECT_EQ(FileBytes(Session(kind).ProfilePath()), profiles[i]) << "the profile file";
        }
    }

    static constexpr int kDurationMs = 2000;
    std::vector<std::string> profiles;
    std::vector<std::vector<uint8_t>> blocks;
    std::vector<profile::LightInfo> lights;
};

// Two events on the pad, one on the keyboard, then the mouse is selected when
// the time is over: the pad and the keyboard get their own lighting back (not
// the first event's mode, not the mouse's), and the mouse is left alone.
TEST_F(GameLightingWindowTest, EventsWithinTheTimeEndWithEveryDeviceBackToItsOwnLighting) {
    Watchdog watchdog(90s, "game events");
    const app::RegisteredMessages& numbers = app::Messages();
    Select(sim::SimKind::kMousePad);
    Game(numbers.gameStart, 0, 7);
    Game(numbers.gameStart, 0, 6);
    Select(sim::SimKind::kKeyboard);
    Game(numbers.gameKill, 2, 10);
    Select(sim::SimKind::kMouse);

    EXPECT_TRUE(Session(sim::SimKind::kMousePad).HasTemporaryLighting());
    EXPECT_EQ(Editor(sim::SimKind::kMousePad)->GetModeIndex(), 6) << "the last event's mode";
    EXPECT_EQ(Editor(sim::SimKind::kKeyboard)->GetModeIndex(), 10);
    EXPECT_FALSE(Session(sim::SimKind::kMouse).HasTemporaryLighting());
    EXPECT_EQ(Block(sim::SimKind::kMousePad)[1], 6) << "the pad runs the game's mode";
    EXPECT_NE(Block(sim::SimKind::kKeyboard), blocks[0]) << "the keyboard runs the game's mode";
    EXPECT_TRUE(h->wnd->GameLighting().RestorePending());

    ASSERT_TRUE(
        WaitUntil([&] { return !h->wnd->GameLighting().RestorePending(); }, kDurationMs + 3000));
    ExpectOwnLighting();
}

// Messages any local program may send: a mode the device does not offer is
// ignored, another variant changes nothing; nothing waits to be restored.
TEST_F(GameLightingWindowTest, MessagesThatChangeNothingLeaveTheDeviceAndNothingToRestore) {
    Watchdog watchdog(90s, "game events that change nothing");
    const struct {
        const char* what;
        DuiLib::WPARAM variant;
        DuiLib::LPARAM mode;
    } cases[] = {
        {"a mode past the list", 0, 99}, {"a negative mode", 1, -1},
        {"a mode the list hides", 0, 5}, {"a mode beyond a byte", 0, 256 + 3},
        {"another variant", 3, 7},
    };
    Select(sim::SimKind::kMousePad);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Game(app::Messages().gameDeath, c.variant, c.mode);
        EXPECT_FALSE(h->wnd->GameLighting().RestorePending());
        ExpectOwnLighting();
    }
}

}  // namespace
