// Rubber-band selection on a device picture.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "ControlTestSupport.h"
#include "ui/DeviceKeyButtonUI.h"
#include "ui/SelectPanelUI.h"
#include "uilib/UiTestDriver.h"

namespace {

using DuiLib::CDeviceKeyButtonUI;

// A key of another class in the same panel: the band never touches it.
class COtherKeyUI : public CDeviceKeyButtonUI {
public:
    // Differs from a device key only in its class name; the panel's band leaves keys of this class
    // alone.
    std::string GetClass() const override { return "OtherKey"; }
};

class SelectPanelControlTest : public ::testing::Test {
protected:
    // Keys at: a (0..20, 0..20), b (30..45, 30..45), c (55..70, 50..60),
    // d (20..30, 95..100); the panel fills the 200 x 120 window.
    SelectPanelControlTest()
        : window(R"(<SelectPanel name="device_key_light">
            <DeviceKeyButton name="a" float="true" pos="0,0,20,20"/>
            <DeviceKeyButton name="b" float="true" pos="30,30,45,45"/>
            <DeviceKeyButton name="c" float="true" pos="55,50,70,60"/>
            <DeviceKeyButton name="d" float="true" pos="20,95,30,100"/>
          </SelectPanel>)",
                 200, 120) {
        // The extra key is placed by hand at 35..40, 60..65, inside the band of the first test,
        // and starts selected; UpdateLayout lays it out before any drag.
        auto* panel = window.pm.FindControl<DuiLib::CSelectPanelUI>("device_key_light");
        other = new COtherKeyUI();
        other->SetName("other");
        other->SetFloat(true);
        other->SetFixedXY({35, 60});
        other->SetFixedWidth(5);
        other->SetFixedHeight(5);
        other->SetKeySelected(1);
        panel->Add(other);
        window.pm.UpdateLayout();
    }

    int Selected(const char* name) {
        // IsKeySelected gives 1 for a selected key and 0 otherwise, as the tests compare it.
        return window.pm.FindControl<CDeviceKeyButtonUI>(name)->IsKeySelected();
    }

    // A drag on the panel from one point to the next ones, given from its
    // top-left corner.
    void Drag(std::initializer_list<DuiLib::UiPoint> points) {
        // The first point is the press, the others are moves, and the release comes at the last
        // one; at least one point is needed.
        auto point = points.begin();
        ASSERT_TRUE(driver.Press("device_key_light", *point));
        for (++point; point != points.end(); ++point) {
            ASSERT_TRUE(driver.MoveTo("device_key_light", *point));
        }
        driver.Release();
    }

    controltest::Window window;
    COtherKeyUI* other = nullptr;
    DuiLib::CUiTestDriver driver{window.pm};
};

TEST_F(SelectPanelControlTest, BandSelectsTouchedKeysAndDeselectsTheRest) {
    window.pm.FindControl<CDeviceKeyButtonUI>("a")->SetKeySelected(1);
    // Worked numbers: the band spans the press (50, 40) and the last point (10, 90), giving x
    // 10..50 and y 40..90. b (30..45, 30..45) overlaps rows 40..45, so it is selected; a ends at
    // row 20, c starts at column 55 and d at row 95, so none of them is touched.
    Drag({{50, 40}, {30, 70}, {10, 90}});

    auto* panel = window.pm.FindControl<DuiLib::CSelectPanelUI>("device_key_light");
    EXPECT_EQ(panel->GetSelectionRect(), (DuiLib::UiRect{10, 40, 50, 90}));
    EXPECT_EQ(Selected("a"), 0) << "outside the band: deselected";
    EXPECT_EQ(Selected("b"), 1);
    EXPECT_EQ(Selected("c"), 0) << "starts right of the band";
    EXPECT_EQ(Selected("d"), 0) << "starts below the band";
    EXPECT_EQ(other->IsKeySelected(), 1) << "other classes are untouched";
    // The drag reports a single event, after the release.
    EXPECT_EQ(window.recorder.events,
              std::vector<std::string>{"click_select_end:device_key_light"});
}

// The band shows while the drag lasts, over the keys it touches, and goes
// with the release.
TEST_F(SelectPanelControlTest, TheBandIsDrawnDuringTheDragOnly) {
    // The colour of the band's edge.
    const QColor accent(0x18, 0xC8, 0xFF);
    const QImage before = window.Paint();
    // Press at (150, 100), then moves to (100, 70) and (60, 10): the band spans columns 60..150
    // and rows 10..100, so column 60 is its left edge, row 99 lies on its bottom edge, (100, 50)
    // is inside it and (30, 40) is outside.
    ASSERT_TRUE(driver.Press("device_key_light", DuiLib::UiPoint{150, 100}));
    ASSERT_TRUE(driver.MoveTo("device_key_light", DuiLib::UiPoint{100, 70}));
    ASSERT_TRUE(driver.MoveTo("device_key_light", DuiLib::UiPoint{60, 10}));
    const QImage during = window.Paint();
    EXPECT_EQ(during.pixelColor(60, 40), accent) << "the band's left edge";
    EXPECT_EQ(during.pixelColor(100, 99), accent) << "its bottom edge";
    EXPECT_NE(during.pixelColor(100, 50), before.pixelColor(100, 50)) << "washed inside";
    EXPECT_EQ(during.pixelColor(30, 40), before.pixelColor(30, 40)) << "outside it";
    driver.Release();
    // After the release the painted pixels match those before the drag again.
    const QImage after = window.Paint();
    EXPECT_EQ(after.pixelColor(60, 40), before.pixelColor(60, 40));
    EXPECT_EQ(after.pixelColor(100, 50), before.pixelColor(100, 50));
}

TEST_F(SelectPanelControlTest, ClickWithoutMoveChangesNothing) {
    window.pm.FindControl<CDeviceKeyButtonUI>("b")->SetKeySelected(1);
    // A press and a release at the same point make no band: the selections stay, no event is sent
    // and the panel is not selecting.
    ASSERT_TRUE(driver.Press("device_key_light", DuiLib::UiPoint{100, 100}));
    driver.Release();
    EXPECT_EQ(Selected("b"), 1);
    EXPECT_EQ(Selected("a"), 0);
    EXPECT_TRUE(window.recorder.events.empty());
    EXPECT_FALSE(window.pm.FindControl<DuiLib::CSelectPanelUI>("device_key_light")->IsSelecting());
}

TEST_F(SelectPanelControlTest, SecondDragStartsAFreshBand) {
    // The second band spans columns 60..150 and rows 5..55: c (55..70, 50..60) overlaps it and is
    // selected, while b, selected by the first drag, lies left of it and is deselected. Each drag
    // sends one event.
    Drag({{50, 40}, {10, 90}});
    Drag({{150, 5}, {60, 55}});
    EXPECT_EQ(Selected("b"), 0);
    EXPECT_EQ(Selected("c"), 1);
    EXPECT_EQ(window.recorder.events.size(), 2u);
}

}  // namespace
