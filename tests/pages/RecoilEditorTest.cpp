// The recoil pattern editor on the mouse page's shipped layout, bound by the
// page: defaults for guns without a pattern, bullet steps that stop at both
// ends, a gun switch that keeps the bullet, directions relabelled at once and
// written only with the next store, values held in range and shown so, reset
// and import that replace a gun only with a pattern, export, the chart of the
// path, and a layout that lacks controls.
#include <gtest/gtest.h>

#include <fstream>

#include "PageTestSupport.h"
#include "devices/MouseSession.h"
#include "firmware/SimBackend.h"
#include "macro/ShootControlUI.h"
#include "pages/VexmoorMouseDevice.h"
#include "profile/JsonFile.h"
#include "support/MacroImageDecoder.h"
#include "support/SimLink.h"
#include "support/TempFolder.h"
#include "ui/ChartViewUI.h"
#include "uilib/OptionUI.h"
#include "uilib/ResourceManager.h"
#include "uilib/TabLayoutUI.h"
#include "uilib/UiTestDriver.h"

namespace {

using macro::Bullet;
using testing_support::TempFolder;

// The shipped mouse page layout, named by its path under the skin folder that SetUp makes the
// resource path.
constexpr char kLayout[] = "XML/DeviceXml/mousedevice.xml";
// The shipped default patterns: binding copies a gun's file from here when the user folder has no
// readable pattern for it, and reset copies from here too.
const std::filesystem::path kDefaults = std::filesystem::path(ZENTOR_SOURCE_DIR) / "DefaultData";

class RecoilEditorTest : public ::testing::Test {
protected:
    // Every test needs the Qt application, the skin folder and the English texts before it builds
    // a page, since labels are compared with what Translate gives.
    void SetUp() override {
        pagetest::EnsureApp();
        DuiLib::CPaintManagerUI::SetResourcePath(ZENTOR_SOURCE_DIR "/skin/");
        DuiLib::CResourceManager::GetInstance().LoadLanguage("lan_en.xml");
    }
    // Deletes the page while its session and the user folder still exist; a test that fails before
    // building a page has no root to delete.
    void TearDown() override {
        if (pm.GetRoot() != nullptr) {
            pm.DetachAndDeleteRoot();
        }
    }

    // The mouse page, bound as discovery binds it, its data in `user`.
    macro::CShootControlUI* MakeEditor(const std::filesystem::path& defaults = kDefaults) {
        // Building gives null if the layout's root is not a mouse page, and then nothing is bound.
        auto* page = pagetest::BuildPage<pages::CVexmoorMouseDevice>(pm, kLayout);
        if (page == nullptr) {
            return nullptr;
        }
        // The folder name and data roots must be set before AttachSession and InitPage, which read
        // and copy the gun files; defaults are only read, and files are written under user/mouse.
        session.SetDeviceFolderName("mouse");
        session.SetDataRoots(defaults, user.Path());
        page->SetPageXml(kLayout);
        page->AttachSession(session);
        page->InitPage();
        mouse = page;
        // Null if the page has no control of that name or the control is not a recoil editor.
        return dynamic_cast<macro::CShootControlUI*>(
            pm.FindSubControlByName(page, "ShootControlItem"));
    }
    std::filesystem::path Folder() const { return user.Path() / "mouse"; }
    DuiLib::CUiTestDriver Driver() { return DuiLib::CUiTestDriver(pm); }
    std::string Text(const std::string& name) { return Driver().Find(name)->GetText(); }
    bool Selected(const std::string& name) {
        return Driver().Find<DuiLib::COptionUI>(name)->IsSelected();
    }
    // Reads what is on disk for a gun and bullet, not what the edits show, so a test can tell a
    // store apart from a relabel.
    Bullet Stored(int gun, int bullet) {
        return macro::ReadBullet(profile::ReadJsonFile(macro::PatternPath(Folder(), gun)), bullet);
    }
    // Shown values as the edits and checks hold them.
    Bullet Shown() {
        // std::stoi throws on text without leading digits, so this is called only when the edits
        // hold numbers written by the editor.
        return {std::stoi(Text("bullet_x_eidt")), Selected("bullet_x_check"),
                std::stoi(Text("bullet_y_eidt")), Selected("bullet_y_check"),
                std::stoi(Text("bullet_delay_eidt"))};
    }

