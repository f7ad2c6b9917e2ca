// Key assignment in the real main window with a simulated keyboard: a key
// clicked on the picture shows its assignment, a media key chosen in the
// editor goes into the page, its tooltip and mark at once and into the
// keyboard's key table with the save button; the key field captures the next
// key pressed (Tab and Esc included) until it loses the focus; a write the
// keyboard does not take leaves the buttons on and says so.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <sstream>

#include "MainWndTestSupport.h"
#include "app/SimulatedDevices.h"
#include "firmware/SimControl.h"
#include "lighting/KeySetControlUI.h"
#include "pages/VexmoorKeyboardDevice.h"
#include "platform/InputCapture.h"
#include "profile/JsonFile.h"
#include "support/MacroStoreFiles.h"
#include "support/Watchdog.h"
#include "ui/DeviceKeyButtonUI.h"
#include "ui/DeviceOptionUI.h"
#include "ui/DeviceProfileUI.h"
#include "ui/MsgWnd.h"
#include "ui/NoticeLabelUI.h"
#include "uilib/ComboUI.h"
#include "uilib/ResourceManager.h"

namespace {

using namespace std::chrono_literals;
using apptest::MainWndHarness;
using apptest::WaitUntil;
using profile::AssignmentCode;
using testing_support::Watchdog;

constexpr int kKeyboard = 1;
constexpr int kKeyA = 64;
constexpr int kKeyEsc = 0;
constexpr int kMediaCategory = 7;
constexpr int kPlayRow = 1;
constexpr int kMacroCategory = 9;
constexpr int kRepeatCountItem = 4;
constexpr uint16_t kLinuxRightCtrl = 97;
constexpr uint16_t kLinuxB = 48;

class KeyAssignmentWindowTest : public ::testing::Test {
protected:
    void TearDown() override {
        ui::CMsgWnd::SetShowObserver({});
        platform::InstallInputSource(nullptr);
        h.reset();
        devices.reset();
    }

    // macros, when given, are the keyboard's macro store when the window
    // starts.
    void Start(const std::vector<testing_support::MacroFile>& macros = {}) {
        devices = std::make_unique<app::SimulatedDevices>();
        ASSERT_TRUE(devices->Install("keyboard"));
        h = std::make_unique<MainWndHarness>(
            app::CMainWnd::TrayMode::kAvailable, std::filesystem::path{},
            [&macros](const std::filesystem::path& data) {
                if (!macros.empty()) {
                    testing_support::WriteMacroStore(data / "Zentor Keyboard" / "keyboard", macros);
                }
            });
        ASSERT_TRUE(h->WaitShown());
        // The window starts in Chinese; the texts checked here are English.
        DuiLib::CResourceManager::GetInstance().LoadLanguage("lan_en.xml");
        ASSERT_TRUE(WaitUntil([&] { return Keyboard()->Keyboard().Tables().read; }, 5000));
        // What first contact read is shown once it has all been read.
        ASSERT_TRUE(h->Settle());
        ASSERT_TRUE(h->Driver().Click("key_Op_tab"));
    }
    pages::CVexmoorKeyboardDevice* Keyboard() {
        return dynamic_cast<pages::CVexmoorKeyboardDevice*>(
            h->wnd->Strip().Option(kKeyboard)->GetPage());
    }
    ui::CDeviceProfileUI* Selector() {
        return dynamic_cast<ui::CDeviceProfileUI*>(
            h->wnd->GetPaintManager().FindSubControlByName(Keyboard(), "DeviceProfileItem"));
    }
    lighting::CKeySetControlUI* Editor() {
        return h->Driver().Find<lighting::CKeySetControlUI>("KeySetControlItem");
    }
    sim::FirmwareModel& Firmware() { return *devices->DeviceOf(sim::SimKind::kKeyboard); }
    // The three bytes of the keyboard's key table at the device key of a
    // picture position, once what the window sent has reached it.
    AssignmentCode DeviceKeyOf(int position) {
        EXPECT_TRUE(h->Settle());
        const int k = Keyboard()->Keyboard().Tables().positionMap[position];
        const std::vector<uint8_t>& table = Firmware().KeyMap();
        return {table[3 * k], table[3 * k + 1], table[3 * k + 2]};
    }
    Json::Value SavedProfile() {
        return profile::ReadJsonFile(Keyboard()->Session().ProfilePath());
    }
    // The key list of the keyboard's session.
    std::vector<profile::KeyEntry> Keys() { return Keyboard()->KeyAssignments(); }
    // Whether a control is enabled once the outcome of what the window sent
    // has reached it.
    bool EnabledAfterWrite(const std::string& name) {
        EXPECT_TRUE(h->Settle());
        return Enabled(name);
    }
    void Sim(const std::string& line) { apptest::ApplySim(*devices, line); }
    bool Enabled(const std::string& name) { return h->Driver().Find(name)->IsEnabled(); }
    // Answers every message box with its confirm button and remembers its
    // text.
    void AnswerMessages() {
        ui::CMsgWnd::SetShowObserver([this](ui::CMsgWnd& box) {
            messages.push_back(box.GetPaintManager().FindControl("MessageText")->GetText());
            QTimer::singleShot(
                10, [&box] { DuiLib::CUiTestDriver(box.GetPaintManager()).Click("confirm_btn"); });
        });
    }

