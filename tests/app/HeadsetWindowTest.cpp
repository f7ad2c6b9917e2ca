// The headset's page in the real main window with a simulated headset and the
// audio library the program ships, on its simulated headset: the page shows
// the headset's lighting and the profile's audio settings, which reach the
// headset through the library at first contact and again at each profile
// switch.
#include <gtest/gtest.h>

#include <QTimer>
#include <functional>

#include "MainWndTestSupport.h"
#include "app/SimulatedDevices.h"
#include "devices/HeadsetSession.h"
#include "firmware/SimControl.h"
#include "headset/ConfLibBinding.h"
#include "headset/SimulatedConfLib.h"
#include "headset/Voice6533ControlUI.h"
#include "lighting/LightControlUI.h"
#include "pages/VexmoorVO6533Device.h"
#include "profile/JsonFile.h"
#include "support/Watchdog.h"
#include "ui/DeviceOptionUI.h"
#include "ui/MsgWnd.h"
#include "uilib/OptionUI.h"
#include "uilib/ResourceManager.h"
#include "uilib/SliderUI.h"

namespace {

using namespace std::chrono_literals;
using apptest::MainWndHarness;
using apptest::WaitUntil;
using headsettest::SimCommand;
using testing_support::Watchdog;

class HeadsetWindowTest : public ::testing::Test {
protected:
    // Each test starts from a reset simulated headset, installs it, and only then builds the
    // window, so no fault or property set by an earlier test carries over. SetUp returns only once
    // the headset page exists, its lighting worker runs and the audio library reports ready; every
    // helper below relies on that.
    void SetUp() override {
        headsettest::ResetSimulatedHeadset();
        devices = std::make_unique<app::SimulatedDevices>();
        ASSERT_TRUE(devices->Install("headset"));
        h = std::make_unique<MainWndHarness>();
        ASSERT_TRUE(h->WaitShown());
        // Page() is checked first because the strip may not hold the headset page yet, and
        // Headset() dereferences Page() without a check.
        ASSERT_TRUE(WaitUntil([&] {
            return Page() != nullptr && Page()->Session().IsLightWorkerRunning() &&
                   Headset().AudioStatus() == devices::AudioState::kReady;
        }));
        ASSERT_TRUE(h->Settle());
    }
    // The window is released before the simulated devices it was started with, the reverse of the
    // order SetUp made them in.
    void TearDown() override {
        h.reset();
        devices.reset();
    }
    // Walks the strip's options from index 0 and stops at the first null option. It returns the
    // first page that casts to the headset page type, or nullptr if there is none.
    pages::CVexmoorVO6533Device* Page() {
        for (int i = 0; h->wnd->Strip().Option(i) != nullptr; ++i) {
            if (auto* page = dynamic_cast<pages::CVexmoorVO6533Device*>(
                    h->wnd->Strip().Option(i)->GetPage())) {
                return page;
            }
        }
        return nullptr;
    }
    // Dereferences Page() unchecked, so it is only valid after SetUp's wait has seen the page.
    devices::HeadsetSession& Headset() { return *Page()->Headset(); }
    headset::CVoice6533ControlUI* Voice() {
        return h->Driver().Find<headset::CVoice6533ControlUI>("Voice6533ControlItem");
    }
    // The headset's device of the profile file, as written.
    Json::Value Stored() { return profile::ReadJsonFile(Headset().ProfilePath())["Device"][0]; }
    // A slider let go at value, as the slider reports it.
    void Slide(const std::string& name, int value) {
        // SetValue alone does not stand for a user's release here. The valuechanged notification
        // is sent through the paint manager so the page's handler runs on the new value.
        auto* slider = h->Driver().Find<DuiLib::CSliderUI>(name);
        ASSERT_NE(slider, nullptr) << name;
        slider->SetValue(value);
        h->wnd->GetPaintManager().SendNotify(slider, "valuechanged");
    }
    // A custom curve saved under name (empty: into the selected one).
    void SaveCurve(const std::string& name) {
        // The edit is emptied first, so a name typed for an earlier save is not prefixed to this
        // one. When name is empty the save goes to whichever curve is selected, or to none.
        DuiLib::CControlUI* edit = h->Driver().Find("custom_eq_name_edit");
        ASSERT_NE(edit, nullptr);
        edit->SetPlainText("");
        if (!name.empty()) {
            ASSERT_TRUE(h->Driver().TypeText("custom_eq_name_edit", name));
        }
        ASSERT_TRUE(h->Driver().Click("hs_EQ_btn_save")) << name;
    }
    // Read from the profile file, in stored order, so the result shows what was written rather
    // than what the combo shows.
    std::vector<std::string> CurveNames() {
        std::vector<std::string> names;
        const Json::Value stored = Stored();
        for (const Json::Value& entry : stored["CustomEQNameInfo"]) {
            names.push_back(entry["Name"].asString());
        }
        return names;
    }
    // list names a member of the stored device and element indexes into it. For example,
    // ("EQHzValueInfo", 6) gives the "value" of each band kept for preset 6.
    std::vector<int> StoredBands(const char* list, int element) {
        std::vector<int> bands;
        const Json::Value stored = Stored();
        for (const Json::Value& band : stored[list][element]) {
            bands.push_back(band["value"].asInt());
        }
        return bands;
    }
    // Asks the simulated headset for each band's property, one query per band, and parses each
    // reply with std::stoi. A reply that is not a number throws and fails the test.
    std::vector<int> HeadsetBands() {
        std::vector<int> bands;
        for (int band = 0; band < devices::kEqBands; ++band) {
            bands.push_back(
                std::stoi(SimCommand(std::string("get A ") + devices::EqBandProperty(band))));
        }
        return bands;
    }
    // Reads the bands from the voice control, so it reflects what the page shows, not what the
    // headset holds.
    std::vector<int> ShownBands() {
        std::vector<int> bands;
        for (int band = 0; band < devices::kEqBands; ++band) {
            bands.push_back(Voice()->GetBand(band));
        }
        return bands;
    }
    // Copies the preset table into a vector so it compares directly with the vectors the helpers
    // above return.
    static std::vector<int> Preset(int type) {
        const devices::EqBands& bands = devices::EqPresetBands(type);
        return std::vector<int>(bands.begin(), bands.end());
    }

