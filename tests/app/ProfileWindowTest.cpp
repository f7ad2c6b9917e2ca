// The profile selector of the device pages in the real main window, with a
// simulated keyboard: the first start, the rules by which the operations name
// profiles, the switch that the keyboard follows after timer 1055, and the
// failures (a folder that takes no writes, a cancelled dialog, the 51st
// profile, a name that is taken, a file that is no profile) that must lose
// nothing. File dialogs and message boxes are answered by the test.
#include <gtest/gtest.h>

#include <QTimer>
#include <functional>
#include <map>
#include <optional>
#include <regex>

#include "MainWndTestSupport.h"
#include "app/SimulatedDevices.h"
#include "pages/VexmoorKeyboardDevice.h"
#include "profile/JsonFile.h"
#include "support/Watchdog.h"
#include "support/WriteFault.h"
#include "ui/DeviceOptionUI.h"
#include "ui/DeviceProfileUI.h"
#include "ui/MsgWnd.h"
#include "uilib/ComboUI.h"
#include "uilib/FileDialog.h"
#include "uilib/UiEvent.h"

namespace {

using namespace std::chrono_literals;
using apptest::MainWndHarness;
using apptest::WaitUntil;
using testing_support::Watchdog;
namespace fs = std::filesystem;

// Option index in the device strip that Keyboard() reads, whichever page is selected at the time.
constexpr int kKeyboard = 1;
// Byte index into the simulated keyboard's parameter block. PollingRate() reads the rate from
// there, so it shows what reached the device and not what the window holds.
constexpr std::size_t kPollingRate = 22;  // slot 0 of the keyboard's settings
// The polling-rate option that a fresh profile file holds. The tests set 1 or 2 so that a switched
// profile can be told apart from a default one.
constexpr int kDefaultPollingRate = 3;

// Expected message texts go through the resource manager's translation. They therefore follow the
// language the skin loads and are not spelled out in the tests.
std::string Text(const std::string& key) {
    return DuiLib::CResourceManager::GetInstance().Translate(key);
}

// Each test calls Start, or builds devices and harness itself, after SetUp has hooked message
// boxes and file dialogs. The helpers drive the real controls and read back the folder's files,
// the combo and the simulated keyboard, so every operation is checked on disk, on screen and on
// the device.
class ProfileWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every message box that shows is recorded by its MessageText label, or as an empty string
        // when it has none, and is then answered. The button is chosen from confirm when the box
        // shows. The click is posted 10 ms later so that it runs inside the box's own modal loop.
        ui::CMsgWnd::SetShowObserver([this](ui::CMsgWnd& box) {
            DuiLib::CControlUI* label = box.GetPaintManager().FindControl("MessageText");
            messages.push_back(label != nullptr ? label->GetText() : std::string());
            const char* button = confirm ? "confirm_btn" : "cancel_btn";
            QTimer::singleShot(
                10, [&box, button] { DuiLib::CUiTestDriver(box.GetPaintManager()).Click(button); });
        });
        // Replaces every file dialog. Each call is logged with its save flag and filter. With no
        // dialogAnswer it returns false, as a cancel would, and leaves path untouched.
        DuiLib::CFileDialog::SetAnswerer(
            [this](bool save, const std::string& filter, std::string& path) {
                dialogs.push_back({save, filter});
                if (dialogAnswer) {
                    path = *dialogAnswer;
                }
                return dialogAnswer.has_value();
            });
    }
    void TearDown() override {
        // The window goes before the simulated devices it talks to. The two hooks are cleared last
        // because their lambdas capture this, which would dangle in the next test.
        h.reset();
        devices.reset();
        ui::CMsgWnd::SetShowObserver({});
        DuiLib::CFileDialog::SetAnswerer({});
    }

    // The window with the simulated devices, once the keyboard is read.
    void Start(const std::string& kinds = "keyboard") {
        // The devices are installed before the window exists. Keyboard() is dereferenced inside
        // the wait, so once the window has shown, option kKeyboard must already hold a keyboard
        // page.
        devices = std::make_unique<app::SimulatedDevices>();
        ASSERT_TRUE(devices->Install(kinds));
        h = std::make_unique<MainWndHarness>();
        ASSERT_TRUE(h->WaitShown());
        ASSERT_TRUE(WaitUntil([&] { return Keyboard()->Keyboard().Tables().read; }, 5000));
        // What first contact read is shown once it has all been read.
        ASSERT_TRUE(h->Settle());
    }
    pages::CVexmoorKeyboardDevice* Keyboard() {
        // dynamic_cast gives null when option kKeyboard holds another kind of page.
        return dynamic_cast<pages::CVexmoorKeyboardDevice*>(
            h->wnd->Strip().Option(kKeyboard)->GetPage());
    }
    ui::CDeviceProfileUI* SelectorOf(pages::CVexmoorUSBDevice* page) {
        // Searches below the given page for DeviceProfileItem. The result is null when that
        // control is not a CDeviceProfileUI, and EachDeviceKindShowsItsFunctionTabs relies on this
        // to skip pages without a selector.
        return dynamic_cast<ui::CDeviceProfileUI*>(
            h->wnd->GetPaintManager().FindSubControlByName(page, "DeviceProfileItem"));
    }
    ui::CDeviceProfileUI* Selector() { return SelectorOf(Keyboard()); }
    // The keyboard session's user data folder. It holds ProfileList.ini and one <id>.Json per
    // profile, and every file helper below reads from it.
    fs::path Folder() { return Keyboard()->Session().Folders().UserDataFolder(); }
    // The keyboard's polling rate once what the window sent has reached it.
    uint8_t PollingRate() {
        // Settling first lets what the window sent reach the simulated device. A failed settle is
        // recorded, but the byte is still read.
        EXPECT_TRUE(h->Settle());
        return devices->DeviceOf(sim::SimKind::kKeyboard)->Params()[kPollingRate];
    }
    Json::Value ListFile() { return profile::ReadJsonFile(Folder() / "ProfileList.ini"); }
    Json::Value ProfileFile(const std::string& id) {
        return profile::ReadJsonFile(Folder() / (id + ".Json"));
    }
    std::string IdAt(int index) {
        // A profile is known by the profileUUID at its list position. Session().ProfileName()
        // holds this id, not the display name.
        return ListFile()["profilelist"][index]["profileUUID"].asString();
    }
    // The names the list file holds, checked against what the combo shows.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        // The list file's names are what this returns. The combo's items must match them in order,
        // so an entry that is missing, extra or moved on either side fails. A combo that cannot be
        // found counts as empty.
        const Json::Value list = ListFile();
        for (const Json::Value& entry : list["profilelist"]) {
            names.push_back(entry["profilename"].asString());
        }
        std::vector<std::string> shown;
        auto* combo = dynamic_cast<DuiLib::CComboUI*>(
            h->wnd->GetPaintManager().FindSubControlByName(Selector(), "device_profile_combo"));
        for (int i = 0; combo != nullptr && i < combo->GetCount(); ++i) {
            shown.push_back(combo->GetItemAt(i)->GetText());
        }
        EXPECT_EQ(shown, names) << "the combo mirrors the list file";
        return names;
    }
    // Every file of the device's folder with its bytes.
    std::map<std::string, std::string> Files() {
        // std::map orders by file name, so two snapshots compare equal only when no file was
        // added, removed or changed.
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(Folder())) {
            files[entry.path().filename().string()] = profile::ReadFileText(entry.path());
        }
        return files;
    }

    // A button of the profile operations, behind the manage button.
    bool Operation(const std::string& button) {
        // profile_fun_spread_btn toggles the operations menu, so it is clicked only while the menu
        // is closed. Clicking it while open would hide the button being sought.
        if (!Selector()->IsMenuVisible() && !h->Driver().Click("profile_fun_spread_btn")) {
            return false;
        }
        return h->Driver().Click(button);
    }
    bool Rename(const std::string& name) {
        DuiLib::CUiTestDriver driver = h->Driver();
        if (!driver.Focus("device_profile_name_edit")) {
            return false;
        }
        // The edit is cleared with 64 backspaces, which covers every name these tests type. The
        // typed name is then committed with the save button.
        for (int i = 0; i < 64; ++i) {
            driver.PressKey(DuiLib::kVkBack);
        }
        return driver.TypeText("device_profile_name_edit", name) &&
               driver.Click("device_profile_edit_save_btn");
    }
    // Picks a profile in the combo and waits for the switch that follows.
    bool Pick(int index) {
        if (!h->Driver().SelectItem("device_profile_combo", index)) {
            return false;
        }
        // The id is read from the list file after the selection, which does not reorder the list.
        // The wait of up to 3000 ms covers the delayed switch that the first test measures.
        const std::string id = IdAt(index);
        return WaitUntil([&] { return Keyboard()->Session().ProfileName() == id; }, 3000);
    }
    // On the system tab, which the profile operations cover while they are open.
    bool SetPollingRate(int option) {
        // The open menu covers the tabs, so it is closed first. Ending on deng_Op_tab leaves the
        // page on the tab that the other steps start from.
        if (Selector()->IsMenuVisible() && !h->Driver().Click("profile_fun_spread_btn")) {
            return false;
        }
        return h->Driver().Click("system_Op_tab") &&
               h->Driver().Click("polling_rate_option_" + std::to_string(option)) &&
               h->Driver().Click("deng_Op_tab");
    }

    std::unique_ptr<app::SimulatedDevices> devices;
    std::unique_ptr<MainWndHarness> h;
    testing_support::TempFolder outside;  // where files are imported from and exported to
    // Texts of the message boxes in the order they showed. Tests clear it before each step they
    // check.
    std::vector<std::string> messages;
    // Read by the box observer: true clicks confirm_btn, false clicks cancel_btn. Tests set it to
    // false only around one operation and then restore it.
    bool confirm = true;
    struct Dialog {
        bool save;
        std::string filter;
    };
    // Every file dialog opened, in order, as logged by the answerer.
    std::vector<Dialog> dialogs;
    // The path that the next dialogs answer with. When empty, every dialog is cancelled. It
    // persists across operations until it is reset.
    std::optional<std::string> dialogAnswer;
};

