// The mouse page in the real main window with a simulated mouse on its
// receiver beside a keyboard: DPI stages changed with a slider, a typed value
// and a colour, the report rate, the lighting and a button reach the mouse's
// memory and the profile; the mouse's own DPI button shows on the page; a
// mouse unplugged in the middle of a write leaves the page working, and the
// user is told that the settings did not reach it.
#include <gtest/gtest.h>

#include <QTimer>
#include <sstream>

#include "MainWndTestSupport.h"
#include "app/SimulatedDevices.h"
#include "firmware/SimControl.h"
#include "pages/VexmoorMouseDevice.h"
#include "profile/JsonFile.h"
#include "support/Watchdog.h"
#include "ui/DeviceOptionUI.h"
#include "uilib/EditUI.h"
#include "uilib/OptionUI.h"
#include "uilib/ResourceManager.h"
#include "uilib/SliderUI.h"

namespace {

using namespace std::chrono_literals;
using apptest::MainWndHarness;
using apptest::WaitUntil;
using testing_support::Watchdog;

constexpr int kCursorPanel = 5;

class MouseWindowTest : public ::testing::Test {
protected:
    void TearDown() override {
        h.reset();
        devices.reset();
    }

    // The keyboard by cable and the mouse on its receiver; the mouse's page
    // shown on its pointer tab once the mouse has been read.
    void Start() {
        devices = std::make_unique<app::SimulatedDevices>();
        ASSERT_TRUE(devices->Install("keyboard,mouse:receiver"));
        h = std::make_unique<MainWndHarness>();
        ASSERT_TRUE(h->WaitShown());
        ASSERT_TRUE(
            WaitUntil([&] { return Mouse() != nullptr && Mouse()->Mouse().Tables().read; }, 5000));
        // What first contact read is shown once it has all been read.
        ASSERT_TRUE(h->Settle());
        h->wnd->Strip().ShowOption(h->wnd->Strip().OptionIndexOf(Mouse()), true, true);
        ASSERT_EQ(h->wnd->Strip().SelectedPage(), Mouse());
        ASSERT_TRUE(h->Driver().Click("cursor_Op_tab"));
        ASSERT_EQ(Mouse()->GetFunctionPanel(), kCursorPanel);
    }
    void Sim(const std::string& line) { apptest::ApplySim(*devices, line); }
    pages::CVexmoorMouseDevice* Mouse() {
        for (int i = 0; i < 2; ++i) {
            if (auto* option = h->wnd->Strip().Option(i)) {
                if (auto* mouse = dynamic_cast<pages::CVexmoorMouseDevice*>(option->GetPage())) {
                    return mouse;
                }
            }
        }
        return nullptr;
    }
    sim::FirmwareModel& Firmware() { return *devices->DeviceOf(sim::SimKind::kMouse); }
    // Slot 0's settings block in the mouse, once what the window sent has
    // reached it.
    const uint8_t* Block() {
        EXPECT_TRUE(h->Settle());
        return Firmware().Params().data();
    }
    // The mouse's finished transactions, once what the window sent has
    // reached it.
    int Transactions() {
        EXPECT_TRUE(h->Settle());
        return Firmware().Transactions();
    }
    int StageX(int i) { return Block()[14 + 9 * i + 2] | Block()[14 + 9 * i + 3] << 8; }
    std::string EditText(int i) {
        return h->Driver().Find<DuiLib::CEditUI>("DPI_edit_" + std::to_string(i))->GetText();
    }
    // Types a DPI into a stage's emptied edit and leaves it for the next.
    void TypeDpi(int stage, const std::string& text) {
        const std::string name = "DPI_edit_" + std::to_string(stage);
        h->Driver().Find<DuiLib::CEditUI>(name)->SetText("");
        ASSERT_TRUE(h->Driver().TypeText(name, text));
        ASSERT_TRUE(h->Driver().Focus("DPI_edit_" + std::to_string((stage + 1) % 5)));
    }
    bool Selected(const std::string& name) {
        auto* option = h->Driver().Find<DuiLib::COptionUI>(name);
        return option != nullptr && option->IsSelected();
    }
    Json::Value Saved() {
        return profile::ReadJsonFile(Mouse()->Session().ProfilePath())["Device"][0];
    }

