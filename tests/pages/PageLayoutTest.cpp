// The shipped page layouts: each builds without a report into its page class,
// and its picture binds every LED and every key the device has.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <regex>
#include <set>

#include "PageTestSupport.h"
#include "device/DeviceTables.h"
#include "profile/JsonFile.h"
#include "support/TempFolder.h"
#include "uilib/ControlFactory.h"
#include "uilib/ResourceManager.h"

namespace {

using pages::CVexmoorUSBDevice;

struct LayoutCase {
    int pageRow;  // row of the device page table
    const char* pageClass;
    std::set<int> keys;
    std::set<int> leds;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.pageClass;
}

// The keyboard picture is a full-size keyboard with five macro keys and two
// function keys, with the keys of every national layout; the empty positions
// have no key.
std::set<int> KeyboardKeys() {
    std::set<int> keys;
    for (int n = 0; n <= 125; ++n) {
        keys.insert(n);
    }
    for (int absent : {18, 19, 20, 104, 125}) {
        keys.erase(absent);
    }
    return keys;
}

class PageLayoutTest : public ::testing::TestWithParam<LayoutCase> {
protected:
    void SetUp() override {
        pagetest::EnsureApp();
        DuiLib::CPaintManagerUI::SetResourcePath(ZENTOR_SOURCE_DIR "/skin");
    }
};

TEST_P(PageLayoutTest, BuildsCleanlyAndBindsEveryLedAndKey) {
    const LayoutCase& c = GetParam();
    const device::DevicePageRow& row = device::DevicePageTable()[c.pageRow];
    // The session the page host makes for the row's kind, its profiles in a
    // folder of the test; it lives longer than the page.
    testing_support::TempFolder user;
    const std::unique_ptr<devices::DeviceSession> session =
        devices::DeviceSession::Create(device::DeviceKindTable()[c.pageRow].kind);
    session->SetDataRoots(std::filesystem::path(ZENTOR_SOURCE_DIR) / "DefaultData", user.Path());
    DuiLib::CPaintManagerUI pm;
    pagetest::Callback callback(&pm);
    DuiLib::CDialogBuilder builder;
    auto* page =
        dynamic_cast<CVexmoorUSBDevice*>(builder.Create(row.pageLayout, {}, &callback, &pm));
    for (const std::string& report : builder.Reports()) {
        ADD_FAILURE() << report;
    }
    ASSERT_NE(page, nullptr);
    pm.AttachDialog(page);
    pm.SetClientSize(1000, 640);
    pm.UpdateLayout();
    EXPECT_EQ(page->GetClass(), c.pageClass);

    page->SetPageXml(row.pageLayout);
    page->SetKeyButtonCount(row.keyCount);
    page->SetLedCount(row.ledCount);
    page->AttachSession(*session);
    page->InitPage();
    EXPECT_EQ(page->GetDeviceKind(), device::DeviceKindTable()[c.pageRow].kind);
    ASSERT_NE(page->Picture().Container(), nullptr);
    for (int i = 0; i < row.ledCount; ++i) {
        DuiLib::CControlUI* light = page->Picture().LightButton(i);
        ASSERT_EQ(light != nullptr, c.leds.count(i) == 1) << "LED " << i;
        if (light == nullptr) {
            continue;
        }
        if (!light->IsOwnVisible()) {
            // A key of another national layout: placed inside the picture, and
            // shown only for a keyboard that has it.
            const DuiLib::UiPoint xy = light->GetFixedXY();
            const DuiLib::CControlUI* picture = page->Picture().Container();
            EXPECT_TRUE(c.pageRow == 1 && xy.x >= 0 && xy.y >= 0 &&
                        xy.x + light->GetFixedWidth() <= picture->GetFixedWidth() &&
                        xy.y + light->GetFixedHeight() <= picture->GetFixedHeight())
                << "LED " << i;
            continue;
        }
        EXPECT_FALSE(light->GetPos().IsEmpty()) << "LED " << i;
        EXPECT_TRUE(page->Picture().Container()->GetPos().Contains(
            {light->GetPos().left, light->GetPos().top}))
            << "LED " << i << " lies outside the picture";
    }
    for (int n = 0; n < row.keyCount; ++n) {
        EXPECT_EQ(page->Picture().KeyButton(n) != nullptr, c.keys.count(n) == 1) << "key " << n;
    }
    // On the keyboard the frame is indexed by key position: every key is also
    // the light of its position.
    if (c.pageRow == 1) {
        for (int n : c.keys) {
            EXPECT_EQ(page->Picture().KeyButton(n), page->Picture().LightButton(n)) << "key " << n;
        }
    }
}

std::set<int> Range(int n) {
    std::set<int> keys;
    for (int i = 0; i < n; ++i) {
        keys.insert(i);
    }
    return keys;
}

INSTANTIATE_TEST_SUITE_P(Pages, PageLayoutTest,
                         ::testing::Values(LayoutCase{0, "VexmoorUSBDevice", Range(11), Range(15)},
                                           LayoutCase{1, "VexmoorKeyboardDevice", KeyboardKeys(),
                                                      KeyboardKeys()},
                                           LayoutCase{2, "VexmoorMousePadDevice", {}, Range(15)},
                                           LayoutCase{3, "VexmoorVO6533Device", {}, Range(13)}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             return std::string(info.param.pageClass);
                         });

}  // namespace

