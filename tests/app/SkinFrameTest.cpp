// The skin palette on the shipped skin, offscreen: it opens below the skin
// button; its images, colours and reset change the main window's background
// (images are kept in "main.ini", colours are not), behind the device pages
// too; it closes at a press elsewhere; an image of the user's own is picked
// only once the palette is gone, a file that is not a readable image keeps
// the background and says so, and a good one is kept and worn again at the
// next start.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <filesystem>
#include <optional>
#include <string>

#include "MainWndTestSupport.h"
#include "app/SimulatedDevices.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Trace.h"
#include "support/TempFolder.h"
#include "support/Watchdog.h"
#include "ui/MsgWnd.h"
#include "ui/SkinChoice.h"
#include "uilib/FileDialog.h"
#include "uilib/TabLayoutUI.h"

namespace {

using namespace std::chrono_literals;
using apptest::MainWndHarness;
using apptest::WaitUntil;
using DuiLib::CPaintManagerUI;
using DuiLib::CUiTestDriver;
using testing_support::TempFolder;
using testing_support::Watchdog;

class SkinFrameTest : public ::testing::Test {
protected:
    void SetUp() override { StartWindow(); }
    void TearDown() override {
        DuiLib::CFileDialog::SetAnswerer({});
        ui::CMsgWnd::SetShowObserver({});
        h.reset();
    }
    // Every window of a test uses the test's user data folder: a second one
    // is the next start of the first.
    void StartWindow() {
        h = std::make_unique<MainWndHarness>(app::CMainWnd::TrayMode::kAvailable, m_data.Path());
        ASSERT_TRUE(h->WaitShown());
    }
    std::filesystem::path ChoiceFile() const {
        return m_data.Path() / "Zentor Keyboard" / "main.ini";
    }
    std::optional<std::string> Stored(const char* key) const {
        return platform::ReadIniValue(ChoiceFile(), "SKINIMAGE", key);
    }
    // Opens the palette with the skin button; its paint manager.
    CPaintManagerUI* OpenPalette() {
        EXPECT_TRUE(h->Driver().Click("skinbtn"));
        CPaintManagerUI* pm = nullptr;
        EXPECT_TRUE(WaitUntil([&] {
            pm = CUiTestDriver::FindShownWindow("UISkinFrame");
            return pm != nullptr;
        }));
        EXPECT_TRUE(h->wnd->Aux().IsSkinFrameOpen());
        return pm;
    }
    DuiLib::CControlUI* Root() { return h->Find("root"); }
    // The colour of the main window's body beside the no-device notice.
    uint32_t BodyColour() {
        const std::string png = (m_folder / "main.png").string();
        EXPECT_TRUE(h->wnd->GetPaintManager().RenderToPng(png));
        return QImage(QString::fromStdString(png)).pixel(20, 300) & 0xFFFFFF;
    }

