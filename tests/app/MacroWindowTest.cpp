// The macro editor in the real main window with a simulated keyboard and the
// fake input source: a macro recorded by typing and clicking, assigned to a
// key and saved reaches the keyboard's macro area and key table; the action
// menu on a row inserts mouse events; a recording that cannot start stays
// idle; unplugging the keyboard ends a recording, saved; deleting a macro
// repairs the keys that used it.
#include <gtest/gtest.h>

#include <QTimer>
#include <map>
#include <sstream>

#include "MainWndTestSupport.h"
#include "app/MainWndMessages.h"
#include "app/SimulatedDevices.h"
#include "firmware/SimControl.h"
#include "macro/MacroControlUI.h"
#include "pages/VexmoorKeyboardDevice.h"
#include "platform/InputCapture.h"
#include "profile/JsonFile.h"
#include "support/MacroImageDecoder.h"
#include "support/MacroStoreFiles.h"
#include "support/Watchdog.h"
#include "ui/DeviceOptionUI.h"
#include "ui/DeviceProfileUI.h"
#include "ui/MsgWnd.h"
#include "uilib/ComboUI.h"
#include "uilib/ListUI.h"
#include "uilib/ResourceManager.h"

namespace {

using namespace std::chrono_literals;
using apptest::MainWndHarness;
using apptest::WaitUntil;
using macro::MacroEvent;
using testing_support::DecodedMacroEvent;
using testing_support::Watchdog;

// Index of the keyboard's option in the device strip, the key index that names the A key's button
// ("key_64") and indexes its assignments, and the macro entry of the key function list; the two
// Linux key codes are what the fake source is told to press.
constexpr int kKeyboard = 1;
constexpr int kKeyA = 64;
constexpr int kMacroCategory = 9;
constexpr uint16_t kLinuxA = 30;
constexpr uint16_t kLinuxRightShift = 54;
constexpr uint32_t kLeftDown = 0x201;
constexpr uint32_t kLeftUp = 0x202;

// Each test starts a fresh simulated keyboard and main window; the fake input source is installed
// before any of that, so recordings started by the editor capture from it.
class MacroWindowTest : public ::testing::Test {
protected:
    void SetUp() override { platform::InstallInputSource(source); }
    // Teardown runs in the reverse order of setup: the message box observer is cleared first so
    // that no later box calls into this fixture, then the fake source, then the window, before the
    // devices it talks to.
    void TearDown() override {
        ui::CMsgWnd::SetShowObserver({});
        platform::InstallInputSource(nullptr);
        h.reset();
        devices.reset();
    }

