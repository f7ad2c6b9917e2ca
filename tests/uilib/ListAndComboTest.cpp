/*
 * Tests list and combo controls in a window built from inline XML, checking the notifications a
 * selection sends and their indices, a selection that follows its item across removals, and a
 * combo refusing disabled or out-of-range items. Other tests cover the drop-down: while it is open
 * its items move to the drop-down's own paint manager, and they return to the combo when it
 * closes; a press outside closes it; a long combo near the screen's foot opens upward and scrolls
 * on the wheel. The last tests build owners from XML and check the "selected" item attribute and
 * the item look attributes. Tests that show windows run under a 20-second watchdog.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWheelEvent>
#include <QWidget>

#include "UiTestSupport.h"
#include "support/Watchdog.h"
#include "uilib/ComboUI.h"
#include "uilib/DialogBuilder.h"
#include "uilib/ListLabelElementUI.h"
#include "uilib/ListUI.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/RenderEngine.h"
#include "uilib/UiTestDriver.h"
#include "uilib/WindowImplBase.h"

using namespace DuiLib;
using Events = std::vector<std::string>;

namespace {

// Item c2 is disabled, which the refusal test relies on; the list is 90 pixels high with four
// items.
constexpr char kLayout[] = R"(<Window size="300,300"><VerticalLayout>
    <Combo name="combo" height="30">
      <ListLabelElement name="c0" text="Red"/>
      <ListLabelElement name="c1" text="Green"/>
      <ListLabelElement name="c2" text="Blue" enabled="false"/>
    </Combo>
    <List name="list" height="90">
      <ListLabelElement name="l0" text="one"/>
      <ListLabelElement name="l1" text="two"/>
      <ListLabelElement name="l2" text="three"/>
      <ListLabelElement name="l3" text="four"/>
    </List>
  </VerticalLayout></Window>)";

// GetSkinFile returns the XML text itself, not a path, and every notification is passed to the
// recorder.
class TestWnd : public WindowImplBase {
public:
    std::string GetWindowClassName() const override { return "TestWnd"; }
    std::string GetSkinFile() override { return kLayout; }
    void Notify(TNotifyUI& msg) override { recorder.Notify(msg); }
    uitest::Recorder recorder;
};

class ListAndComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        uitest::EnsureApp();
        wnd.Create({}, "test", 0, 0);
        // The layout pass gives controls positions before the driver clicks them, and clearing the
        // recorder drops any events from creation.
        wnd.GetPaintManager().UpdateLayout();
        wnd.recorder.events.clear();
    }
    CPaintManagerUI& pm() { return wnd.GetPaintManager(); }
    TestWnd wnd;
    // The driver is declared after wnd, so it is built after the window whose paint manager it
    // takes.
    CUiTestDriver driver{wnd.GetPaintManager()};
};

TEST_F(ListAndComboTest, ListSelectionReportsNewAndOldIndexThenClickAndActivate) {
    auto* list = pm().FindControl<CListUI>("list");
    ASSERT_TRUE(driver.Click("l1"));
    // A mouse click sends the list's "itemselect" before the item's "itemclick".
    EXPECT_EQ(wnd.recorder.events, (Events{"itemselect:list", "itemclick:l1"}));
    EXPECT_EQ(list->GetCurSel(), 1);

    wnd.recorder.events.clear();
    ASSERT_TRUE(driver.SelectItem("list", 3));
    EXPECT_EQ(wnd.recorder.events, Events{"itemselect:list"});
    // wParam holds the new index, 3, and lParam the previous one, 1.
    EXPECT_EQ(wnd.recorder.last.wParam, 3u);
    EXPECT_EQ(wnd.recorder.last.lParam, 1);
    EXPECT_FALSE(pm().FindControl<CListLabelElementUI>("l1")->IsSelected());
    EXPECT_TRUE(pm().FindControl<CListLabelElementUI>("l3")->IsSelected());
    // The selected item was scrolled into view (at the next layout).
    pm().UpdateLayout();
    // The list's scroll is applied at the next layout, so the position is checked only after
    // UpdateLayout.
    EXPECT_LE(pm().FindControl("l3")->GetPos().bottom, list->GetPos().bottom);

    wnd.recorder.events.clear();
    ASSERT_TRUE(driver.DoubleClick("l3"));
    EXPECT_EQ(wnd.recorder.Of("itemactivate"), Events{"itemactivate:l3"});
}

TEST_F(ListAndComboTest, RemovingItemsKeepsTheSelectionOnTheSameItem) {
    auto* list = pm().FindControl<CListUI>("list");
    ASSERT_TRUE(list->SelectItem(2));
    // With l2 selected at index 2, removing index 0 moves l2 to index 1, and the selection follows
    // it.
    list->RemoveAt(0);
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_EQ(list->GetItemAt(1)->GetName(), "l2");
    // Removing the selected item itself leaves no selection, -1.
    list->RemoveAt(1);
    EXPECT_EQ(list->GetCurSel(), -1);
}

TEST_F(ListAndComboTest, ComboSelectsByCodeAndRefusesDisabledItems) {
    auto* combo = pm().FindControl<CComboUI>("combo");
    // A combo built without a "selected" item starts at -1.
    EXPECT_EQ(combo->GetCurSel(), -1);
    ASSERT_TRUE(driver.SelectItem("combo", 1));
    EXPECT_EQ(combo->GetSelectedText(), "Green");
    EXPECT_EQ(wnd.recorder.Of("itemselect"), Events{"itemselect:combo"});
    // c2 is disabled and index 7 is past the three items, so both are refused, and the selection
    // stays at 1.
    EXPECT_FALSE(driver.SelectItem("combo", 2));
    EXPECT_FALSE(combo->SelectItem(7));
    EXPECT_EQ(combo->GetCurSel(), 1);
}

TEST_F(ListAndComboTest, ComboDropDownPicksAnItemAndGivesItsItemsBack) {
    testing_support::Watchdog watchdog(std::chrono::seconds(20));
    auto* combo = pm().FindControl<CComboUI>("combo");
    // The window is shown before the combo is clicked to open its drop-down.
    wnd.ShowWindow(true);
    ASSERT_TRUE(driver.Click("combo"));
    ASSERT_TRUE(combo->IsDropped());
    CControlUI* red = pm().FindControl("c0");
    // While open the items live in the drop-down's window.
    EXPECT_NE(red->GetManager(), &pm());
    // The item now belongs to the drop-down's manager, so the click needs a driver for that
    // manager.
    ASSERT_TRUE(CUiTestDriver(*red->GetManager()).Click("c0"));
    EXPECT_EQ(wnd.recorder.Of("itemselect"), Events{"itemselect:combo"});
    // Pending events are run before the close is checked.
    CUiTestDriver::ProcessEvents(50);
    EXPECT_FALSE(combo->IsDropped());
    // After closing, the item is back in the main window's manager, with the combo as its parent.
    EXPECT_EQ(red->GetManager(), &pm());
    EXPECT_EQ(red->GetParent(), combo);
    EXPECT_EQ(combo->GetSelectedText(), "Red");
}

// The drop-down holds the pointer while it is open: a press outside it (on
// the window below, say) closes it and changes nothing.
TEST_F(ListAndComboTest, APressOutsideTheDropDownClosesIt) {
    testing_support::Watchdog watchdog(std::chrono::seconds(20));
    auto* combo = pm().FindControl<CComboUI>("combo");
    // Green is selected first, so the press outside can be shown to leave the selection unchanged.
    ASSERT_TRUE(combo->SelectItem(1));
    wnd.recorder.events.clear();
    wnd.ShowWindow(true);
    ASSERT_TRUE(driver.Click("combo"));
    ASSERT_TRUE(combo->IsDropped());
    QWidget* dropDown = pm().FindControl("c0")->GetManager()->GetHost();
    // The press is 60 pixels below the drop-down's bottom, in its local frame; mapToGlobal gives
    // the matching global position for the event.
    const QPointF outside(dropDown->width() / 2.0, dropDown->height() + 60.0);
    QMouseEvent press(QEvent::MouseButtonPress, outside, dropDown->mapToGlobal(outside),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dropDown, &press);
    CUiTestDriver::ProcessEvents(50);
    EXPECT_FALSE(combo->IsDropped());
    EXPECT_EQ(combo->GetSelectedText(), "Green");
    EXPECT_TRUE(wnd.recorder.Of("itemselect").empty());
}

// A long list low on the screen: the drop-down opens above the combo when
// there is no room below, stays on the screen, and the wheel scrolls it
// without choosing an item.
constexpr char kLongComboLayout[] = R"(<Window size="300,300"><VerticalLayout>
    <Control/>
    <Combo name="combo" height="30" dropboxsize="0,300"/>
  </VerticalLayout></Window>)";

// The plain Control above the combo takes the free height, pushing the 30-pixel combo to the
// window's bottom; dropboxsize asks for a 300-pixel drop box.
class LongComboWnd : public WindowImplBase {
public:
    std::string GetWindowClassName() const override { return "LongComboWnd"; }
    std::string GetSkinFile() override { return kLongComboLayout; }
    void Notify(TNotifyUI& msg) override { recorder.Notify(msg); }
    uitest::Recorder recorder;
};

TEST(LongComboTest, TheDropDownStaysOnTheScreenAndTheWheelScrollsIt) {
    testing_support::Watchdog watchdog(std::chrono::seconds(20));
    uitest::EnsureApp();
    // The available geometry excludes the areas the platform reserves, such as taskbars, and is
    // the area the drop-down must stay inside.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    LongComboWnd wnd;
    wnd.Create({}, "test", 0, 0);
    auto* combo = wnd.GetPaintManager().FindControl<CComboUI>("combo");
    // Thirty items at 30 pixels each make 900 pixels, much more than the 300-pixel drop box, so
    // the list has to scroll.
    for (int i = 0; i < 30; ++i) {
        auto* item = new CListLabelElementUI();
        item->SetText("mode " + std::to_string(i));
        item->SetFixedHeight(30);
        combo->Add(item);
    }
    ASSERT_TRUE(combo->SelectItem(0));
    // The window's bottom edge (and so the combo) sits near the screen's foot.
    wnd.SetWindowPos(area.left() + 10, area.bottom() - 300, 300, 300);
    wnd.ShowWindow(true);
    wnd.GetPaintManager().UpdateLayout();
    wnd.recorder.events.clear();
    CUiTestDriver driver(wnd.GetPaintManager());
    ASSERT_TRUE(driver.Click("combo"));
    ASSERT_TRUE(combo->IsDropped());

    CControlUI* first = combo->GetItemAt(0);
    QWidget* dropDown = first->GetManager()->GetHost();
    const QRect shown = dropDown->geometry();
    EXPECT_TRUE(area.contains(shown)) << shown.y() << "+" << shown.height();
    const QPoint comboTop =
        wnd.GetPaintManager().GetHost()->mapToGlobal(QPoint(0, combo->GetPos().top));
    EXPECT_LE(shown.bottom(), comboTop.y()) << "opens above the combo";

    // Events run first so the drop-down's list is laid out and has a scroll range.
    CUiTestDriver::ProcessEvents(20);
    // The first item's parent is the list container inside the drop-down.
    auto* list = static_cast<CContainerUI*>(first->GetParent());
    ASSERT_GT(list->GetScrollRange(), 0);
    ASSERT_EQ(list->GetScrollPos(), 0);
    const QPointF over(shown.width() / 2.0, 40.0);
    for (int turn = 0; turn < 3; ++turn) {
        // An angleDelta of -120 is one wheel notch scrolling down; three are sent, to a point 40
        // pixels inside the drop-down.
        QWheelEvent wheel(over, dropDown->mapToGlobal(over), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(dropDown, &wheel);
    }
    CUiTestDriver::ProcessEvents(20);
    EXPECT_GT(list->GetScrollPos(), 0);
    EXPECT_TRUE(combo->IsDropped());
    // Scrolling must not change the selection or send "itemselect".
    EXPECT_EQ(combo->GetCurSel(), 0);
    EXPECT_TRUE(wnd.recorder.Of("itemselect").empty());
    // The drop-down is closed explicitly so that it does not stay open after the test.
    combo->CloseDropDown();
}

}  // namespace

namespace {

TEST(ListBuildTest, AnItemBuiltAsSelectedBecomesTheSelection) {
    uitest::EnsureApp();
    for (const char* owner : {"Combo", "List"}) {
        SCOPED_TRACE(owner);
        // Builds the same three items for each owner type, with item b, at index 1, marked
        // selected.
        std::string xml = std::string("<") + owner +
                          " name=\"o\"><ListLabelElement text=\"a\"/>"
                          "<ListLabelElement text=\"b\" selected=\"true\"/>"
                          "<ListLabelElement text=\"c\"/></" +
                          owner + ">";
        CPaintManagerUI pm;
        CDialogBuilder builder;
        CControlUI* root = builder.Create(xml, {}, nullptr, &pm);
        ASSERT_NE(root, nullptr);
        pm.AttachDialog(root);
        // Both Combo and List are used through the IListOwnerUI interface.
        auto* list = dynamic_cast<IListOwnerUI*>(root);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetCurSel(), 1);
        ASSERT_TRUE(list->SelectItem(2));
        // Selecting index 2 must clear item b's selected state.
        EXPECT_FALSE(dynamic_cast<IListItemUI*>(pm.FindControl<CContainerUI>("o")->GetItemAt(1))
                         ->IsSelected());
    }
}

// A combo and a list take the same attributes for the look of their items.
TEST(ListBuildTest, BothOwnersReadTheItemLookAttributes) {
    uitest::EnsureApp();
    for (const char* owner : {"Combo", "List"}) {
        SCOPED_TRACE(owner);
        const std::string xml =
            std::string("<") + owner +
            R"( itemfont="2" itemheight="40" itemalign="center" itemtextpadding="1,2,3,4"
                itemtextcolor="#FF010203" itembkcolor="#FF040506" itemselectedtextcolor="#FF070809"
                itemselectedbkcolor="#FF0A0B0C" itemhottextcolor="#FF0D0E0F"
                itemhotbkcolor="#FF101112" itemdisabledtextcolor="#FF131415"
                itemhotimage="hot.png" itemselectedimage="selected.png"/>)";
        CPaintManagerUI pm;
        CDialogBuilder builder;
        CControlUI* root = builder.Create(xml, {}, nullptr, &pm);
        ASSERT_NE(root, nullptr);
        // Any report of an unknown attribute fails the test, for each owner.
        for (const std::string& report : builder.Reports()) {
            EXPECT_EQ(report.find("unknown attribute"), std::string::npos) << report;
        }
        pm.AttachDialog(root);
        const TListInfoUI& info = *dynamic_cast<IListOwnerUI*>(root)->GetListInfo();
        EXPECT_EQ(info.nFont, 2);
        EXPECT_EQ(info.nItemHeight, 40);
        // Only the horizontal alignment bits are compared, so that other style bits do not matter.
        EXPECT_EQ(info.uTextStyle & (DT_CENTER | DT_RIGHT), static_cast<unsigned>(DT_CENTER));
        EXPECT_EQ(info.rcTextPadding, (UiRect{1, 2, 3, 4}));
        const std::pair<uint32_t, uint32_t> colours[] = {
            {info.dwTextColor, 0xFF010203u},         {info.dwBkColor, 0xFF040506u},
            {info.dwSelectedTextColor, 0xFF070809u}, {info.dwSelectedBkColor, 0xFF0A0B0Cu},
            {info.dwHotTextColor, 0xFF0D0E0Fu},      {info.dwHotBkColor, 0xFF101112u},
            {info.dwDisabledTextColor, 0xFF131415u},
        };
        // Each #AARRGGBB value must read back as the same 32-bit ARGB number.
        for (const auto& [read, written] : colours) {
            EXPECT_EQ(read, written) << std::hex << written;
        }
        EXPECT_EQ(info.sHotImage, "hot.png");
        EXPECT_EQ(info.sSelectedImage, "selected.png");
    }
}

}  // namespace
