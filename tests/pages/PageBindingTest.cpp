// Binding the device picture: which buttons become key buttons and light
// buttons, and the LED frame of the page's session.
#include <gtest/gtest.h>

#include "PageTestSupport.h"
#include "ui/DeviceKeyButtonUI.h"
#include "uilib/ControlFactory.h"

namespace {

using DuiLib::CDeviceKeyButtonUI;
using pages::CVexmoorUSBDevice;
using pages::LedColor;

// The page is registered with the factory under its class name; the layout
// tags of the custom controls come through the builder callback.
class PageBindingTest : public ::testing::Test {
protected:
    // Custom controls are registered before the page classes, so the builder can create both the
    // DeviceKeyButton tags and the CVexmoorUSBDevice root of each test layout.
    void SetUp() override {
        pagetest::EnsureApp();
        ui::RegisterCustomControls();
        pages::RegisterPageClasses();
    }
    // Emptying the factory after each test means every SetUp registers the classes afresh, and no
    // registration carries over into other tests.
    void TearDown() override { DuiLib::CControlFactory::GetInstance().Clear(); }

    // Puts the given buttons in a SelectPanel after a Label, then sets the layout name, key count
    // and LED count and attaches the session, all before InitPage, which binds the picture against
    // them. It returns nullptr if the builder fails.
    CVexmoorUSBDevice* Build(const std::string& buttons, int keys, int leds,
                             const std::string& xmlName = "test.xml") {
        page = pagetest::BuildPage(pm,
                                   "<CVexmoorUSBDevice><Label name=\"before\"/>"
                                   "<SelectPanel name=\"panel\" width=\"400\">" +
                                       buttons + "</SelectPanel></CVexmoorUSBDevice>");
        if (page != nullptr) {
            page->SetPageXml(xmlName);
            page->SetKeyButtonCount(keys);
            page->SetLedCount(leds);
            page->AttachSession(session);
            page->InitPage();
        }
        return page;
    }

    // The session lives longer than its page.
    devices::DeviceSession session{devices::kDeviceMousePad};
    // Members are destroyed in reverse order, so pm and the controls under it go before session.
    DuiLib::CPaintManagerUI pm;
    // Points into the tree built under pm; each Build replaces it, and it is not deleted here.
    CVexmoorUSBDevice* page = nullptr;
};

TEST_F(PageBindingTest, NamesAndUserDataBindKeyAndLightButtons) {
    struct Case {
        const char* what;
        const char* name;
        const char* userData;
        int keys;
        int leds;
        int key;    // key button expected bound, -1 none
        int light;  // light button expected bound, -1 none
    };
    // With 10 keys, "key_3" or "KEY_3" binds key 3, but "key_10" binds nothing because the valid
    // keys are 0 to 9. With 5 LEDs, "light_5" binds nothing, while "light_170" with 171 LEDs binds
    // the last one. A light is bound only through the user data, never through the name.
    const Case cases[] = {
        {"key name", "key_3", "", 10, 10, 3, -1},
        {"key name in capitals", "KEY_3", "", 10, 10, 3, -1},
        {"no underscore", "key", "", 10, 10, -1, -1},
        {"no number after underscore", "key_", "", 10, 10, -1, -1},
        {"letters after underscore", "key_x1", "", 10, 10, -1, -1},
        {"key beyond the key count", "key_10", "", 10, 10, -1, -1},
        {"light user data", "zone", "light_4", 10, 10, -1, 4},
        {"light user data at the LED count", "zone", "light_5", 10, 5, -1, -1},
        {"light 170 of 171 LEDs", "zone", "light_170", 0, 171, -1, 170},
        {"key and light at once", "key_7", "light_2", 10, 10, 7, 2},
        {"light name without user data", "light_2", "", 10, 10, -1, -1},
    };
    // Each case builds its own page, and the root is deleted at the end of the case, so
    // FindControl never finds a button from an earlier case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string button = std::string("<DeviceKeyButton name=\"") + c.name +
                                   "\" userdata=\"" + c.userData + "\"/>";
        ASSERT_NE(Build(button, c.keys, c.leds), nullptr);
        auto* built = pm.FindControl<CDeviceKeyButtonUI>(c.name);
        ASSERT_NE(built, nullptr);
        // Every index is checked, so a number parsed as the wrong index also fails, because the
        // button then shows up at an unexpected index.
        for (int i = 0; i < c.keys; ++i) {
            EXPECT_EQ(page->Picture().KeyButton(i), i == c.key ? built : nullptr) << "key " << i;
        }
        for (int i = 0; i < c.leds; ++i) {
            EXPECT_EQ(page->Picture().LightButton(i), i == c.light ? built : nullptr)
                << "light " << i;
        }
        // A bound light button starts lit white at full intensity.
        EXPECT_EQ(built->IsKeyLit(), c.light >= 0);
        if (c.light >= 0) {
            EXPECT_EQ(built->GetKeyLightColor(), 0xFFFFFFu);
            EXPECT_EQ(built->GetKeyLightAlpha(), 255);
        }
        // After this, page dangles until the next Build assigns it again.
        pm.DetachAndDeleteRoot();
    }
}