    // Owned by the fixture: devices is made before h and released after it.
    std::unique_ptr<app::SimulatedDevices> devices;
    std::unique_ptr<MainWndHarness> h;
};

TEST_F(HeadsetWindowTest, ThePageShowsTheLightingAndTheProfilesAudioWhichReachesTheHeadset) {
    Watchdog watchdog(90s, "the headset's page");
    auto* light = h->Driver().Find<lighting::CLightControlUI>("LightControlItem");
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetModeIndex(), Headset().Lighting().selectItem);
    // The mode the light control shows must match the session's lighting, and that lighting is the
    // one the simulated headset started with.
    EXPECT_EQ(Headset().Lighting().selectItem, 3) << "the simulated headset's own static lighting";

    // The default profile: the flat equaliser, the microphone on at 80 %,
    // monitoring off at 50 %.
    ASSERT_TRUE(h->Driver().Click("6533_voice_Op_tab"));
    ASSERT_NE(Voice(), nullptr);
    EXPECT_TRUE(Voice()->IsVisible());
    EXPECT_EQ(Voice()->SelectedEqOption(), 5);
    EXPECT_EQ(Voice()->GetMicLevel(), 80);
    // The level is sent as a fraction with two decimals, so the default 80 reads back as "0.80".
    EXPECT_EQ(SimCommand("get B VolumeScalarControl"), "0.80");
    EXPECT_EQ(SimCommand("get B MuteControl"), "0");
    // Monitoring off is a muted monitor path, so AAMuteControl is "1" while MuteControl is "0" for
    // the microphone left on.
    EXPECT_EQ(SimCommand("get B AAMuteControl"), "1");
    EXPECT_EQ(SimCommand("get B AAVolumeScalarControl"), "0.50");
    EXPECT_EQ(SimCommand("get A Enable_EQ_GFX"), "1");

    // A second profile with other audio settings, then a switch to it.
    ASSERT_TRUE(h->Driver().Click("profile_fun_spread_btn"));
    ASSERT_TRUE(h->Driver().Click("device_add_btn"));
    ASSERT_TRUE(h->Driver().Click("profile_fun_spread_btn"));
    ASSERT_TRUE(h->Settle());
    // Adding a profile makes it the current one, so ProfilePath() is now the new profile's file.
    const std::filesystem::path second = Headset().ProfilePath();
    // The file is edited on disk behind the program's back. The page reads it again only when the
    // profile is selected anew, hence the switch to profile 0 and back to 1 below.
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

