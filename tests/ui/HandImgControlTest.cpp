// The picture buttons: panning a large picture and the pointer notifications.
#include <gtest/gtest.h>

#include <QImage>

#include "ControlTestSupport.h"
#include "support/TempFolder.h"
#include "ui/HandImgButtonUI.h"
#include "ui/HandImgSelectButtonUI.h"
#include "uilib/RenderEngine.h"
#include "uilib/UiTestDriver.h"

namespace {

using DuiLib::CHandImgSelectButtonUI;
using DuiLib::UiRect;

// Each test gets a fresh skin folder holding one 300 x 200 green picture, larger than most of the
// buttons below, so a button shows only a window onto it.
class HandImgControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        controltest::EnsureApp();
        QImage picture(300, 200, QImage::Format_ARGB32);
        picture.fill(Qt::green);
        picture.save(QString::fromStdString((skin.Path() / "photo.png").string()));
        DuiLib::CPaintManagerUI::SetResourcePath(skin.Path().string());
        // Drops images the engine already holds, so this folder's photo.png is read rather than
        // one of the same name from an earlier test.
        DuiLib::CRenderEngine::FlushImages();
    }

    testing_support::TempFolder skin;
};

TEST_F(HandImgControlTest, DraggingPansTheWindowOverThePicture) {
    controltest::Window window(R"(<HorizontalLayout>
        <HandImgSelectButton name="photo" width="100" height="100" handimage="photo.png"/>
        <Control/></HorizontalLayout>)",
                               300, 200);
    ASSERT_TRUE(window.reports.empty());
    auto* button = window.pm.FindControl<CHandImgSelectButtonUI>("photo");
    // Before any drag the window is the picture's top-left corner at the button's size, and the
    // draw string names that window as the source.
    EXPECT_EQ(button->GetSourceWindow(), (UiRect{0, 0, 100, 100}));
    EXPECT_EQ(button->GetDrawString(), "file='photo.png' source='0,0,100,100'");

    struct Step {
        const char* what;
        int dx;
        int dy;
        UiRect window;
    };
    // The window moves against the pointer. A move of -30 gives left 30. A move of +50 from there
    // would give -20, so it stops at 0. The second upward step takes the bottom to 220, past the
    // 200-high picture, and the next upward step leaves the window where it was.
    const Step steps[] = {
        {"30 to the left reveals the right", -30, 0, {30, 0, 130, 100}},
        {"back by 50 stops at the left edge", 50, 0, {0, 0, 100, 100}},
        {"up by 60 reveals the bottom", 0, -60, {0, 60, 100, 160}},
        {"up by 60 more while the bottom is passed", 0, -60, {0, 120, 100, 220}},
        {"one more step up is refused past the edge", 0, -10, {0, 120, 100, 220}},
        {"down by 20", 0, 20, {0, 100, 100, 200}},
    };
    DuiLib::CUiTestDriver driver(window.pm);
    // Asserted so that the moves below are made only while the button is held.
    ASSERT_TRUE(driver.Press("photo"));
    for (const Step& s : steps) {
        driver.MoveBy(s.dx, s.dy);
        EXPECT_EQ(button->GetSourceWindow(), s.window) << s.what;
    }
    driver.Release();
    // Released: moving no longer pans, and the button never clicks.
    driver.MoveBy(-40, 0);
    EXPECT_EQ(button->GetSourceWindow(), (UiRect{0, 100, 100, 200}));
    // A drag ends without any click, even though it is released over the button.
    for (const std::string& e : window.recorder.events) {
        EXPECT_NE(e, "click:photo");
    }
}