// A first start with no files makes one profile. An added profile becomes the selection
// everywhere, and a pick reaches the keyboard only after a delay.
TEST_F(ProfileWindowTest, AFirstStartMakesProfile1AndTheKeyboardFollowsAPickAfterTheTimer) {
    Watchdog watchdog(60s, "first start and switch");
    Start();
    // One profile, named profile1, whose file holds the default profile.
    const Json::Value list = ListFile();
    ASSERT_EQ(list["profilelist"].size(), 1u);
    EXPECT_EQ(list["profileselect"], 0);
    const std::string first = IdAt(0);
    // The expected form is four digits, then five underscore-joined pairs of digits, then three
    // more digits, as in the ids written by AStoredSelectionOutsideTheListKeepsTheListWhole.
    EXPECT_TRUE(std::regex_match(first, std::regex(R"(\d{4}(_\d\d){5}_\d{3})"))) << first;
    EXPECT_EQ(list["profilelist"][0]["profileislink"], 0);
    EXPECT_EQ(list["profilelist"][0]["profilelinkmame"], "");
    const Json::Value file = ProfileFile(first);
    EXPECT_EQ(file["profilename"], "profile1");
    EXPECT_EQ(file["profileUUID"], first);
    EXPECT_EQ(file["Device"][0]["SystemStages"]["PollingRate"], kDefaultPollingRate);
    EXPECT_EQ(Names(), std::vector<std::string>{"profile1"});
    EXPECT_EQ(Selector()->GetNameEditText(), "profile1");
    EXPECT_EQ(Keyboard()->Session().ProfileName(), first);

    // An added profile is the one selected, in the list file, on the screen
    // and on the keyboard.
    ASSERT_TRUE(Operation("device_add_btn"));
    // Add selects the new profile, so the list file, the combo, the name edit and the session all
    // move to index 1.
    EXPECT_EQ(Names(), (std::vector<std::string>{"profile1", "profile2"}));
    const std::string second = IdAt(1);
    EXPECT_NE(second, first);
    EXPECT_EQ(ListFile()["profileselect"], 1);
    EXPECT_EQ(Selector()->GetSelectedIndex(), 1);
    EXPECT_EQ(Selector()->GetNameEditText(), "profile2");
    EXPECT_EQ(Keyboard()->Session().ProfileName(), second);
    // The macro store walks the profiles by their files.
    EXPECT_EQ(Selector()->ProfileCount(), 2);
    EXPECT_EQ(Selector()->ProfilePath(1), Folder() / (second + ".Json"));
    // The rate chosen on the page is sent to the keyboard and saved into the selected profile's
    // file.
    ASSERT_TRUE(SetPollingRate(1));
    EXPECT_EQ(PollingRate(), 1);
    EXPECT_EQ(ProfileFile(second)["Device"][0]["SystemStages"]["PollingRate"], 1);

    // Picked, a profile reaches the keyboard 400 ms later, not at once.
    ASSERT_TRUE(h->Driver().SelectItem("device_profile_combo", 0));
    // Right after SelectItem the session is still on the second profile. Only the later timed
    // switch moves it, and WaitUntil waits for that.
    EXPECT_EQ(Keyboard()->Session().ProfileName(), second);
    EXPECT_TRUE(WaitUntil([&] { return Keyboard()->Session().ProfileName() == first; }));
    EXPECT_EQ(Selector()->GetNameEditText(), "profile1");

    // The keyboard's memory follows every switch.
    EXPECT_EQ(PollingRate(), kDefaultPollingRate);
    EXPECT_EQ(ListFile()["profileselect"], 0);
    // Picking the second profile again sends its rate 1, while the first profile's file keeps the
    // default. A switch loads the profile; it saves nothing over the other one.
    ASSERT_TRUE(Pick(1));
    EXPECT_EQ(PollingRate(), 1);
    EXPECT_EQ(ProfileFile(first)["Device"][0]["SystemStages"]["PollingRate"], kDefaultPollingRate);
    EXPECT_TRUE(messages.empty());
}

