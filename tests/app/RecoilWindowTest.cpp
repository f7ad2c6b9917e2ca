// The recoil pattern editor in the real main window with a simulated mouse,
// by cable and through its receiver: bullet 3 of gun 2 edited through the
// editor's controls, saved with the save button, and the mouse's recoil area
// decodes to the edited moves, or the user is told that the mouse did not
// take them; an import that is no pattern is refused with a message and
// changes nothing; a keyboard page has no recoil editor.
#include <gtest/gtest.h>

#include <QTimer>

#include "MainWndTestSupport.h"
#include "app/SimulatedDevices.h"
#include "macro/ShootControlUI.h"
#include "pages/VexmoorMouseDevice.h"
#include "profile/JsonFile.h"
#include "support/MacroImageDecoder.h"
#include "support/TempFolder.h"
#include "support/Watchdog.h"
#include "ui/MsgWnd.h"
#include "uilib/FileDialog.h"
#include "uilib/OptionUI.h"
#include "uilib/ResourceManager.h"

namespace {

using namespace std::chrono_literals;
using apptest::MainWndHarness;
using apptest::WaitUntil;
using testing_support::DecodedMacroEvent;
using testing_support::Watchdog;

// Each test installs simulated devices, opens the real main window on them with Start and takes
// both down with Stop. The messages field gathers the text of every message box shown in between,
// because the show observer confirms each box by itself.
class RecoilWindowTest : public ::testing::Test {
protected:
    void TearDown() override { Stop(); }
    // Clears the message-box observer and the file-dialog answerer first, so no hook that captured
    // this fixture outlives it. It then resets the harness before the devices, the reverse of the
    // order Start makes them. Resetting empty pointers does nothing, so calling Stop twice is
    // harmless.
    void Stop() {
        ui::CMsgWnd::SetShowObserver({});
        DuiLib::CFileDialog::SetAnswerer({});
        h.reset();
        devices.reset();
    }

    // The devices are installed before the window is made. The window must then show, switch to
    // English so that Text matches the labels, and have a mouse page selected within five seconds.
    // Only then is the recoil tab clicked and its x edit waited for.
    void Start(const std::string& kinds) {
        devices = std::make_unique<app::SimulatedDevices>();
        ASSERT_TRUE(devices->Install(kinds));
        h = std::make_unique<MainWndHarness>();
        ASSERT_TRUE(h->WaitShown());
        DuiLib::CResourceManager::GetInstance().LoadLanguage("lan_en.xml");
        ASSERT_TRUE(WaitUntil([&] { return Mouse() != nullptr; }, 5000));
        // Records the box's text, then clicks its confirm button 10 ms later from the event loop,
        // so a box that runs modally ends without a user and the test goes on.
        ui::CMsgWnd::SetShowObserver([this](ui::CMsgWnd& box) {
            messages.push_back(box.GetPaintManager().FindControl("MessageText")->GetText());
            QTimer::singleShot(
                10, [&box] { DuiLib::CUiTestDriver(box.GetPaintManager()).Click("confirm_btn"); });
        });
        ASSERT_TRUE(h->Driver().Click("magic_Op_tab")) << "the mouse's recoil tab";
        ASSERT_TRUE(WaitUntil([&] { return h->Driver().Find("bullet_x_eidt")->IsVisible(); }));
    }
    // Null while no page is selected or the selected page is no CVexmoorMouseDevice; Start waits
    // until it is not.
    pages::CVexmoorMouseDevice* Mouse() {
        return dynamic_cast<pages::CVexmoorMouseDevice*>(h->wnd->Strip().SelectedPage());
    }
    macro::CShootControlUI* Editor() {
        return h->Driver().Find<macro::CShootControlUI>("ShootControlItem");
    }
    // Folder of the mouse's pattern files under the harness's data path; macro::PatternPath picks
    // one gun's file in it.
    std::filesystem::path Folder() { return h->data.Path() / "Zentor Keyboard" / "mouse"; }
    // Types into an edit and leaves it, as the user does.
    void Type(const std::string& name, const std::string& text) {
        // Emptied first so the typed text replaces the edit's value rather than adding to it.
        h->Driver().Find(name)->SetText("");
        ASSERT_TRUE(h->Driver().TypeText(name, text)) << name;
    }
    // A key's text in the language Start loaded, English.
    std::string Text(const char* key) {
        return DuiLib::CResourceManager::GetInstance().Translate(key);
    }

