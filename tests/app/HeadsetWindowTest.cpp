// The headset's page in the real main window with a simulated headset and the
// audio library the program ships, on its simulated headset: the page shows
// the headset's lighting and the profile's audio settings, which reach the
// headset through the library at first contact and again at each profile
// switch.
#include <gtest/gtest.h>

#include "MainWndTestSupport.h"
#include "app/SimulatedDevices.h"
#include "devices/HeadsetSession.h"
#include "headset/SimulatedConfLib.h"
#include "headset/Voice6533ControlUI.h"
#include "lighting/LightControlUI.h"
#include "pages/VexmoorVO6533Device.h"
#include "profile/JsonFile.h"
#include "support/Watchdog.h"
#include "ui/DeviceOptionUI.h"

namespace {

using namespace std::chrono_literals;
using apptest::MainWndHarness;
using apptest::WaitUntil;
using headsettest::SimCommand;
using testing_support::Watchdog;

class HeadsetWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        headsettest::ResetSimulatedHeadset();
        devices = std::make_unique<app::SimulatedDevices>();
        ASSERT_TRUE(devices->Install("headset"));
        h = std::make_unique<MainWndHarness>();
        ASSERT_TRUE(h->WaitShown());
        ASSERT_TRUE(WaitUntil([&] {
            return Page() != nullptr && Page()->Session().IsLightWorkerRunning() &&
                   Headset().AudioStatus() == devices::AudioState::kReady;
        }));
        ASSERT_TRUE(h->Settle());
    }
    void TearDown() override {
        h.reset();
        devices.reset();
    }
    pages::CVexmoorVO6533Device* Page() {
        for (int i = 0; h->wnd->Strip().Option(i) != nullptr; ++i) {
            if (auto* page = dynamic_cast<pages::CVexmoorVO6533Device*>(
                    h->wnd->Strip().Option(i)->GetPage())) {
                return page;
            }
        }
        return nullptr;
    }
    devices::HeadsetSession& Headset() { return *Page()->Headset(); }
    headset::CVoice6533ControlUI* Voice() {
        return h->Driver().Find<headset::CVoice6533ControlUI>("Voice6533ControlItem");
    }

    std::unique_ptr<app::SimulatedDevices> devices;
    std::unique_ptr<MainWndHarness> h;
};

TEST_F(HeadsetWindowTest, ThePageShowsTheLightingAndTheProfilesAudioWhichReachesTheHeadset) {
    Watchdog watchdog(90s, "the headset's page");
    auto* light = h->Driver().Find<lighting::CLightControlUI>("LightControlItem");
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetModeIndex(), Headset().Lighting().selectItem);
    EXPECT_EQ(Headset().Lighting().selectItem, 3) << "the simulated headset's own static lighting";

    // The default profile: the flat equaliser, the microphone on at 80 %,
    // monitoring off at 50 %.
    ASSERT_TRUE(h->Driver().Click("6533_voice_Op_tab"));
    ASSERT_NE(Voice(), nullptr);
    EXPECT_TRUE(Voice()->IsVisible());
    EXPECT_EQ(Voice()->SelectedEqOption(), 5);
    EXPECT_EQ(Voice()->GetMicLevel(), 80);
    EXPECT_EQ(SimCommand("get B VolumeScalarControl"), "0.80");
    EXPECT_EQ(SimCommand("get B MuteControl"), "0");
    EXPECT_EQ(SimCommand("get B AAMuteControl"), "1");
    EXPECT_EQ(SimCommand("get B AAVolumeScalarControl"), "0.50");
    EXPECT_EQ(SimCommand("get A Enable_EQ_GFX"), "1");

    // A second profile with other audio settings, then a switch to it.
    ASSERT_TRUE(h->Driver().Click("profile_fun_spread_btn"));
    ASSERT_TRUE(h->Driver().Click("device_add_btn"));
    ASSERT_TRUE(h->Driver().Click("profile_fun_spread_btn"));
    ASSERT_TRUE(h->Settle());
    const std::filesystem::path second = Headset().ProfilePath();
    Json::Value file = profile::ReadJsonFile(second);
    Json::Value& stages = file["Device"][0]["SystemSetStages"];
    stages["EqType"] = 6;
    stages["MicInValue"] = 65;
    stages["MagicEnable"] = 1;
    stages["MagicType"] = 3;
    ASSERT_TRUE(profile::TryWriteJsonFile(file, second));
    ASSERT_TRUE(h->Driver().SelectItem("device_profile_combo", 0));
    ASSERT_TRUE(WaitUntil([&] { return Headset().ProfilePath() != second; }));
    ASSERT_TRUE(h->Settle());
    ASSERT_TRUE(h->Driver().SelectItem("device_profile_combo", 1));
    ASSERT_TRUE(WaitUntil([&] { return Headset().ProfilePath() == second; }));
    ASSERT_TRUE(h->Settle());

    EXPECT_EQ(SimCommand("get A EQ_Slider2"), "14");
    EXPECT_EQ(SimCommand("get A EQ_Slider3"), "-13");
    EXPECT_EQ(SimCommand("get B VolumeScalarControl"), "0.65");
    EXPECT_EQ(SimCommand("get B Enable_MAGICVOICE"), "1");
    EXPECT_EQ(SimCommand("get B MagicVoice_Selection"), "2");
    // Ten bands, the level, the voice effect switched on (with the echo off)
    // and its choice; the rest was as the headset held it.
    EXPECT_EQ(Headset().LastApplyCalls(), 14);
    ASSERT_TRUE(WaitUntil([&] { return Voice()->SelectedEqOption() == 6; }));
    EXPECT_EQ(Voice()->GetBand(1), 14);
    EXPECT_EQ(Voice()->GetMicLevel(), 65);
}

}  // namespace