// The steps run in order on one window, each on the list the step before left behind, and each
// names field is the whole list afterwards.
TEST_F(ProfileWindowTest, OperationsNameProfilesByTheirRules) {
    Watchdog watchdog(90s, "profile naming rules");
    Start();
    const fs::path game = outside / "Game.json";
    const std::vector<std::string> imported = {"Game",     "Profile2",  "profile1",
                                               "profile3", "Game copy", "Game copy copy",
                                               "Game(1)",  "Game(1)(2)"};
    struct Step {
        const char* name;
        std::function<bool()> act;
        std::vector<std::string> names;  // the list afterwards
        const char* message;             // the key of what the user is told, or nullptr
    };
    // After Game and Profile2 exist, the first add takes profile1. The next add skips 1 and also
    // 2, which Profile2 holds in another case, and gives profile3. Blank names and another
    // profile's name in another case are refused with a message. A profile's own name in another
    // case is accepted.
    const Step steps[] = {
        {"rename profile1 to Game", [&] { return Rename("Game"); }, {"Game"}, nullptr},
        {"add takes the first free number",
         [&] { return Operation("device_add_btn"); },
         {"Game", "profile1"},
         nullptr},
        {"rename the second to Profile2",
         [&] { return Pick(1) && Rename("Profile2"); },
         {"Game", "Profile2"},
         nullptr},
        {"add after profile1 and Profile2",
         [&] { return Operation("device_add_btn") && Operation("device_add_btn"); },
         {"Game", "Profile2", "profile1", "profile3"},
         nullptr},
        {"copy twice",
         [&] { return Pick(0) && Operation("device_copy_btn") && Operation("device_copy_btn"); },
         {"Game", "Profile2", "profile1", "profile3", "Game copy", "Game copy copy"},
         nullptr},
        {"export Game, import it twice",
         [&] {
             // The same path answers the export's save dialog and both import dialogs, so the
             // imports read back the file that was just exported.
             dialogAnswer = game.string();
             return Operation("device_export_btn") && Operation("device_import_btn") &&
                    Operation("device_import_btn");
         },
         imported, nullptr},
        {"rename to blanks", [&] { return Rename("   "); }, imported, "message_text_25"},
        {"rename to another profile's name in other case", [&] { return Rename("game COPY"); },
         imported, "message_text_5"},
        {"rename the profile to its own name in other case",
         [&] { return Rename("GAME"); },
         {"GAME", "Profile2", "profile1", "profile3", "Game copy", "Game copy copy", "Game(1)",
          "Game(1)(2)"},
         nullptr},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        messages.clear();
        // ASSERT ends the loop at the first operation that cannot be driven, since later steps
        // depend on its state.
        ASSERT_TRUE(step.act());
        EXPECT_EQ(Names(), step.names);
        if (step.message != nullptr) {
            EXPECT_EQ(messages, std::vector<std::string>{Text(step.message)});
        } else {
            // The streamed front() is evaluated only when the expectation fails, which is when
            // messages is not empty.
            EXPECT_TRUE(messages.empty()) << messages.front();
        }
    }
    // Every profile has its file, which names it.
    const Json::Value list = ListFile()["profilelist"];
    for (const Json::Value& entry : list) {
        const Json::Value file = ProfileFile(entry["profileUUID"].asString());
        EXPECT_EQ(file["profilename"], entry["profilename"]);
        EXPECT_EQ(file["profileUUID"], entry["profileUUID"]);
    }
    // The three dialogs are the export's save dialog, then the open dialogs of the two imports.
    // The filter is checked on the export only.
    EXPECT_EQ(dialogs.size(), 3u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].filter, "Profile Files(*.json)");
    EXPECT_FALSE(dialogs[1].save);
    // The export is the profile's document as it is.
    EXPECT_EQ(profile::ReadJsonFile(game)["profilename"], "Game");
    // Renaming after the export leaves Device unchanged, so the exported Device still equals that
    // of the profile at index 0, which is named GAME by then.
    EXPECT_EQ(profile::ReadJsonFile(game)["Device"], ProfileFile(IdAt(0))["Device"]);
}