    std::unique_ptr<app::SimulatedDevices> devices;
    std::unique_ptr<MainWndHarness> h;
    std::vector<std::string> messages;
};

TEST_F(KeyAssignmentWindowTest, AMediaKeyChosenForAKeyIsWrittenToTheKeyboard) {
    Watchdog watchdog(60s, "media key to the keyboard");
    Start();
    EXPECT_FALSE(Editor()->IsVisible()) << "no key chosen yet";
    ASSERT_TRUE(h->Driver().Click("key_" + std::to_string(kKeyA)));
    ASSERT_TRUE(Editor()->IsVisible());
    EXPECT_EQ(Editor()->ShownCategory(), 0) << "A does what A does";

    ASSERT_TRUE(h->Driver().SelectItem("keyset_function_combo", kMediaCategory));
    ASSERT_TRUE(h->Driver().SelectItem("keyset_media_combo", kPlayRow));
    const AssignmentCode play = {0x30, 0xCD, 0x00};
    EXPECT_EQ(Keys()[kKeyA].code, play);
    auto* key = dynamic_cast<DuiLib::CDeviceKeyButtonUI*>(Keyboard()->Picture().KeyButton(kKeyA));
    EXPECT_EQ(key->GetToolTip(), "A\nAssigned: Play/Pause");
    // The G keys are named as their caps are printed.
    EXPECT_EQ(Keyboard()->Picture().KeyButton(121)->GetToolTip(), "G2\nAssigned: G2");
    EXPECT_EQ(key->IsKeySetMarkHidden(), 0);
    EXPECT_TRUE(Enabled("key_butt_prosave"));
    EXPECT_NE(DeviceKeyOf(kKeyA), play) << "nothing is written before the save button";

    ASSERT_TRUE(h->Driver().Click("key_butt_prosave"));
    EXPECT_EQ(DeviceKeyOf(kKeyA), play);
    EXPECT_EQ(DeviceKeyOf(kKeyEsc), (AssignmentCode{0x20, 0, 0x29})) << "the others as they were";
    EXPECT_FALSE(EnabledAfterWrite("key_butt_prosave"));
    const Json::Value saved = SavedProfile();
    EXPECT_NE(saved.toStyledString().find(std::to_string(play.Value())), std::string::npos)
        << "the profile file holds the assignment";

    // Back to the default: the mark goes.
    ASSERT_TRUE(h->Driver().Click("key_butt_keydefalut"));
    EXPECT_EQ(Editor()->ShownCategory(), 0);
    ASSERT_TRUE(h->Driver().Click("key_butt_keysave"));
    EXPECT_EQ(Keys()[kKeyA].code, Keys()[kKeyA].defaultCode);
    EXPECT_EQ(key->IsKeySetMarkHidden(), 1);
}

// Key assignments applied and not saved to the keyboard are not dropped by a
// profile switch without asking: the user saves them, drops them or stays.
TEST_F(KeyAssignmentWindowTest, APickWithUnsavedKeysAsksToSaveDropOrStay) {
    Watchdog watchdog(90s, "unsaved keys on a switch");
    Start();
    const AssignmentCode play = {0x30, 0xCD, 0x00};
    const AssignmentCode a = {0x20, 0x00, 0x04};
    struct Case {
        const char* name;
        const char* button;
        bool switched;
        AssignmentCode keptInProfile;  // key A in the first profile's file
        AssignmentCode onKeyboard;     // key A on the keyboard afterwards
    };
    const Case cases[] = {
        {"cancel", "cancel_btn", false, a, a},
        {"don't save", "discard_btn", true, a, a},
        {"save", "confirm_btn", true, play, a},
    };
    // A second profile, then back to the first.
    ASSERT_TRUE(h->Driver().Click("profile_fun_spread_btn"));
    ASSERT_TRUE(h->Driver().Click("device_add_btn"));
    ASSERT_TRUE(h->Driver().Click("profile_fun_spread_btn"));
    const std::string second = Keyboard()->Session().ProfileName();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(h->Driver().SelectItem("device_profile_combo", 0));
        ASSERT_TRUE(WaitUntil([&] { return Keyboard()->Session().ProfileName() != second; }));
        ASSERT_TRUE(h->Settle());
        const std::string first = Keyboard()->Session().ProfileName();
        ASSERT_TRUE(h->Driver().Click("key_Op_tab"));
        ASSERT_TRUE(h->Driver().Click("key_" + std::to_string(kKeyA)));
        ASSERT_TRUE(h->Driver().SelectItem("keyset_function_combo", kMediaCategory));
        ASSERT_TRUE(h->Driver().SelectItem("keyset_media_combo", kPlayRow));
        ASSERT_EQ(Keys()[kKeyA].code, play);

        std::vector<std::string> asked;
        ui::CMsgWnd::SetShowObserver([&asked, &c](ui::CMsgWnd& box) {
            asked.push_back(box.GetPaintManager().FindControl("MessageText")->GetText());
            const std::string button = c.button;
            QTimer::singleShot(
                10, [&box, button] { DuiLib::CUiTestDriver(box.GetPaintManager()).Click(button); });
        });
        ASSERT_TRUE(h->Driver().SelectItem("device_profile_combo", 1));
        ASSERT_TRUE(WaitUntil([&] { return !asked.empty(); }));
        ui::CMsgWnd::SetShowObserver({});
        EXPECT_EQ(asked, std::vector<std::string>{DuiLib::CResourceManager::GetInstance().Translate(
                             "key_assignments_unsaved_text")});
        ASSERT_TRUE(h->Settle());
        EXPECT_EQ(Keyboard()->Session().ProfileName(), c.switched ? second : first);
        EXPECT_EQ(Selector()->GetSelectedIndex(), c.switched ? 1 : 0);
        const Json::Value file = profile::ReadJsonFile(
            Keyboard()->Session().Folders().UserDataFolder() / (first + ".Json"));
        EXPECT_EQ(file["Device"][0]["KeyList"][kKeyA]["Assignment"].asUInt(),
                  c.keptInProfile.Value());
        if (!c.switched) {
            EXPECT_EQ(Keys()[kKeyA].code, play) << "the user goes on with the change";
            ASSERT_TRUE(h->Driver().Click("key_butt_keydefalut"));
            ASSERT_TRUE(h->Driver().Click("key_butt_keysave"));
            ASSERT_TRUE(h->Driver().Click("key_butt_prosave"));
            ASSERT_TRUE(h->Settle());
            ASSERT_TRUE(h->Driver().SelectItem("device_profile_combo", 1));
            ASSERT_TRUE(WaitUntil([&] { return Keyboard()->Session().ProfileName() == second; }));
        }
        EXPECT_EQ(DeviceKeyOf(kKeyA), c.onKeyboard) << "the second profile's key is on it";
    }
}

