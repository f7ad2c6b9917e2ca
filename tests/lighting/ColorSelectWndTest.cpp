// The colour palette dialog on the shipped skin, offscreen, driven inside its
// modal loop as a user would: what each way of choosing returns, what each way
// of leaving returns, the collected colours kept across two openings through
// the colour file, the typed components, and a layout without the palette.
#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>

#include "lighting/ColorSelectWnd.h"
#include "profile/JsonFile.h"
#include "support/QtApp.h"
#include "support/TempFolder.h"
#include "support/Watchdog.h"
#include "uilib/ColorPaletteUI.h"
#include "uilib/OptionUI.h"
#include "uilib/ResourceManager.h"
#include "uilib/UiApplication.h"
#include "uilib/UiTestDriver.h"

namespace {

using namespace std::chrono_literals;
using DuiLib::CUiTestDriver;
using lighting::CColorSelectWnd;

constexpr uint32_t kStart = 0xFF102030;
// Swatch 0 and 3 of the shipped colour file.
constexpr uint32_t kShippedRed = 0xFFFF0000;
constexpr uint32_t kShippedGreen = 0xFF00FF00;

class ColorSelectWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::EnsureApp();
        DuiLib::CPaintManagerUI::SetResourcePath(
            (std::filesystem::path(ZENTOR_SOURCE_DIR) / "skin").string() + "/");
        auto& resources = DuiLib::CResourceManager::GetInstance();
        ASSERT_TRUE(resources.LoadResource("res.xml"));
        ASSERT_TRUE(resources.LoadLanguage("lan_en.xml"));
    }
    void TearDown() override { DuiLib::CResourceManager::GetInstance().Release(); }

    lighting::ColourOptionFile File() const {
        return {
            folder / "color_option_info.config",
            std::filesystem::path(ZENTOR_SOURCE_DIR) / "DefaultData" / "color_option_info.config"};
    }
    // Opens a dialog on kStart and runs act inside its modal loop once it has
    // initialised; returns what ShowModal returned. colour: GetColor after.
    DuiLib::UINT Run(const std::function<void(CColorSelectWnd&, CUiTestDriver&)>& act,
                     uint32_t* colour = nullptr, const std::string& skin = {}) {
        CColorSelectWnd dialog(File());
        if (!skin.empty()) {
            dialog.SetSkinFile(skin);
        }
        EXPECT_TRUE(dialog.Create({}, "PalletDialog", DuiLib::WS_POPUP, DuiLib::WS_EX_TOOLWINDOW, 0,
                                  0, 800, 572));
        dialog.SetColor(kStart);
        bool acted = false;
        QTimer::singleShot(20, [&] {
            CUiTestDriver::ProcessEvents(10);
            CUiTestDriver driver(dialog.GetPaintManager());
            act(dialog, driver);
            acted = true;
        });
        const DuiLib::UINT result = dialog.ShowModal();
        EXPECT_TRUE(acted) << "the dialog closed before it was used";
        if (colour != nullptr) {
            *colour = dialog.GetColor();
        }
        return result;
    }
    // Replaces an edit's text by typing and leaves the edit.
    static void Type(CUiTestDriver& driver, const std::string& name, const std::string& text) {
        DuiLib::CControlUI* edit = driver.Find(name);
        ASSERT_NE(edit, nullptr) << name;
        ASSERT_TRUE(driver.Focus(name));
        edit->SetPlainText("");
        ASSERT_TRUE(driver.TypeText(name, text));
        ASSERT_TRUE(driver.Focus(name == "color_edit_g" ? "color_edit_r" : "color_edit_g"));
    }
    static std::string Text(CUiTestDriver& driver, const std::string& name) {
        DuiLib::CControlUI* control = driver.Find(name);
        return control != nullptr ? control->GetText() : "(missing)";
    }

    testing_support::TempFolder folder;
    testing_support::Watchdog watchdog{60s, "palette dialog"};
};

