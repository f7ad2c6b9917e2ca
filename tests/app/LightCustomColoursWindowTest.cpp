// The lighting editor in the real main window with simulated devices, the
// parts beyond the single settings: the keyboard's custom colour groups
// painted with the mouse, the audio panel, sliders dragged, and the
// same-mode button with more than one device.
#include <array>
#include <set>

#include "LightEditorFixture.h"

namespace {

using namespace std::chrono_literals;
using namespace lighttest;
using testing_support::Watchdog;

constexpr int kCustomMode = 20;
constexpr std::size_t kGroupStride = 512;
constexpr uint8_t kCmdWriteParam = 0x06;
constexpr uint8_t kCmdWriteCustomLight = 0x0B;

using Rgb = std::array<int, 3>;

class CustomColoursTest : public LightEditorWindowTest {
protected:
    // The colour of a key position in a group of the saved profile.
    Rgb Saved(int group, int position) {
        const Json::Value c = ProfileEntry()["CustomLightMode"]["LightColorInfo"][group][position];
        return {c["Red"].asInt(), c["Green"].asInt(), c["Blue"].asInt()};
    }
    // The colour of a key position in a group of the keyboard's memory.
    Rgb OnKeyboard(int group, int position) {
        EXPECT_TRUE(h->Settle());
        const int led = Keyboard()->Keyboard().Tables().ledMap[static_cast<std::size_t>(position)];
        const std::size_t at = static_cast<std::size_t>(group) * kGroupStride + 3u * led;
        const std::vector<uint8_t>& area = Firmware().CustomLight();
        return {area[at], area[at + 1], area[at + 2]};
    }
    int Requests(uint8_t command) {
        EXPECT_TRUE(h->Settle());
        int n = 0;
        for (const std::vector<uint8_t>& r : Firmware().Requests()) {
            n += r.size() > 3 && r[3] == command ? 1 : 0;
        }
        return n;
    }
};

const Rgb kWhite = {255, 255, 255};
const Rgb kGreen = {0, 255, 0};
const Rgb kBlue = {0, 0, 255};
const Rgb kBlack = {0, 0, 0};

// A rubber band over six keys fills them in the chosen group, a click on a
// key paints that key alone; the profile file and the keyboard's group area
// both hold the painted colours, the other keys keep theirs.
TEST_F(CustomColoursTest, DragAndClickPaintTheGroupInTheProfileAndTheKeyboard) {
    Watchdog watchdog(90s, "custom colours painted");
    ASSERT_TRUE(h->Driver().SelectItem("light_combo_modeSelect", kCustomMode));
    ASSERT_TRUE(h->Driver().SelectItem("light_combo_custommodeSelect", 1));
    EXPECT_EQ(ProfileEntry()["CustomLightMode"]["CustomLightModeGroupIndex"].asInt(), 1);
    // The default profile's second group is red.
    const Rgb unpainted = Saved(1, 0);
    EXPECT_NE(unpainted, kGreen);
    EXPECT_EQ(OnKeyboard(1, 0), unpainted) << "the group reached the keyboard when chosen";
    ASSERT_TRUE(h->Driver().Click("color_option_3"));

    // From the gap left of F1 to the gap right of "3": F1-F3 and 2-4.
    ASSERT_TRUE(h->Settle());
    Firmware().ClearRequests();
    DuiLib::CUiTestDriver mouse = h->Driver();
    ASSERT_TRUE(mouse.Press("keyboard_device_key_light", DuiLib::UiPoint{142, 10}));
    ASSERT_TRUE(mouse.MoveTo("keyboard_device_key_light", DuiLib::UiPoint{200, 60}));
    ASSERT_TRUE(mouse.MoveTo("keyboard_device_key_light", DuiLib::UiPoint{250, 90}));
    mouse.Release();
    EXPECT_EQ(Requests(kCmdWriteCustomLight) > 0, true) << "the group was written";
    const std::set<int> dragged = {1, 2, 3, 23, 24, 25};
    for (int p : {0, 1, 2, 3, 4, 22, 23, 24, 25, 26, 43}) {
        SCOPED_TRACE("position " + std::to_string(p));
        const Rgb expected = dragged.count(p) != 0 ? kGreen : unpainted;
        EXPECT_EQ(Saved(1, p), expected);
        EXPECT_EQ(OnKeyboard(1, p), expected);
    }
    EXPECT_EQ(Saved(0, 1), kWhite) << "another group (white) is untouched";

    ASSERT_TRUE(h->Driver().Click("color_option_5"));
    ASSERT_TRUE(h->Driver().Click("key_43"));
    EXPECT_EQ(Saved(1, 43), kBlue);
    EXPECT_EQ(OnKeyboard(1, 43), kBlue);
    EXPECT_EQ(Saved(1, 44), unpainted);
    EXPECT_EQ(Saved(1, 2), kGreen) << "the keys painted before keep their colour";
    const auto light = Keyboard()->Picture().LightKey(43);
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return light->GetKeyLightColor() == 0xFF0000u; }))
        << "the picture shows the painted key";
}