// A disabled button records no events at all, not even the pointer entering, and its window stays
// at the origin.
TEST_F(HandImgControlTest, DisabledPictureDoesNotPan) {
    controltest::Window window(R"(<HorizontalLayout>
        <HandImgSelectButton name="photo" width="100" height="100" handimage="photo.png"/>
        <Control/></HorizontalLayout>)",
                               300, 200);
    auto* button = window.pm.FindControl<CHandImgSelectButtonUI>("photo");
    button->SetEnabled(false);
    DuiLib::CUiTestDriver driver(window.pm);
    ASSERT_TRUE(driver.Press("photo"));
    driver.MoveBy(-30, -30);
    driver.Release();
    EXPECT_EQ(button->GetSourceWindow(), (UiRect{0, 0, 100, 100}));
    EXPECT_TRUE(window.recorder.events.empty());
}

TEST_F(HandImgControlTest, PictureThatFitsIsDrawnWhole) {
    controltest::Window window(R"(<HorizontalLayout>
        <HandImgSelectButton name="photo" width="400" height="300" handimage="photo.png"/>
        </HorizontalLayout>)",
                               400, 300);
    // When the picture fits inside the button, no source window is given: the draw string is the
    // bare file name.
    EXPECT_EQ(window.pm.FindControl<CHandImgSelectButtonUI>("photo")->GetDrawString(), "photo.png");
}

TEST_F(HandImgControlTest, MissingPictureKeepsTheDrawString) {
    controltest::Window window(R"(<HorizontalLayout>
        <HandImgSelectButton name="photo" width="100" height="100" handimage="photo.png"/>
        </HorizontalLayout>)",
                               100, 100);
    auto* button = window.pm.FindControl<CHandImgSelectButtonUI>("photo");
    button->SetAttribute("handimage", "missing.png");
    // A file that cannot be loaded leaves the previous picture and window in place.
    EXPECT_EQ(button->GetDrawString(), "file='photo.png' source='0,0,100,100'");
}

TEST_F(HandImgControlTest, CursorNamesPickSystemCursors) {
    controltest::Window window(
        R"(<HorizontalLayout><HandImgSelectButton name="photo" width="100" height="100"/></HorizontalLayout>)",
        100, 100);
    auto* button = window.pm.FindControl<CHandImgSelectButtonUI>("photo");
    // An upper-case name is accepted, and an unknown name gives the same cursor as "sizeall".
    // SetAttribute reports success for every one of these names.
    const std::pair<const char*, int> cases[] = {
        {"HAND", 32649}, {"sizeall", 32646}, {"bogus", 32646}, {"ibeam", 32513}};
    for (const auto& [name, id] : cases) {
        EXPECT_TRUE(button->SetAttribute("cursor", name));
        EXPECT_EQ(button->GetCursor(), id) << name;
    }
}

TEST_F(HandImgControlTest, HandImageButtonReportsPointerAndClicks) {
    controltest::Window window(R"(<HorizontalLayout>
        <HandImgButton name="pic" width="50" height="50" handimage="file='photo.png'"/>
        <Control name="rest"/></HorizontalLayout>)",
                               100, 50);
    // The layout must load with nothing reported, or the event list below would not be what it is.
    ASSERT_TRUE(window.reports.empty());
    DuiLib::CUiTestDriver driver(window.pm);
    ASSERT_TRUE(driver.Click("pic"));
    ASSERT_TRUE(driver.MoveTo("rest"));
    // Pressed inside, released outside: no click; the pointer leaves the
    // picture when it is released.
    ASSERT_TRUE(driver.Press("pic"));
    ASSERT_TRUE(driver.MoveTo("rest"));
    driver.Release();
    // The first three events come from the click and the move away. The press re-enters, and the
    // single leave comes only after the release outside.
    EXPECT_EQ(window.recorder.events,
              (std::vector<std::string>{"msenter:pic", "click:pic", "msleave:pic", "msenter:pic",
                                        "msleave:pic"}));
    // The centre pixel shows the picture, given here in the file='…' form.
    const QImage image = window.Paint();
    EXPECT_EQ(image.pixelColor(25, 25), QColor(Qt::green));
}

}  // namespace