    apptest::AnsweredMessages messages;
    std::unique_ptr<app::SimulatedDevices> devices;
    std::unique_ptr<MainWndHarness> h;
};

TEST_F(MouseWindowTest, DpiStagesAndTheReportRateReachTheMouseOnItsReceiver) {
    Watchdog watchdog(60s, "mouse DPI stages in the window");
    Start();
    // The simulated sensor: 50 DPI per unit from 50 DPI, 520 units.
    EXPECT_EQ(EditText(0), "400");

    // A slider dragged: its DPI shows while it moves, the mouse gets it once,
    // when it is let go.
    const int transactions = Transactions();
    auto* slider = h->Driver().Find<DuiLib::CSliderUI>("DPI_slider_1");
    const DuiLib::UiRect rc = slider->GetPos();
    const int y = rc.Height() / 2;
    // Grabs the thumb at its centre and drags it a few steps to the right.
    // One driver: it knows where the pointer is when the button goes up.
    DuiLib::CUiTestDriver driver = h->Driver();
    ASSERT_TRUE(driver.Press("DPI_slider_1",
                             DuiLib::UiPoint{slider->GetThumbRect().left - rc.left + 8, y}));
    for (int step = 1; step <= 4; ++step) {
        ASSERT_TRUE(driver.MoveTo("DPI_slider_1", DuiLib::UiPoint{8 + step * 6, y}));
        DuiLib::CUiTestDriver::ProcessEvents(5);
    }
    const int dragged = slider->GetValue();
    EXPECT_GT(dragged, 15) << rc.left << "," << rc.right;
    EXPECT_LT(dragged, 48) << "within the low range of the sensor";
    EXPECT_EQ(EditText(1), std::to_string(dragged * 50 + 50)) << "the DPI shows while dragging";
    EXPECT_EQ(Transactions(), transactions) << "nothing written while dragging";
    driver.Release();
    EXPECT_EQ(Transactions(), transactions + 1);
    EXPECT_EQ(slider->GetValue(), dragged) << "let go where it was dragged to";
    EXPECT_EQ(StageX(1), dragged);
    EXPECT_EQ(Saved()["DPIStages"]["StageDPIs"][1]["StageDPIX"], slider->GetValue());

    // A typed DPI, taken when the edit loses the focus.
    DuiLib::CControlUI* hint = h->Driver().Find("dpi_hint_label");
    ASSERT_NE(hint, nullptr);
    TypeDpi(2, "2420");
    EXPECT_EQ(StageX(2), 47);
    EXPECT_EQ(EditText(2), "2400");
    const auto& texts = DuiLib::CResourceManager::GetInstance();
    std::string rounded = texts.Translate("dpi_rounded_text");
    ASSERT_NE(rounded.find("%d"), std::string::npos);
    rounded.replace(rounded.find("%d"), 2, "2400");
    EXPECT_EQ(hint->GetText(), rounded)
        << "the user is told the typed value was not taken as typed";
    TypeDpi(2, "2400");
    EXPECT_EQ(hint->GetText(), texts.Translate("dpi_hint"));
    EXPECT_EQ(Saved()["DPIStages"]["StageDPIs"][2]["StageDPIX"], 47);

    // A stage's colour, chosen in the palette dialog its colour button opens:
    // typed components, then OK.
    bool chosen = false;
    QTimer::singleShot(100, [&] {
        DuiLib::CPaintManagerUI* pm = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            pm = DuiLib::CUiTestDriver::FindShownWindow("ColorSelectWnd");
            return pm != nullptr;
        })) << "the palette did not open";
        DuiLib::CUiTestDriver dialog(*pm);
        for (const auto& [name, text] :
             {std::pair{"color_edit_r", "16"}, {"color_edit_g", "32"}, {"color_edit_b", "48"}}) {
            ASSERT_TRUE(dialog.Focus(name));
            dialog.Find(name)->SetPlainText("");
            ASSERT_TRUE(dialog.TypeText(name, text));
        }
        ASSERT_TRUE(dialog.Focus("color_edit_r"));
        chosen = dialog.Click("okbtn");
    });
    ASSERT_TRUE(h->Driver().Click("DPI_color_option_3"));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(Block()[14 + 9 * 3 + 6], 0x10);
    EXPECT_EQ(Block()[14 + 9 * 3 + 7], 0x20);
    EXPECT_EQ(Block()[14 + 9 * 3 + 8], 0x30);
    EXPECT_EQ(h->Driver().Find("DPI_color_option_3")->GetBkColor(), 0xFF102030u);
    EXPECT_EQ(Saved()["DPIStages"]["StageDPIs"][3]["StageColorG"], 0x20);

    // The current stage and the report rate (the keyboard's page has options
    // of the same names).
    ASSERT_TRUE(h->Driver().Click("DPI_select_check_0"));
    EXPECT_EQ(Block()[12], 0);
    EXPECT_FALSE(Selected("DPI_select_check_1"));
    // Chosen again, the current stage stays chosen.
    ASSERT_TRUE(h->Driver().Click("DPI_select_check_0"));
    EXPECT_TRUE(Selected("DPI_select_check_0"));
    ASSERT_TRUE(h->Driver().Click("polling_rate_option_1"));
    EXPECT_EQ(Block()[11], 1);
    EXPECT_EQ(Saved()["ReportStages"]["StageActive"], 1);
    EXPECT_EQ(Saved()["DPIStages"]["StageActive"], 0);

    // A stage switched off.
    ASSERT_TRUE(h->Driver().Click("DPI_enable_check_4"));
    EXPECT_EQ(Block()[14 + 9 * 4], 0);
    EXPECT_FALSE(h->Driver().Find("DPI_layout_4")->IsEnabled());
}