    // Band numbers are one above the page's band index: EQ_Slider2 is band 1, which the page also
    // shows as 14 below.
    EXPECT_EQ(SimCommand("get A EQ_Slider2"), "14");
    EXPECT_EQ(SimCommand("get A EQ_Slider3"), "-13");
    EXPECT_EQ(SimCommand("get B VolumeScalarControl"), "0.65");
    EXPECT_EQ(SimCommand("get B Enable_MAGICVOICE"), "1");
    // MagicType 3 reaches the headset as selection 2, one less; the voice effect test below sees 4
    // become 3 in the same way.
    EXPECT_EQ(SimCommand("get B MagicVoice_Selection"), "2");
    // Ten bands, the level, the voice effect switched on (with the echo off)
    // and its choice; the rest was as the headset held it.
    EXPECT_EQ(Headset().LastApplyCalls(), 14);
    // The page's shown option is waited for rather than read at once, since it may update after
    // the headset has been written.
    ASSERT_TRUE(WaitUntil([&] { return Voice()->SelectedEqOption() == 6; }));
    EXPECT_EQ(Voice()->GetBand(1), 14);
    EXPECT_EQ(Voice()->GetMicLevel(), 65);
}

// A reset brings the default profile's audio to the headset; a replug starts
// the library again without loading it again.
TEST_F(HeadsetWindowTest, AResetAndAReplugBringTheProfilesAudioAgain) {
    Watchdog watchdog(90s, "the headset's reset and replug");
    ASSERT_TRUE(h->Driver().Click("6533_voice_Op_tab"));
    // 42 becomes "0.42" on the headset, a value away from the default 80, so the reset's effect
    // can be seen.
    Slide("6533_MicIn_slider", 42);
    ASSERT_EQ(SimCommand("get B VolumeScalarControl"), "0.42");
    // Every message box shown while the observer is set is confirmed 10 ms later, after it has
    // appeared. This answers the reset's confirmation; the observer is cleared right after so
    // later boxes are not answered.
    ui::CMsgWnd::SetShowObserver([](ui::CMsgWnd& box) {
        QTimer::singleShot(
            10, [&box] { DuiLib::CUiTestDriver(box.GetPaintManager()).Click("confirm_btn"); });
    });
    ASSERT_TRUE(h->Driver().Click("profile_fun_spread_btn"));
    ASSERT_TRUE(h->Driver().Click("device_reset_btn"));
    ui::CMsgWnd::SetShowObserver({});
    ASSERT_TRUE(h->Settle());
    // The reset brings the default 80 both to the headset and into the stored profile.
    EXPECT_EQ(SimCommand("get B VolumeScalarControl"), "0.80");
    EXPECT_EQ(Stored()["SystemSetStages"]["MicInValue"].asInt(), 80);

    // The headset's sound changed behind the program's back, then a replug.
    ASSERT_EQ(SimCommand("set B VolumeScalarControl 0.10"), "ok");
    SimCommand("log clear");
    apptest::ApplySim(*devices, "unplug headset");
    // The session is seen closed before the cable goes back, so the plug counts as a new first
    // contact.
    ASSERT_TRUE(WaitUntil([&] { return !Page()->Session().IsOpen(); }));
    apptest::ApplySim(*devices, "plug headset cable");
    ASSERT_TRUE(WaitUntil([&] { return SimCommand("get B VolumeScalarControl") == "0.80"; }));
    ASSERT_TRUE(h->Settle());
    // rfind with position 0 only matches at the start, so the log must begin with the library's
    // init.
    EXPECT_EQ(SimCommand("log").rfind("init\n", 0), 0u) << "initialised again";
    // One load over the whole process: the replug initialised the library again without loading it
    // again.
    EXPECT_EQ(headset::ConfLibBinding::Instance().Loads(), 1);
}