// Each failure case must leave the folder's bytes, the list, the selection and the keyboard
// exactly as they were, and the last message must say why.
TEST_F(ProfileWindowTest, AFailedOperationLosesNothingAndSaysWhy) {
    Watchdog watchdog(90s, "failed profile operations");
    Start();
    // The second profile is selected and holds rate 1, unlike the default first profile. This lets
    // each case show that neither the selection nor the keyboard moved.
    ASSERT_TRUE(Operation("device_add_btn"));
    ASSERT_TRUE(Pick(1));
    ASSERT_TRUE(SetPollingRate(1));
    // notes.json is JSON with only a Device array, and broken.json does not parse. old.json is the
    // export target whose content must survive the failed write, as checked after the loop.
    outside.Write("notes.json", R"({"Device": [{}]})");
    outside.Write("broken.json", "{ not json");
    outside.Write("old.json", "old content");
    struct Case {
        const char* name;
        const char* button;  // nullptr: a rename to `typed`
        const char* typed;
        // What the file dialog answers: nullptr cancels, "" is the first
        // profile's own file, anything else a file of the outside folder.
        const char* answer;
        bool unwritable;      // no file can be written, as in a folder without rights
        bool confirm;         // the answer to a question
        const char* message;  // the last thing the user is told, or nullptr
    };
    const char* failed = "profile_file_failed_text";
    const Case cases[] = {
        {"add, unwritable", "device_add_btn", nullptr, nullptr, true, true, failed},
        {"copy, unwritable", "device_copy_btn", nullptr, nullptr, true, true, failed},
        {"delete, unwritable", "device_sub_btn", nullptr, nullptr, true, true, failed},
        {"rename, unwritable", nullptr, "Other", nullptr, true, true, failed},
        {"reset, unwritable", "device_reset_btn", nullptr, nullptr, true, true, failed},
        {"import, unwritable", "device_import_btn", nullptr, "", true, true, failed},
        {"export to a file that cannot be written", "device_export_btn", nullptr, "old.json", true,
         true, "profile_export_failed_text"},
        {"a cancelled import", "device_import_btn", nullptr, nullptr, false, true, nullptr},
        {"a cancelled export", "device_export_btn", nullptr, nullptr, false, true, nullptr},
        {"a cancelled reset", "device_reset_btn", nullptr, nullptr, false, false,
         "message_text_22"},
        {"a name that is taken", nullptr, "PROFILE1", nullptr, false, true, "message_text_5"},
        {"an import of a document that is no profile", "device_import_btn", nullptr, "notes.json",
         false, true, "profile_import_refused_text"},
        {"an import of a file that is no JSON", "device_import_btn", nullptr, "broken.json", false,
         true, "profile_import_refused_text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = Files();
        const std::vector<std::string> names = Names();
        messages.clear();
        // dialogAnswer is reset for each case, so a cancel is the default. The empty-string marker
        // selects the first profile's own file, so that import reads a real profile while only the
        // writes fail.
        dialogAnswer.reset();
        if (c.answer != nullptr) {
            dialogAnswer = *c.answer == '\0' ? (Folder() / (IdAt(0) + ".Json")).string()
                                             : (outside / c.answer).string();
        }
        confirm = c.confirm;
        {
            // The write fault lives only inside this block. It makes file creation fail during the
            // operation and is lifted before the checks, so Files() and the next case run without
            // it.
            std::optional<testing_support::ScopedWriteFault> fault;
            if (c.unwritable) {
                fault.emplace(platform::FileWriteStep::kCreate);
            }
            ASSERT_TRUE(c.button != nullptr ? Operation(c.button) : Rename(c.typed));
        }
        // Restored so that any question during the checks, or in the next case, is confirmed.
        confirm = true;
        EXPECT_EQ(Files(), before);
        EXPECT_EQ(Names(), names);
        EXPECT_EQ(Selector()->GetSelectedIndex(), 1);
        EXPECT_EQ(PollingRate(), 1) << "the keyboard keeps its profile";
        if (c.message != nullptr) {
            ASSERT_FALSE(messages.empty());
            // Only the last message is compared, because an operation may show a question before
            // its outcome.
            EXPECT_EQ(messages.back(), Text(c.message));
        } else {
            EXPECT_TRUE(messages.empty());
        }
    }
    EXPECT_EQ(outside.Read("old.json"), "old content");
}

// Start leaves one profile, so 49 adds reach 50, the last of them named profile50. Past that, only
// add is refused.
TEST_F(ProfileWindowTest, TheFiftyFirstAddDoesNothingWhileCopyAndImportStillAdd) {
    Watchdog watchdog(120s, "fifty profiles");
    Start();
    for (int i = 1; i < 50; ++i) {
        ASSERT_TRUE(Operation("device_add_btn")) << i;
    }
    ASSERT_EQ(Names().size(), 50u);
    EXPECT_EQ(Names().back(), "profile50");
    const auto before = Files();
    // The 51st add leaves every file as it was and shows no message.
    ASSERT_TRUE(Operation("device_add_btn"));
    EXPECT_EQ(Files(), before);
    EXPECT_TRUE(messages.empty());
    ASSERT_TRUE(Operation("device_copy_btn"));
    // This imports the first profile's own file. The new profile is named after the file's stem,
    // which is that profile's id.
    dialogAnswer = (Folder() / (IdAt(0) + ".Json")).string();
    ASSERT_TRUE(Operation("device_import_btn"));
    const std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), 52u);
    EXPECT_EQ(names[50], "profile50 copy") << "the last added is the one selected";
    EXPECT_EQ(names[51], IdAt(0)) << "named after the imported file";
}