    std::string Translated(const char* key) {
        return DuiLib::CResourceManager::GetInstance().Translate(key);
    }

    // Declared first, so it is destroyed last, after the page and session that write into it.
    TempFolder user;
    // The mouse's session, which lives longer than its page.
    devices::MouseSession session;
    DuiLib::CPaintManagerUI pm;
    // Set by MakeEditor; the chart test and the mouse test reach the page through it.
    pages::CVexmoorMouseDevice* mouse = nullptr;
};

TEST_F(RecoilEditorTest, BindingGivesEveryGunItsDefaultAndShowsBulletOneOfGunOne) {
    std::filesystem::create_directories(Folder());
    // Gun 1 has a pattern of its own, gun 2 a file that is no JSON.
    Json::Value own;
    macro::StoreBullet(own, 0, Bullet{7, true, 8, true, 9});
    ASSERT_TRUE(profile::TryWriteJsonFile(own, macro::PatternPath(Folder(), 1)));
    // Not JSON: the loop below expects binding to replace it with the default, just as it fills in
    // a missing file.
    std::ofstream(macro::PatternPath(Folder(), 2)) << "{ broken";

    macro::CShootControlUI* editor = MakeEditor();
    ASSERT_NE(editor, nullptr);
    // Guns 0 and 3 had no file and gun 2 had an unreadable one; each of them now equals the
    // shipped default.
    for (int gun : {0, 2, 3}) {
        EXPECT_EQ(profile::ReadJsonFile(macro::PatternPath(Folder(), gun)),
                  profile::ReadJsonFile(macro::PatternPath(kDefaults, gun)))
            << "gun " << gun;
    }
    EXPECT_EQ(Stored(1, 0), (Bullet{7, true, 8, true, 9})) << "a pattern of its own stays";
    EXPECT_EQ(editor->CurrentGun(), 0);
    EXPECT_EQ(editor->CurrentBullet(), 0);
    EXPECT_TRUE(Selected("shoot_gun_op_0"));
    EXPECT_TRUE(Selected("bullet_op_0"));
    // The index label counts from 1, while CurrentBullet counts from 0.
    EXPECT_EQ(Text("bullet_select_index"), "1");
    EXPECT_EQ(Shown(), Stored(0, 0));
    // The y check's label follows the stored up flag of the bullet shown.
    EXPECT_EQ(Text("bullet_y_check"),
              Translated(Stored(0, 0).up ? "mouse_move_to_up_text" : "mouse_move_to_down_text"));
}

TEST_F(RecoilEditorTest, StepsStopAtBothEndsAndAGunSwitchKeepsTheBullet) {
    macro::CShootControlUI* editor = MakeEditor();
    ASSERT_NE(editor, nullptr);
    // At bullet 0 a step back stays at 0.
    editor->PreviousBullet();
    EXPECT_EQ(editor->CurrentBullet(), 0);
    EXPECT_EQ(Text("bullet_select_index"), "1");
    // From 28, two steps forward stop at 29, the last of 30 bullets, which is shown as 30.
    editor->SelectBullet(28);
    editor->NextBullet();
    editor->NextBullet();
    EXPECT_EQ(editor->CurrentBullet(), 29);
    EXPECT_EQ(Text("bullet_select_index"), "30");
    EXPECT_TRUE(Selected("bullet_op_29"));
    EXPECT_FALSE(Selected("bullet_op_28"));

    // Gun 2's bullet 5 differs from gun 0's, so the shown values tell them
    // apart.
    Json::Value gun2 = profile::ReadJsonFile(macro::PatternPath(Folder(), 2));
    // Written to disk after binding, so the values shown after the switch can come only from this
    // file.
    macro::StoreBullet(gun2, 5, Bullet{33, true, 44, false, 55});
    ASSERT_TRUE(profile::TryWriteJsonFile(gun2, macro::PatternPath(Folder(), 2)));
    editor->SelectBullet(5);
    editor->SelectGun(2);
    // Shows gun 2's file at the bullet kept across the switch, bullet 5.
    editor->ShowBullet(editor->CurrentGun(), editor->CurrentBullet());
    EXPECT_EQ(editor->CurrentBullet(), 5);
    EXPECT_EQ(Shown(), (Bullet{33, true, 44, false, 55}));
    // The image tab follows the gun index.
    EXPECT_EQ(Driver().Find<DuiLib::CTabLayoutUI>("shoot_image_display_switch")->GetCurSel(), 2);
    EXPECT_TRUE(Selected("shoot_gun_op_2"));
    EXPECT_FALSE(Selected("shoot_gun_op_0"));
    // There are four guns, 0 to 3, so a larger index is held at 3.
    editor->SelectGun(9);
    EXPECT_EQ(editor->CurrentGun(), 3) << "held at the last gun";
}

TEST_F(RecoilEditorTest, ADirectionIsRelabelledAtOnceAndWrittenWithTheNextStore) {
    macro::CShootControlUI* editor = MakeEditor();
    ASSERT_NE(editor, nullptr);
    editor->SelectBullet(3);
    const Bullet before = Stored(0, 3);
    auto* x = Driver().Find<DuiLib::COptionUI>("bullet_x_check");
    // Flipped on the option itself: the label changes only when RelabelX runs, and the file only
    // when StoreBullet runs.
    x->Selected(!before.left, false);
    editor->RelabelX();
    EXPECT_EQ(Text("bullet_x_check"),
              Translated(!before.left ? "mouse_move_to_left_text" : "mouse_move_to_right_text"));
    EXPECT_EQ(Stored(0, 3), before) << "nothing written yet";
    ASSERT_TRUE(editor->StoreBullet());
    EXPECT_EQ(Stored(0, 3).left, !before.left);
}

TEST_F(RecoilEditorTest, StoredValuesAreHeldInRangeAndShownAsStored) {
    macro::CShootControlUI* editor = MakeEditor();
    ASSERT_NE(editor, nullptr);
    // Every case is stored into gun 1's bullet 3, and gun 0's file is checked afterwards to be
    // unchanged.
    editor->SelectGun(1);
    editor->SelectBullet(3);
    struct Case {
        const char* x;
        const char* y;
        const char* pause;
        Bullet shown;  // directions: left cleared, up selected
    };
    // x and y are held to 0..255 and the pause to 0..65535; negative or unreadable text ("-5", "",
    // "abc") stores 0, "42px" keeps its leading 42, and "+3" reads as 3.
    const std::vector<Case> cases = {
        {"12", "7", "90", {12, false, 7, true, 90}},
        {"300", "9999", "70000", {255, false, 255, true, 65535}},
        {"-5", "", "abc", {0, false, 0, true, 0}},
        {"42px", "+3", "99999999999", {42, false, 3, true, 65535}},
    };
    for (const Case& c : cases) {
        // Each case sets the directions again, so every expected bullet has left false and up
        // true.
        Driver().Find<DuiLib::COptionUI>("bullet_x_check")->Selected(false, false);
        Driver().Find<DuiLib::COptionUI>("bullet_y_check")->Selected(true, false);
        Driver().Find("bullet_x_eidt")->SetText(c.x);
        Driver().Find("bullet_y_eidt")->SetText(c.y);
        Driver().Find("bullet_delay_eidt")->SetText(c.pause);
        ASSERT_TRUE(editor->StoreBullet()) << c.x;
        EXPECT_EQ(Stored(1, 3), c.shown) << c.x;
        // After a store the edits are rewritten with the held values, so 300 is shown as 255.
        EXPECT_EQ(Shown(), c.shown) << c.x << ": the edits show what was stored";
    }
    EXPECT_EQ(profile::ReadJsonFile(macro::PatternPath(Folder(), 0)),
              profile::ReadJsonFile(macro::PatternPath(kDefaults, 0)))
        << "gun 0 untouched";
    // A stored pattern holds 180 events, six for each of its 30 bullets.
    EXPECT_EQ(profile::ReadJsonFile(macro::PatternPath(Folder(), 1))["Events"].size(), 180u);
}

TEST_F(RecoilEditorTest, ResetAndImportReplaceAGunOnlyWithAPatternAndExportCopiesIt) {
    TempFolder exchange;
    macro::CShootControlUI* editor = MakeEditor();
    ASSERT_NE(editor, nullptr);
    editor->SelectGun(3);
    editor->SelectBullet(2);
    Driver().Find("bullet_x_eidt")->SetText("77");
    ASSERT_TRUE(editor->StoreBullet());
    // The exact text of gun 3's file after one store; each refused import must leave it byte for
    // byte.
    const std::string edited = profile::ReadFileText(editor->GunFile(3));

    // Files that are no pattern leave the gun as it was.
    exchange.Write("big.shoot", [] {
        // 181 events, one more than the 180 a pattern holds, so the file parses but is refused.
        Json::Value events(Json::arrayValue);
        for (int i = 0; i < 181; ++i) {
            events.append(
                profile::ParseJsonText(R"({"Action": "up", "Type": 1, "Button": 1, "Delay": 0})"));
        }
        Json::Value document;
        document["Events"] = events;
        return profile::RenderJsonFileText(document);
    }());
    exchange.Write("text.shoot", "hello");
    // Too many events, text that is no JSON, and no file at all each give kNotAPattern.
    for (const char* name : {"big.shoot", "text.shoot", "missing.shoot"}) {
        EXPECT_EQ(editor->ImportGun(exchange / name), macro::PatternCopy::kNotAPattern) << name;
        EXPECT_EQ(profile::ReadFileText(editor->GunFile(3)), edited) << name;
    }
    // Export copies the file's text unchanged.
    ASSERT_EQ(editor->ExportGun(exchange / "out.shoot"), macro::PatternCopy::kCopied);
    EXPECT_EQ(exchange.Read("out.shoot"), edited);

    // A pattern of one bullet comes in whole and is shown.
    Json::Value one;
    // Only bullets 0 and 2 are given, and the import must keep the document exactly as written.
    macro::StoreBullet(one, 0, Bullet{1, true, 2, true, 3});
    macro::StoreBullet(one, 2, Bullet{4, false, 5, true, 6});
    ASSERT_TRUE(profile::TryWriteJsonFile(one, exchange / "one.shoot"));
    EXPECT_EQ(editor->ImportGun(exchange / "one.shoot"), macro::PatternCopy::kCopied);
    EXPECT_EQ(profile::ReadJsonFile(editor->GunFile(3)), one);
    // Bullet 2 is still selected, so the imported bullet 2 is shown.
    EXPECT_EQ(Shown(), (Bullet{4, false, 5, true, 6}));

    // Reset copies the shipped default back over the gun and shows the current bullet from it.
    EXPECT_EQ(editor->ResetGun(), macro::PatternCopy::kCopied);
    EXPECT_EQ(profile::ReadJsonFile(editor->GunFile(3)),
              profile::ReadJsonFile(macro::PatternPath(kDefaults, 3)));
    EXPECT_EQ(Shown(), Stored(3, 2));
}

TEST_F(RecoilEditorTest, WithoutDefaultsAResetKeepsTheGunAndBulletsReadAsZero) {
    TempFolder noDefaults;
    // An empty defaults folder: binding has nothing to copy, so every bullet reads as zeros.
    macro::CShootControlUI* editor = MakeEditor(noDefaults.Path());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Shown(), Bullet{});
    Driver().Find("bullet_x_eidt")->SetText("5");
    ASSERT_TRUE(editor->StoreBullet());
    const std::string stored = profile::ReadFileText(editor->GunFile(0));
    // With no default to copy, reset is refused and the stored file stays as it was.
    EXPECT_EQ(editor->ResetGun(), macro::PatternCopy::kNotAPattern);
    EXPECT_EQ(profile::ReadFileText(editor->GunFile(0)), stored) << "not emptied";
}