    TempFolder m_data;
    TempFolder m_folder;
    // Installed by the tests that want devices; it outlives the window.
    app::SimulatedDevices m_devices;
    std::unique_ptr<MainWndHarness> h;
};

TEST_F(SkinFrameTest, ImagesColoursAndResetChangeTheBackgroundAndOnlyImagesAreKept) {
    Watchdog watchdog(40s, "skin palette");
    CPaintManagerUI* pm = OpenPalette();
    ASSERT_NE(pm, nullptr);
    // Right edge on the skin button's right edge, top on its bottom.
    const DuiLib::UiRect window = h->wnd->GetWindowRect();
    const DuiLib::UiRect& button = h->Find("skinbtn")->GetPos();
    const CPaintManagerUI& mainPm = h->wnd->GetPaintManager();
    const QRect at = pm->GetHost()->geometry();
    EXPECT_EQ(at.right() + 1, window.left + mainPm.ScaleValue(button.right));
    EXPECT_EQ(at.top(), window.top + mainPm.ScaleValue(button.bottom));

    CUiTestDriver palette(*pm);
    ASSERT_TRUE(palette.Click("skin_image_btn"));
    EXPECT_EQ(Root()->GetBkImage(), "backgrounds/bg_1.png");
    EXPECT_EQ(Root()->GetBkColor(), 0u);
    EXPECT_EQ(Stored("FLAGS"), "1");
    EXPECT_EQ(Stored("IMAGE"), "backgrounds/bg_1.png");
    const uint32_t imageColour = BodyColour();

    ASSERT_TRUE(palette.Click("skin_color"));
    EXPECT_EQ(pm->FindControl<DuiLib::CTabLayoutUI>("skin_tab")->GetCurSel(), 1);
    // The fifth colour, an oxblood no image of the skin has.
    auto swatches = pm->FindSubControlsByClass(pm->FindControl("skin_tab"), "Button");
    std::vector<DuiLib::CControlUI*> colours;
    for (DuiLib::CControlUI* swatch : swatches) {
        if (swatch->GetName() == "skin_color_btn") {
            colours.push_back(swatch);
        }
    }
    ASSERT_EQ(colours.size(), 12u);
    ASSERT_TRUE(colours[4]->Activate());
    EXPECT_EQ(Root()->GetBkColor(), 0xFF2A1D1Du);
    EXPECT_EQ(Root()->GetBkImage(), "");
    EXPECT_EQ(BodyColour(), 0x2A1D1Du);
    EXPECT_NE(imageColour, 0x2A1D1Du);
    EXPECT_EQ(Stored("IMAGE"), "backgrounds/bg_1.png") << "a colour changed main.ini";

    ASSERT_TRUE(palette.Click("skin_reset"));
    EXPECT_EQ(Root()->GetBkImage(), ui::kDefaultBackground);
    EXPECT_EQ(Stored("FLAGS"), "0");
    EXPECT_EQ(Stored("IMAGE"), ui::kDefaultBackground);
    ASSERT_TRUE(palette.Click("skin_image"));
    EXPECT_EQ(pm->FindControl<DuiLib::CTabLayoutUI>("skin_tab")->GetCurSel(), 0);

    // A press elsewhere (the palette holds the pointer, so it hears it)
    // closes the palette, and it goes.
    QWidget* host = pm->GetHost();
    const QPointF elsewhere(-40, host->height() + 40);
    QMouseEvent press(QEvent::MouseButtonPress, elsewhere, host->mapToGlobal(elsewhere),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(host, &press);
    EXPECT_TRUE(WaitUntil([&] { return !h->wnd->Aux().IsSkinFrameOpen(); }));
    EXPECT_EQ(CUiTestDriver::FindShownWindow("UISkinFrame"), nullptr);
    // It opens again, once.
    ASSERT_NE(OpenPalette(), nullptr);
    h->Driver().Click("skinbtn");
    int shown = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        shown += widget->objectName() == "UISkinFrame" && widget->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(shown, 1);
}

TEST_F(SkinFrameTest, AnImageOfTheUsersOwnIsPickedAfterThePaletteHasGone) {
    Watchdog watchdog(60s, "custom background");
    QImage picture(64, 40, QImage::Format_RGB32);
    picture.fill(QColor(0x33, 0x66, 0x99));
    const std::string good = (m_folder / "my back=ground.png").string();
    ASSERT_TRUE(picture.save(QString::fromStdString(good), "PNG"));
    const std::string bad = m_folder.Write("not an image.png", "PNG? no.").string();
    struct Row {
        const char* name;
        std::optional<std::string> answer;  // nothing: the user cancels
        std::string worn;                   // the background afterwards
        bool message;                       // the user is told
    };
    const Row rows[] = {
        {"readable image", good, good, false},
        {"not an image", bad, good, true},
        {"missing file", (m_folder / "gone.png").string(), good, true},
        {"cancelled", std::nullopt, good, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bool asked = false;
        bool paletteGoneWhenAsked = false;
        DuiLib::CFileDialog::SetAnswerer([&](bool save, const std::string&, std::string& path) {
            EXPECT_FALSE(save);
            asked = true;
            paletteGoneWhenAsked = !h->wnd->Aux().IsSkinFrameOpen() &&
                                   CUiTestDriver::FindShownWindow("UISkinFrame") == nullptr;
            if (row.answer) {
                path = *row.answer;
            }
            return row.answer.has_value();
        });
        std::string told;
        ui::CMsgWnd::SetShowObserver([&](ui::CMsgWnd& box) {
            told = box.GetPaintManager().FindControl("MessageText")->GetRawText();
            box.Close(1);
        });
        const std::string storedBefore = Stored("IMAGE").value_or("");
        CPaintManagerUI* pm = OpenPalette();
        ASSERT_NE(pm, nullptr);
        ASSERT_TRUE(CUiTestDriver(*pm).Click("skin_Custom"));
        ASSERT_TRUE(WaitUntil([&] { return asked; }));
        EXPECT_TRUE(paletteGoneWhenAsked);
        CUiTestDriver::ProcessEvents(20);
        EXPECT_EQ(Root()->GetBkImage(), ui::ImageDescriptionOf(row.worn));
        EXPECT_EQ(Stored("IMAGE"), row.answer == good ? good : storedBefore);
        EXPECT_EQ(told, row.message ? "skin_image_unreadable" : "");
    }
    EXPECT_EQ(Stored("FLAGS"), "1");

    // The next start wears it again.
    h.reset();
    StartWindow();
    EXPECT_EQ(Root()->GetBkImage(), ui::ImageDescriptionOf(good));
    EXPECT_EQ(BodyColour(), 0x336699u);
}

// The device pages have no background of their own: the chosen one shows
// behind them as it does behind the no-device notice.
TEST_F(SkinFrameTest, TheBackgroundShowsBehindADevicePage) {
    Watchdog watchdog(40s, "background behind a page");
    h.reset();
    ASSERT_TRUE(m_devices.Install("keyboard"));
    StartWindow();
    ASSERT_TRUE(WaitUntil(
        [&] {
            DuiLib::CControlUI* page = h->Find("keyboard_device_page");
            return page != nullptr && page->IsVisible() && !h->Find("No_device_Link")->IsVisible();
        },
        5000));
    CPaintManagerUI* pm = OpenPalette();
    ASSERT_NE(pm, nullptr);
    CUiTestDriver palette(*pm);
    ASSERT_TRUE(palette.Click("skin_color"));
    DuiLib::CControlUI* oxblood = nullptr;
    for (DuiLib::CControlUI* swatch :
         pm->FindSubControlsByClass(pm->FindControl("skin_tab"), "Button")) {
        if (swatch->GetBkColor() == 0xFF2A1D1Du) {
            oxblood = swatch;
        }
    }
    ASSERT_NE(oxblood, nullptr);
    ASSERT_TRUE(oxblood->Activate());
    EXPECT_EQ(BodyColour(), 0x2A1D1Du);
}

TEST_F(SkinFrameTest, AKeptImageThatCannotBeReadLeavesTheWindowItsOwnBackground) {
    Watchdog watchdog(30s, "lost background");
    h.reset();
    ASSERT_TRUE(ui::StoreSkinImage(ChoiceFile(), true, (m_folder / "gone.png").string()));
    platform::ScopedTraceCapture trace;
    StartWindow();
    EXPECT_EQ(Root()->GetBkImage(), ui::kDefaultBackground);
    EXPECT_TRUE(trace.Contains("cannot be read"));
}

}  // namespace