std::string DeleteQuestion(const std::string& name) {
    std::string text = Text("profile_delete_question_text");
    // The expected delete question is the translated text with its first %s replaced by the
    // profile's display name.
    return text.replace(text.find("%s"), 2, name);
}

TEST_F(ProfileWindowTest, TheKeyboardFollowsTheProfileLeftSelectedByADelete) {
    Watchdog watchdog(60s, "delete then switch");
    Start();
    ASSERT_TRUE(Operation("device_add_btn"));
    ASSERT_TRUE(Operation("device_add_btn"));
    // Three profiles exist, with profile2 selected and holding rate 1. Deleting it must move both
    // the selection and the keyboard.
    ASSERT_TRUE(Pick(1));
    ASSERT_TRUE(SetPollingRate(1));
    const std::string deleted = IdAt(1);
    const std::string before = IdAt(0);

    // A delete asks first, naming the profile; cancelled, nothing changes.
    const auto files = Files();
    confirm = false;
    ASSERT_TRUE(Operation("device_sub_btn"));
    confirm = true;
    EXPECT_EQ(messages, std::vector<std::string>{DeleteQuestion("profile2")});
    EXPECT_EQ(Files(), files);
    EXPECT_EQ(Keyboard()->Session().ProfileName(), deleted);

    messages.clear();
    // Once confirmed, the selection falls to index 0, which is profile1. The keyboard switches to
    // that profile and so reads its default rate.
    ASSERT_TRUE(Operation("device_sub_btn"));
    EXPECT_EQ(messages, std::vector<std::string>{DeleteQuestion("profile2")});
    EXPECT_EQ(Names(), (std::vector<std::string>{"profile1", "profile3"}));
    EXPECT_EQ(ListFile()["profileselect"], 0);
    EXPECT_EQ(Selector()->GetSelectedIndex(), 0);
    EXPECT_EQ(Selector()->GetNameEditText(), "profile1");
    EXPECT_EQ(Keyboard()->Session().ProfileName(), before);
    EXPECT_EQ(PollingRate(), kDefaultPollingRate);
    // A later save of the page goes to the profile now selected; the deleted
    // file stays gone.
    ASSERT_TRUE(SetPollingRate(2));
    // After the later rate change, the deleted file is not recreated, and the new rate lands in
    // profile1's file.
    EXPECT_FALSE(fs::exists(Folder() / (deleted + ".Json")));
    EXPECT_EQ(ProfileFile(before)["Device"][0]["SystemStages"]["PollingRate"], 2);

    // Deleting the first profile leaves the next one selected.
    ASSERT_TRUE(Operation("device_sub_btn"));
    // Deleting index 0 leaves profile3 alone at index 0. The keyboard switches to it and reads its
    // default rate.
    EXPECT_EQ(Names(), std::vector<std::string>{"profile3"});
    EXPECT_EQ(ListFile()["profileselect"], 0);
    EXPECT_FALSE(fs::exists(Folder() / (before + ".Json")));
    EXPECT_EQ(Keyboard()->Session().ProfileName(), IdAt(0));
    EXPECT_EQ(PollingRate(), kDefaultPollingRate);
    // The last profile stays, and nothing is asked.
    messages.clear();
    const auto last = Files();
    // With one profile left, a delete neither asks anything nor changes any file.
    ASSERT_TRUE(Operation("device_sub_btn"));
    EXPECT_EQ(Files(), last);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ProfileWindowTest, AResetGivesTheProfileTheDefaultsAndTheKeyboardFollows) {
    Watchdog watchdog(60s, "reset");
    Start();
    ASSERT_TRUE(Operation("device_add_btn"));
    ASSERT_TRUE(Pick(1));
    ASSERT_TRUE(Rename("Mine"));
    ASSERT_TRUE(SetPollingRate(1));
    const std::string id = IdAt(1);
    const Json::Value other = ProfileFile(IdAt(0));

    // The reset first asks message_text_22, which the observer confirms. Afterwards the keyboard
    // holds the default rate again.
    ASSERT_TRUE(Operation("device_reset_btn"));
    EXPECT_EQ(messages, std::vector<std::string>{Text("message_text_22")});
    EXPECT_EQ(PollingRate(), kDefaultPollingRate);
    // The reset file keeps its name and id but takes Device whole from the default profile file.
    // The other profile's file and the list stay as they were.
    const Json::Value reset = ProfileFile(id);
    EXPECT_EQ(reset["profilename"], "Mine");
    EXPECT_EQ(reset["profileUUID"], id);
    const Json::Value defaults =
        profile::ReadJsonFile(Keyboard()->Session().Folders().DefaultProfilePath());
    EXPECT_EQ(reset["Device"], defaults["Device"]);
    EXPECT_EQ(ProfileFile(IdAt(0)), other) << "the other profile is left as it was";
    EXPECT_EQ(Names(), (std::vector<std::string>{"profile1", "Mine"}));
}

