// The settings window on the shipped skin, offscreen: its combo lists the
// languages in their own texts with the one in use chosen; a choice asks the
// owner for it (3089 with the entry's index) and stays shown only when the
// owner answers that the language changed; a DPI outside the accepted values
// is taken as 96.
#include <gtest/gtest.h>

#include <QWidget>
#include <filesystem>
#include <vector>

#include "platform/Trace.h"
#include "support/QtApp.h"
#include "ui/SetWnd.h"
#include "uilib/ComboUI.h"
#include "uilib/ResourceManager.h"
#include "uilib/UiTestDriver.h"
#include "uilib/WindowMessages.h"

namespace {

const std::vector<ui::LanguageEntry> kLanguages = {{"cn", "lan_cn.xml", 2052, "简体中文"},
                                                   {"en", "lan_en.xml", 1033, "English"}};

// The main window's part: records the languages asked for and, when it can
// apply them, answers the settings window.
class Owner : public DuiLib::WindowImplBase {
public:
    std::string GetWindowClassName() const override { return "OwnerWnd"; }
    std::string GetSkinFile() override { return "XML/MsgWnd.xml"; }
    DuiLib::LRESULT HandleCustomMessage(DuiLib::UINT msg, DuiLib::WPARAM wParam, DuiLib::LPARAM,
                                        bool& handled) override {
        handled = false;
        if (msg == ui::kMsgLanguageChanged) {
            asked.push_back(static_cast<int>(wParam));
            if (applies) {
                DuiLib::SendMessage(settings, ui::kMsgLanguageChanged, 0, 0);
            }
            handled = true;
        }
        return 0;
    }
    bool applies = true;
    DuiLib::HWND settings;
    std::vector<int> asked;
};

class SetWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::EnsureApp();
        DuiLib::CPaintManagerUI::SetResourcePath(
            (std::filesystem::path(ZENTOR_SOURCE_DIR) / "skin").string() + "/");
        auto& resources = DuiLib::CResourceManager::GetInstance();
        ASSERT_TRUE(resources.LoadResource("res.xml"));
        ASSERT_TRUE(resources.LoadLanguage("lan_cn.xml"));
        ASSERT_TRUE(owner.Create({}, "owner", 0, 0));
    }
    void TearDown() override { DuiLib::CResourceManager::GetInstance().Release(); }
    Owner owner;
};

TEST_F(SetWndTest, AChoiceStaysShownOnlyWhenTheOwnerAppliedIt) {
    struct Row {
        const char* name;
        bool applies;
        int shown;  // the entry the combo shows afterwards
    };
    for (const Row& row : {Row{"applied", true, 1}, Row{"refused", false, 0}}) {
        SCOPED_TRACE(row.name);
        owner.applies = row.applies;
        owner.asked.clear();
        ui::CSetWnd settings(owner.GetHWND(), kLanguages, 0);
        ASSERT_TRUE(settings.Create(owner.GetHWND(), "settings", 0, 0));
        owner.settings = settings.GetHWND();
        auto* combo =
            settings.GetPaintManager().FindControl<DuiLib::CComboUI>("Language_combox_info");
        ASSERT_NE(combo, nullptr);
        ASSERT_EQ(combo->GetCount(), 2);
        EXPECT_EQ(combo->GetSelectedText(), "简体中文");
        EXPECT_TRUE(owner.asked.empty()) << "showing the language in use asked for it";

        DuiLib::CUiTestDriver driver(settings.GetPaintManager());
        ASSERT_TRUE(driver.SelectItem("Language_combox_info", 0));
        EXPECT_TRUE(owner.asked.empty()) << "the language in use was asked for";
        // The driver reports whether the item it picked is still chosen.
        EXPECT_EQ(driver.SelectItem("Language_combox_info", 1), row.applies);
        EXPECT_EQ(owner.asked, std::vector<int>{1});
        EXPECT_EQ(combo->GetCurSel(), row.shown);
        EXPECT_EQ(settings.LanguageIndex(), row.shown);
    }
}

TEST_F(SetWndTest, TakesOnlyTheAcceptedDpiValues) {
    ui::CSetWnd settings(owner.GetHWND(), kLanguages, 1);
    ASSERT_TRUE(settings.Create(owner.GetHWND(), "settings", 0, 0));
    settings.SetDpi(144);
    EXPECT_EQ(settings.GetDpi(), 144);
    EXPECT_EQ(settings.GetPaintManager().GetDPI(), 144);
    platform::ScopedTraceCapture trace;
    settings.SetDpi(100);
    EXPECT_EQ(settings.GetDpi(), 96);
    EXPECT_TRUE(trace.Contains("SET_WND DPI SET ERROR"));
}

// Maximising shows the restore button in place of the maximise button, and
// restoring swaps them back; the minimise button minimises the window.
TEST_F(SetWndTest, TheCaptionButtonsFollowTheWindowsState) {
    ui::CSetWnd settings(owner.GetHWND(), kLanguages, 1);
    ASSERT_TRUE(settings.Create(owner.GetHWND(), "settings", 0, 0));
    settings.ShowWindow(true);
    DuiLib::CPaintManagerUI& pm = settings.GetPaintManager();
    DuiLib::SendMessage(settings.GetHWND(), DuiLib::WM_SYSCOMMAND, DuiLib::SC_MAXIMIZE, 0);
    EXPECT_TRUE(pm.FindControl("restorebtn")->IsVisible());
    EXPECT_FALSE(pm.FindControl("maxbtn")->IsVisible());
    DuiLib::CUiTestDriver driver(pm);
    ASSERT_TRUE(driver.Click("restorebtn"));
    EXPECT_TRUE(pm.FindControl("maxbtn")->IsVisible());
    EXPECT_FALSE(pm.FindControl("restorebtn")->IsVisible());
    ASSERT_TRUE(driver.Click("minbtn"));
    EXPECT_TRUE(settings.GetWidget()->isMinimized());
}

}  // namespace