// The fill and clear buttons; a click outside the custom colour mode paints
// nothing; a group the keyboard does not have is refused.
TEST_F(CustomColoursTest, FillClearOtherModesAndGroupsBeyondTheCount) {
    Watchdog watchdog(90s, "custom colour group fill");
    ASSERT_TRUE(h->Driver().SelectItem("light_combo_modeSelect", kCustomMode));
    ASSERT_TRUE(h->Driver().SelectItem("light_combo_custommodeSelect", 2));
    ASSERT_TRUE(h->Driver().Click("color_option_5"));
    ASSERT_TRUE(h->Driver().Click("custom_bright_color_btn"));
    for (int p : {0, 64, 108}) {
        EXPECT_EQ(Saved(2, p), kBlue) << p;
        EXPECT_EQ(OnKeyboard(2, p), kBlue) << p;
    }
    ASSERT_TRUE(h->Driver().Click("custom_off_color_btn"));
    for (int p : {0, 64, 108}) {
        EXPECT_EQ(Saved(2, p), kBlack) << p;
        EXPECT_EQ(OnKeyboard(2, p), kBlack) << p;
    }

    EXPECT_FALSE(Keyboard()->Keyboard().SetCustomGroup(5));
    EXPECT_FALSE(Keyboard()->Keyboard().SetCustomGroup(-1));
    EXPECT_EQ(Page().customGroup, 2);
    EXPECT_EQ(ProfileEntry()["CustomLightMode"]["CustomLightModeGroupIndex"].asInt(), 2);

    ASSERT_TRUE(h->Driver().SelectItem("light_combo_modeSelect", 6));
    ASSERT_TRUE(h->Driver().Click("color_option_3"));
    ASSERT_TRUE(h->Settle());
    Firmware().ClearRequests();
    ASSERT_TRUE(h->Driver().Click("key_64"));
    EXPECT_EQ(Saved(2, 64), kBlack);
    EXPECT_EQ(Requests(kCmdWriteCustomLight), 0);
}

