// The list items, the hosted-window control and the registration of the
// custom controls.
#include <gtest/gtest.h>

#include <functional>

#include "ControlTestSupport.h"
#include "ui/CloudShareListItemUI.h"
#include "ui/ComboEditContainerElementUI.h"
#include "ui/WndUI.h"
#include "uilib/ComboUI.h"
#include "uilib/ControlFactory.h"
#include "uilib/UiTestDriver.h"

namespace {

using namespace DuiLib;

// A single item in a row; the recorder stores each notification as "type:name", so the expected
// list below checks both which notifications came and their order.
TEST(ComboEditElementControlTest, ReportsClickEnterTimerAndMenu) {
    controltest::Window window(R"(<HorizontalLayout>
        <ComboEditContainerElement name="item" width="100" height="30" menu="true"/></HorizontalLayout>)",
                               100, 30);
    // ADD_FAILURE does not stop the test, so every problem reported while the layout was built is
    // listed and the checks below still run.
    for (const std::string& report : window.reports) {
        ADD_FAILURE() << report;
    }
    auto* item = window.pm.FindControl<CComboEditContainerElementUI>("item");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetInterface("ComboEditContainerElement"), item);
    // The test checks only that the attribute is accepted: a true return lets a skin that sets
    // hotimage load without a report.
    EXPECT_TRUE(item->SetAttribute("hotimage", "file='anything.png'")) << "taken and ignored";

    CUiTestDriver driver(window.pm);
    ASSERT_TRUE(driver.Click("item"));
    EXPECT_TRUE(item->IsSelected());
    ASSERT_TRUE(driver.PressKey(kVkReturn));
    // Timer id 7 with a 100000 ms interval cannot fire by itself during the test; FireTimer
    // delivers it once, giving exactly one "timer:item".
    ASSERT_TRUE(window.pm.SetTimer(item, 7, 100000));
    ASSERT_TRUE(driver.FireTimer("item", 7));
    ASSERT_TRUE(driver.RightClick("item"));
    // The order follows the driver calls: the one click gives itemclick and then itemactivate,
    // before the return, timer and menu notifications.
    EXPECT_EQ(window.recorder.events,
              (std::vector<std::string>{"itemclick:item", "itemactivate:item", "return:item",
                                        "timer:item", "menu:item"}));

    // Cleared so that the check for the disabled item sees only what comes after.
    window.recorder.events.clear();
    item->SetEnabled(false);
    ASSERT_TRUE(driver.PressKey(kVkReturn));
    ASSERT_TRUE(driver.Click("item"));
    // The driver calls still return true on the disabled item, so a true return means the input
    // was delivered, not that the item acted on it.
    EXPECT_TRUE(window.recorder.events.empty());
}

// Items of a drop-down list: a press (with Ctrl as without) selects through
// the combo, which has one selection; a right press asks for the item's menu
// and leaves the selection where it was.
TEST(ComboEditElementControlTest, SelectsThroughItsComboAndNotByTheRightButton) {
    // The window is 90 high while the combo takes 30, leaving room under it for the two 30-high
    // items.
    controltest::Window window(R"(<VerticalLayout><Combo name="combo" height="30">
        <ComboEditContainerElement name="a" height="30" menu="true"/>
        <ComboEditContainerElement name="b" height="30" menu="true"/>
        </Combo></VerticalLayout>)",
                               100, 90);
    auto* combo = window.pm.FindControl<CComboUI>("combo");
    ASSERT_NE(combo, nullptr);
    // Item a is selected first, so each step below starts from a known selection.
    ASSERT_TRUE(combo->SelectItem(0));
    ASSERT_TRUE(CUiTestDriver(window.pm).Click("combo"));
    ASSERT_TRUE(combo->IsDropped());
    auto* a = window.pm.FindControl<CComboEditContainerElementUI>("a");
    auto* b = window.pm.FindControl<CComboEditContainerElementUI>("b");
    // This driver is built on the manager that a belongs to, not on window.pm; the clicks on a and
    // b go through it.
    CUiTestDriver drop(*a->GetManager());
    struct Step {
        const char* what;
        std::function<bool()> act;
        int selected;
    };
    // The steps build on each other: Ctrl-click on b moves the selection to 1, a second Ctrl-click
    // keeps it at 1 instead of clearing it, a right click on a leaves it at 1, and a plain click
    // on a brings it back to 0.
    const Step steps[] = {
        {"Ctrl and click on b", [&] { return drop.Click("b", kKeyControl); }, 1},
        {"Ctrl and click on b again", [&] { return drop.Click("b", kKeyControl); }, 1},
        {"right click on a", [&] { return drop.RightClick("a"); }, 1},
        {"click on a", [&] { return drop.Click("a"); }, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(step.act());
        // Comparing the combo's index with each item's own flag shows that exactly one item is
        // selected after every step.
        EXPECT_EQ(combo->GetCurSel(), step.selected);
        EXPECT_EQ(a->IsSelected(), step.selected == 0);
        EXPECT_EQ(b->IsSelected(), step.selected == 1);
    }
    // The drop-down opened by the click on "combo" is closed before the test ends.
    combo->CloseDropDown();
}

