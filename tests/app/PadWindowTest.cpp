// The mouse pad's page in the real main window with a simulated pad: every
// control of the lighting editor reaches the pad's slot 0 and the profile
// file, the picture shows the lighting, a change made on the pad itself shows
// in the editor, and the charger's status shows in the power control.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "MainWndTestSupport.h"
#include "app/SimulatedDevices.h"
#include "firmware/SimControl.h"
#include "lighting/LightControlUI.h"
#include "pages/PageTypes.h"
#include "pages/VexmoorMousePadDevice.h"
#include "profile/JsonFile.h"
#include "support/Watchdog.h"
#include "ui/DeviceOptionUI.h"
#include "uilib/SliderUI.h"
#include "uilib/WindowMessages.h"

namespace {

using namespace std::chrono_literals;
using apptest::MainWndHarness;
using apptest::WaitUntil;
using testing_support::Watchdog;

// Bytes of the pad's lighting block of slot 0.
constexpr std::size_t kMode = 1;
constexpr std::size_t kBrightness = 2;
constexpr std::size_t kSpeedInverse = 3;
constexpr std::size_t kFx = 4;
constexpr std::size_t kMultiColour = 5;
constexpr std::size_t kRed = 6;
constexpr std::size_t kGreen = 7;
constexpr std::size_t kBlue = 8;
constexpr int kStaticMode = 3;

class PadWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        devices = std::make_unique<app::SimulatedDevices>();
        ASSERT_TRUE(devices->Install("pad"));
        h = std::make_unique<MainWndHarness>();
        ASSERT_TRUE(h->WaitShown());
        ASSERT_TRUE(WaitUntil(
            [&] { return Pad() != nullptr && Pad()->Session().IsLightWorkerRunning(); }, 5000));
        // What first contact read is shown once it has all been read.
        ASSERT_TRUE(h->Settle());
        ASSERT_EQ(h->wnd->Strip().SelectedPage(), Pad());
        ASSERT_NE(Editor(), nullptr);
    }
    void TearDown() override {
        h.reset();
        devices.reset();
    }
    void Sim(const std::string& line) { apptest::ApplySim(*devices, line); }
    pages::CVexmoorMousePadDevice* Pad() {
        for (int i = 0; h->wnd->Strip().Option(i) != nullptr; ++i) {
            if (auto* page = dynamic_cast<pages::CVexmoorMousePadDevice*>(
                    h->wnd->Strip().Option(i)->GetPage())) {
                return page;
            }
        }
        return nullptr;
    }
    lighting::CLightControlUI* Editor() {
        return h->Driver().Find<lighting::CLightControlUI>("LightControlItem");
    }
    sim::FirmwareModel& Firmware() { return *devices->DeviceOf(sim::SimKind::kMousePad); }
    // The byte of the pad's memory once what the window sent has reached it.
    uint8_t Block(std::size_t offset) {
        EXPECT_TRUE(h->Settle());
        return Firmware().Params()[offset];
    }
    Json::Value LightInfo() {
        return profile::ReadJsonFile(Pad()->Session().ProfilePath())["Device"][0]["LightInfo"];
    }
    // A slider let go at value, as the slider reports it.
    void Slide(const std::string& name, int value) {
        auto* slider = h->Driver().Find<DuiLib::CSliderUI>(name);
        ASSERT_NE(slider, nullptr) << name;
        slider->SetValue(value);
        h->wnd->GetPaintManager().SendNotify(slider, "valuechanged");
    }
    // A colour typed into an edit, then the edit left.
    void Type(const std::string& name, const std::string& text) {
        DuiLib::CControlUI* edit = h->Driver().Find(name);
        ASSERT_NE(edit, nullptr) << name;
        edit->SetPlainText("");
        ASSERT_TRUE(h->Driver().TypeText(name, text));
        ASSERT_TRUE(h->Driver().Focus("light_combo_modeSelect"));
    }

    std::unique_ptr<app::SimulatedDevices> devices;
    std::unique_ptr<MainWndHarness> h;
};