// Dragging a slider shows the level on the picture at once and leaves the
// profile and the keyboard alone; letting go stores, saves and writes once.
TEST_F(CustomColoursTest, ASliderDragPreviewsAndWritesOnceOnRelease) {
    Watchdog watchdog(60s, "slider drag");
    ASSERT_TRUE(h->Driver().SelectItem("light_combo_modeSelect", 6));
    Slide("deng_light_slider", 0);
    ASSERT_EQ(LightInfo()["Light"].asInt(), 0);
    auto* slider = h->Driver().Find<DuiLib::CSliderUI>("deng_light_slider");
    const int width = slider->GetPos().Width();
    const int middle = slider->GetPos().Height() / 2;
    const auto light = Keyboard()->Picture().LightKey(64);
    ASSERT_NE(light, nullptr);
    ASSERT_TRUE(h->Settle());
    Firmware().ClearRequests();

    DuiLib::CUiTestDriver mouse = h->Driver();
    ASSERT_TRUE(mouse.Press("deng_light_slider", DuiLib::UiPoint{1, middle}));
    for (int step = 1; step <= 4; ++step) {
        ASSERT_TRUE(
            mouse.MoveTo("deng_light_slider", DuiLib::UiPoint{width * step / 4 - 1, middle}));
    }
    EXPECT_TRUE(WaitUntil([&] { return light->GetKeyLightAlpha() == 255; }))
        << "the picture shows the new brightness while dragging";
    EXPECT_EQ(Page().light, 0) << "the user's lighting is taken only when the slider is let go";
    EXPECT_EQ(Requests(kCmdWriteParam), 0);
    EXPECT_EQ(LightInfo()["Light"].asInt(), 0);
    EXPECT_EQ(Block(kBrightness), 0);

    mouse.Release();
    EXPECT_EQ(Page().light, 4);
    EXPECT_EQ(Requests(kCmdWriteParam), 1);
    EXPECT_EQ(LightInfo()["Light"].asInt(), 4);
    EXPECT_EQ(Block(kBrightness), 4);
}

// The audio panel of the audio mode: each control changes its setting in
// the profile, and the panel shows the colour being edited.
TEST_F(CustomColoursTest, AudioPanelSettingsReachTheProfile) {
    Watchdog watchdog(90s, "audio panel");
    constexpr int kAudioMode = 29;
    ASSERT_TRUE(h->Driver().SelectItem("light_combo_modeSelect", kAudioMode));
    auto audio = [&](const char* member) {
        return ProfileEntry()["AudioLightInfo"][member].asInt();
    };
    auto* palette = h->Driver().Find<DuiLib::CColorPaletteUI>("deng_audioColor_Pallet");
    ASSERT_NE(palette, nullptr);
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* member;
        int value;
    };
    const Case cases[] = {
        {"mode", [&] { h->Driver().SelectItem("light_combo_audiomodeSelect", 2); }, "AudioMode", 2},
        {"background edited", [&] { h->Driver().Click("audio_BkColor_check"); }, "ColorTypeFlags",
         0},
        {"typed blue", [&] { Type("deng_audioedit_B", "7"); }, "BkColorB", 7},
        {"foreground edited", [&] { h->Driver().Click("audio_FgColor_check"); }, "ColorTypeFlags",
         1},
        {"preset green", [&] { h->Driver().Click("audiocolor_option_1"); }, "FgColorG", 255},
        {"preset green, no red", [] {}, "FgColorR", 0},
        {"background kept", [] {}, "BkColorB", 7},
        {"seven colours on",
         [&] {
             if (!h->Driver().Find<DuiLib::COptionUI>("deng_7audiocolor_check")->IsSelected()) {
                 h->Driver().Click("deng_7audiocolor_check");
             }
         },
         "7ColorFlags", 1},
        {"typed red",
         [&] {
             Type("deng_audioedit_R", "300");
             EXPECT_EQ(h->Driver().Find("deng_audioedit_R")->GetText(), "255");
         },
         "FgColorR", 255},
        {"typed red ends seven colours", [] {}, "7ColorFlags", 0},
        {"palette",
         [&] {
             palette->SetSelectColor(0xFF102030);
             h->wnd->GetPaintManager().SendNotify(palette, "colorchanged");
         },
         "FgColorB", 0x30},
        {"background off", [&] { h->Driver().Click("Close_bkColor_btn"); }, "BkColorB", 0},
        {"foreground kept", [] {}, "FgColorR", 0x10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(audio(c.member), c.value);
    }
    EXPECT_EQ(h->Driver().Find("deng_audioedit_R")->GetText(), "16");
    EXPECT_EQ(h->Driver().Find("deng_audiocolordp_btn")->GetBkColor(), 0xFF102030u);
    ASSERT_TRUE(h->Driver().Click("audio_BkColor_check"));
    EXPECT_EQ(h->Driver().Find("deng_audioedit_B")->GetText(), "0")
        << "the panel shows the background's components";
    EXPECT_FALSE(h->Driver().Find("deng_7audiocolor_check")->IsEnabled())
        << "seven colours are for the foreground";
    ASSERT_TRUE(h->Driver().SelectItem("light_combo_audiomodeSelect", 3));
    EXPECT_FALSE(h->Driver().Find("light_audiocolor_layout")->IsEnabled())
        << "the fourth style takes no colour";
}