TEST_F(RecoilEditorTest, TheChartShowsThePathTheMovesAddUpTo) {
    std::filesystem::create_directories(Folder());
    Json::Value pattern;
    // The chart's points are running sums of the moves, with up as negative y.
    for (int b = 0; b < 30; ++b) {
        // Right 2 and up 3 per bullet, left 1 from bullet 20 on.
        macro::StoreBullet(pattern, b,
                           b < 20 ? Bullet{2, false, 3, true, 90} : Bullet{1, true, 0, false, 90});
    }
    ASSERT_TRUE(profile::TryWriteJsonFile(pattern, macro::PatternPath(Folder(), 0)));
    macro::CShootControlUI* editor = MakeEditor();
    ASSERT_NE(editor, nullptr);
    editor->SelectBullet(4);
    auto* chart = Driver().Find<DuiLib::CChartViewUI>("shoot_pattern_chart");
    ASSERT_NE(chart, nullptr);
    const std::vector<DuiLib::UiPoint>& points = chart->GetLinePoints();
    ASSERT_EQ(points.size(), 30u);
    // Bullet 0 alone, right 2 and up 3, gives (2, -3).
    EXPECT_EQ(points[0].x, 2);
    EXPECT_EQ(points[0].y, -3);
    // After 20 bullets: 20 × 2 = 40 to the right and 20 × 3 = 60 upwards.
    EXPECT_EQ(points[19].x, 40);
    EXPECT_EQ(points[19].y, -60);
    // Ten moves of 1 to the left take x from 40 to 30, and y moves by 0, so it stays at -60.
    EXPECT_EQ(points[29].x, 30);
    EXPECT_EQ(points[29].y, -60);
    // The highlighted point follows the selected bullet, 4.
    EXPECT_EQ(chart->GetHighlighted(), 4);
    // Drawn inside the chart, the path running up and to the right, once
    // the recoil panel is shown.
    mouse->SelectFunctionPanel(7);
    pm.UpdateLayout();
    ASSERT_GT(chart->GetPos().Width(), 100);
    const DuiLib::UiRect& area = chart->GetPos();
    // LinePointAt gives a point in the same coordinates as the chart's position, so it can be
    // compared with that area.
    const DuiLib::UiPoint first = chart->LinePointAt(0);
    const DuiLib::UiPoint top = chart->LinePointAt(19);
    EXPECT_TRUE(first.x > area.left && first.x < area.right && first.y > area.top &&
                first.y < area.bottom);
    // Bullet 19 is the top-right end of the path, so it lies to the right of and above the first
    // point in screen coordinates, where y grows downwards.
    EXPECT_GT(top.x, first.x);
    EXPECT_LT(top.y, first.y);
}

