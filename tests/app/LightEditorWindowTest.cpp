// The lighting editor in the real main window with a simulated keyboard:
// every control changes its field of the page's settings, the profile file
// and the keyboard's settings block; typed colour components are clamped
// and rewritten; the sections follow the mode.
#include <QImage>

#include "LightEditorFixture.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using namespace lighttest;
using testing_support::Watchdog;

TEST_F(LightEditorWindowTest, EachControlChangesItsFieldTheProfileAndTheKeyboard) {
    Watchdog watchdog(90s, "lighting editor controls");
    // Wave: colour, speed and direction all on (picked from another mode, so
    // that it is a change).
    ASSERT_TRUE(h->Driver().SelectItem("light_combo_modeSelect", 7));
    ASSERT_TRUE(h->Driver().SelectItem("light_combo_modeSelect", 1));
    EXPECT_EQ(Page().selectItem, 1);
    EXPECT_EQ(LightInfo()["SelectItem"].asInt(), 1);
    const uint8_t waveCode = Block(kMode);
    ASSERT_TRUE(h->Driver().SelectItem("light_combo_modeSelect", 7));
    EXPECT_EQ(LightInfo()["SelectItem"].asInt(), 7);
    EXPECT_NE(Block(kMode), waveCode) << "the keyboard runs the new mode";
    ASSERT_TRUE(h->Driver().SelectItem("light_combo_modeSelect", 1));
    EXPECT_EQ(Block(kMode), waveCode);

    struct Case {
        const char* what;
        std::function<void()> act;
        const char* member;
        int profile;
        std::size_t offset;
        int device;
    };
    const Case cases[] = {
        {"brightness", [&] { Slide("deng_light_slider", 2); }, "Light", 2, kBrightness, 2},
        {"speed", [&] { Slide("deng_speed_slider", 3); }, "Speed", 3, kSpeedInverse, 1},
        {"right to left", [&] { h->Driver().Click("deng_FXL_check"); }, "Fx", 1, kFx, 1},
        {"left to right", [&] { h->Driver().Click("deng_FXR_check"); }, "Fx", 0, kFx, 0},
        // The seven colours on (the default profile may have them on).
        {"seven colours",
         [&] {
             if (Editor()->GetSevenColour()) {
                 h->Driver().Click("deng_7color_check");
             }
             h->Driver().Click("deng_7color_check");
         },
         "MultiColor", 1, kMultiColour, 1},
        {"preset green", [&] { h->Driver().Click("color_option_3"); }, "Green", 255, kGreen, 255},
        {"typed red", [&] { Type("deng_edit_R", "200"); }, "Red", 200, kRed, 200},
        {"typed blue", [&] { Type("deng_edit_B", "17"); }, "Blue", 17, kBlue, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(LightInfo()[c.member].asInt(), c.profile);
        EXPECT_EQ(Block(c.offset), c.device);
    }
    EXPECT_EQ(Page().light, 2);
    EXPECT_EQ(Page().speed, 3);
    EXPECT_EQ(Page().multiColor, 0) << "a preset colour ends the seven colours";
    EXPECT_EQ(Block(kMultiColour), 0);
    EXPECT_EQ(h->Driver().Find("deng_colordp_btn")->GetBkColor(), 0xFFC8FF11u)
        << "the colour button shows the typed colour";

    // A colour picked in the palette.
    auto* palette = h->Driver().Find<DuiLib::CColorPaletteUI>("deng_Color_Pallet");
    ASSERT_NE(palette, nullptr);
    palette->SetSelectColor(0xFF102030);
    h->wnd->GetPaintManager().SendNotify(palette, "colorchanged");
    EXPECT_EQ(Block(kRed), 0x10);
    EXPECT_EQ(Block(kGreen), 0x20);
    EXPECT_EQ(Block(kBlue), 0x30);
    EXPECT_EQ(Editor()->GetColourText(1), "32");
    EXPECT_EQ(LightInfo()["Blue"].asInt(), 0x30);
}

// The keyboard's sub-mode list and custom colour group list.
TEST_F(LightEditorWindowTest, SubModeAndCustomGroupReachTheProfileAndTheKeyboard) {
    Watchdog watchdog(60s, "sub-mode and custom group");
    constexpr std::size_t kSubMode = 18;
    constexpr std::size_t kCustomGroup = 25;
    ASSERT_TRUE(h->Driver().SelectItem("light_combo_modeSelect", 17));
    ASSERT_TRUE(h->Driver().SelectItem("light_combo_ZZCCmodeSelect", 3));
    EXPECT_EQ(LightInfo()["ZZCCLedMode"].asInt(), 3);
    EXPECT_EQ(Block(kSubMode), 3);
    ASSERT_TRUE(h->Driver().SelectItem("light_combo_modeSelect", 20));
    ASSERT_TRUE(h->Driver().SelectItem("light_combo_custommodeSelect", 2));
    EXPECT_EQ(Page().customGroup, 2);
    EXPECT_EQ(LightInfo()["CustomGroup"].asInt(), 2);
    EXPECT_EQ(Block(kCustomGroup), 2);
}

// Typed components: digits as far as they go, however many, within 0..255;
// the edit shows what was taken when it differs from what was typed.
TEST_F(LightEditorWindowTest, TypedColourComponentsAreClampedAndShown) {
    Watchdog watchdog(60s, "typed colour components");
    ASSERT_TRUE(h->Driver().SelectItem("light_combo_modeSelect", 1));
    const struct {
        const char* edit;
        const char* typed;
        int stored;
        const char* shown;
    } cases[] = {
        {"deng_edit_R", "300", 255, "255"},
        {"deng_edit_G", "99999999999999999999", 255, "255"},
        {"deng_edit_B", "", 0, "0"},
        {"deng_edit_R", "12", 12, "12"},
        {"deng_edit_G", "4294967296", 255, "255"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " " + c.typed);
        Type(c.edit, c.typed);
        const std::size_t offset = c.edit[10] == 'R' ? kRed : c.edit[10] == 'G' ? kGreen : kBlue;
        EXPECT_EQ(Block(offset), c.stored);
        EXPECT_EQ(h->Driver().Find(c.edit)->GetText(), c.shown);
    }
}

// The current-colour square is filled with the colour picked, not only
// framed by a button's look.
TEST_F(LightEditorWindowTest, TheCurrentColourSquareIsFilledWithTheColour) {
    Watchdog watchdog(60s, "colour square");
    ASSERT_TRUE(h->Driver().SelectItem("light_combo_modeSelect", 1));
    ASSERT_TRUE(h->Driver().Click("color_option_4"));
    ASSERT_TRUE(h->Settle());
    DuiLib::CControlUI* square = h->Driver().Find("deng_colordp_btn");
    ASSERT_NE(square, nullptr);
    ASSERT_EQ(square->GetBkColor(), 0xFF00FFFFu);
    const testing_support::TempFolder folder;
    const std::string png = (folder.Path() / "window.png").string();
    ASSERT_TRUE(h->wnd->GetPaintManager().RenderToPng(png));
    const QImage image(QString::fromStdString(png));
    const double scale = h->wnd->GetPaintManager().GetScale();
    const DuiLib::UiRect& rc = square->GetPos();
    const QPoint centre(static_cast<int>((rc.left + rc.right) / 2 * scale),
                        static_cast<int>((rc.top + rc.bottom) / 2 * scale));
    EXPECT_EQ(image.pixelColor(centre), QColor(0, 0xFF, 0xFF));
}

// The sections follow the mode of the keyboard.
TEST_F(LightEditorWindowTest, TheSectionsFollowTheMode) {
    Watchdog watchdog(60s, "sections by mode");
    auto shown = [&](const char* name) { return h->Driver().Find(name)->IsVisible(); };
    auto enabled = [&](const char* name) { return h->Driver().Find(name)->IsEnabled(); };
    ASSERT_TRUE(h->Driver().SelectItem("light_combo_modeSelect", 17));
    EXPECT_FALSE(shown("deng_speed_layout"));
    EXPECT_TRUE(shown("light_combo_ZZCCmodeSelectLayout"));
    EXPECT_FALSE(enabled("light_color_layout"));
    ASSERT_TRUE(h->Driver().SelectItem("light_combo_modeSelect", 1));
    EXPECT_TRUE(shown("deng_speed_layout"));
    EXPECT_FALSE(shown("light_combo_ZZCCmodeSelectLayout"));
    EXPECT_TRUE(enabled("light_color_layout"));
    EXPECT_TRUE(enabled("deng_fx_layout"));
    ASSERT_TRUE(h->Driver().SelectItem("light_combo_modeSelect", 20));
    EXPECT_TRUE(shown("lightcustom_layout"));
    EXPECT_FALSE(enabled("deng_7color_check"));
    ASSERT_TRUE(h->Driver().SelectItem("light_combo_modeSelect", 29));
    EXPECT_TRUE(shown("light_combo_AudiomodeSelectLayout"));
    EXPECT_EQ(h->Driver().Find<DuiLib::CTabLayoutUI>("light_color_tablayout")->GetCurSel(), 1);
    ASSERT_TRUE(h->Driver().SelectItem("light_combo_modeSelect", 5));
    EXPECT_EQ(h->Driver().Find<DuiLib::CTabLayoutUI>("light_color_tablayout")->GetCurSel(), 0);
    EXPECT_FALSE(enabled("deng_fx_layout"));
    // One device: the same-mode button stays hidden and disabled even in a
    // mode that allows it.
    EXPECT_FALSE(shown("deng_same_mode"));
    EXPECT_FALSE(enabled("deng_same_mode"));
}

}  // namespace