class SameModeTest : public LightEditorWindowTest {
protected:
    const char* Devices() const override { return "keyboard,mouse"; }
};

// With two devices shown the keyboard's editor offers the same-mode button in
// the modes that can run in step; in other modes it is hidden.
TEST_F(SameModeTest, TheButtonIsOfferedWithTwoDevicesInItsModes) {
    Watchdog watchdog(60s, "same mode");
    auto& strip = h->wnd->Strip();
    ASSERT_TRUE(WaitUntil(
        [&] {
            int first = 0;
            int shown = 0;
            strip.FirstShown(first, shown);
            return shown == 2;
        },
        5000));
    strip.ShowOption(strip.OptionIndexOf(Keyboard()), true, true);
    ASSERT_EQ(strip.SelectedPage(), Keyboard());
    DuiLib::CControlUI* same =
        h->wnd->GetPaintManager().FindSubControlByName(Keyboard(), "deng_same_mode");
    ASSERT_NE(same, nullptr);
    ASSERT_TRUE(h->Driver().SelectItem("light_combo_modeSelect", 5));
    EXPECT_TRUE(same->IsVisible());
    EXPECT_TRUE(same->IsEnabled());
    ASSERT_TRUE(h->Driver().SelectItem("light_combo_modeSelect", 1));
    EXPECT_FALSE(same->IsVisible());
}

// Every page's editor shows its own direction as chosen: the direction
// options of one page do not clear those of another, and a choice on one
// page leaves the other's as it was.
TEST_F(SameModeTest, EachPageShowsItsOwnDirection) {
    Watchdog watchdog(60s, "direction");
    auto& strip = h->wnd->Strip();
    std::vector<pages::CVexmoorUSBDevice*> pagesShown;
    ASSERT_TRUE(WaitUntil(
        [&] {
            pagesShown.clear();
            for (int i = 0; strip.Option(i) != nullptr; ++i) {
                pages::CVexmoorUSBDevice* page = strip.Option(i)->GetPage();
                if (page != nullptr && page->HasSession()) {
                    pagesShown.push_back(page);
                }
            }
            return pagesShown.size() == 2;
        },
        5000));
    ASSERT_TRUE(h->Settle());
    auto& pm = h->wnd->GetPaintManager();
    auto direction = [&pm](pages::CVexmoorUSBDevice* page, const char* name) {
        auto* option = dynamic_cast<DuiLib::COptionUI*>(pm.FindSubControlByName(page, name));
        EXPECT_NE(option, nullptr) << name;
        return option != nullptr && option->IsSelected();
    };
    auto expectShown = [&](const char* when) {
        for (pages::CVexmoorUSBDevice* page : pagesShown) {
            const bool left = direction(page, "deng_FXL_check");
            EXPECT_NE(left, direction(page, "deng_FXR_check")) << page->GetPageXml() << when;
            EXPECT_EQ(left, page->Session().Lighting().fx != 0) << page->GetPageXml() << when;
        }
    };
    expectShown(" at first");
    strip.ShowOption(strip.OptionIndexOf(Keyboard()), true, true);
    ASSERT_TRUE(h->Driver().SelectItem("light_combo_modeSelect", 1));
    ASSERT_TRUE(h->Driver().Click(direction(Keyboard(), "deng_FXL_check") ? "deng_FXR_check"
                                                                          : "deng_FXL_check"));
    ASSERT_TRUE(h->Settle());
    expectShown(" after a choice on the keyboard");
}

}  // namespace
