// A keyboard behind a receiver that takes 300 ms for every report, in the
// real main window: while a profile switch is being written to it (many
// seconds of reports), the window goes on answering the user and the other
// programs; the switch then completes. Unplugged in the middle of one, the
// keyboard takes nothing more and no profile file changes.
#include <gtest/gtest.h>

#include <QTimer>
#include <map>

#include "MainWndTestSupport.h"
#include "app/SimulatedDevices.h"
#include "pages/VexmoorKeyboardDevice.h"
#include "platform/MessageBus.h"
#include "profile/JsonFile.h"
#include "support/ProgramProcesses.h"
#include "support/Watchdog.h"
#include "ui/DeviceOptionUI.h"
#include "ui/MsgWnd.h"

namespace {

using namespace std::chrono_literals;
using apptest::MainWndHarness;
using apptest::WaitUntil;
using testing_support::Watchdog;
namespace fs = std::filesystem;

constexpr int kKeyboard = 1;
constexpr int kReceiverMsPerReport = 300;
// Slot 0's block: mode code and red.
constexpr std::size_t kMode = 1;
constexpr std::size_t kRed = 6;
constexpr int kStaticMode = 6;
// The keyboard's first device key is Esc; the switched-to profile gives it F1.
constexpr uint32_t kF1 = 0x20003A;

class SlowDeviceWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::CMsgWnd::SetShowObserver([this](ui::CMsgWnd& box) {
            ++boxes;
            QTimer::singleShot(
                10, [&box] { DuiLib::CUiTestDriver(box.GetPaintManager()).Click("confirm_btn"); });
        });
        devices = std::make_unique<app::SimulatedDevices>();
        ASSERT_TRUE(devices->Install("keyboard:receiver"));
        h = std::make_unique<MainWndHarness>();
        ASSERT_TRUE(h->WaitShown());
        ASSERT_TRUE(WaitUntil([&] { return Keyboard()->Keyboard().Tables().read; }, 10000));
        ASSERT_TRUE(h->Settle());
        second = AddDistinctProfile();
        // From now on the receiver is slow.
        const int port = devices->PortOf(sim::SimKind::kKeyboard, sim::SimPath::kReceiver);
        devices->Backend()->SetPathModel(port, {kReceiverMsPerReport, 0});
    }
    void TearDown() override {
        h.reset();
        devices.reset();
        ui::CMsgWnd::SetShowObserver({});
    }

    pages::CVexmoorKeyboardDevice* Keyboard() {
        return dynamic_cast<pages::CVexmoorKeyboardDevice*>(
            h->wnd->Strip().Option(kKeyboard)->GetPage());
    }
    devices::KeyboardSession& Session() { return Keyboard()->Keyboard(); }
    fs::path Folder() { return Session().Folders().UserDataFolder(); }
    const std::vector<uint8_t>& Memory() {
        return devices->DeviceOf(sim::SimKind::kKeyboard)->Params();
    }
    std::map<std::string, std::string> ProfileFiles() {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(Folder())) {
            if (entry.path().extension() == ".Json") {
                files[entry.path().filename().string()] = profile::ReadFileText(entry.path());
            }
        }
        return files;
    }
    // A second profile whose lighting and Esc key tell it apart on the
    // keyboard, the first one selected again; returns its identifier.
    std::string AddDistinctProfile() {
        const std::string first = Session().ProfileName();
        // The profile operations open behind the manage button; the new
        // profile is switched to at once.
        EXPECT_TRUE(h->Driver().Click("profile_fun_spread_btn"));
        EXPECT_TRUE(h->Driver().Click("device_add_btn"));
        EXPECT_TRUE(h->Driver().Click("profile_fun_spread_btn"));
        EXPECT_TRUE(h->Driver().SelectItem("device_profile_combo", 0));
        EXPECT_TRUE(WaitUntil([&] { return Session().ProfileName() == first; }, 3000));
        EXPECT_TRUE(h->Settle());
        const Json::Value list = profile::ReadJsonFile(Folder() / "ProfileList.ini");
        const std::string id = list["profilelist"][1]["profileUUID"].asString();
        const fs::path file = Folder() / (id + ".Json");
        Json::Value document = profile::ReadJsonFile(file);
        Json::Value& device = document["Device"][0];
        device["LightInfo"]["SelectItem"] = kStaticMode;
        device["LightInfo"]["Red"] = 11;
        device["KeyList"][0]["Assignment"] = kF1;
        EXPECT_TRUE(profile::TryWriteJsonFile(document, file));
        return id;
    }
    std::string StatusText() { return h->Find("status_text")->GetText(); }

    std::unique_ptr<app::SimulatedDevices> devices;
    std::unique_ptr<MainWndHarness> h;
    int boxes = 0;
    // The second profile, which the keyboard does not have yet.
    std::string second;
};