TEST_F(ColorSelectWndTest, EachWayOfChoosingReturnsItsColourOnOk) {
    struct Row {
        const char* name;
        std::function<uint32_t(CColorSelectWnd&, CUiTestDriver&)> choose;  // gives the colour
    };
    const Row rows[] = {
        {"swatch",
         [](CColorSelectWnd&, CUiTestDriver& d) {
             EXPECT_TRUE(d.Click("color_option_3"));
             return kShippedGreen;
         }},
        {"typed components",
         [](CColorSelectWnd&, CUiTestDriver& d) {
             Type(d, "color_edit_r", "300");
             Type(d, "color_edit_g", "");
             Type(d, "color_edit_b", "7");
             EXPECT_EQ(Text(d, "color_edit_r"), "255");
             EXPECT_EQ(Text(d, "color_edit_g"), "0");
             EXPECT_EQ(Text(d, "color_edit_b"), "7");
             return 0xFFFF0007u;
         }},
        {"palette",
         [](CColorSelectWnd&, CUiTestDriver& d) {
             auto* palette = d.Find<DuiLib::CColorPaletteUI>("Pallet");
             EXPECT_NE(palette, nullptr);
             EXPECT_TRUE(d.Press("Pallet", DuiLib::UiPoint{40, 60}));
             d.Release();
             const uint32_t picked = palette->GetSelectColor();
             EXPECT_NE(picked, kStart);
             EXPECT_EQ(Text(d, "color_edit_r"), std::to_string(picked >> 16 & 0xFF));
             return picked;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        uint32_t expected = 0;
        uint32_t colour = 0;
        const DuiLib::UINT result = Run(
            [&](CColorSelectWnd& dialog, CUiTestDriver& d) {
                expected = row.choose(dialog, d);
                DuiLib::CControlUI* preview = d.Find("color_show_btn");
                ASSERT_NE(preview, nullptr);
                EXPECT_EQ(preview->GetBkColor(), expected) << "the preview shows another colour";
                EXPECT_TRUE(d.Click("okbtn"));
            },
            &colour);
        EXPECT_EQ(result, CColorSelectWnd::kColourChosen);
        EXPECT_EQ(colour, expected);
    }
}

// Cancel, the close button, the system's close command and the window
// system's close all return 0 and leave the colour; none of them ends the
// program.
TEST_F(ColorSelectWndTest, EveryOtherWayOutReturnsZeroAndKeepsTheProgram) {
    struct Row {
        const char* name;
        std::function<void(CColorSelectWnd&, CUiTestDriver&)> leave;
    };
    const Row rows[] = {
        {"cancel", [](CColorSelectWnd&, CUiTestDriver& d) { EXPECT_TRUE(d.Click("laterbtn")); }},
        {"close button",
         [](CColorSelectWnd&, CUiTestDriver& d) { EXPECT_TRUE(d.Click("closebtn")); }},
        {"system close",
         [](CColorSelectWnd& w, CUiTestDriver&) {
             w.SendMessage(DuiLib::WM_SYSCOMMAND, DuiLib::SC_CLOSE);
         }},
        {"window system close", [](CColorSelectWnd& w, CUiTestDriver&) { w.GetWidget()->close(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const unsigned quits = uilib::CUiApplication::QuitRequests();
        uint32_t colour = 0;
        const DuiLib::UINT result = Run(
            [&](CColorSelectWnd& w, CUiTestDriver& d) {
                EXPECT_TRUE(d.Click("color_option_0"));
                EXPECT_EQ(w.GetColor(), kShippedRed);
                row.leave(w, d);
            },
            &colour);
        EXPECT_EQ(result, CColorSelectWnd::kClosed);
        EXPECT_EQ(uilib::CUiApplication::QuitRequests(), quits) << "the program was told to end";
        // The caller looks at the colour only on OK; the dialog reports the
        // last one picked.
        EXPECT_EQ(colour, kShippedRed);
    }
}

// An empty slot picked, then a swatch: the slot takes the swatch's colour and
// keeps it in the colour file; the next opening shows it, and picking it
// returns it on OK although the dialog opened on another colour.
TEST_F(ColorSelectWndTest, ACollectedColourIsKeptAcrossOpenings) {
    Run([](CColorSelectWnd&, CUiTestDriver& d) {
        EXPECT_EQ(d.Find("collect_color_option_2")->GetUserData(), "0");
        EXPECT_TRUE(d.Click("collect_color_option_2"));
        EXPECT_TRUE(d.Click("color_option_3"));
        DuiLib::CControlUI* slot = d.Find("collect_color_option_2");
        EXPECT_EQ(slot->GetUserData(), "1");
        EXPECT_EQ(slot->GetBkColor(), kShippedGreen);
        EXPECT_TRUE(d.Click("laterbtn"));
    });
    const Json::Value stored = profile::ReadJsonFile(File().UserFile())["coloroptioninfo"];
    EXPECT_EQ(stored["palletDialogcollectcoloroption"][2]["color"].asString(), "FF00FF00");
    EXPECT_EQ(stored["palletDialogcollectcoloroption"][2]["UserData"].asString(), "1");
    EXPECT_EQ(stored["palletDialogcollectcoloroption"][3]["UserData"].asString(), "0");
    EXPECT_EQ(stored["palletDialogcoloroption_selectitem"].asInt(), 3);

    uint32_t colour = 0;
    const DuiLib::UINT result = Run(
        [](CColorSelectWnd&, CUiTestDriver& d) {
            DuiLib::CControlUI* slot = d.Find("collect_color_option_2");
            EXPECT_EQ(slot->GetUserData(), "1");
            EXPECT_EQ(slot->GetBkColor(), kShippedGreen);
            EXPECT_TRUE(d.Click("collect_color_option_2"));
            EXPECT_EQ(Text(d, "color_edit_g"), "255");
            EXPECT_TRUE(d.Click("okbtn"));
        },
        &colour);
    EXPECT_EQ(result, CColorSelectWnd::kColourChosen);
    EXPECT_EQ(colour, kShippedGreen);
}

TEST_F(ColorSelectWndTest, TheSevenColourOptionShowsTheCycleOnlyWhereItIsOffered) {
    Run([](CColorSelectWnd& w, CUiTestDriver& d) {
        w.SetSevenColorAvailable(1);
        ASSERT_TRUE(d.Click("7color"));
        EXPECT_EQ(w.GetSevenColor(), 1);
        EXPECT_EQ(d.Find("color_show_btn")->GetBkImage(), "common/base1.png");
        EXPECT_TRUE(d.Click("color_option_0"));
        EXPECT_EQ(w.GetSevenColor(), 0) << "a colour picked leaves the cycle on";
        EXPECT_EQ(d.Find("color_show_btn")->GetBkImage(), "");
        ASSERT_TRUE(d.Click("7color"));
        w.SetSevenColorAvailable(0);
        EXPECT_EQ(w.GetSevenColor(), 0);
        EXPECT_FALSE(d.Find("7color_layout")->IsVisible());
        EXPECT_FALSE(d.Click("7color"));
        EXPECT_TRUE(d.Click("laterbtn"));
    });
}

// A skin whose dialog has no palette: picking and OK still work; OK closes
// with kNoPalette, which is not a chosen colour.
TEST_F(ColorSelectWndTest, ALayoutWithoutThePaletteClosesWithoutAColour) {
    const std::string skin = R"(<Window size="400,200"><VerticalLayout name="root">
        <Button name="color_show_btn" height="40"/>
        <Option name="color_option_0" height="30" bkcolor="#FF0000FF" group="s"/>
        <Edit name="color_edit_r" height="30"/><Edit name="color_edit_g" height="30"/>
        <Button name="okbtn" height="30"/></VerticalLayout></Window>)";
    const DuiLib::UINT result = Run(
        [](CColorSelectWnd&, CUiTestDriver& d) {
            EXPECT_TRUE(d.Click("color_option_0"));
            Type(d, "color_edit_r", "12");
            EXPECT_EQ(d.Find("color_show_btn")->GetBkColor(), 0xFF0C0000u);
            EXPECT_TRUE(d.Click("okbtn"));
        },
        nullptr, skin);
    EXPECT_EQ(result, CColorSelectWnd::kNoPalette);
}

}  // namespace