    // macros, when given, are the keyboard's macro store when the window
    // starts.
    void Start(const std::vector<testing_support::MacroFile>& macros = {}) {
        // Only a keyboard is plugged, so the strip holds the keyboard at kKeyboard and the macro
        // list offers its macros only.
        devices = std::make_unique<app::SimulatedDevices>();
        ASSERT_TRUE(devices->Install("keyboard"));
        // The last argument runs with the harness's data folder before the window reads it, so a
        // given store lands where Folder() and SavedEvents() look; macros is captured by reference
        // and used while Start is still running.
        h = std::make_unique<MainWndHarness>(
            app::CMainWnd::TrayMode::kAvailable, std::filesystem::path{},
            [&macros](const std::filesystem::path& data) {
                if (!macros.empty()) {
                    testing_support::WriteMacroStore(data / "Zentor Keyboard" / "keyboard", macros);
                }
            });
        ASSERT_TRUE(h->WaitShown());
        // English is loaded so that Text() gives the English strings the message boxes and rows
        // show until a test switches language.
        DuiLib::CResourceManager::GetInstance().LoadLanguage("lan_en.xml");
        ASSERT_TRUE(WaitUntil([&] { return Keyboard()->Keyboard().Tables().read; }, 5000));
        // What first contact read is shown once it has all been read.
        ASSERT_TRUE(h->Settle());
        // Message boxes are answered from here on; the macro tab is opened last, so every test
        // begins in the macro editor.
        AnswerMessages();
        ASSERT_TRUE(h->Driver().Click("macro_Op_tab"));
        ASSERT_NE(Editor(), nullptr);
    }
    pages::CVexmoorKeyboardDevice* Keyboard() {
        return dynamic_cast<pages::CVexmoorKeyboardDevice*>(
            h->wnd->Strip().Option(kKeyboard)->GetPage());
    }
    // The keyboard's key editor's macro list (the mouse page has one of its
    // own, with the mouse's macros).
    DuiLib::CComboUI* KeyboardMacroList() {
        // Looked up under the keyboard's page, so the mouse page's combo of the same name is never
        // found.
        return dynamic_cast<DuiLib::CComboUI*>(
            h->wnd->GetPaintManager().FindSubControlByName(Keyboard(), "keyset_macro_combo"));
    }
    macro::CMacroControlUI* Editor() {
        return h->Driver().Find<macro::CMacroControlUI>("MacroControlItem");
    }
    std::filesystem::path Folder() { return h->data.Path() / "Zentor Keyboard" / "keyboard"; }
    // Reads the store back from the folder with a fresh MacroStore, so the checks see what reached
    // the disk and not the editor's memory.
    std::vector<MacroEvent> SavedEvents(int index) {
        macro::MacroStore store;
        store.SetFolder(Folder());
        store.Load();
        return store.LoadEvents(index);
    }
    sim::FirmwareModel& Firmware() { return *devices->DeviceOf(sim::SimKind::kKeyboard); }
    bool Visible(const std::string& name) { return h->Driver().Find(name)->IsVisible(); }
    // Answers every message box with its confirm button and remembers its
    // text.
    void AnswerMessages() {
        // The confirm click is posted 10 ms later rather than made inside the observer, so the box
        // is shown and running when it is clicked; each box's text is kept in order in messages.
        ui::CMsgWnd::SetShowObserver([this](ui::CMsgWnd& box) {
            messages.push_back(box.GetPaintManager().FindControl("MessageText")->GetText());
            QTimer::singleShot(
                10, [&box] { DuiLib::CUiTestDriver(box.GetPaintManager()).Click("confirm_btn"); });
        });
    }
    std::string Text(const char* key) {
        return DuiLib::CResourceManager::GetInstance().Translate(key);
    }
    // A left click of the fake source at the middle of a control on the
    // screen.
    void LeftClickOn(const std::string& name) {
        // Converts a control's window-relative rectangle to screen coordinates at its centre:
        // window left 100 and a control from 20 to 60 give x = 100 + 40 = 140; the same for y.
        const DuiLib::UiRect window = h->wnd->GetWindowRect();
        const DuiLib::UiRect& pos = h->Driver().Find(name)->GetPos();
        const int x = window.left + (pos.left + pos.right) / 2;
        const int y = window.top + (pos.top + pos.bottom) / 2;
        source->MouseButton(kLeftDown, x, y);
        source->MouseButton(kLeftUp, x, y);
    }

