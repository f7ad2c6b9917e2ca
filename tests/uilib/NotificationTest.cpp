/*
 * Builds one layout of buttons, a checkbox, two edits, options bound to a tab layout and a slider
 * in a bare paint manager. Input is driven through CUiTestDriver, and each notification is
 * recorded as a "type:name" string. The recorder is cleared after the first layout, so each test
 * sees only the events of its own input and can compare both which notifications arrive and their
 * exact order.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "uilib/CheckBoxUI.h"
#include "uilib/DialogBuilder.h"
#include "uilib/EditUI.h"
#include "uilib/OptionUI.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/SliderUI.h"
#include "uilib/TabLayoutUI.h"
#include "uilib/UiTestDriver.h"

using namespace DuiLib;
using Events = std::vector<std::string>;

namespace {

class NotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        uitest::EnsureApp();
        CDialogBuilder builder;
        // The three options share group "tabs" and switch the "pages" tab layout to their
        // bindtabindex; edit2 accepts at most four characters, digits only.
        CControlUI* root = builder.Create(R"(<VerticalLayout>
            <HorizontalLayout height="30">
              <Button name="ok" text="OK" width="60"/>
              <Button name="off" text="Off" width="60" enabled="false"/>
              <CheckBox name="check" width="60"/>
              <Edit name="edit" width="100"/>
              <Edit name="edit2" width="100" maxchar="4" numberonly="true"/>
            </HorizontalLayout>
            <HorizontalLayout height="30">
              <Option name="tab_a" group="tabs" bindtablayoutname="pages" bindtabindex="0" selected="true" width="60"/>
              <Option name="tab_b" group="tabs" bindtablayoutname="pages" bindtabindex="1" width="60"/>
              <Option name="tab_c" group="tabs" bindtablayoutname="pages" bindtabindex="2" width="60"/>
              <Slider name="slider" width="110" min="0" max="100" value="10"/>
            </HorizontalLayout>
            <TabLayout name="pages"><Control name="page_a"/><Control name="page_b"/><Control name="page_c"/></TabLayout>
          </VerticalLayout>)",
                                          {}, nullptr, &pm);
        ASSERT_NE(root, nullptr);
        ASSERT_TRUE(builder.Reports().empty()) << builder.Reports()[0];
        pm.AttachDialog(root);
        pm.SetClientSize(600, 200);
        pm.AddNotifier(&recorder);
        pm.UpdateLayout();
        recorder.events.clear();
    }

    CPaintManagerUI pm;
    uitest::Recorder recorder;
    // Declared after pm, so the driver is built after the paint manager it refers to.
    CUiTestDriver driver{pm};
};

TEST_F(NotificationTest, ButtonClicksOnlyWhenPressedAndReleasedInsideWhileEnabled) {
    EXPECT_TRUE(driver.Click("ok"));
    EXPECT_EQ(recorder.Of("click"), Events{"click:ok"});

    recorder.events.clear();
    // The driver reports the click as done, but a disabled button sends no "click".
    EXPECT_TRUE(driver.Click("off"));
    EXPECT_TRUE(recorder.Of("click").empty());

    // Pressed on the button, released elsewhere: no click.
    ASSERT_TRUE(driver.Press("ok", UiPoint{5, 5}));
    ASSERT_TRUE(driver.MoveTo("pages"));
    driver.Release();
    EXPECT_TRUE(recorder.Of("click").empty());
}

TEST_F(NotificationTest, OptionGroupSelectsOneAndSwitchesItsBoundTab) {
    auto* pages = pm.FindControl<CTabLayoutUI>("pages");
    ASSERT_TRUE(driver.Click("tab_b"));
    // A click sends its own "click", then the old option's "selectchanged", the tab switch, and
    // only then the new option's "selectchanged".
    EXPECT_EQ(recorder.events, (Events{"click:tab_b", "selectchanged:tab_a", "tabselect:pages",
                                       "selectchanged:tab_b"}));
    EXPECT_FALSE(pm.FindControl<COptionUI>("tab_a")->IsSelected());
    EXPECT_TRUE(pm.FindControl<COptionUI>("tab_b")->IsSelected());
    EXPECT_EQ(pages->GetCurSel(), 1);
    EXPECT_TRUE(pm.FindControl("page_b")->IsVisible());

    // Clicking the selected option of a group keeps it selected, quietly.
    recorder.events.clear();
    ASSERT_TRUE(driver.Click("tab_b"));
    // Only the click itself is reported; the selection does not change.
    EXPECT_EQ(recorder.events, Events{"click:tab_b"});
    EXPECT_TRUE(pm.FindControl<COptionUI>("tab_b")->IsSelected());

    // Selecting from code without events still moves the tab.
    pm.FindControl<COptionUI>("tab_c")->Selected(true, false);
    EXPECT_EQ(pages->GetCurSel(), 2);
    EXPECT_FALSE(pm.FindControl<COptionUI>("tab_b")->IsSelected());
}

TEST_F(NotificationTest, CheckBoxTogglesOnEveryClick) {
    auto* check = pm.FindControl<CCheckBoxUI>("check");
    ASSERT_TRUE(driver.Click("check"));
    EXPECT_TRUE(check->GetCheck());
    ASSERT_TRUE(driver.Click("check"));
    EXPECT_FALSE(check->GetCheck());
    // Each toggle sends one "selectchanged".
    EXPECT_EQ(recorder.Of("selectchanged"), (Events{"selectchanged:check", "selectchanged:check"}));
}

TEST_F(NotificationTest, EditTakesFocusTypesTextAndReportsKillFocusBeforeTheNextClick) {
    auto* edit = pm.FindControl<CEditUI>("edit");
    ASSERT_TRUE(driver.Click("edit"));
    // Clicking the edit sends only "setfocus".
    EXPECT_EQ(recorder.events, Events{"setfocus:edit"});
    EXPECT_TRUE(edit->IsFocused());

    recorder.events.clear();
    ASSERT_TRUE(driver.TypeText("edit", "ab\u00e9"));
    EXPECT_EQ(edit->GetText(), "ab\u00e9");
    // The three characters, including é, each send one "textchanged".
    EXPECT_EQ(recorder.Of("textchanged").size(), 3u);
    driver.PressKey(kVkLeft);
    // Left puts the caret before é, so Backspace removes b.
    driver.PressKey(kVkBack);
    EXPECT_EQ(edit->GetText(), "a\u00e9");
    driver.PressKey(kVkReturn);
    EXPECT_EQ(recorder.Of("return"), Events{"return:edit"});

    recorder.events.clear();
    ASSERT_TRUE(driver.Click("ok"));
    // The edit's "killfocus" comes before the button's "click".
    EXPECT_EQ(recorder.events, (Events{"killfocus:edit", "click:ok"}));
    EXPECT_FALSE(edit->IsFocused());
}

TEST_F(NotificationTest, EditLimitsAndTabMovesFocus) {
    auto* edit2 = pm.FindControl<CEditUI>("edit2");
    ASSERT_TRUE(driver.TypeText("edit2", "1a2b345"));
    // The digits-only rule drops the letters, leaving "12345", and the four-character limit then
    // keeps "1234".
    EXPECT_EQ(edit2->GetText(), "1234");
    driver.Focus("edit");
    // The test expects Tab to move focus from edit to edit2 and then wrap back to edit.
    driver.PressKey(kVkTab);
    EXPECT_EQ(pm.GetFocus(), edit2);
    driver.PressKey(kVkTab);
    EXPECT_EQ(pm.GetFocus(), pm.FindControl("edit"));
}

TEST_F(NotificationTest, SliderReportsMovesWhileDraggingAndTheValueOnRelease) {
    auto* slider = pm.FindControl<CSliderUI>("slider");
    const UiRect rc = slider->GetPos();
    const int y = rc.Height() / 2;
    // Grabs the thumb at its centre, drags it 48 along, then past the end.
    ASSERT_TRUE(driver.Press("slider", UiPoint{slider->GetThumbRect().left - rc.left + 7, y}));
    ASSERT_TRUE(driver.MoveTo("slider", UiPoint{7 + 48, y}));
    // Dragging past the slider's right end must stop at the maximum, 100.
    ASSERT_TRUE(driver.MoveTo("slider", UiPoint{rc.Width() + 50, y}));
    driver.Release();
    // Two moves give two "movevaluechanged" events, and the release gives a single "valuechanged",
    // which is also the last event.
    EXPECT_EQ(recorder.Of("movevaluechanged").size(), 2u);
    EXPECT_EQ(recorder.Of("valuechanged"), Events{"valuechanged:slider"});
    EXPECT_EQ(recorder.events.back(), "valuechanged:slider");
    EXPECT_EQ(slider->GetValue(), 100);
}

// The owner of a slider learns when the user takes it up and leaves it, as
// for an edit box.
TEST_F(NotificationTest, ASliderTakingAndLosingTheFocusSaysSo) {
    ASSERT_TRUE(driver.Click("slider"));
    EXPECT_EQ(recorder.Of("setfocus"), Events{"setfocus:slider"});
    EXPECT_TRUE(recorder.Of("killfocus").empty());
    ASSERT_TRUE(driver.Focus("edit"));
    // Moving focus to the edit must report that the slider lost it.
    EXPECT_EQ(recorder.Of("killfocus"), Events{"killfocus:slider"});
}

}  // namespace