// A skin without some of the editor's controls: nothing crashes, the file
// still takes what the controls that are there say.
TEST_F(RecoilEditorTest, ALayoutMissingControlsDoesNotCrashThePage) {
    // Only the x edit and one bullet option exist, so the editor has to skip every control it
    // cannot find.
    const std::string page =
        R"(<VexmoorMouseDevice name="mouse_device_page"><ShootControl name="ShootControlItem">)"
        R"(<Edit name="bullet_x_eidt"/><Option name="bullet_op_3"/></ShootControl></VexmoorMouseDevice>)";
    mouse = pagetest::BuildPage<pages::CVexmoorMouseDevice>(pm, page);
    ASSERT_NE(mouse, nullptr);
    session.SetDeviceFolderName("mouse");
    session.SetDataRoots(kDefaults, user.Path());
    mouse->SetPageXml("inline");
    mouse->AttachSession(session);
    mouse->InitPage();
    auto* editor =
        dynamic_cast<macro::CShootControlUI*>(pm.FindSubControlByName(mouse, "ShootControlItem"));
    ASSERT_NE(editor, nullptr);
    editor->SelectGun(1);
    editor->SelectBullet(3);
    // Steps from bullet 3 to bullet 4, so the store below lands in bullet 4.
    editor->NextBullet();
    editor->RelabelX();
    editor->RelabelY();
    Driver().Find("bullet_x_eidt")->SetText("9");
    ASSERT_TRUE(editor->StoreBullet());
    // Only x came from an edit; the missing controls give zeros and cleared directions.
    EXPECT_EQ(Stored(1, 4), (Bullet{9, false, 0, false, 0}));
    EXPECT_EQ(editor->ResetGun(), macro::PatternCopy::kCopied);
}