    std::shared_ptr<platform::FakeInputSource> source =
        std::make_shared<platform::FakeInputSource>();
    std::unique_ptr<app::SimulatedDevices> devices;
    std::unique_ptr<MainWndHarness> h;
    std::vector<std::string> messages;
};

// Records typed keys and a click, assigns the macro to A, saves, and checks both the macro area
// and the key table of the simulated keyboard.
TEST_F(MacroWindowTest, ARecordedMacroAssignedToAKeyReachesTheKeyboard) {
    Watchdog watchdog(90s, "record, assign, save");
    Start();
    ASSERT_TRUE(h->Driver().Click("macro_btn_name_add"));
    ASSERT_EQ(Editor()->SelectedMacro(), 0);
    // A fixed time of 30 replaces every recorded pause, which is why each expected event below
    // ends with 30.
    ASSERT_TRUE(h->Driver().Click("macro_check_time"));
    h->Driver().Find("macro_fixed_time_edit")->SetText("");
    ASSERT_TRUE(h->Driver().TypeText("macro_fixed_time_edit", "30"));

    ASSERT_TRUE(h->Driver().Click("macro_btn_starredio"));
    ASSERT_TRUE(Editor()->Recording());
    EXPECT_TRUE(Visible("macro_btn_stopredio"));
    // The stop button is laid out once the window has painted it.
    ASSERT_TRUE(
        WaitUntil([&] { return h->Driver().Find("macro_btn_stopredio")->GetPos().Width() > 0; }));
    EXPECT_FALSE(Visible("macro_btn_starredio"));
    EXPECT_FALSE(h->Driver().Find("device_select_layout")->IsEnabled())
        << "no other device while recording";
    EXPECT_FALSE(h->Driver().Find("DeviceProfileItem")->IsEnabled())
        << "no other profile while recording";
    // Click reports false on a disabled control, so the profile combo cannot be opened during a
    // recording.
    EXPECT_FALSE(h->Driver().Click("device_profile_combo")) << "the profiles take no click";
    // The second press of A without a release counts as auto-repeat and is not recorded; only one
    // press of A appears below.
    ASSERT_TRUE(source->PressKey(kLinuxA));
    ASSERT_TRUE(source->PressKey(kLinuxA));  // auto-repeat: dropped
    ASSERT_TRUE(source->ReleaseKey(kLinuxA));
    ASSERT_TRUE(source->PressKey(kLinuxRightShift));
    ASSERT_TRUE(source->ReleaseKey(kLinuxRightShift));
    LeftClickOn("macro_name_list");
    // The click that stops is not part of the macro.
    LeftClickOn("macro_btn_stopredio");
    EXPECT_TRUE(source->PassedOn().empty()) << "keys are withheld while recording";
    ASSERT_TRUE(h->Driver().Click("macro_btn_stopredio"));
    EXPECT_FALSE(Editor()->Recording());
    EXPECT_TRUE(Visible("macro_btn_starredio"));
    EXPECT_FALSE(source->IsRunning());
    EXPECT_TRUE(h->Driver().Find("device_select_layout")->IsEnabled());
    EXPECT_TRUE(h->Driver().Find("DeviceProfileItem")->IsEnabled());

    // In order: A pressed and released, right shift pressed and released, and the left click on
    // the list pressed and released; the third field is the button and the fourth the pause.
    const std::vector<MacroEvent> recorded = {
        {true, 10, 4, 30},    {false, 10, 4, 30},  {true, 9, 0x20, 30},
        {false, 9, 0x20, 30}, {true, 1, 0x01, 30}, {false, 1, 0x01, 30},
    };
    EXPECT_EQ(SavedEvents(0), recorded);

    // Assigned to A on the keys panel, which offers the new macro.
    ASSERT_TRUE(h->Driver().Click("key_Op_tab"));
    ASSERT_TRUE(h->Driver().Click("key_" + std::to_string(kKeyA)));
    // Choosing the macro category makes the keyset_macro_combo list the keyboard's macros, here
    // only the new one under its default name.
    ASSERT_TRUE(h->Driver().SelectItem("keyset_function_combo", kMacroCategory));
    auto* macros = h->Driver().Find<DuiLib::CComboUI>("keyset_macro_combo");
    ASSERT_EQ(macros->GetCount(), 1);
    EXPECT_EQ(macros->GetItemAt(0)->GetText(), "macro_1");
    ASSERT_TRUE(h->Driver().SelectItem("keyset_macro_combo", 0));
    ASSERT_TRUE(h->Driver().Click("key_butt_prosave"));
    ASSERT_TRUE(h->Settle());
    EXPECT_TRUE(messages.empty()) << messages.front();

    std::vector<testing_support::DecodedMacro> image;
    std::string error;
    // The keyboard's macro area is decoded back into events; one macro of six entries, each
    // carrying the pause 30.
    ASSERT_TRUE(testing_support::DecodeMacroImage(Firmware().Macros(), image, error)) << error;
    const testing_support::DecodedMacro expected = {
        {30, 0x8A, 4},    {30, 0x0A, 4},    {30, 0x89, 0x20},
        {30, 0x09, 0x20}, {30, 0x81, 0x01}, {30, 0x01, 0x01},
    };
    ASSERT_EQ(image.size(), 1u);
    EXPECT_EQ(image[0], expected);
    // positionMap turns the key index into the keyboard's position; the key table holds three
    // bytes per position, the first the assignment type and the second the macro number.
    const int k = Keyboard()->Keyboard().Tables().positionMap[kKeyA];
    EXPECT_EQ(Firmware().KeyMap()[3 * k], 0x70);
    EXPECT_EQ(Firmware().KeyMap()[3 * k + 1], 0) << "the keyboard's macro 0";
}

// Every edit of an event, by buttons or the action menu, is written to the macro file at once,
// with no separate save.
TEST_F(MacroWindowTest, TheActionMenuAndTheEventButtonsEditAndSaveAtOnce) {
    Watchdog watchdog(90s, "editing events");
    Start();
    ASSERT_TRUE(h->Driver().Click("macro_btn_name_add"));
    // The field is cleared first because TypeText appends to its text.
    h->Driver().Find("mouse_x_left_edit")->SetText("");
    ASSERT_TRUE(h->Driver().TypeText("mouse_x_left_edit", "300"));
    ASSERT_TRUE(h->Driver().Click("macro_inset_moveleftkey_btn"));
    // A typed 300 is clamped to 255 both in the edit and in the saved event; with no fixed time
    // the pause is 50.
    EXPECT_EQ(h->Driver().Find("mouse_x_left_edit")->GetText(), "255") << "held at 255";
    EXPECT_EQ(SavedEvents(0), (std::vector<MacroEvent>{{true, 4, 255, 50}}));

    // A row's menu (right button) and its activation (double click) both
    // open the action menu.
    ASSERT_TRUE(h->Driver().RightClick("macro_action"));
    ASSERT_TRUE(WaitUntil([] { return DuiLib::CUiTestDriver::FindShownWindow("MenuWnd"); }));
    ASSERT_TRUE(DuiLib::CUiTestDriver::ClickMenuItem("left_click"));
    // The menu inserts asynchronously, so the file is polled until the press and release of the
    // left click are there.
    ASSERT_TRUE(WaitUntil([&] { return SavedEvents(0).size() == 3; }));
    EXPECT_EQ(SavedEvents(0),
              (std::vector<MacroEvent>{{true, 4, 255, 50}, {true, 1, 1, 50}, {false, 1, 1, 50}}));
    EXPECT_EQ(Editor()->SelectedEvent(), 2) << "the release ends selected";
    ASSERT_TRUE(h->Driver().DoubleClick("macro_action"));
    ASSERT_TRUE(WaitUntil([] { return DuiLib::CUiTestDriver::FindShownWindow("MenuWnd"); }));
    ASSERT_TRUE(DuiLib::CUiTestDriver::ClickMenuItem("back_click"));
    ASSERT_TRUE(WaitUntil([&] { return SavedEvents(0).size() == 5; }));
    EXPECT_EQ(SavedEvents(0)[1], (MacroEvent{true, 1, 0x08, 50})) << "after the activated row";
    EXPECT_EQ(SavedEvents(0)[2], (MacroEvent{false, 1, 0x08, 50}));

    // Moving and deleting, each saved.
    Editor()->SelectEvent(4);
    ASSERT_TRUE(h->Driver().Click("macro_btn_uptop"));
    EXPECT_EQ(SavedEvents(0)[0], (MacroEvent{false, 1, 1, 50}));
    ASSERT_TRUE(h->Driver().Click("macro_btn_uptop")) << "the first row stays";
    EXPECT_EQ(SavedEvents(0)[0], (MacroEvent{false, 1, 1, 50}));
    // Delete removes the selected row, leaving four events.
    ASSERT_TRUE(h->Driver().Click("macro_btn_delete"));
    EXPECT_EQ(SavedEvents(0).size(), 4u);

    // A typed pause is kept when its edit loses the focus; an empty one is 0,
    // one above 65535 is 65535.
    auto* list = h->Driver().Find<DuiLib::CListUI>("macro_action_list");
    // Column 2 of a row is its pause edit; its text is read back when saving.
    auto delayEdit = [&](int row) {
        return dynamic_cast<DuiLib::CContainerUI*>(list->GetItemAt(row))->GetItemAt(2);
    };
    // 99999 is above 65535 and is stored as 65535; an empty pause is stored as 0, and both edits
    // are rewritten with the stored value.
    delayEdit(0)->SetText("99999");
    delayEdit(1)->SetText("");
    ASSERT_TRUE(h->Driver().Click("macro_btn_save"));
    const std::vector<MacroEvent> saved = SavedEvents(0);
    EXPECT_EQ(saved[0].delay, 65535u);
    EXPECT_EQ(saved[1].delay, 0u);
    EXPECT_EQ(delayEdit(0)->GetText(), "65535");
    EXPECT_EQ(delayEdit(1)->GetText(), "0");

    // Delete-all empties the saved macro as well.
    ASSERT_TRUE(h->Driver().Click("macro_btn_deleteall"));
    EXPECT_TRUE(SavedEvents(0).empty());
}

// A new macro takes the name typed for it; a name another macro has is
// refused with the message the rename gives. After a language switch the
// rows speak the new language.
TEST_F(MacroWindowTest, AddTakesTheTypedNameAndTheRowsFollowTheLanguage) {
    Watchdog watchdog(60s, "macro names and row texts");
    Start();
    // The typed name is used for the new macro and the edit is cleared afterwards.
    ASSERT_TRUE(h->Driver().TypeText("macro_edit_macroname", "Jump"));
    ASSERT_TRUE(h->Driver().Click("macro_btn_name_add"));
    EXPECT_EQ(Editor()->Store().Names(), std::vector<std::string>{"Jump"});
    EXPECT_EQ(h->Driver().Find("macro_edit_macroname")->GetText(), "");
    // "jump" differs from "Jump" only in case and is still refused, with a single message and no
    // new macro.
    ASSERT_TRUE(h->Driver().TypeText("macro_edit_macroname", "jump"));
    ASSERT_TRUE(h->Driver().Click("macro_btn_name_add"));
    EXPECT_EQ(Editor()->Store().Names(), std::vector<std::string>{"Jump"});
    EXPECT_EQ(messages, std::vector<std::string>{Text("message_text_5")});
    h->Driver().Find("macro_edit_macroname")->SetText("");
    // With an empty name the macro gets the default name macro_1.
    ASSERT_TRUE(h->Driver().Click("macro_btn_name_add"));
    EXPECT_EQ(Editor()->Store().Names(), (std::vector<std::string>{"Jump", "macro_1"}));

    // A move and a left click in the new macro, then the language switched
    // to Chinese (the first entry of the language list).
    ASSERT_TRUE(h->Driver().Click("macro_inset_moveleftkey_btn"));
    ASSERT_TRUE(h->Driver().RightClick("macro_action"));
    ASSERT_TRUE(WaitUntil([] { return DuiLib::CUiTestDriver::FindShownWindow("MenuWnd"); }));
    ASSERT_TRUE(DuiLib::CUiTestDriver::ClickMenuItem("left_click"));
    auto* list = h->Driver().Find<DuiLib::CListUI>("macro_action_list");
    ASSERT_TRUE(WaitUntil([&] { return list->GetCount() == 3; }));
    // Column 0 of a row is the action text and column 1 the press or release state.
    auto cell = [&](int row, int column) {
        auto* container = dynamic_cast<DuiLib::CContainerUI*>(list->GetItemAt(row));
        return container->GetItemAt(column)->GetText();
    };
    const std::string move = Text("mouse_move_to_left_text");
    ASSERT_EQ(cell(0, 0), move);
    ASSERT_EQ(cell(1, 1), Text("macro_state_down"));
    // Parameter 0 selects the first language of the list; after the message every row is rebuilt
    // from the new translations, which the asserts check against Text().
    DuiLib::SendMessage(h->hwnd, app::kMsgLanguageChanged, 0);
    ASSERT_EQ(Text("macro_state_down"), "按下");
    EXPECT_NE(Text("mouse_move_to_left_text"), move);
    EXPECT_EQ(cell(0, 0), Text("mouse_move_to_left_text"));
    EXPECT_EQ(cell(1, 0), Text("mouse_key_left"));
    EXPECT_EQ(cell(1, 1), "按下");
    EXPECT_EQ(cell(2, 1), Text("macro_state_up"));
}

TEST_F(MacroWindowTest, ARecordingThatCannotStartStaysIdleAndSaysSo) {
    Watchdog watchdog(60s, "failed start");
    Start();
    ASSERT_TRUE(h->Driver().Click("macro_btn_name_add"));
    // The fake source refuses to start, so the editor must show the start button, hide stop, and
    // report the failure in one message.
    source->RefuseStart(true);
    ASSERT_TRUE(h->Driver().Click("macro_btn_starredio"));
    EXPECT_FALSE(Editor()->Recording());
    EXPECT_TRUE(Visible("macro_btn_starredio"));
    EXPECT_FALSE(Visible("macro_btn_stopredio"));
    EXPECT_EQ(messages, std::vector<std::string>{Text("macro_record_failed_text")});
}

TEST_F(MacroWindowTest, UnpluggingTheKeyboardEndsARecordingAndKeepsWhatWasRecorded) {
    Watchdog watchdog(60s, "unplug while recording");
    Start();
    ASSERT_TRUE(h->Driver().Click("macro_btn_name_add"));
    ASSERT_TRUE(h->Driver().Click("macro_btn_starredio"));
    ASSERT_TRUE(source->PressKey(kLinuxA));
    ASSERT_TRUE(source->ReleaseKey(kLinuxA));
    // The unplug goes through the same command parser as the simulation control lines.
    sim::SimControlCommand command;
    std::string error;
    ASSERT_TRUE(sim::ParseSimControl({"unplug", "keyboard"}, command, error)) << error;
    ASSERT_TRUE(devices->Apply(command));
    // Up to 10 s are allowed for the window to notice the keyboard has gone and end the recording.
    ASSERT_TRUE(WaitUntil([&] { return !Editor()->Recording(); }, 10000));
    EXPECT_FALSE(source->IsRunning()) << "the capture stops with it";
    EXPECT_TRUE(h->Driver().Find("device_select_layout")->IsEnabled())
        << "the other devices can be chosen again";
    // The press and release of A recorded before the unplug were saved; the first has button 4.
    const std::vector<MacroEvent> saved = SavedEvents(0);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].button, 4);
    // Nothing is told of a keyboard that has gone.
    ASSERT_TRUE(h->Settle());
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// Keys of the deleted macro get their default back and keys of later macros
// follow theirs, in the current profile (and on the keyboard) and in every
// other profile of the keyboard.
TEST_F(MacroWindowTest, DeletingAMacroRepairsTheKeysOfEveryProfile) {
    // Three macros of 2, 4 and 6 events; A is assigned Jump (1) and Esc Crouch (2), then Jump is
    // deleted.
    Watchdog watchdog(90s, "delete with repair");
    Start({{"Reload", 2}, {"Jump", 4}, {"Crouch", 6}});
    constexpr int kKeyEsc = 0;
    ASSERT_TRUE(h->Driver().Click("key_Op_tab"));
    for (const auto& [key, macroIndex] : {std::pair{kKeyA, 1}, std::pair{kKeyEsc, 2}}) {
        ASSERT_TRUE(h->Driver().Click("key_" + std::to_string(key)));
        ASSERT_TRUE(h->Driver().SelectItem("keyset_function_combo", kMacroCategory));
        ASSERT_TRUE(h->Driver().SelectItem("keyset_macro_combo", macroIndex));
    }
    ASSERT_TRUE(h->Driver().Click("key_butt_prosave"));
    ASSERT_TRUE(h->Settle());
    const std::filesystem::path current = Keyboard()->Session().ProfilePath();
    // Another profile of the list, and a profile file the list does not name,
    // which stays as it is.
    auto* selector = h->Driver().Find<ui::CDeviceProfileUI>("DeviceProfileItem");
    // Copying the profile adds a second one to the list, so the repair must reach a profile that
    // is not loaded.
    ASSERT_EQ(selector->CopyProfile().result, profile::ProfileResult::kDone);
    const int count = selector->ProfileCount();
    ASSERT_EQ(count, 2);
    const std::filesystem::path other = selector->ProfilePath(1);
    ASSERT_NE(other, current);
    // A copy of the profile under a name the list does not hold checks that only listed profiles
    // are rewritten.
    const std::filesystem::path stray = Folder() / "stray.Json";
    std::filesystem::copy_file(current, stray);
    const std::string strayBytes = profile::ReadFileText(stray);
    // The default of A is read before deletion; A must return to exactly this code.
    const profile::AssignmentCode defaultA = Keyboard()->KeyAssignments()[kKeyA].defaultCode;

    ASSERT_TRUE(h->Driver().Click("macro_Op_tab"));
    ASSERT_TRUE(h->Driver().SelectItem("macro_name_list", 1));
    messages.clear();
    ASSERT_TRUE(h->Driver().Click("macro_btn_name_sub"));
    ASSERT_TRUE(h->Settle());
    // Two questions are confirmed: the deletion itself, then the change to the keys that use it.
    ASSERT_EQ(messages.size(), 2u) << "the deletion, then the keys that use it";
    EXPECT_EQ(messages[0], Text("message_text_4"));
    EXPECT_EQ(messages[1], Text("message_text_2"));

    EXPECT_EQ(Editor()->Store().Names(), (std::vector<std::string>{"Reload", "Crouch"}));
    EXPECT_FALSE(std::filesystem::exists(Folder() / "macro1.mac"));
    EXPECT_EQ(KeyboardMacroList()->GetCount(), 2);
    // In both listed profiles A holds its default again and Esc's macro parameter drops from 2 to
    // 1, since Crouch moved down one place.
    for (const std::filesystem::path& path : {current, other}) {
        const Json::Value keys = profile::ReadJsonFile(path)["Device"][0u]["KeyList"];
        EXPECT_EQ(keys[kKeyA]["Assignment"].asUInt(), defaultA.Value()) << path;
        EXPECT_EQ(profile::AssignmentCode::FromValue(keys[kKeyEsc]["Assignment"].asUInt()).param1,
                  1)
            << path;
    }
    EXPECT_EQ(profile::ReadFileText(stray), strayBytes) << "not in the profile list";
    // On the keyboard: A is A again, Esc plays Crouch, now its macro 0.
    const int a = Keyboard()->Keyboard().Tables().positionMap[kKeyA];
    const int esc = Keyboard()->Keyboard().Tables().positionMap[kKeyEsc];
    EXPECT_EQ(Firmware().KeyMap()[3 * a], defaultA.type);
    EXPECT_EQ(Firmware().KeyMap()[3 * esc], 0x70);
    EXPECT_EQ(Firmware().KeyMap()[3 * esc + 1], 0);
    std::vector<testing_support::DecodedMacro> image;
    std::string error;
    ASSERT_TRUE(testing_support::DecodeMacroImage(Firmware().Macros(), image, error)) << error;
    ASSERT_EQ(image.size(), 1u);
    EXPECT_EQ(image[0].size(), 6u) << "Crouch's six events";
}