TEST_F(KeyAssignmentWindowTest, TheKeyFieldCapturesTheNextKeysUntilItLosesTheFocus) {
    Watchdog watchdog(60s, "key capture");
    auto source = std::make_shared<platform::FakeInputSource>();
    platform::InstallInputSource(source);
    Start();
    ASSERT_TRUE(h->Driver().Click("key_" + std::to_string(kKeyEsc)));
    ASSERT_TRUE(h->Driver().SelectItem("keyset_function_combo", 6));
    ASSERT_TRUE(h->Driver().Click("keyset_keyboard_text_edit"));
    ASSERT_TRUE(source->IsRunning()) << "the field's focus starts the capture";
    ASSERT_TRUE(source->PressKey(kLinuxRightCtrl));
    ASSERT_TRUE(source->PressKey(kLinuxB));
    // Releasing the modifier after the combination keeps the combination.
    ASSERT_TRUE(source->ReleaseKey(kLinuxB));
    ASSERT_TRUE(source->ReleaseKey(kLinuxRightCtrl));
    EXPECT_EQ(Keys()[kKeyEsc].code, (AssignmentCode{0x20, 0x01, 0x05}));
    EXPECT_EQ(h->Driver().Find("keyset_keyboard_text_edit")->GetText(), "B");
    auto* esc = Keyboard()->Picture().KeyButton(kKeyEsc);
    EXPECT_EQ(esc->GetToolTip(), "Esc\nAssigned: Left Ctrl+B");

    // Another control takes the focus: the capture ends.
    ASSERT_TRUE(h->Driver().Focus("keyset_function_combo"));
    EXPECT_FALSE(source->IsRunning());
    EXPECT_FALSE(source->PressKey(kLinuxB));
}

