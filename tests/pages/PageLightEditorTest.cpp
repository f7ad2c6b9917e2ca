// The lighting editor on the mouse pad and headset pages: the page gives it
// its kind and the names of its modes, so its sections follow the kind's
// table (which differs from the keyboard's for the same mode numbers).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "PageTestSupport.h"
#include "device/DeviceTables.h"
#include "lighting/LightControlUI.h"
#include "support/TempFolder.h"
#include "uilib/ComboUI.h"

namespace {

// One page under test: its row of the device page table, the kind its session is created with, and
// the model index set on that session.
struct PageCase {
    int pageRow;
    int kind;
    int modelIndex;
};

// For one mode, which editor sections the test expects enabled. seven is the 7-colour check,
// colour covers both colour layouts, brightness the light layout, and direction the fx layout.
// same is whether the same-mode button is visible.
struct ModeCase {
    int mode;
    bool seven;
    bool colour;
    bool brightness;
    bool speed;
    bool direction;
    bool same;
};

TEST(PageLightEditorTest, PadAndHeadsetEditorsFollowTheirKindTable) {
    pagetest::EnsureApp();
    DuiLib::CPaintManagerUI::SetResourcePath(ZENTOR_SOURCE_DIR "/skin");
    // {2, 3, 2} is the mouse pad row with session kind 3 and model index 2. {3, 7, 3} is the
    // headset row with kind 7 and model index 3.
    const PageCase pagesCases[] = {{2, 3, 2}, {3, 7, 3}};
    // The pad and headset table; the keyboard's rows for the same numbers
    // differ (mode 0 all off, mode 3 with speed and direction, mode 8
    // without the same-mode button).
    const ModeCase modes[] = {
        {0, true, true, true, true, true, false},      {1, false, false, true, true, false, true},
        {3, false, true, true, false, false, true},    {4, true, true, true, true, false, true},
        {5, false, false, false, false, false, false}, {8, false, false, false, false, false, true},
    };
    for (const PageCase& p : pagesCases) {
        const device::DevicePageRow& row = device::DevicePageTable()[p.pageRow];
        SCOPED_TRACE(row.pageLayout);
        testing_support::TempFolder user;
        const std::unique_ptr<devices::DeviceSession> session =
            devices::DeviceSession::Create(p.kind);
        session->SetDataRoots(std::filesystem::path(ZENTOR_SOURCE_DIR) / "DefaultData",
                              user.Path());
        session->SetModelIndex(p.modelIndex);
        DuiLib::CPaintManagerUI pm;
        pagetest::Callback callback(&pm);
        DuiLib::CDialogBuilder builder;
        auto* page = dynamic_cast<pages::CVexmoorUSBDevice*>(
            builder.Create(row.pageLayout, {}, &callback, &pm));
        ASSERT_NE(page, nullptr);
        pm.AttachDialog(page);
        pm.SetClientSize(1000, 640);
        pm.UpdateLayout();
        // Neither key nor LED counts are set, because only the lighting editor is checked.
        page->SetPageXml(row.pageLayout);
        page->AttachSession(*session);
        page->InitPage();

        auto* editor = dynamic_cast<lighting::CLightControlUI*>(
            pm.FindSubControlByName(page, "LightControlItem"));
        ASSERT_NE(editor, nullptr);
        // The editor takes its kind from the attached session, not from the page row.
        EXPECT_EQ(editor->Kind(), p.kind);
        auto* list = dynamic_cast<DuiLib::CComboUI*>(
            pm.FindSubControlByName(editor, "light_combo_modeSelect"));
        ASSERT_NE(list, nullptr);
        // The mode list has one entry per light mode name of the session. At least 9 entries are
        // needed so that mode 8 can be selected.
        EXPECT_EQ(list->GetCount(), static_cast<int>(session->Names().lightModes.size()));
        EXPECT_GE(list->GetCount(), 9);
        // The same-mode button is made available first, so its visibility depends only on the
        // mode: mode 5 hides it, mode 4 shows it.
        editor->SetSameModeAvailable(true);
        // A control that is absent counts as disabled.
        auto enabled = [&](const char* name) {
            DuiLib::CControlUI* c = pm.FindSubControlByName(editor, name);
            return c != nullptr && c->IsEnabled();
        };
        for (const ModeCase& m : modes) {
            SCOPED_TRACE("mode " + std::to_string(m.mode));
            // For example, mode 4 is expected to enable the 7-colour check, colour, brightness and
            // speed, but not direction.
            editor->SelectMode(m.mode);
            EXPECT_EQ(editor->GetModeIndex(), m.mode);
            EXPECT_EQ(enabled("deng_7color_check"), m.seven);
            EXPECT_EQ(enabled("deng_color_layout"), m.colour);
            EXPECT_EQ(enabled("colorpallet_layout"), m.colour);
            EXPECT_EQ(enabled("deng_light_layout"), m.brightness);
            EXPECT_EQ(enabled("deng_speed_layout"), m.speed);
            EXPECT_EQ(enabled("deng_fx_layout"), m.direction);
            EXPECT_EQ(pm.FindSubControlByName(editor, "deng_same_mode")->IsVisible(), m.same);
        }
    }
}

}  // namespace
