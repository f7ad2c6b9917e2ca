// The colour palette dialog opened by the real main window with a simulated
// mouse: a DPI stage's colour button opens it on the stage's colour, owned by
// the main window at its DPI, once at a time; OK gives the button the chosen
// colour, cancel leaves it. Every child window of the main window opens
// centred over it, wherever it is, not in the middle of the screen. The
// lighting editor's preset colours are the colour file's swatches.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>

#include "MainWndTestSupport.h"
#include "app/MainWndMessages.h"
#include "app/SimulatedDevices.h"
#include "lighting/ColorSelectWnd.h"
#include "lighting/LightControlUI.h"
#include "pages/VexmoorKeyboardDevice.h"
#include "pages/VexmoorMouseDevice.h"
#include "support/Watchdog.h"
#include "ui/MsgWnd.h"
#include "uilib/ButtonUI.h"
#include "uilib/MenuWnd.h"

namespace {

using namespace std::chrono_literals;
using apptest::MainWndHarness;
using apptest::WaitUntil;
using DuiLib::CPaintManagerUI;
using DuiLib::CUiTestDriver;
using testing_support::Watchdog;

constexpr uint32_t kStageColour = 0xFF112233;
constexpr uint32_t kShippedGreen = 0xFF00FF00;  // swatch 3 of the shipped colour file

class PaletteDialogWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        devices = std::make_unique<app::SimulatedDevices>();
        ASSERT_TRUE(devices->Install("mouse"));
        h = std::make_unique<MainWndHarness>();
        ASSERT_TRUE(h->WaitShown());
        ASSERT_TRUE(
            WaitUntil([&] { return Mouse() != nullptr && Mouse()->Mouse().Tables().read; }, 5000));
        // What first contact read is shown once it has all been read.
        ASSERT_TRUE(h->Settle());
        // The colour button of stage 2 on the mouse's pointer tab, in the
        // stage's colour.
        ASSERT_TRUE(h->Driver().Click("cursor_Op_tab"));
        h->Find("DPI_color_option_2")->SetBkColor(kStageColour);
        h->wnd->GetPaintManager().NeedUpdate();
        CUiTestDriver::ProcessEvents(50);
    }
    void TearDown() override {
        h.reset();
        devices.reset();
    }
    pages::CVexmoorMouseDevice* Mouse() {
        return dynamic_cast<pages::CVexmoorMouseDevice*>(h->wnd->Strip().SelectedPage());
    }
    // Runs inside the modal loop of the window of windowClass, once it shows.
    void WhenShown(const char* windowClass, std::function<void(CPaintManagerUI&)> act) {
        QTimer::singleShot(100, [this, windowClass, act] {
            CPaintManagerUI* pm = nullptr;
            ASSERT_TRUE(WaitUntil([&] {
                pm = CUiTestDriver::FindShownWindow(windowClass);
                return pm != nullptr;
            })) << windowClass
                << " did not show";
            act(*pm);
            ++acted;
        });
    }

    std::unique_ptr<app::SimulatedDevices> devices;
    std::unique_ptr<MainWndHarness> h;
    int acted = 0;
};

TEST_F(PaletteDialogWindowTest, AStageColourButtonOpensTheDialogAndOkSetsTheColour) {
    Watchdog watchdog(90s, "stage colour dialog");
    struct Row {
        const char* name;
        const char* leave;  // the dialog's button that ends it
        uint32_t after;     // the stage button's colour afterwards
    };
    for (const Row& row :
         {Row{"cancel", "laterbtn", kStageColour}, Row{"close", "closebtn", kStageColour},
          Row{"ok", "okbtn", kShippedGreen}}) {
        SCOPED_TRACE(row.name);
        WhenShown("ColorSelectWnd", [&](CPaintManagerUI& pm) {
            auto* dialog = dynamic_cast<lighting::CColorSelectWnd*>(
                DuiLib::CWindowWnd::FromHandle(pm.GetPaintWindow()));
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->GetOwner(), h->hwnd);
            EXPECT_EQ(pm.GetDPI(), h->wnd->GetPaintManager().GetDPI());
            EXPECT_EQ(dialog->GetColor(), kStageColour) << "it opened on another colour";
            EXPECT_FALSE(pm.FindControl("7color_layout")->IsVisible());
            EXPECT_TRUE(h->wnd->Aux().IsPaletteOpen());
            // A second click while it is open opens no second dialog.
            h->wnd->GetPaintManager().SendNotify(h->Find("DPI_color_option_2"), "click");
            int open = 0;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                open += widget->objectName() == "ColorSelectWnd" && widget->isVisible() ? 1 : 0;
            }
            EXPECT_EQ(open, 1);
            CUiTestDriver driver(pm);
            EXPECT_TRUE(driver.Click("color_option_3"));
            EXPECT_TRUE(driver.Click(row.leave));
        });
        ASSERT_TRUE(h->Driver().Click("DPI_color_option_2"));
        EXPECT_EQ(acted, 1);
        acted = 0;
        EXPECT_FALSE(h->wnd->Aux().IsPaletteOpen());
        EXPECT_EQ(h->Find("DPI_color_option_2")->GetBkColor(), row.after);
        // Slot 0's settings block in the mouse: stage 2's colour bytes.
        ASSERT_TRUE(h->Settle());
        const uint8_t* stage =
            devices->DeviceOf(sim::SimKind::kMouse)->Params().data() + 14 + 9 * 2;
        if (row.after == kShippedGreen) {
            EXPECT_EQ((std::array<int, 3>{stage[6], stage[7], stage[8]}),
                      (std::array<int, 3>{0x00, 0xFF, 0x00}));
        } else {
            EXPECT_NE((std::array<int, 3>{stage[6], stage[7], stage[8]}),
                      (std::array<int, 3>{0x00, 0xFF, 0x00}))
                << "cancel and close write nothing";
        }
        h->Find("DPI_color_option_2")->SetBkColor(kStageColour);
    }
}