// The application's own capture, fed as the window system feeds the window:
// Tab, Esc and Enter are taken by the key field and do nothing else.
TEST_F(KeyAssignmentWindowTest, TabEscAndEnterAreCapturedNotActedOn) {
    Watchdog watchdog(60s, "Tab captured");
    Start();
    ASSERT_TRUE(h->Driver().Click("key_" + std::to_string(kKeyA)));
    ASSERT_TRUE(h->Driver().SelectItem("keyset_function_combo", 6));
    ASSERT_TRUE(h->Driver().Click("keyset_keyboard_text_edit"));
    DuiLib::CControlUI* field = h->Driver().Find("keyset_keyboard_text_edit");
    ASSERT_EQ(h->wnd->GetPaintManager().GetFocus(), field);
    QWindow* window = h->wnd->GetWidget()->windowHandle();
    ASSERT_NE(window, nullptr);
    auto press = [&](int qtKey, uint16_t linuxCode) {
        QKeyEvent down(QEvent::KeyPress, qtKey, Qt::NoModifier, linuxCode + 8u, 0, 0);
        QCoreApplication::sendEvent(window, &down);
        QKeyEvent up(QEvent::KeyRelease, qtKey, Qt::NoModifier, linuxCode + 8u, 0, 0);
        QCoreApplication::sendEvent(window, &up);
    };
    press(Qt::Key_Tab, 15);
    EXPECT_EQ(h->wnd->GetPaintManager().GetFocus(), field) << "Tab moved no focus";
    EXPECT_EQ(Keys()[kKeyA].code, (AssignmentCode{0x20, 0, 0x2B}));
    press(Qt::Key_Escape, 1);
    EXPECT_EQ(Keys()[kKeyA].code, (AssignmentCode{0x20, 0, 0x29}));
    EXPECT_TRUE(h->wnd->IsWindowVisible()) << "Esc closed nothing";
    EXPECT_EQ(h->wnd->GetPaintManager().GetFocus(), field);
    press(Qt::Key_Return, 28);
    EXPECT_EQ(Keys()[kKeyA].code, (AssignmentCode{0x20, 0, 0x28}));
    EXPECT_EQ(h->wnd->GetPaintManager().GetFocus(), field) << "Enter pressed no button";
}

