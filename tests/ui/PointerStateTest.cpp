// Every control that follows the pointer, of the library and of the program,
// does so the same way: hot while the pointer is over it, pushed and captured
// from a press on it until the release. A button looks pushed only while the
// pointer is over it; a dragged thumb stays pushed until the release. A
// disabled control does none of it.
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "uilib/ComboUI.h"
#include "uilib/UiTestDriver.h"

namespace {

using namespace DuiLib;

constexpr unsigned kHot = UISTATE_HOT;
constexpr unsigned kPushed = UISTATE_PUSHED;
constexpr unsigned kCaptured = UISTATE_CAPTURED;

class PointerStateTest : public ::testing::Test {
protected:
    PointerStateTest()
        : window(R"(<VerticalLayout>
            <HorizontalLayout height="40">
              <Button name="button" width="60"/>
              <Option name="option" width="60"/>
              <CheckBox name="check" width="60"/>
              <Slider name="slider" width="100" min="0" max="100" value="50"/>
              <Combo name="combo" width="80"/>
            </HorizontalLayout>
            <HorizontalLayout height="40">
              <HandImgButton name="picture" width="60"/>
              <HandImgSelectButton name="pan" width="60"/>
              <DeviceKeyButton name="key" width="60"/>
              <ComboEditContainerElement name="entry" width="100"/>
              <Edit name="edit" width="80"/>
            </HorizontalLayout>
            <Control name="away"/>
          </VerticalLayout>)",
                 600, 200) {
        for (const std::string& report : window.reports) {
            ADD_FAILURE() << report;
        }
    }

    unsigned State(const char* name) {
        return window.pm.FindControl(name)->GetButtonState() & (kHot | kPushed | kCaptured);
    }

    controltest::Window window;
    CUiTestDriver driver{window.pm};
};

TEST_F(PointerStateTest, PressedControlsFollowThePointerAlike) {
    struct Case {
        const char* name;
        unsigned awayWhilePressed;  // the state while the pressed pointer is elsewhere
    };
    const Case cases[] = {
        {"button", kHot | kCaptured},
        {"option", kHot | kCaptured},
        {"check", kHot | kCaptured},
        {"picture", kHot | kCaptured},
        {"pan", kHot | kCaptured},
        {"key", kHot | kCaptured},
        {"slider", kHot | kPushed | kCaptured},
        {"combo", kHot | kPushed | kCaptured},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(driver.MoveTo(c.name));
        EXPECT_EQ(State(c.name), kHot);
        ASSERT_TRUE(driver.Press(c.name));
        EXPECT_EQ(State(c.name), kHot | kPushed | kCaptured);
        // While pressed the control keeps the pointer: it stays hot.
        ASSERT_TRUE(driver.MoveTo("away"));
        EXPECT_EQ(State(c.name), c.awayWhilePressed);
        ASSERT_TRUE(driver.MoveTo(c.name));
        EXPECT_EQ(State(c.name), kHot | kPushed | kCaptured);
        driver.Release();
        EXPECT_EQ(State(c.name), kHot);
        ASSERT_TRUE(driver.MoveTo("away"));
        EXPECT_EQ(State(c.name), 0u);

        window.pm.FindControl(c.name)->SetEnabled(false);
        ASSERT_TRUE(driver.Press(c.name));
        EXPECT_EQ(State(c.name), 0u) << "disabled";
        driver.Release();
    }
    window.pm.FindControl<CComboUI>("combo")->CloseDropDown();
}

TEST_F(PointerStateTest, HoveredControlsAreHotOnlyWhileEnabled) {
    for (const char* name : {"entry", "edit"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(driver.MoveTo(name));
        EXPECT_EQ(State(name), kHot);
        ASSERT_TRUE(driver.MoveTo("away"));
        EXPECT_EQ(State(name), 0u);
        window.pm.FindControl(name)->SetEnabled(false);
        ASSERT_TRUE(driver.MoveTo(name));
        EXPECT_EQ(State(name), 0u) << "disabled";
        ASSERT_TRUE(driver.MoveTo("away"));
    }
}

}  // namespace