// Each child window, opened while the main window stands away from the
// screen's middle, has its centre on the main window's centre (the spots are
// chosen so that each child fits on the screen there).
TEST_F(PaletteDialogWindowTest, ChildWindowsOpenCentredOverTheMainWindow) {
    Watchdog watchdog(120s, "child window placement");
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Row {
        const char* name;
        const char* windowClass;
        QPoint ownerCentre;  // from the work area's centre
        std::function<void()> open;
        const char* leave;
    };
    const Row rows[] = {
        {"settings",
         "SetWnd",
         {-60, -40},
         [&] { DuiLib::SendMessage(h->hwnd, app::kMsgOpenSettings); },
         "laterbtn"},
        {"about",
         "AboutWnd",
         {0, -10},
         [&] {
             DuiLib::SendMessage(
                 h->hwnd, app::kMsgMenuCommand,
                 reinterpret_cast<DuiLib::WPARAM>(new DuiLib::MenuCmd{"about_menu", "", ""}));
         },
         "closebtn"},
        {"message box",
         "MsgWnd",
         {-150, -100},
         [&] { ui::ShowMessage(h->hwnd, {}, "message_text_7", 96, true); },
         "cancel_btn"},
        {"palette",
         "ColorSelectWnd",
         {0, -10},
         [&] { ASSERT_TRUE(h->Driver().Click("DPI_color_option_2")); },
         "laterbtn"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QWidget* main = h->wnd->GetWidget();
        const QPoint spot = area.center() + row.ownerCentre;
        h->wnd->MoveTo(spot.x() - main->width() / 2, spot.y() - main->height() / 2);
        const QPoint centre = main->geometry().center();
        ASSERT_LE((centre - spot).manhattanLength(), 2);
        WhenShown(row.windowClass, [&](CPaintManagerUI& pm) {
            const QRect at = pm.GetHost()->geometry();
            EXPECT_LE((at.center() - centre).manhattanLength(), 2)
                << "centred at " << at.center().x() << "," << at.center().y() << " instead of "
                << centre.x() << "," << centre.y();
            EXPECT_EQ(DuiLib::CWindowWnd::FromHandle(pm.GetPaintWindow())->GetOwner(), h->hwnd);
            EXPECT_TRUE(CUiTestDriver(pm).Click(row.leave));
        });
        row.open();
        EXPECT_EQ(acted, 1);
        acted = 0;
    }
}

// The user's colour file decides the presets; they are drawn filled with
// their colour, and picking one gives the keyboard that colour.
TEST(LightPresetColours, ArePaintedFromTheColourFilesSwatches) {
    Watchdog watchdog(90s, "preset colours");
    std::string swatches;
    for (int i = 0; i < lighting::kColourSlotCount; ++i) {
        swatches += (i == 0 ? "" : ",") + std::string("{\"color\":\"") +
                    lighting::ColourText(0xFF102030u + static_cast<uint32_t>(i) * 0x010101u) +
                    "\"}";
    }
    app::SimulatedDevices devices;
    ASSERT_TRUE(devices.Install("keyboard"));
    MainWndHarness h(
        app::CMainWnd::TrayMode::kAvailable, {}, [&](const std::filesystem::path& data) {
            std::filesystem::create_directories(data / "Zentor Keyboard");
            std::ofstream(data / "Zentor Keyboard" / "color_option_info.config")
                << "{\"coloroptioninfo\":{\"palletDialogcoloroption\":[" << swatches << "]}}";
        });
    ASSERT_TRUE(h.WaitShown());
    auto keyboard = [&] {
        return dynamic_cast<pages::CVexmoorKeyboardDevice*>(h.wnd->Strip().SelectedPage());
    };
    ASSERT_TRUE(
        WaitUntil([&] { return keyboard() != nullptr && keyboard()->Keyboard().Tables().read; }));
    // What first contact read is shown once it has all been read.
    ASSERT_TRUE(h.Settle());
    auto* editor = h.Driver().Find<lighting::CLightControlUI>("LightControlItem");
    ASSERT_NE(editor, nullptr);
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(editor->GetOptionColour(n), 0xFF102030u + static_cast<uint32_t>(n) * 0x010101u)
            << "color_option_" << n;
    }
    const std::string png = (h.data.Path() / "main.png").string();
    ASSERT_TRUE(h.Driver().RenderPng(png));
    const QImage image(QString::fromStdString(png));
    const DuiLib::UiRect& at = h.Driver().Find("color_option_2")->GetPos();
    const int scale = h.wnd->GetPaintManager().GetDPI();
    const QPoint middle((at.left + at.right) / 2 * scale / 96,
                        (at.top + at.bottom) / 2 * scale / 96);
    EXPECT_EQ(image.pixel(middle), 0xFF122232u) << "the preset is not filled with its colour";

    ASSERT_TRUE(h.Driver().Click("color_option_2"));
    const profile::LightInfo light = keyboard()->Session().Lighting();
    EXPECT_EQ(light.red, 0x12);
    EXPECT_EQ(light.green, 0x22);
    EXPECT_EQ(light.blue, 0x32);
}

}  // namespace