TEST_F(KeyAssignmentWindowTest, AWriteTheKeyboardDoesNotTakeKeepsTheButtonsOnAndSaysWhy) {
    Watchdog watchdog(60s, "failed write");
    Start();
    AnswerMessages();
    ASSERT_TRUE(h->Driver().Click("key_" + std::to_string(kKeyA)));
    ASSERT_TRUE(h->Driver().SelectItem("keyset_function_combo", kMediaCategory));
    ASSERT_TRUE(h->Driver().SelectItem("keyset_media_combo", kPlayRow));
    Firmware().Faults().status = 0xFF;
    ASSERT_TRUE(h->Driver().Click("key_butt_prosave"));
    EXPECT_TRUE(EnabledAfterWrite("key_butt_prosave"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              DuiLib::CResourceManager::GetInstance().Translate("key_table_write_failed_text"));
    EXPECT_NE(DeviceKeyOf(kKeyA), (AssignmentCode{0x30, 0xCD, 0x00}));
    auto* notice = h->Driver().Find<ui::CNoticeLabelUI>("write_notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->IsVisible());
    EXPECT_TRUE(notice->IsFailure());
    EXPECT_EQ(notice->GetText(), messages[0]) << "the page says why, not that it was saved";

    // The keyboard takes it again: the same button writes it, and the page
    // says so for a while.
    Firmware().Faults().status = 0;
    ASSERT_TRUE(h->Driver().Click("key_butt_prosave"));
    EXPECT_EQ(DeviceKeyOf(kKeyA), (AssignmentCode{0x30, 0xCD, 0x00}));
    EXPECT_FALSE(EnabledAfterWrite("key_butt_prosave"));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(notice->IsVisible());
    EXPECT_FALSE(notice->IsFailure());
    EXPECT_EQ(notice->GetText(),
              DuiLib::CResourceManager::GetInstance().Translate("write_saved_keyboard"));
    ASSERT_TRUE(h->Driver().FireTimer("write_notice", ui::CNoticeLabelUI::kHideTimer));
    EXPECT_FALSE(notice->IsVisible());
}

// The key table refers to the macros by their place on the keyboard, not in
// the store: the one macro used is the keyboard's macro 0, written before
// the table; the profile keeps the store's number.
TEST_F(KeyAssignmentWindowTest, AMacroPlayedANumberOfTimesGoesToTheKeyboardWithItsMacro) {
    Watchdog watchdog(60s, "macro to the keyboard");
    Start({{"Reload", 4}, {"Jump", 6}});
    ASSERT_TRUE(h->Driver().Click("key_" + std::to_string(kKeyA)));
    ASSERT_TRUE(h->Driver().SelectItem("keyset_function_combo", kMacroCategory));
    auto* macros = h->Driver().Find<DuiLib::CComboUI>("keyset_macro_combo");
    ASSERT_EQ(macros->GetCount(), 2) << "the store's macros are offered";
    EXPECT_EQ(macros->GetItemAt(1)->GetText(), "Jump");
    ASSERT_TRUE(h->Driver().SelectItem("keyset_macro_combo", 1));
    EXPECT_EQ(Keys()[kKeyA].code, (AssignmentCode{0x70, 1, 0}));
    ASSERT_TRUE(h->Driver().SelectItem("keyset_macro_over_combo", kRepeatCountItem));
    ASSERT_TRUE(h->Driver().Find("keyset_macro_cycle_layout")->IsVisible());
    h->Driver().Find("keyset_macro_cycle_edit")->SetText("");
    ASSERT_TRUE(h->Driver().TypeText("keyset_macro_cycle_edit", "3"));
    ASSERT_TRUE(h->Driver().Focus("keyset_macro_combo")) << "leaving the count applies it";
    const AssignmentCode jumpThrice = {0x71, 1, 3};
    EXPECT_EQ(Keys()[kKeyA].code, jumpThrice);

    ASSERT_TRUE(h->Driver().Click("key_butt_prosave"));
    EXPECT_EQ(DeviceKeyOf(kKeyA), (AssignmentCode{0x71, 0, 3}));
    // Magic, size, count, reserved, the offset table, then Jump's record:
    // six events, the first a press of A after 10 ms.
    const std::vector<uint8_t> image = {
        0xAA, 0x55, 46,   0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // header
        18,   0,                                                  // macro 0 at 18
        6,    0,    0,    0,                                      // six events
        10,   0,    0x8A, 4,                                      // 10 ms, press, A
    };
    const std::vector<uint8_t>& memory = Firmware().Macros();
    ASSERT_GE(memory.size(), image.size());
    EXPECT_EQ(std::vector<uint8_t>(memory.begin(), memory.begin() + image.size()), image);
    EXPECT_NE(SavedProfile().toStyledString().find(std::to_string(jumpThrice.Value())),
              std::string::npos);
    EXPECT_FALSE(EnabledAfterWrite("key_butt_prosave"));
}

// Macros that do not reach the keyboard (too large for its macro area, not
// taken by it, or not readable from the store): neither they nor the key
// table that would refer to them are written, the user is told why, and the
// buttons stay on.
TEST_F(KeyAssignmentWindowTest, MacrosThatDoNotReachTheKeyboardWriteNoKeyTable) {
    Watchdog watchdog(120s, "macros not written");
    const auto& texts = DuiLib::CResourceManager::GetInstance();
    enum class Fault { kNone, kRefused, kFileGone };
    struct Case {
        const char* name;
        int events;
        Fault fault;
        std::function<bool(const std::string&)> told;
    };
    const Case cases[] = {
        // 16 + 6 + 4 x 1100 bytes against the keyboard's 4096: 82 events over.
        {"too large", 1100, Fault::kNone,
         [](const std::string& text) { return text.find(" 82 ") != std::string::npos; }},
        {"not taken", 4, Fault::kRefused,
         [&](const std::string& text) {
             return text == texts.Translate("device_write_failed_text");
         }},
        {"macro file gone", 4, Fault::kFileGone,
         [&](const std::string& text) {
             return text == texts.Translate("macro_store_unreadable_text");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start({{"Macro", c.events}});
        AnswerMessages();
        ASSERT_TRUE(h->Driver().Click("key_" + std::to_string(kKeyA)));
        ASSERT_TRUE(h->Driver().SelectItem("keyset_function_combo", kMacroCategory));
        ASSERT_TRUE(h->Driver().SelectItem("keyset_macro_combo", 0));
        const std::vector<uint8_t> keyMapBefore = Firmware().KeyMap();
        const std::vector<uint8_t> macrosBefore = Firmware().Macros();
        if (c.fault == Fault::kRefused) {
            Firmware().Faults().status = 0xFF;
        } else if (c.fault == Fault::kFileGone) {
            std::filesystem::remove(h->data.Path() / "Zentor Keyboard" / "keyboard" / "macro0.mac");
        }
        ASSERT_TRUE(h->Driver().Click("key_butt_prosave"));
        EXPECT_TRUE(EnabledAfterWrite("key_butt_prosave"));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(c.told(messages[0])) << messages[0];
        EXPECT_EQ(Firmware().KeyMap(), keyMapBefore);
        EXPECT_EQ(Firmware().Macros(), macrosBefore);
        TearDown();
        messages.clear();
    }
}

// A reset on the keyboard brings back the default profile; the editor shows
// the key's entry of that profile instead of the change made before.
TEST_F(KeyAssignmentWindowTest, AResetOnTheKeyboardShowsTheKeyAsItIsAgain) {
    Watchdog watchdog(60s, "reset on the keyboard");
    Start();
    ASSERT_TRUE(h->Driver().Click("key_" + std::to_string(kKeyA)));
    ASSERT_TRUE(h->Driver().SelectItem("keyset_function_combo", kMediaCategory));
    ASSERT_TRUE(h->Driver().SelectItem("keyset_media_combo", kPlayRow));
    ASSERT_TRUE(h->Driver().Click("key_butt_prosave"));
    ASSERT_EQ(DeviceKeyOf(kKeyA), (AssignmentCode{0x30, 0xCD, 0x00}));

    Sim("reset keyboard");
    ASSERT_TRUE(WaitUntil([&] { return Editor()->ShownCategory() == 0; }, 3000))
        << "shows category " << Editor()->ShownCategory();
    // The keyboard's settings are read after the reset; the page then shows all.
    ASSERT_TRUE(h->Settle());
    EXPECT_EQ(Keys()[kKeyA].code, (AssignmentCode{0x20, 0, 0x04}));
    EXPECT_EQ(Editor()->Entry().code, (AssignmentCode{0x20, 0, 0x04}));
    auto* key = dynamic_cast<DuiLib::CDeviceKeyButtonUI*>(Keyboard()->Picture().KeyButton(kKeyA));
    EXPECT_EQ(key->IsKeySetMarkHidden(), 1);
    EXPECT_NE(DeviceKeyOf(kKeyA), (AssignmentCode{0x30, 0xCD, 0x00})) << "the keyboard was reset";
}

}  // namespace
