/*
 * Tests a colour palette and a progress bar built from inline layout XML into one paint manager,
 * with a recorder listening for notifications. The palette tests drive a press, a move and a
 * release through CUiTestDriver, using points relative to the control, and expect "colorchanged"
 * only on release. They also check that a colour set from code reads back within one unit per
 * channel and sends nothing, and, in a separate paint-manager-free fixture, that painting the
 * palette leaves every pixel outside its rect untouched. The progress test checks that values are
 * clamped to min and max.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "UiTestSupport.h"
#include "uilib/ColorPaletteUI.h"
#include "uilib/DialogBuilder.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ProgressUI.h"
#include "uilib/UiTestDriver.h"

using namespace DuiLib;

namespace {

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        uitest::EnsureApp();
        CDialogBuilder builder;
        // The progress bar has range 10 to 20 and starts at 15; the clamping test below depends on
        // these three numbers.
        CControlUI* root = builder.Create(R"(<VerticalLayout>
            <ColorPalette name="palette" height="222" barheight="14"/>
            <Progress name="progress" height="10" min="10" max="20" value="15"/>
          </VerticalLayout>)",
                                          {}, nullptr, &pm);
        ASSERT_NE(root, nullptr);
        // The streamed message is built only when the assertion fails, so Reports()[0] is read
        // only when at least one report exists.
        ASSERT_TRUE(builder.Reports().empty()) << builder.Reports()[0];
        pm.AttachDialog(root);
        pm.SetClientSize(361, 300);
        // The recorder is added after the dialog is attached, and the layout runs last so that
        // controls have positions before any driver call.
        pm.AddNotifier(&recorder);
        pm.UpdateLayout();
    }
    CPaintManagerUI pm;
    uitest::Recorder recorder;
};

TEST_F(ControlsTest, PaletteReportsThePickedColourOnRelease) {
    auto* palette = pm.FindControl<CColorPaletteUI>("palette");
    UiRect field = palette->GetPalletRect();
    ASSERT_EQ(field.Height(), 200);
    // Points of the palette, from its top-left corner.
    const UiRect& rc = palette->GetPos();
    // Converts window coordinates to the palette's own coordinates, which the driver takes; for
    // example, field.left + 100 becomes 100 plus the field's offset inside the palette.
    auto at = [&rc](int x, int y) { return UiPoint{x - rc.left, y - rc.top}; };
    // Top-left of the field: hue 0 at full saturation and brightness.
    CUiTestDriver driver(pm);
    // Pressing in the middle and dragging to the corner must not notify while the button is still
    // down.
    ASSERT_TRUE(driver.Press("palette", at(field.left + 100, field.top + 100)));
    ASSERT_TRUE(driver.MoveTo("palette", at(field.left, field.top)));
    EXPECT_TRUE(recorder.Of("colorchanged").empty());
    driver.Release();
    ASSERT_EQ(recorder.Of("colorchanged").size(), 1u);
    // Colours are ARGB with alpha in the top byte, and the notification carries the same value in
    // wParam.
    EXPECT_EQ(palette->GetSelectColor(), 0xFFFF0000u);
    EXPECT_EQ(recorder.last.wParam, 0xFFFF0000u);

    // The brightness bar's left end is black whatever the hue.
    UiRect bar = palette->GetBarRect();
    // Two pixels below the bar's top keeps the press inside the bar, at its left end.
    ASSERT_TRUE(driver.Press("palette", at(bar.left, bar.top + 2)));
    driver.Release();
    EXPECT_EQ(palette->GetSelectColor(), 0xFF000000u);
}

TEST_F(ControlsTest, PaletteSelectColourRoundTrips) {
    auto* palette = pm.FindControl<CColorPaletteUI>("palette");
    for (uint32_t color : {0xFF18C8FFu, 0xFFFF0000u, 0xFF00FF00u, 0xFF123456u, 0xFFFFFFFFu}) {
        palette->SetSelectColor(color);
        uint32_t back = palette->GetSelectColor();
        // Hue and saturation are kept in steps fine enough for one unit per channel.
        for (int shift : {0, 8, 16}) {
            // Only the three colour channels are compared, each within ±1; alpha is not checked.
            EXPECT_NEAR(static_cast<int>((back >> shift) & 0xFF),
                        static_cast<int>((color >> shift) & 0xFF), 1)
                << std::hex << color;
        }
    }
    // Setting the colour from code must not send "colorchanged".
    EXPECT_TRUE(recorder.Of("colorchanged").empty());
}

// A pick repaints only the palette, so its markers must never draw outside
// it: a colour at the field's corner and a brightness at the bar's end leave
// every pixel around the palette as it was.
TEST(PaletteMarkerTest, MarkersStayInsideThePalette) {
    uitest::EnsureApp();
    CPaintManagerUI pm;
    CDialogBuilder builder;
    // The 20-pixel inset leaves a margin around the palette, where stray marker pixels would show
    // up; the 400x300 client size matches the image.
    CControlUI* root = builder.Create(R"(<VerticalLayout inset="20,20,20,20">
            <ColorPalette name="palette" height="222" barheight="14"/>
          </VerticalLayout>)",
                                      {}, nullptr, &pm);
    ASSERT_NE(root, nullptr);
    pm.AttachDialog(root);
    pm.SetClientSize(400, 300);
    pm.UpdateLayout();
    auto* palette = pm.FindControl<CColorPaletteUI>("palette");
    const UiRect rc = palette->GetPos();
    for (uint32_t colour : {0xFFFF0000u, 0xFF000000u, 0xFFFFFFFFu}) {
        palette->SetSelectColor(colour);
        QImage image(400, 300, QImage::Format_ARGB32);
        // Each colour gets a fresh black image, so earlier paints cannot be counted.
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            // The painter's scope ends before the pixels are read, which finishes the painting.
            palette->DoPaint(&painter, rc);
        }
        int outside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // The rect's right and bottom edges are exclusive.
                const bool in = x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
                outside += !in && image.pixel(x, y) != qRgb(0, 0, 0) ? 1 : 0;
            }
        }
        EXPECT_EQ(outside, 0) << std::hex << colour;
    }
}

TEST_F(ControlsTest, ProgressValueStaysWithinItsRange) {
    auto* progress = pm.FindControl<CProgressUI>("progress");
    EXPECT_EQ(progress->GetValue(), 15);
    progress->SetValue(99);
    // 99 is above the maximum of 20, so it is clamped to 20; likewise -5 is clamped to the minimum
    // of 10.
    EXPECT_EQ(progress->GetValue(), 20);
    progress->SetValue(-5);
    EXPECT_EQ(progress->GetValue(), 10);
    progress->SetMaxValue(12);
    // After the maximum drops to 12, 11 is within range and kept as given.
    progress->SetValue(11);
    EXPECT_EQ(progress->GetValue(), 11);
}

}  // namespace