// Every file of the keyboard's folder with its bytes.
std::map<std::string, std::string> FolderFiles(const std::filesystem::path& folder) {
    // Keyed by file name, so two snapshots compare equal only when the same files hold the same
    // bytes.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files[entry.path().filename().string()] = profile::ReadFileText(entry.path());
    }
    return files;
}

// Answering either question of a deletion with cancel leaves the store, the
// profiles and the keyboard as they were.
TEST_F(MacroWindowTest, CancellingEitherDeleteQuestionChangesNothing) {
    // A uses Jump, the second macro, which is selected for deletion, so the deletion would ask
    // both questions.
    Watchdog watchdog(90s, "cancelled deletes");
    Start({{"Reload", 2}, {"Jump", 4}});
    ASSERT_TRUE(h->Driver().Click("key_Op_tab"));
    ASSERT_TRUE(h->Driver().Click("key_" + std::to_string(kKeyA)));
    ASSERT_TRUE(h->Driver().SelectItem("keyset_function_combo", kMacroCategory));
    ASSERT_TRUE(h->Driver().SelectItem("keyset_macro_combo", 1));
    ASSERT_TRUE(h->Driver().Click("key_butt_prosave"));
    ASSERT_TRUE(h->Driver().Click("macro_Op_tab"));
    ASSERT_TRUE(h->Driver().SelectItem("macro_name_list", 1));
    ASSERT_TRUE(h->Settle());
    const std::map<std::string, std::string> before = FolderFiles(Folder());
    const std::vector<uint8_t> keyMap = Firmware().KeyMap();
    const std::vector<uint8_t> macros = Firmware().Macros();

    // The first pass cancels the deletion question; the second confirms it and cancels the key
    // question, so nothing is written in either case.
    for (const char* cancelled : {"message_text_4", "message_text_2"}) {
        messages.clear();
        const std::string cancelText = Text(cancelled);
        // Replaces the observer from Start: only the box whose text matches cancelText is
        // cancelled, every other is confirmed.
        ui::CMsgWnd::SetShowObserver([this, cancelText](ui::CMsgWnd& box) {
            const std::string text = box.GetPaintManager().FindControl("MessageText")->GetText();
            messages.push_back(text);
            const char* button = text == cancelText ? "cancel_btn" : "confirm_btn";
            QTimer::singleShot(
                10, [&box, button] { DuiLib::CUiTestDriver(box.GetPaintManager()).Click(button); });
        });
        ASSERT_TRUE(h->Driver().Click("macro_btn_name_sub"));
        ASSERT_TRUE(h->Settle());
        EXPECT_EQ(messages.back(), cancelText) << cancelled << " was the last question";
        EXPECT_EQ(Editor()->Store().Names(), (std::vector<std::string>{"Reload", "Jump"}))
            << cancelled;
        EXPECT_EQ(FolderFiles(Folder()), before) << cancelled;
        EXPECT_EQ(Firmware().KeyMap(), keyMap) << cancelled;
        EXPECT_EQ(Firmware().Macros(), macros) << cancelled;
        EXPECT_EQ(KeyboardMacroList()->GetCount(), 2);
    }
    // messages is cleared on each pass, so this counts the second pass, where both questions were
    // shown.
    EXPECT_EQ(messages.size(), 2u) << "both questions asked before the second cancel";
}