namespace {

// The texts of the page layouts (but the legends of the picture's keys) and
// the language keys the pages put into controls themselves: each has a text
// in every language the skin ships, or the page would show the bare key.
TEST(PageLayoutTextsTest, EveryTextOfThePagesIsTranslatedInEveryLanguage) {
    std::set<std::string> keys = {"Key_Set",
                                  "close_text",
                                  "Repeat_input_text",
                                  "Repeat_Delay_Time",
                                  "repeat_desktop_applied",
                                  "repeat_desktop_unavailable",
                                  "pointer_desktop_speed_only",
                                  "pointer_desktop_unavailable",
                                  "macro_store_unreadable_text",
                                  "device_write_failed_text",
                                  "message_text_5",
                                  "message_text_7",
                                  "message_text_16",
                                  "message_text_22",
                                  "message_text_25",
                                  "profile_import_refused_text",
                                  "profile_file_failed_text",
                                  "profile_export_failed_text"};
    const std::regex element("<(\\w+)([^>]*)>");
    const std::regex text("\\s(?:text|tooltip|prompttext)=\"([^\"]*)\"");
    const std::regex include("<Include\\s+source=\"([^\"]*)\"");
    std::vector<std::string> layouts;
    for (const device::DevicePageRow& row : device::DevicePageTable()) {
        layouts.push_back(row.pageLayout);
    }
    // The layouts the pages include (the profile selector) are read as well.
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        const std::string layout =
            profile::ReadFileText(std::filesystem::path(ZENTOR_SOURCE_DIR) / "skin" / layouts[i]);
        ASSERT_FALSE(layout.empty()) << layouts[i];
        for (std::sregex_iterator it(layout.begin(), layout.end(), element), end; it != end; ++it) {
            if ((*it)[1] == "DeviceKeyButton") {
                continue;
            }
            const std::string attributes = (*it)[2];
            for (std::sregex_iterator at(attributes.begin(), attributes.end(), text); at != end;
                 ++at) {
                if (!(*at)[1].str().empty()) {
                    keys.insert((*at)[1]);
                }
            }
        }
        for (std::sregex_iterator it(layout.begin(), layout.end(), include), end; it != end; ++it) {
            if (std::find(layouts.begin(), layouts.end(), (*it)[1]) == layouts.end()) {
                layouts.push_back((*it)[1]);
            }
        }
    }
    EXPECT_TRUE(keys.count("tab_system") == 1 && keys.count("winlock_text") == 1)
        << "the keyboard's tabs and options are among them";
    EXPECT_EQ(keys.count("profile_rename_tip"), 1u)
        << "the profile selector's texts are among them";
    for (const char* language : {"lan_cn.xml", "lan_en.xml"}) {
        const std::string texts =
            profile::ReadFileText(std::filesystem::path(ZENTOR_SOURCE_DIR) / "skin" / language);
        ASSERT_FALSE(texts.empty()) << language;
        for (const std::string& key : keys) {
            EXPECT_NE(texts.find("id=\"" + key + "\""), std::string::npos)
                << language << " has no text for " << key;
        }
    }
}

}  // namespace