TEST_F(PadWindowTest, EachLightingControlReachesThePadAndTheProfileAndThePictureShowsIt) {
    Watchdog watchdog(90s, "the pad's lighting editor");
    // The pad's own lighting was read at first contact and is shown.
    EXPECT_EQ(Editor()->GetModeIndex(), Firmware().Params()[kMode]);
    EXPECT_EQ(Editor()->GetBrightness(), Firmware().Params()[kBrightness]);

    struct Case {
        const char* what;
        std::function<void()> act;
        const char* member;
        int profile;
        std::size_t offset;
        int device;
    };
    const Case cases[] = {
        {"comet", [&] { h->Driver().SelectItem("light_combo_modeSelect", 7); }, "SelectItem", 7,
         kMode, 7},
        {"brightness", [&] { Slide("deng_light_slider", 1); }, "Light", 1, kBrightness, 1},
        {"speed", [&] { Slide("deng_speed_slider", 3); }, "Speed", 3, kSpeedInverse, 1},
        {"right to left", [&] { h->Driver().Click("deng_FXL_check"); }, "Fx", 1, kFx, 1},
        {"left to right", [&] { h->Driver().Click("deng_FXR_check"); }, "Fx", 0, kFx, 0},
        {"preset green", [&] { h->Driver().Click("color_option_3"); }, "Green", 255, kGreen, 255},
        {"typed red", [&] { Type("deng_edit_R", "200"); }, "Red", 200, kRed, 200},
        {"typed blue", [&] { Type("deng_edit_B", "17"); }, "Blue", 17, kBlue, 17},
        {"static", [&] { h->Driver().SelectItem("light_combo_modeSelect", kStaticMode); },
         "SelectItem", kStaticMode, kMode, kStaticMode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(LightInfo()[c.member].asInt(), c.profile);
        EXPECT_EQ(Block(c.offset), c.device);
    }
    EXPECT_EQ(Block(kMultiColour), 0) << "a preset colour ends the seven colours";
    EXPECT_EQ(Block(0), 0) << "the pad shows slot 0, the slot written";

    // The static colour on every light of the picture.
    DuiLib::SendMessage(h->hwnd, DuiLib::WM_ACTIVATE, 1, 0);
    const uint32_t typed = 200 | 255 << 8 | 17 << 16;
    const pages::PagePicture& picture = Pad()->Picture();
    ASSERT_EQ(picture.LedCount(), 15);
    EXPECT_TRUE(WaitUntil(
        [&] {
            for (int i = 0; i < picture.LedCount(); ++i) {
                const pages::IKeyLightButton* light = picture.LightKey(i);
                if (light == nullptr || !light->IsKeyLit() || light->GetKeyLightColor() != typed) {
                    return false;
                }
            }
            return true;
        },
        3000));
}

TEST_F(PadWindowTest, AChangeOnThePadShowsInTheEditorAndTheProfile) {
    Watchdog watchdog(60s, "a change on the pad");
    Sim("set pad brightness 2");
    EXPECT_TRUE(WaitUntil([&] { return Editor()->GetBrightness() == 2; }, 3000));
    Sim("set pad mode 6");
    EXPECT_TRUE(WaitUntil([&] { return Editor()->GetModeIndex() == 6; }, 3000));
    ASSERT_TRUE(h->Settle());
    EXPECT_EQ(LightInfo()["Light"].asInt(), 2);
    EXPECT_EQ(LightInfo()["SelectItem"].asInt(), 6);
}

TEST_F(PadWindowTest, TheChargersStatusShowsInThePowerControl) {
    Watchdog watchdog(60s, "the charger's status");
    DuiLib::CControlUI* power = Pad()->GetPowerControl();
    ASSERT_NE(power, nullptr);
    DuiLib::CPaintManagerUI& pm = h->wnd->GetPaintManager();
    DuiLib::CControlUI* layout = pm.FindSubControlByName(power, "device_power_Layout");
    DuiLib::CControlUI* phone = pm.FindSubControlByName(power, "device_phone_type");
    ASSERT_NE(layout, nullptr);
    ASSERT_NE(phone, nullptr);
    EXPECT_TRUE(layout->IsVisible());
    // The simulated pad charges an iPhone.
    EXPECT_TRUE(WaitUntil(
        [&] { return phone->GetBkImage() == "file='power/Phone_type_iphone.png'"; }, 3000));
}

}  // namespace