// Recording before the selected event, after it, and replacing its key,
// each started from the row's action menu: the recorded events stand where
// they belong in the saved macro file.
TEST_F(MacroWindowTest, RecordingBeforeAfterAndInPlaceOfTheSelectedEventSavesThemInPlace) {
    // Each stored macro holds four events: A pressed and released twice with pause 10.
    Watchdog watchdog(120s, "insert and replace recordings");
    Start({{"Before", 4}, {"After", 4}, {"Replace", 4}});
    constexpr uint16_t kLinuxB = 48;
    constexpr int kA = 4;
    constexpr int kB = 5;
    struct Case {
        const char* menuItem;
        int macro;
        int row;
        std::vector<MacroEvent> saved;
    };
    // Recorded B events are inserted with pause 0; before row 1 they take rows 1 and 2, after row
    // 1 rows 2 and 3.
    const std::vector<Case> cases = {
        {"redio_previous_ignore_time",
         0,
         1,
         {{true, 10, kA, 10},
          {true, 10, kB, 0},
          {false, 10, kB, 0},
          {false, 10, kA, 10},
          {true, 10, kA, 10},
          {false, 10, kA, 10}}},
        {"redio_later_ignore_time",
         1,
         1,
         {{true, 10, kA, 10},
          {false, 10, kA, 10},
          {true, 10, kB, 0},
          {false, 10, kB, 0},
          {true, 10, kA, 10},
          {false, 10, kA, 10}}},
        // The replaced row keeps its press and its pause; the release
        // replaces the key once more.
        {"macro_action_edit",
         2,
         2,
         {{true, 10, kA, 10}, {false, 10, kA, 10}, {true, 10, kB, 10}, {false, 10, kA, 10}}},
    };
    // The row is right-clicked 20 px in from its left edge at its vertical middle, in coordinates
    // relative to the list, so that row becomes the selected event before the menu opens.
    auto* list = h->Driver().Find<DuiLib::CListUI>("macro_action_list");
    for (const Case& c : cases) {
        ASSERT_TRUE(h->Driver().SelectItem("macro_name_list", c.macro)) << c.menuItem;
        // After a macro is selected its rows are laid out later; until then a row's height is 0
        // and its position cannot be clicked.
        ASSERT_TRUE(WaitUntil([&] { return list->GetItemAt(c.row)->GetPos().Height() > 0; }));
        const DuiLib::UiRect row = list->GetItemAt(c.row)->GetPos();
        const DuiLib::UiRect& at = list->GetPos();
        ASSERT_TRUE(h->Driver().RightClick(
            "macro_action_list",
            DuiLib::UiPoint{row.left - at.left + 20, (row.top + row.bottom) / 2 - at.top}))
            << c.menuItem;
        ASSERT_TRUE(WaitUntil([] { return DuiLib::CUiTestDriver::FindShownWindow("MenuWnd"); }));
        EXPECT_EQ(Editor()->SelectedEvent(), c.row) << c.menuItem;
        ASSERT_TRUE(DuiLib::CUiTestDriver::ClickMenuItem(c.menuItem)) << c.menuItem;
        // The menu item starts the recording itself, so B is pressed only once the editor reports
        // recording.
        ASSERT_TRUE(WaitUntil([&] { return Editor()->Recording(); })) << c.menuItem;
        ASSERT_TRUE(source->PressKey(kLinuxB));
        ASSERT_TRUE(source->ReleaseKey(kLinuxB));
        ASSERT_TRUE(WaitUntil(
            [&] { return h->Driver().Find("macro_btn_stopredio")->GetPos().Width() > 0; }));
        ASSERT_TRUE(h->Driver().Click("macro_btn_stopredio"));
        EXPECT_FALSE(Editor()->Recording());
        EXPECT_EQ(SavedEvents(c.macro), c.saved) << c.menuItem;
    }
}