TEST_F(ProfileWindowTest, AResetOfAHeadsetProfileKeepsItsOwnEqualisers) {
    Watchdog watchdog(60s, "headset reset");
    // The harness is built by hand because Start waits on the keyboard. The headset page is the
    // selected page once its kind is 7.
    devices = std::make_unique<app::SimulatedDevices>();
    ASSERT_TRUE(devices->Install("headset"));
    h = std::make_unique<MainWndHarness>();
    ASSERT_TRUE(h->WaitShown());
    pages::CVexmoorUSBDevice* headset = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        headset = h->wnd->Strip().SelectedPage();
        return headset != nullptr && headset->GetDeviceKind() == 7;
    }));
    ui::CDeviceProfileUI* selector = SelectorOf(headset);
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(selector->ProfileCount(), 1);
    const fs::path file = selector->ProfilePath(0);
    // The profile file is edited on disk behind the window: a custom EQ name, one custom EQ value
    // and the EQ type.
    Json::Value mine = profile::ReadJsonFile(file);
    Json::Value& device = mine["Device"][0];
    device["CustomEQNameInfo"][0]["Name"] = "Mine";
    device["CustomEQHzValueInfo"][1][0]["value"] = 7;
    device["SystemSetStages"]["EqType"] = 5;
    profile::WriteJsonFile(mine, file);

    // The menu is opened directly, because Operation consults Selector(), which looks on the
    // keyboard's page.
    ASSERT_TRUE(h->Driver().Click("profile_fun_spread_btn"));
    ASSERT_TRUE(h->Driver().Click("device_reset_btn"));
    EXPECT_EQ(messages, std::vector<std::string>{Text("message_text_22")});
    const Json::Value reset = profile::ReadJsonFile(file)["Device"][0];
    const Json::Value defaults =
        profile::ReadJsonFile(headset->Session().Folders().DefaultProfilePath())["Device"][0];
    // The custom equaliser fields survive the reset, while SystemSetStages and EQHzValueInfo come
    // back from the defaults.
    EXPECT_EQ(reset["CustomEQNameInfo"][0]["Name"], "Mine");
    EXPECT_EQ(reset["CustomEQHzValueInfo"][1][0]["value"], 7);
    EXPECT_EQ(reset["SystemSetStages"], defaults["SystemSetStages"]);
    EXPECT_EQ(reset["EQHzValueInfo"], defaults["EQHzValueInfo"]);
}