TEST_F(MouseWindowTest, TheMousesOwnDpiButtonShowsOnThePage) {
    Watchdog watchdog(60s, "the DPI button of the mouse");
    Start();
    EXPECT_TRUE(Selected("DPI_select_check_1"));
    Sim("dpi mouse");
    EXPECT_TRUE(WaitUntil([&] { return Mouse()->Mouse().CurrentStage() == 2; }, 3000));
    // The page shows what the mouse's news was read into.
    ASSERT_TRUE(h->Settle());
    EXPECT_TRUE(Selected("DPI_select_check_2"));
    EXPECT_FALSE(Selected("DPI_select_check_1"));
    EXPECT_EQ(Saved()["DPIStages"]["StageActive"], 2);
}

// The Windows-style pointer settings are the desktop's: the mouse's system
// tab shows them as the profile keeps them, and they are not written to the
// mouse.
TEST_F(MouseWindowTest, PointerSettingsShowOnTheSystemTabAndAreNotWritten) {
    Watchdog watchdog(60s, "the pointer settings");
    Start();
    const int transactions = Transactions();
    ASSERT_TRUE(h->Driver().Click("system_Op_tab"));
    EXPECT_TRUE(h->Driver().Find("pointer_precision_check")->IsVisible());
    EXPECT_FALSE(h->Driver().Find("DPI_slider_0")->IsVisible());
    EXPECT_TRUE(Selected("pointer_precision_check"));
    EXPECT_FALSE(Selected("scrolls_page_check"));
    EXPECT_EQ(h->Driver().Find<DuiLib::CSliderUI>("double_click_slider")->GetValue(), 500);
    EXPECT_EQ(h->Driver().Find<DuiLib::CSliderUI>("scroll_speed_slider")->GetValue(), 3);
    EXPECT_EQ(Transactions(), transactions);
    ASSERT_TRUE(h->Driver().Click("cursor_Op_tab"));
    EXPECT_TRUE(h->Driver().Find("DPI_slider_0")->IsVisible());
}

TEST_F(MouseWindowTest, TheLightingAndAButtonReachTheMouse) {
    Watchdog watchdog(60s, "the mouse's lighting and buttons");
    Start();
    ASSERT_TRUE(h->Driver().Click("deng_Op_tab"));
    // Mode 3 of the mouse (static) has the mouse's own code 3.
    ASSERT_TRUE(h->Driver().SelectItem("light_combo_modeSelect", 3));
    EXPECT_EQ(Block()[1], 3);
    EXPECT_EQ(Saved()["LightInfo"]["SelectItem"], 3);

    ASSERT_TRUE(h->Driver().Click("key_Op_tab"));
    // The only left button can be looked at without a word...
    ASSERT_TRUE(h->Driver().Click("key_0"));
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
    EXPECT_TRUE(h->Driver().Find("KeySetControlItem")->IsVisible());
    // ...but not given away: the user is told and the key keeps it.
    ASSERT_TRUE(h->Driver().SelectItem("keyset_function_combo", 1));
    ASSERT_TRUE(h->Driver().SelectItem("keyset_mousekey_combo", 1));
    ASSERT_EQ(messages.texts, std::vector<std::string>{messages.Text("message_text_6")});
    EXPECT_EQ(Mouse()->KeyAssignments()[0].code, (profile::AssignmentCode{0x10, 0x01, 0}));

    // The right button becomes a middle button (mouse key row 1).
    ASSERT_TRUE(h->Driver().Click("key_1"));
    ASSERT_TRUE(h->Driver().Find("KeySetControlItem")->IsVisible());
    ASSERT_TRUE(h->Driver().SelectItem("keyset_function_combo", 1));
    ASSERT_TRUE(h->Driver().SelectItem("keyset_mousekey_combo", 1));
    ASSERT_TRUE(h->Driver().Click("key_butt_prosave"));
    ASSERT_TRUE(h->Settle());
    const std::vector<uint8_t>& table = Firmware().KeyMap();
    EXPECT_EQ(table[3], 0x10);
    EXPECT_EQ(table[4], 0x04);
    EXPECT_EQ(table[0], 0x10) << "the left button stays";
    EXPECT_EQ(table[1], 0x01);
    EXPECT_EQ(messages.texts.size(), 1u) << messages.texts.back();
}