// Only the first SelectPanel becomes the container. In it, a plain Button named key_1 is not
// bound, and key_3 in the second panel is not bound either.
TEST_F(PageBindingTest, OnlyKeyButtonsOfTheFirstSelectPanelAreBound) {
    ASSERT_NE(pagetest::BuildPage(pm, R"(<CVexmoorUSBDevice>
        <SelectPanel name="first"><Button name="key_1"/><DeviceKeyButton name="key_2"/></SelectPanel>
        <SelectPanel name="second"><DeviceKeyButton name="key_3"/></SelectPanel>
      </CVexmoorUSBDevice>)"),
              nullptr);
    // The page is configured by hand with no LED count, so only key binding is tested here.
    auto* built = dynamic_cast<CVexmoorUSBDevice*>(pm.GetRoot());
    built->SetPageXml("x.xml");
    built->SetKeyButtonCount(5);
    built->AttachSession(session);
    built->InitPage();
    EXPECT_EQ(built->Picture().Container(), pm.FindControl("first"));
    EXPECT_EQ(built->Picture().KeyButton(1), nullptr) << "a plain button is not a key button";
    EXPECT_EQ(built->Picture().KeyButton(2), pm.FindControl("key_2"));
    EXPECT_EQ(built->Picture().KeyButton(3), nullptr);
}

TEST_F(PageBindingTest, PageWithoutLayoutNameHasNoKeysAndNoLeds) {
    // An empty layout name overrides the counts of 10: the picture ends up with no keys and no
    // LEDs.
    ASSERT_NE(Build("<DeviceKeyButton name=\"key_1\" userdata=\"light_1\"/>", 10, 10, ""), nullptr);
    EXPECT_EQ(page->Picture().KeyCount(), 0);
    EXPECT_EQ(page->Picture().LedCount(), 0);
    EXPECT_EQ(page->Picture().KeyButton(1), nullptr);
    EXPECT_EQ(page->Picture().LightButton(1), nullptr);
    EXPECT_EQ(session.LedCount(), 0) << "the session's frame has no LEDs either";
    // Index 0 lies outside the empty frame, so the write leaves nothing, and reading it back gives
    // the default LedColor.
    session.SetLedColor(0, {1, 2, 3, 4});
    EXPECT_EQ(session.GetLedColor(0), LedColor{});
}

// The page's LED count is the frame's size: a new count starts every entry
// of the session's frame dark.
TEST_F(PageBindingTest, ThePagesLedCountSizesTheSessionsFrame) {
    ASSERT_NE(Build("", 0, 4), nullptr);
    EXPECT_EQ(session.LedCount(), 4);
    for (int i = 0; i < 4; ++i) {
        session.SetLedColor(i, {static_cast<uint8_t>(10 + i), 20, 30, 40});
    }
    // Shrinking from 4 to 2 LEDs clears the frame: entry 0, which held {10,20,30,40}, reads as the
    // default, and index 2 now lies past the end.
    page->SetLedCount(2);
    EXPECT_EQ(session.LedCount(), 2);
    EXPECT_EQ(session.GetLedColor(0), LedColor{});
    EXPECT_EQ(session.GetLedColor(2), LedColor{}) << "beyond the frame";
}

TEST_F(PageBindingTest, DeviceRecordGivesTheKind) {
    ASSERT_NE(Build("", 0, 0), nullptr);
    device::DeviceIdentity record;
    record.kind = device::kKindKeyboardReceiver;
    // The record is set after InitPage, yet the kind follows it, so the page reads the kind from
    // the session when asked.
    session.SetDeviceRecord(record);
    EXPECT_EQ(page->GetDeviceKind(), device::kKindKeyboardReceiver);
}

}  // namespace