// What the editor stores is what the mouse gets: the page's session writes
// the editor's files as the mouse's recoil patterns.
TEST_F(RecoilEditorTest, ABulletStoredInTheEditorReachesTheMouse) {
    auto backend = std::make_shared<sim::SimBackend>();
    // Installs the simulated backend to take HID traffic; the backend is removed at the end of the
    // test.
    platform::InstallHidBackend(backend);
    auto firmware = backend->AddDevice(sim::SimKind::kMouse);
    const int port = backend->Plug(firmware, sim::SimPath::kCable);
    // The session's link is opened to the simulated cable port before binding, so the page's
    // session has a mouse to write to.
    ASSERT_TRUE(testing_support::OpenSimLink(session.Link(), *backend, port, sim::SimPath::kCable));
    macro::CShootControlUI* editor = MakeEditor();
    ASSERT_NE(editor, nullptr);
    editor->SelectGun(1);
    editor->SelectBullet(3);
    Driver().Find<DuiLib::COptionUI>("bullet_x_check")->Selected(false, false);
    Driver().Find<DuiLib::COptionUI>("bullet_y_check")->Selected(true, false);
    Driver().Find("bullet_x_eidt")->SetText("12");
    Driver().Find("bullet_y_eidt")->SetText("7");
    Driver().Find("bullet_delay_eidt")->SetText("90");
    ASSERT_TRUE(editor->StoreBullet());

    // Writes every gun's file to the mouse and waits for the outcome.
    const devices::CommandOutcome outcome = mouse->Mouse().WriteRecoilPatterns().Wait();
    EXPECT_TRUE(outcome.Done()) << devices::ResultName(outcome.result) << outcome.messageKey;
    std::vector<testing_support::DecodedMacro> guns;
    std::string error;
    // The firmware's recoil image decodes into one event list per gun.
    ASSERT_TRUE(testing_support::DecodeMacroImage(firmware->Recoil(), guns, error)) << error;
    ASSERT_EQ(guns.size(), 4u);
    ASSERT_EQ(guns[1].size(), 180u);
    // Bullet 3's moves: 12 to the right, 7 upwards with the pause after it.
    const testing_support::DecodedMacroEvent x = guns[1][3 * 6 + 2];
    const testing_support::DecodedMacroEvent y = guns[1][3 * 6 + 3];
    EXPECT_EQ(x.button, 12);
    // Bit 0x80 of the type is clear for this rightward move and set for the upward one below.
    EXPECT_EQ(x.type & 0x80, 0) << "to the right";
    EXPECT_EQ(y.button, 7);
    EXPECT_EQ(y.type & 0x80, 0x80) << "upwards";
    EXPECT_EQ(y.delay, 90);
    // Closes the link and removes the backend, so later tests run without the simulated device.
    session.Link().SetOpen(false);
    platform::InstallHidBackend(nullptr);
}

}  // namespace