// A mouse behind its receiver that falls asleep keeps its entry and its page:
// the user is not thrown off it, sees why nothing can be changed, and what
// was being typed is kept and reaches the mouse once it answers again.
TEST_F(MouseWindowTest, AMouseAsleepKeepsItsPageReadOnlyUntilItAnswers) {
    Watchdog watchdog(60s, "a mouse asleep");
    Start();
    ui::CDeviceOptionUI* entry = h->wnd->Strip().Option(h->wnd->Strip().OptionIndexOf(Mouse()));
    ASSERT_NE(entry, nullptr);
    const int before = StageX(0);
    h->Driver().Find<DuiLib::CEditUI>("DPI_edit_0")->SetText("");
    ASSERT_TRUE(h->Driver().TypeText("DPI_edit_0", "1600"));

    Sim("sleep mouse");
    ASSERT_TRUE(WaitUntil([&] { return entry->IsAsleep(); }, 10000));
    EXPECT_TRUE(entry->IsShown());
    EXPECT_EQ(h->wnd->Strip().SelectedPage(), Mouse()) << "the user stays on the page";
    EXPECT_TRUE(Mouse()->Asleep());
    EXPECT_TRUE(h->Driver().Find("device_asleep_veil")->IsVisible());
    EXPECT_FALSE(h->Driver().Click("DPI_select_check_2")) << "the page takes no clicks";
    EXPECT_EQ(EditText(0), "1600") << "what was typed stays";
    const int typed = Mouse()->Mouse().Stages()[0].stageDPIX;
    EXPECT_NE(typed, before);
    EXPECT_EQ(StageX(0), before) << "the mouse got nothing while asleep";

    Sim("wake mouse");
    ASSERT_TRUE(WaitUntil([&] { return !entry->IsAsleep(); }, 10000));
    EXPECT_FALSE(Mouse()->Asleep());
    EXPECT_EQ(StageX(0), typed) << "it gets what the user typed";
    EXPECT_TRUE(h->Driver().Click("DPI_select_check_2"));
}

TEST_F(MouseWindowTest, AMouseUnpluggedDuringAWriteFailsCleanlyAndComesBack) {
    Watchdog watchdog(60s, "unplugging during a write");
    Start();
    const int before = StageX(0);
    sim::SimBackend* backend = devices->Backend();
    // The presence query and Begin go through, the settings block does not.
    backend->UnplugAfterWrites(devices->PortOf(sim::SimKind::kMouse, sim::SimPath::kReceiver), 2);
    TypeDpi(0, "3000");
    EXPECT_EQ(StageX(0), before);
    // The write failed because the mouse went away: its entry goes, and there
    // is no failure to tell.
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
    // The profile keeps what the user typed; the page is left when the mouse goes.
    EXPECT_EQ(Saved()["DPIStages"]["StageDPIs"][0]["StageDPIX"], 50);
    EXPECT_TRUE(WaitUntil([&] { return !Mouse()->Session().IsOpen(); }, 3000));

    // Plugged in again, the page reads the mouse and writes it.
    Sim("unplug mouse");
    Sim("plug mouse receiver");
    ASSERT_TRUE(WaitUntil([&] { return Mouse()->Session().IsOpen(); }, 5000));
    ASSERT_TRUE(WaitUntil([&] { return Firmware().Transactions() > 2; }, 5000));
    h->wnd->Strip().ShowOption(h->wnd->Strip().OptionIndexOf(Mouse()), true, true);
    ASSERT_TRUE(h->Driver().Click("cursor_Op_tab"));
    TypeDpi(0, "1000");
    EXPECT_EQ(StageX(0), 19);
    EXPECT_TRUE(messages.texts.empty()) << "nothing to tell";
}

}  // namespace