TEST_F(ProfileWindowTest, NamesOfAnyCharactersAreShownAsTheyAreAndStoredAsUtf8) {
    Watchdog watchdog(60s, "names of any characters");
    Start();
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"Key_Set", "a language key of the skin, shown as typed"},
        {"游戏 é 🎮", "Chinese, an accent and an emoji"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Key_Set is one of the skin's language keys. The combo and the edit must show it as
        // typed, untranslated.
        ASSERT_TRUE(Rename(c.name));
        EXPECT_EQ(Names(), std::vector<std::string>{c.name});
        EXPECT_EQ(Selector()->GetNameEditText(), c.name);
        const std::string text = profile::ReadFileText(Folder() / "ProfileList.ini");
        // The raw list text must contain the quoted name byte for byte, which holds only if the
        // characters are written as UTF-8 and not as escapes.
        EXPECT_NE(text.find(std::string("\"") + c.name + "\""), std::string::npos) << text;
        EXPECT_EQ(ProfileFile(IdAt(0))["profilename"], c.name);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(ProfileWindowTest, AStoredSelectionOutsideTheListKeepsTheListWhole) {
    Watchdog watchdog(60s, "stored selection outside the list");
    // The profiles of an earlier run, the stored selection edited out of range.
    testing_support::TempFolder earlierRun;
    // The harness is given earlierRun as its data folder, and the keyboard's files sit in this
    // subfolder of it.
    const fs::path folder = earlierRun.Path() / "Zentor Keyboard" / "keyboard";
    fs::create_directories(folder);
    Json::Value list;
    const char* ids[] = {"2024_01_01_10_00_00_000", "2024_01_01_10_00_00_001"};
    for (int i = 0; i < 2; ++i) {
        // The profile files are empty JSON objects, because only the list file matters here.
        profile::WriteJsonFile(Json::Value(Json::objectValue),
                               folder / (std::string(ids[i]) + ".Json"));
        list["profilelist"][i]["profilename"] = i == 0 ? "A" : "B";
        list["profilelist"][i]["profileUUID"] = ids[i];
    }
    // Selection 7 is stored with two entries. The window must keep both entries, select the last
    // one at index 1, write that back and switch the keyboard to the second id.
    list["profileselect"] = 7;
    profile::WriteJsonFile(list, folder / "ProfileList.ini");
    devices = std::make_unique<app::SimulatedDevices>();
    ASSERT_TRUE(devices->Install("keyboard"));
    h = std::make_unique<MainWndHarness>(app::CMainWnd::TrayMode::kAvailable, earlierRun.Path());
    ASSERT_TRUE(h->WaitShown());
    ASSERT_TRUE(WaitUntil([&] { return Keyboard()->Keyboard().Tables().read; }, 5000));
    // What first contact read is shown once it has all been read.
    ASSERT_TRUE(h->Settle());
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(ListFile()["profileselect"], 1);
    EXPECT_EQ(Selector()->GetSelectedIndex(), 1);
    EXPECT_EQ(Keyboard()->Session().ProfileName(), "2024_01_01_10_00_00_001");
}

TEST_F(ProfileWindowTest, EachDeviceKindShowsItsFunctionTabs) {
    Watchdog watchdog(60s, "tabs by device kind");
    Start("keyboard,mouse,pad,headset");
    const std::vector<const char*> tabs = {"deng_Op_tab",   "key_Op_tab",       "macro_Op_tab",
                                           "system_Op_tab", "cursor_Op_tab",    "6533_voice_Op_tab",
                                           "magic_Op_tab",  "Virtual7.1_Op_tab"};
    // Each kind's string has one character per entry of tabs, in the same order. A 1 means that
    // tab is visible on the page's selector.
    const std::map<int, std::string> shownByKind = {
        {1, "11110000"},  // keyboard: no pointer tab
        {2, "11111010"},  // mouse: its pointer tab and its recoil patterns
        {3, "10000000"},  // mouse pad: lighting only
        {7, "10000111"},  // headset: lighting and its three audio tabs
    };
    std::map<int, std::string> seen;
    // Walks the strip until Option returns null, skipping pages that have no profile selector.
    for (int i = 0; h->wnd->Strip().Option(i) != nullptr; ++i) {
        pages::CVexmoorUSBDevice* page = h->wnd->Strip().Option(i)->GetPage();
        ui::CDeviceProfileUI* selector = page != nullptr ? SelectorOf(page) : nullptr;
        if (selector == nullptr) {
            continue;
        }
        std::string shown;
        for (const char* tab : tabs) {
            DuiLib::CControlUI* option =
                h->wnd->GetPaintManager().FindSubControlByName(selector, tab);
            shown += option != nullptr && option->IsOwnVisible() ? '1' : '0';
        }
        // seen is keyed by kind, so a second page of the same kind would replace the first's
        // entry. The final comparison needs exactly these four kinds.
        seen[page->GetDeviceKind()] = shown;
        if (page->GetDeviceKind() == 2) {
            // On the mouse, magic_Op_tab carries the translated tab_recoil text.
            EXPECT_EQ(
                h->wnd->GetPaintManager().FindSubControlByName(selector, "magic_Op_tab")->GetText(),
                DuiLib::CResourceManager::GetInstance().Translate("tab_recoil"));
        }
        EXPECT_EQ(selector->GetDeviceKind(), page->GetDeviceKind());
        EXPECT_EQ(selector->ProfileCount(), 1) << "each device has its own list";
    }
    EXPECT_EQ(seen, shownByKind);
}

}  // namespace
