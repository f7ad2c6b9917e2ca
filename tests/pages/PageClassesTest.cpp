// The page classes reach the control factory by class name and the layout
// builder by tag.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "PageTestSupport.h"
#include "pages/PageClasses.h"
#include "uilib/ControlFactory.h"

namespace {

using DuiLib::CControlFactory;
using DuiLib::CControlUI;

// A factory name is the class name with a leading C: "CVexmoorUSBDevice" gives a control whose
// GetClass is "VexmoorUSBDevice".
TEST(PageClassesTest, FactoryNamesAndLayoutTagsGiveTheirPages) {
    pagetest::EnsureApp();
    pages::RegisterPageClasses();
    const std::pair<const char*, const char*> factory[] = {
        {"CVexmoorUSBDevice", "VexmoorUSBDevice"},
        {"CVexmoorMousePadDevice", "VexmoorMousePadDevice"},
        {"CVexmoorVO6533Device", "VexmoorVO6533Device"},
    };
    for (const auto& [name, className] : factory) {
        // The unique_ptr deletes each created control at the end of its iteration.
        std::unique_ptr<CControlUI> control(CControlFactory::GetInstance().CreateControl(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->GetClass(), className) << name;
    }
    // The keyboard page is not in the factory, yet CreatePageControl below builds it from its tag.
    EXPECT_EQ(CControlFactory::GetInstance().CreateControl("CVexmoorKeyboardDevice"), nullptr)
        << "the keyboard page is made by its layout tag only";
    const std::pair<const char*, const char*> tags[] = {
        {"VexmoorKeyboardDevice", "VexmoorKeyboardDevice"},
        {"vexmoormousedevice", "VexmoorUSBDevice"},
        {"VexmoorMousePadDevice", "VexmoorMousePadDevice"},
        {"VexmoorVO6533Device", "VexmoorVO6533Device"},
    };
    for (const auto& [tag, className] : tags) {
        std::unique_ptr<CControlUI> control(pages::CreatePageControl(tag));
        ASSERT_NE(control, nullptr) << tag;
        EXPECT_EQ(control->GetClass(), className) << tag;
    }
    // CreatePageControl returns nothing for a tag that is not a page.
    EXPECT_EQ(pages::CreatePageControl("DeviceKeyButton"), nullptr) << "a control, not a page";
    CControlFactory::GetInstance().Clear();
}

}  // namespace
