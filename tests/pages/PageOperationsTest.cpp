// The page's function panels: the codes the function tabs send select the
// panels and key tabs the page's kind has.
#include <gtest/gtest.h>

#include "PageTestSupport.h"
#include "pages/PageClasses.h"
#include "pages/VexmoorUSBDevice.h"
#include "uilib/ControlFactory.h"
#include "uilib/TabLayoutUI.h"

namespace {

using pages::CVexmoorUSBDevice;

TEST(PageFunctionPanelTest, CodesSelectTheFunctionAndKeyTabs) {
    // kind goes into the device record, and code is passed to SelectFunctionPanel. functionTab and
    // keyTab are the expected selections of the two tab layouts.
    struct Case {
        int kind;
        int code;
        int functionTab;
        int keyTab;  // -1: the key tab keeps its previous selection
    };
    // Code 4 on kinds 1 and 2 selects function tab 3 and leaves the key tab alone. On kinds 3 and
    // 7 it selects function tab 0 and key tab 2. The unknown code 42 gives 0 and 0, yet
    // GetFunctionPanel still returns 42.
    const Case cases[] = {
        {1, 1, 0, 0}, {1, 2, 0, 1},  {1, 3, 1, -1}, {1, 4, 3, -1}, {2, 4, 3, -1}, {3, 4, 0, 2},
        {7, 4, 0, 2}, {1, 5, 2, -1}, {1, 6, 0, 1},  {1, 7, 0, 2},  {1, 8, 1, -1}, {1, 42, 0, 0},
    };
    ui::RegisterCustomControls();
    pages::RegisterPageClasses();
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " code " + std::to_string(c.code));
        // The session of the device, which lives longer than its page.
        devices::DeviceSession session(0);
        DuiLib::CPaintManagerUI pm;
        auto* page = pagetest::BuildPage(pm, R"(<CVexmoorUSBDevice>
            <TabLayout name="device_function_switch">
              <Control/><Control/><Control/><Control/></TabLayout>
            <TabLayout name="device_key_function_switch"><Control/><Control/><Control/></TabLayout>
          </CVexmoorUSBDevice>)");
        ASSERT_NE(page, nullptr);
        device::DeviceIdentity record;
        record.kind = static_cast<uint16_t>(c.kind);
        session.SetDeviceRecord(record);
        page->AttachSession(session);
        auto* keyTab = pm.FindControl<DuiLib::CTabLayoutUI>("device_key_function_switch");
        // Selecting item 1 first separates a case that leaves the key tab alone from one that
        // selects 0.
        keyTab->SelectItem(1);
        page->SelectFunctionPanel(c.code);
        EXPECT_EQ(page->GetFunctionPanel(), c.code);
        EXPECT_EQ(pm.FindControl<DuiLib::CTabLayoutUI>("device_function_switch")->GetCurSel(),
                  c.functionTab);
        EXPECT_EQ(keyTab->GetCurSel(), c.keyTab < 0 ? 1 : c.keyTab);
    }
    DuiLib::CControlFactory::GetInstance().Clear();
}

// The page has no tabs and no session, yet SelectFunctionPanel still records the code.
TEST(PageFunctionPanelTest, MissingTabsOnlyStoreTheCode) {
    CVexmoorUSBDevice page;
    page.SelectFunctionPanel(5);
    EXPECT_EQ(page.GetFunctionPanel(), 5);
}

}  // namespace