// Each recorded event brings the end of a long event list into view, 50 ms
// after it arrived.
TEST_F(MacroWindowTest, TheEventListScrollsToEachRecordedEvent) {
    Watchdog watchdog(60s, "scroll while recording");
    // One macro of 60 events, more rows than the list shows at once.
    Start({{"Long", 60}});
    ASSERT_TRUE(h->Driver().SelectItem("macro_name_list", 0));
    auto* list = h->Driver().Find<DuiLib::CListUI>("macro_action_list");
    auto lastRowShown = [&] {
        const int count = list->GetCount();
        const DuiLib::UiRect row = list->GetItemAt(count - 1)->GetPos();
        const DuiLib::UiRect& box = list->GetPos();
        return row.Height() > 0 && row.top >= box.top && row.bottom <= box.bottom;
    };
    ASSERT_TRUE(WaitUntil([&] { return list->GetItemAt(0)->GetPos().Height() > 0; }));
    ASSERT_FALSE(lastRowShown()) << "60 rows do not fit";
    ASSERT_TRUE(h->Driver().Click("macro_btn_starredio"));
    // Each key event adds one row, 61 after the press and 62 after the release, and the list must
    // scroll so the new last row is fully inside it.
    for (int event = 0; event < 2; ++event) {
        ASSERT_TRUE(event == 0 ? source->PressKey(kLinuxA) : source->ReleaseKey(kLinuxA));
        EXPECT_EQ(list->GetCount(), 61 + event);
        EXPECT_TRUE(WaitUntil(lastRowShown)) << "event " << event;
        if (event == 0) {
            // Back to the top, so that the second event must scroll again.
            list->EnsureVisible(0);
            ASSERT_TRUE(WaitUntil([&] { return !lastRowShown(); }));
        }
    }
    // Stopping ends the capture so teardown finds no recording running.
    ASSERT_TRUE(h->Driver().Click("macro_btn_stopredio"));
}

}  // namespace