// A profile file's values are held to their ranges before they choose a
// preset or a curve, or reach the headset.
TEST_F(HeadsetWindowTest, AProfilesValuesOutOfRangeAreHeldToTheirRanges) {
    Watchdog watchdog(90s, "a profile out of range");
    ASSERT_TRUE(h->Driver().Click("profile_fun_spread_btn"));
    ASSERT_TRUE(h->Driver().Click("device_add_btn"));
    ASSERT_TRUE(h->Driver().Click("profile_fun_spread_btn"));
    ASSERT_TRUE(h->Settle());
    const std::filesystem::path second = Headset().ProfilePath();
    // What each profile spoil should lead to: the equaliser option shown, the band values shown
    // and on the headset, and the microphone scalar.
    struct Case {
        const char* what;
        std::function<void(Json::Value&)> spoil;
        int eqOption;
        std::vector<int> bands;
        const char* micScalar;
    };
    // The test expects band gains of 99 and -99 held to 20 and -20 on top of preset 1.
    std::vector<int> loud = Preset(1);
    loud[0] = 20;
    loud[1] = -20;
    // The cases run in order on the same file, and each reads it afresh. Each spoil therefore
    // lands on what the earlier case and the program left, such as the custom index 50 that stays
    // in the second case.
    const Case cases[] = {
        {"a custom curve past the list",
         [](Json::Value& d) {
             d["SystemSetStages"]["EqType"] = 13;
             d["SystemSetStages"]["CustomEqSeletIndex"] = 50;
         },
         1, Preset(1), "0.80"},
        {"an equaliser type past the presets and a level past 100",
         [](Json::Value& d) {
             d["SystemSetStages"]["EqType"] = 99;
             d["SystemSetStages"]["MicInValue"] = 500;
         },
         1, Preset(1), "1.00"},
        {"bands past the gains",
         [](Json::Value& d) {
             d["SystemSetStages"]["EqType"] = 1;
             d["SystemSetStages"]["MicInValue"] = -3;
             d["EQHzValueInfo"][1][0]["value"] = 99;
             d["EQHzValueInfo"][1][1]["value"] = -99;
         },
         1, loud, "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json::Value file = profile::ReadJsonFile(second);
        c.spoil(file["Device"][0]);
        ASSERT_TRUE(profile::TryWriteJsonFile(file, second));
        // Switching away and back makes the page read the spoiled file; the path waits ensure each
        // switch took before the next.
        ASSERT_TRUE(h->Driver().SelectItem("device_profile_combo", 0));
        ASSERT_TRUE(WaitUntil([&] { return Headset().ProfilePath() != second; }));
        ASSERT_TRUE(h->Settle());
        ASSERT_TRUE(h->Driver().SelectItem("device_profile_combo", 1));
        ASSERT_TRUE(WaitUntil([&] { return Headset().ProfilePath() == second; }));
        ASSERT_TRUE(h->Settle());
        ASSERT_TRUE(WaitUntil([&] { return Voice()->SelectedEqOption() == c.eqOption; }));
        EXPECT_EQ(ShownBands(), c.bands);
        EXPECT_EQ(HeadsetBands(), c.bands);
        EXPECT_EQ(SimCommand("get B VolumeScalarControl"), c.micScalar);
    }
}

TEST_F(HeadsetWindowTest, APresetAndAMovedBandReachTheHeadset) {
    Watchdog watchdog(90s, "the headset's equaliser");
    ASSERT_TRUE(h->Driver().Click("6533_voice_Op_tab"));
    // Choosing preset 6 writes its bands to the headset, shows them, keeps them under
    // EQHzValueInfo[6] and stores EqType 6.
    ASSERT_TRUE(h->Driver().Click("6533_eq_option_6"));
    EXPECT_EQ(HeadsetBands(), Preset(6));
    EXPECT_EQ(ShownBands(), Preset(6));
    EXPECT_EQ(StoredBands("EQHzValueInfo", 6), Preset(6));
    EXPECT_EQ(Stored()["SystemSetStages"]["EqType"].asInt(), 6);
    // The custom curve controls are disabled while a preset is chosen.
    EXPECT_FALSE(h->Driver().Find("custom_eq_option_layout")->IsEnabled());

    // The fourth band moved: the choice becomes custom, no curve selected,
    // only that band written; the profile keeps preset 6 until a curve is saved.
    SimCommand("log clear");
    Slide("6533_eq_hz_slider_3", 9);
    // Slider index 3 is the fourth band, whose property is numbered 4. Exactly one write is
    // logged, for that band only.
    EXPECT_EQ(SimCommand("log"), "write A EQ_Slider4=9\n");
    EXPECT_EQ(Voice()->SelectedEqOption(), 13);
    EXPECT_EQ(Voice()->SelectedCustomName(), -1);
    EXPECT_TRUE(h->Driver().Find("custom_eq_option_layout")->IsEnabled());
    EXPECT_EQ(Stored()["SystemSetStages"]["EqType"].asInt(), 6);
}

// Curves saved, refused, chosen and deleted, at 0, 1, 19 and 20 curves.
TEST_F(HeadsetWindowTest, CustomCurvesAreKeptNamedChosenAndDeleted) {
    // Option 13 is the custom choice; its bands start as those of the default preset 5.
    Watchdog watchdog(120s, "the headset's custom curves");
    ASSERT_TRUE(h->Driver().Click("6533_voice_Op_tab"));
    ASSERT_TRUE(h->Driver().Click("6533_eq_option_13"));
    EXPECT_EQ(Stored()["SystemSetStages"]["EqType"].asInt(), 13);
    // Nothing selected and no name: nothing to save.
    SaveCurve("");
    EXPECT_TRUE(CurveNames().empty());

    // The first curve: the bands shown, written before the profile is saved.
    Slide("6533_eq_hz_slider_0", 12);
    SaveCurve("Mine");
    ASSERT_EQ(CurveNames(), std::vector<std::string>{"Mine"});
    std::vector<int> mine = Preset(5);
    mine[0] = 12;
    // Only band 0 moved, so the first curve is preset 5 with band 0 at 12.
    EXPECT_EQ(StoredBands("CustomEQHzValueInfo", 0), mine);
    EXPECT_EQ(Stored()["SystemSetStages"]["CustomEqSeletIndex"].asInt(), 0);
    EXPECT_EQ(Voice()->SelectedCustomName(), 0);

    // A name that differs only in case is taken: told, nothing added.
    std::vector<std::string> told;
    ui::CMsgWnd::SetShowObserver([&told](ui::CMsgWnd& box) {
        told.push_back(box.GetPaintManager().FindControl("MessageText")->GetText());
        QTimer::singleShot(
            10, [&box] { DuiLib::CUiTestDriver(box.GetPaintManager()).Click("confirm_btn"); });
    });
    SaveCurve("MINE");
    ui::CMsgWnd::SetShowObserver({});
    EXPECT_EQ(told, std::vector<std::string>{
                        DuiLib::CResourceManager::GetInstance().Translate("message_text_5")});
    EXPECT_EQ(CurveNames().size(), 1u);

    // Up to twenty; a twenty-first is ignored.
    for (int n = 2; n <= 20; ++n) {
        Slide("6533_eq_hz_slider_1", n - 10);
        SaveCurve("Curve " + std::to_string(n));
    }
    ASSERT_EQ(CurveNames().size(), 20u);
    // With twenty curves kept, this save is dropped and the selection stays on the twentieth,
    // index 19.
    SaveCurve("One too many");
    EXPECT_EQ(CurveNames().size(), 20u);
    EXPECT_EQ(Stored()["SystemSetStages"]["CustomEqSeletIndex"].asInt(), 19);

    // Choosing a curve writes its bands.
    ASSERT_TRUE(h->Driver().SelectItem("custom_eq_name_combo", 2));
    std::vector<int> third = mine;
    third[1] = -7;
    EXPECT_EQ(HeadsetBands(), third);
    EXPECT_EQ(Stored()["SystemSetStages"]["CustomEqSeletIndex"].asInt(), 2);

    // Deleting the second keeps the third's own values under its name; the
    // first left is selected, shown and written.
    ASSERT_TRUE(h->Driver().SelectItem("custom_eq_name_combo", 1));
    ASSERT_TRUE(h->Driver().Click("hs_EQ_btn_delete"));
    std::vector<std::string> names = CurveNames();
    ASSERT_EQ(names.size(), 19u);
    EXPECT_EQ(names[1], "Curve 3");
    EXPECT_EQ(StoredBands("CustomEQHzValueInfo", 1), third);
    EXPECT_EQ(HeadsetBands(), mine);
    EXPECT_EQ(ShownBands(), mine);

    // Deleting down to none: preset 1 as the profile keeps it, written, and
    // the names rewritten (none come back).
    while (!CurveNames().empty()) {
        ASSERT_TRUE(h->Driver().SelectItem("custom_eq_name_combo", 0));
        ASSERT_TRUE(h->Driver().Click("hs_EQ_btn_delete"));
    }
    EXPECT_EQ(Stored()["SystemSetStages"]["EqType"].asInt(), 1);
    EXPECT_EQ(Voice()->SelectedEqOption(), 1);
    // Preset 1 is compared with the profile's own stored copy of its bands, not with the built-in
    // table.
    EXPECT_EQ(HeadsetBands(), StoredBands("EQHzValueInfo", 1));
    EXPECT_TRUE(Stored()["CustomEQNameInfo"].empty());
}

TEST_F(HeadsetWindowTest, MicrophoneMonitoringSurroundAndVoiceEffectReachTheHeadset) {
    Watchdog watchdog(90s, "the headset's microphone and effects");
    struct Case {
        const char* what;
        const char* tab;
        std::function<void()> act;
        const char* property;
        const char* value;
        const char* member;
        int stored;
    };
    // The cases run in order on one window, so each starts from the state the earlier ones left.
    // The voice effect is already on when the fourth effect is chosen, and MagicType 4 reaches the
    // headset as selection 3.
    const Case cases[] = {
        {"microphone off", "6533_voice_Op_tab",
         [&] { ASSERT_TRUE(h->Driver().Click("6533_MicIn_option")); }, "get B MuteControl", "1",
         "MicInSelect", 0},
        {"microphone level", "6533_voice_Op_tab", [&] { Slide("6533_MicIn_slider", 42); },
         "get B VolumeScalarControl", "0.42", "MicInValue", 42},
        {"monitoring on", "6533_voice_Op_tab",
         [&] { ASSERT_TRUE(h->Driver().Click("6533_MicMoniter_option")); }, "get B AAMuteControl",
         "0", "MicMoniterSelect", 1},
        {"monitoring level", "6533_voice_Op_tab", [&] { Slide("6533_MicMoniter_slider", 15); },
         "get B AAVolumeScalarControl", "0.15", "MicMoniterValue", 15},
        {"surround on", "Virtual7.1_Op_tab",
         [&] { ASSERT_TRUE(h->Driver().Click("virtual_surround_option")); },
         "get A XearSurrHP_Enable", "1", "SurroundEnable", 1},
        {"voice effect on", "magic_Op_tab",
         [&] { ASSERT_TRUE(h->Driver().Click("magic_enable_option")); }, "get B Enable_MAGICVOICE",
         "1", "MagicEnable", 1},
        {"fourth voice effect", "magic_Op_tab",
         [&] { ASSERT_TRUE(h->Driver().Click("magic_option_4")); }, "get B MagicVoice_Selection",
         "3", "MagicType", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(h->Driver().Click(c.tab));
        // act may hold an ASSERT. Inside the lambda an ASSERT ends only the lambda, so a failed
        // click still lets the checks below run and report.
        c.act();
        EXPECT_EQ(SimCommand(c.property), c.value);
        EXPECT_EQ(Stored()["SystemSetStages"][c.member].asInt(), c.stored);
    }
    // Switching surround on also leaves VirtualSurroundEffectControl at "1".
    EXPECT_EQ(SimCommand("get A VirtualSurroundEffectControl"), "1");
    EXPECT_EQ(SimCommand("get B Enable_MICECHO"), "0") << "switched off with the voice effect on";
}

// A change the headset does not take is neither kept nor shown as made.
TEST_F(HeadsetWindowTest, ARefusedChangeShowsTheSettingAsItWas) {
    Watchdog watchdog(90s, "refused headset changes");
    struct Case {
        const char* fault;
        const char* tab;
        const char* option;
        const char* member;
    };
    // Each fault makes the simulated headset refuse one write of the named property, so only the
    // first click below meets it.
    const Case cases[] = {
        {"fault once MuteControl", "6533_voice_Op_tab", "6533_MicIn_option", "MicInSelect"},
        {"fault once Enable_MAGICVOICE", "magic_Op_tab", "magic_enable_option", "MagicEnable"},
        {"fault once XearSurrHP_Enable", "Virtual7.1_Op_tab", "virtual_surround_option",
         "SurroundEnable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_TRUE(h->Driver().Click(c.tab));
        auto* option = h->Driver().Find<DuiLib::COptionUI>(c.option);
        ASSERT_NE(option, nullptr);
        const bool before = option->IsSelected();
        const int stored = Stored()["SystemSetStages"][c.member].asInt();
        ASSERT_EQ(SimCommand(c.fault), "ok");
        ASSERT_TRUE(h->Driver().Click(c.option));
        // The option keeps its earlier state and the stored member its earlier value, because the
        // headset refused the write.
        EXPECT_EQ(option->IsSelected(), before);
        EXPECT_EQ(Stored()["SystemSetStages"][c.member].asInt(), stored);
        // Without the fault the same click takes.
        ASSERT_TRUE(h->Driver().Click(c.option));
        EXPECT_NE(option->IsSelected(), before);
    }
}

}  // namespace

namespace {

// Where the library's start ends, and what the page says: the lighting works
// whatever the audio library does.
struct AudioStateCase {
    // What each field holds: a label, the value given to ZENTOR_OSCONF, an optional fault for the
    // simulated headset (nullptr for none), and the audio state to wait for. It also holds the
    // resource key of the note shown and whether the equaliser and the microphone slider are
    // enabled.
    const char* what;
    const char* backend;
    const char* fault;
    devices::AudioState state;
    const char* note;
    bool equaliser;
    bool microphone;
};

// Lets gtest print a case by its label in failure messages.
void PrintTo(const AudioStateCase& c, std::ostream* os) {
    *os << c.what;
}

// No shared setup: each case must set its fault and the library environment before its own window
// is made.
class HeadsetAudioStateWindowTest : public ::testing::TestWithParam<AudioStateCase> {};

TEST_P(HeadsetAudioStateWindowTest, ThePageSaysWhatTheAudioLibraryOffersAndTheLightingWorks) {
    const AudioStateCase& c = GetParam();
    Watchdog watchdog(60s, c.what);
    // The "no headset" case needs a machine with no sound cards, so it is skipped where
    // /proc/asound exists.
    if (std::string(c.backend) == "alsa" && std::filesystem::exists("/proc/asound")) {
        GTEST_SKIP() << "this machine has sound cards; the case is for one without";
    }
    // The reset comes before the fault, so the fault lands on a fresh simulated headset.
    headsettest::ResetSimulatedHeadset();
    if (c.fault != nullptr) {
        ASSERT_EQ(SimCommand(c.fault), "ok");
    }
    // Set before the devices and the window are made, so the window starts with this backend.
    platform::SetLibraryEnvironment("ZENTOR_OSCONF", c.backend);
    auto simulated = std::make_unique<app::SimulatedDevices>();
    ASSERT_TRUE(simulated->Install("headset"));
    auto h = std::make_unique<MainWndHarness>();
    ASSERT_TRUE(h->WaitShown());
    pages::CVexmoorVO6533Device* page = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        // Reads the selected page rather than scanning the strip, and waits until its audio state
        // is the one the case expects.
        page = dynamic_cast<pages::CVexmoorVO6533Device*>(h->wnd->Strip().SelectedPage());
        return page != nullptr && page->Headset()->AudioStatus() == c.state;
    }));
    ASSERT_TRUE(h->Settle());
    // The lighting worker runs whatever state the audio library ended in.
    EXPECT_TRUE(page->Session().IsLightWorkerRunning());
    ASSERT_TRUE(h->Driver().Click("6533_voice_Op_tab"));
    DuiLib::CControlUI* note = h->Driver().Find("hs_audio_note");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->IsVisible());
    EXPECT_EQ(note->GetText(), DuiLib::CResourceManager::GetInstance().Translate(c.note));
    EXPECT_EQ(h->Driver().Find("6533_eq_option_1")->IsEnabled(), c.equaliser);
    EXPECT_EQ(h->Driver().Find("6533_MicIn_slider")->IsEnabled(), c.microphone);
    // The window is released before the simulated devices, as in the fixture's TearDown.
    h.reset();
    simulated.reset();
}

const AudioStateCase kAudioStates[] = {
    {"no headset among the sound cards", "alsa", nullptr, devices::AudioState::kNoHeadset,
     "hs_audio_no_headset", false, false},
    {"the library does not start", "simulated", "fault init", devices::AudioState::kInitFailed,
     "hs_audio_init_failed", false, false},
    {"a driver with some of the features", "simulated", "fault features 5",
     devices::AudioState::kReady, "hs_audio_partial", false, true},
};

// Test names join the backend and the case's index, giving alsa_0, simulated_1 and simulated_2.
INSTANTIATE_TEST_SUITE_P(States, HeadsetAudioStateWindowTest, ::testing::ValuesIn(kAudioStates),
                         [](const ::testing::TestParamInfo<AudioStateCase>& info) {
                             return std::string(info.param.backend) + "_" +
                                    std::to_string(info.index);
                         });

}  // namespace