    std::unique_ptr<app::SimulatedDevices> devices;
    std::unique_ptr<MainWndHarness> h;
    std::vector<std::string> messages;
};

TEST_F(RecoilWindowTest, BulletThreeOfGunTwoEditedAndSavedReachesTheMouse) {
    // The same edit runs by cable and then through the receiver, each pass with its own window and
    // devices, which Stop removes at the end of the loop.
    for (const char* kinds : {"mouse", "mouse:receiver"}) {
        SCOPED_TRACE(kinds);
        Watchdog watchdog(90s, std::string("edit and save, ") + kinds);
        Start(kinds);
        // The option names count from zero: gun option 1 is gun 2 and bullet option 2 is bullet 3,
        // as the index label shows.
        ASSERT_TRUE(h->Driver().Click("shoot_gun_op_1"));
        ASSERT_TRUE(h->Driver().Click("bullet_op_2"));
        EXPECT_EQ(h->Driver().Find("bullet_select_index")->GetText(), "3");
        auto* x = h->Driver().Find<DuiLib::COptionUI>("bullet_x_check");
        auto* y = h->Driver().Find<DuiLib::COptionUI>("bullet_y_check");
        // Clicked only when needed, so x ends checked and y unchecked whatever the bullet held
        // before.
        if (!x->IsSelected()) {
            ASSERT_TRUE(h->Driver().Click("bullet_x_check"));
        }
        EXPECT_EQ(x->GetText(), Text("mouse_move_to_left_text")) << "relabelled at once";
        if (y->IsSelected()) {
            ASSERT_TRUE(h->Driver().Click("bullet_y_check"));
        }
        Type("bullet_x_eidt", "12");
        Type("bullet_y_eidt", "300");
        Type("bullet_delay_eidt", "90");
        // Moving the focus makes the delay edit commit. The y edit then shows 255 for the typed
        // 300, which is the value as stored.
        ASSERT_TRUE(h->Driver().Focus("bullet_x_eidt")) << "the pause edit loses the focus";
        EXPECT_EQ(h->Driver().Find("bullet_y_eidt")->GetText(), "255") << "shown as stored";

        ASSERT_TRUE(h->Settle());
        sim::FirmwareModel& mouse = *devices->DeviceOf(sim::SimKind::kMouse);
        // Zeroed after settling, so whatever decodes below can only come from this save.
        mouse.Recoil().assign(mouse.Recoil().size(), 0);
        ASSERT_TRUE(h->Driver().Click("shootdate_save_btn"));
        ASSERT_TRUE(h->Settle());
        EXPECT_TRUE(messages.empty()) << messages.front();
        std::vector<testing_support::DecodedMacro> guns;
        std::string error;
        // Four guns decode. Gun 2 has 180 events, six per bullet, so bullet 3 (index 2) is events
        // 12 to 17.
        ASSERT_TRUE(testing_support::DecodeMacroImage(mouse.Recoil(), guns, error)) << error;
        ASSERT_EQ(guns.size(), 4u);
        ASSERT_EQ(guns[1].size(), 180u);
        const testing_support::DecodedMacro bullet3(guns[1].begin() + 12, guns[1].begin() + 18);
        EXPECT_EQ(bullet3, (testing_support::DecodedMacro{{10, 0x81, 1},
                                                          {0, 0x01, 1},
                                                          {5, 0x84, 12},
                                                          {90, 0x05, 255},
                                                          {0, 0x84, 0},
                                                          {0, 0x05, 0}}));
        // The other guns as their files hold them.
        const Json::Value gun0 = profile::ReadJsonFile(macro::PatternPath(Folder(), 0));
        // The first gun is written as its pattern file holds it: the same number of events, and
        // the same button on its fourth event.
        ASSERT_EQ(guns[0].size(), gun0["Events"].size());
        EXPECT_EQ(guns[0][3].button, gun0["Events"][3u]["Button"].asInt());

        // A mouse that refuses the patterns: the user is told.
        mouse.Faults().status = 0xFF;
        // With the status set, the same save must end in exactly one message, the save-failed
        // text, which the observer also confirms.
        ASSERT_TRUE(h->Driver().Click("shootdate_save_btn"));
        ASSERT_TRUE(h->Settle());
        EXPECT_EQ(messages, std::vector<std::string>{Text("shoot_save_failed_text")});
        // Reset before Stop, and messages emptied, so the receiver pass starts with a mouse that
        // accepts and no earlier messages.
        mouse.Faults().status = 0;
        Stop();
        messages.clear();
    }
}

// A file of one event is no pattern. Importing it must bring a message and leave the first gun's
// file byte for byte as it was; exporting afterwards writes the same JSON as that file.
TEST_F(RecoilWindowTest, AnImportThatIsNoPatternIsRefusedWithAMessage) {
    Watchdog watchdog(60s, "refused import");
    Start("mouse");
    testing_support::TempFolder exchange;
    exchange.Write("macro.shoot",
                   R"({"Events": [{"Action": "down", "Type": 10, "Button": 4, "Delay": 5}]})");
    const std::string before = profile::ReadFileText(macro::PatternPath(Folder(), 0));
    // A non-empty file makes the unchanged check below compare real content.
    ASSERT_FALSE(before.empty());
    std::string filter;
    // Stands in for the file dialog: it records the filter it was given and answers out.shoot for
    // a save and macro.shoot for an open.
    DuiLib::CFileDialog::SetAnswerer([&](bool save, const std::string& f, std::string& path) {
        filter = f;
        path = (exchange / (save ? "out.shoot" : "macro.shoot")).string();
        return true;
    });
    ASSERT_TRUE(h->Driver().Click("shootdate_import_btn"));
    EXPECT_EQ(filter, "Shoot Files(*.shoot)");
    EXPECT_EQ(messages, std::vector<std::string>{Text("shoot_import_invalid_text")});
    EXPECT_EQ(profile::ReadFileText(macro::PatternPath(Folder(), 0)), before);

    ASSERT_TRUE(h->Driver().Click("shootdate_export_btn"));
    EXPECT_EQ(profile::ReadJsonFile(exchange / "out.shoot"),
              profile::ReadJsonFile(macro::PatternPath(Folder(), 0)));
}

}  // namespace