TEST_F(SlowDeviceWindowTest, TheWindowAnswersWhileAProfileSwitchIsWrittenThenTheKeyboardHoldsIt) {
    Watchdog watchdog(120s, "a switch over a slow receiver");
    testing_support::ProgramProcesses programs;
    testing_support::ScopedEnv runtime("XDG_RUNTIME_DIR", programs.Root().string());
    platform::MessageBus bus;
    ASSERT_TRUE(bus.Listen(app::kAppTitle));
    const DuiLib::HWND hwnd = h->hwnd;
    bus.SetHandler([hwnd](uint32_t number, const platform::BusMessage& message) {
        DuiLib::PostMessage(hwnd, number, static_cast<DuiLib::WPARAM>(message.wParam),
                            static_cast<DuiLib::LPARAM>(message.lParam));
    });

    const std::string id = second;
    ASSERT_TRUE(h->Driver().SelectItem("device_profile_combo", 1));
    ASSERT_TRUE(WaitUntil([&] { return Session().Busy(); }, 3000)) << "the switch began";
    EXPECT_EQ(Session().ProfileName(), id) << "the page shows the new profile at once";
    const std::string busy = DuiLib::CResourceManager::GetInstance().Translate("device_busy_text");
    EXPECT_TRUE(WaitUntil([&] { return StatusText() == busy; }, 3000)) << StatusText();

    // A click on another tab is handled, and the window paints it, while the
    // keyboard is still being written.
    const int paints = h->wnd->GetPaintManager().GetPaintCount();
    ASSERT_TRUE(h->Driver().Click("system_Op_tab"));
    EXPECT_EQ(Keyboard()->GetFunctionPanel(), 4);
    DuiLib::CUiTestDriver::ProcessEvents(100);
    EXPECT_GT(h->wnd->GetPaintManager().GetPaintCount(), paints);
    EXPECT_TRUE(Session().Busy());

    // Another program's message is taken and answered meanwhile.
    const int raised = h->Count("ShowAndRaise");
    QProcess* send = programs.Start("zentor-send", {app::kAppTitle});
    ASSERT_TRUE(WaitUntil([&] { return send->state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(send->exitCode(), 0) << send->readAllStandardError().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return h->Count("ShowAndRaise") > raised; }, 3000));
    EXPECT_TRUE(Session().Busy()) << "all of that within the switch";

    // The switch completes: the keyboard holds the profile's lighting and keys.
    ASSERT_TRUE(h->Settle(60000));
    EXPECT_EQ(Memory()[kMode], kStaticMode);
    EXPECT_EQ(Memory()[kRed], 11);
    const std::vector<uint8_t>& keyMap = devices->DeviceOf(sim::SimKind::kKeyboard)->KeyMap();
    EXPECT_EQ(keyMap[2], 0x3A) << "Esc gives F1";
    EXPECT_EQ(boxes, 0) << "nothing failed";
    const std::string ready =
        DuiLib::CResourceManager::GetInstance().Translate("main_status_ready");
    EXPECT_TRUE(WaitUntil([&] { return StatusText() == ready; }, 3000)) << StatusText();
}

TEST_F(SlowDeviceWindowTest, AKeyboardUnpluggedInTheMiddleOfASwitchLeavesTheProfilesAsTheyWere) {
    Watchdog watchdog(120s, "unplugged within a switch");
    const std::map<std::string, std::string> before = ProfileFiles();
    const uint8_t mode = Memory()[kMode];

    ASSERT_TRUE(h->Driver().SelectItem("device_profile_combo", 1));
    ASSERT_TRUE(WaitUntil([&] { return Session().Busy(); }, 3000));
    // Within the first reports of the switch.
    DuiLib::CUiTestDriver::ProcessEvents(kReceiverMsPerReport);
    sim::SimControlCommand unplug;
    unplug.op = sim::SimControlOp::kUnplug;
    unplug.kind = sim::SimKind::kKeyboard;
    unplug.path = sim::SimControlPath::kReceiver;
    ASSERT_TRUE(devices->Apply(unplug));
    ASSERT_TRUE(WaitUntil([&] { return !Session().IsOpen(); }, 10000)) << "the loss was seen";
    ASSERT_TRUE(h->Settle(30000));

    EXPECT_EQ(ProfileFiles(), before) << "no profile file changed";
    EXPECT_EQ(Memory()[kMode], mode) << "the keyboard kept its settings";
    EXPECT_EQ(boxes, 0) << "a device that went away is not a failure to tell";
    EXPECT_FALSE(Session().Busy());
}

}  // namespace