// The item is added in code rather than in markup, inside a layout that itself has menu="true".
TEST(CloudShareItemControlTest, ActivatesOnceAndAsksForMenuOnlyWhenEnabled) {
    controltest::Window window(R"(<VerticalLayout name="list" menu="true"/>)", 100, 30);
    auto* item = new CCloudShareListItemUI();
    item->SetName("share");
    ASSERT_TRUE(window.pm.FindControl<CContainerUI>("list")->Add(item));
    CUiTestDriver driver(window.pm);
    // One double click and two right clicks give only the four notifications below: a single
    // itemactivate, and a single menu request.
    ASSERT_TRUE(driver.DoubleClick("share"));
    ASSERT_TRUE(driver.RightClick("share"));
    // Before this call the item's right click asks for no menu; only the second right click can
    // produce "menu:share".
    item->SetContextMenuUsed(true);
    ASSERT_TRUE(driver.RightClick("share"));
    // The layout around it uses a menu too; the item's request stays its own.
    EXPECT_EQ(window.recorder.events,
              (std::vector<std::string>{"itemclick:share", "itemactivate:share", "itemclick:share",
                                        "menu:share"}));
}

// Records what CWndUI passes to the hosted window; the fixed screen origin (100, 200) lets the
// test see whether a rectangle was moved into screen terms.
class FakeWindow : public IHostedWindow {
public:
    bool IsAlive() const override { return alive; }
    bool IsChildOfPaintWindow() const override { return child; }
    UiPoint PaintWindowScreenOrigin() const override { return {100, 200}; }
    void MoveTo(const UiRect& rc) override { moved = rc; }
    void Show(bool show) override { shown = show; }
    bool alive = true;
    bool child = false;
    UiRect moved;
    bool shown = false;
};

TEST(WndControlTest, HostedWindowFollowsPositionAndVisibility) {
    controltest::EnsureApp();
    CPaintManagerUI pm;
    auto* wnd = new CWndUI();
    pm.AttachDialog(wnd);
    FakeWindow hosted;
    wnd->Attach(&hosted);
    wnd->SetPos({10, 20, 60, 80});
    // Worked numbers: {10, 20, 60, 80} shifted by the origin (100, 200) gives {110, 220, 160,
    // 280}.
    EXPECT_EQ(hosted.moved, (UiRect{110, 220, 160, 280})) << "a pop-up moves in screen terms";
    EXPECT_TRUE(hosted.shown);
    // As a child of the paint window the hosted window takes the control's rectangle unshifted;
    // hiding the control moves it again, so the unshifted rectangle is checked below.
    hosted.child = true;
    wnd->SetVisible(false);
    EXPECT_EQ(hosted.moved, (UiRect{10, 20, 60, 80}));
    EXPECT_FALSE(hosted.shown);
    // The window reports itself gone, so showing the control must not call Show: shown stays false
    // from the step before.
    hosted.alive = false;
    wnd->SetVisible(true);
    EXPECT_FALSE(hosted.shown) << "a window that is gone is left alone";
}

// The class a control reports can differ from its factory name: CChartViewUI reports "Control" and
// CCloudShareListItemUI reports "CloudShareListItemUI".
TEST(CustomControlRegistrationTest, FactoryNamesAndLayoutTagsGiveTheirClasses) {
    controltest::EnsureApp();
    ui::RegisterCustomControls();
    const std::pair<const char*, const char*> factory[] = {
        {"CCircleProgressUI", "CircleProgress"},
        {"CBatteryGlyphUI", "BatteryGlyph"},
        {"CChartViewUI", "Control"},
        {"CWndUI", "Wnd"},
        {"CSelectPanelUI", "SelectPanel"},
        {"CDeviceKeyButtonUI", "DeviceKeyButton"},
        {"CCloudShareListItemUI", "CloudShareListItemUI"},
        {"CComboEditContainerElementUI", "ComboEditContainerElement"},
        {"CHandImgButtonUI", "HandImgButton"},
        {"CHandImgSelectButtonUI", "HandImgSelectButton"},
        {"CRedioMacroButtonUI", "RedioMacroButton"},
        {"CAudioRecordUI", "AudioRecord"},
    };
    for (const auto& [name, className] : factory) {
        // The unique_ptr owns each created control and deletes it after its checks.
        std::unique_ptr<CControlUI> control(CControlFactory::GetInstance().CreateControl(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->GetClass(), className) << name;
    }
    const std::pair<const char*, const char*> tags[] = {
        {"devicekeybutton", "DeviceKeyButton"},
        {"BatteryGlyph", "BatteryGlyph"},
        {"ComboEditContainerElement", "ComboEditContainerElement"},
    };
    // Layout tags are a separate lookup from factory names; the lowercase "devicekeybutton" is
    // accepted here as well.
    for (const auto& [tag, className] : tags) {
        std::unique_ptr<CControlUI> control(ui::CreateCustomControl(tag));
        ASSERT_NE(control, nullptr) << tag;
        EXPECT_EQ(control->GetClass(), className) << tag;
    }
    // ChartView has a factory name above but no layout tag, so the tag lookup returns nullptr.
    EXPECT_EQ(ui::CreateCustomControl("ChartView"), nullptr) << "no layout tag";
    // Clearing the factory keeps these registrations out of later tests in the same process.
    CControlFactory::GetInstance().Clear();
}

}  // namespace
