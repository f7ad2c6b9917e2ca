// The keyboard's and the mouse's sessions driven as a tool or a feature
// drives them: no window and no Qt application, the simulator standing in
// for the devices. Each operation is posted to the session's transfer thread;
// the test waits on its ticket and then looks at the simulated device's
// memory and the profile file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "SimSessionFixture.h"
#include "devices/KeyboardSession.h"
#include "devices/MouseSession.h"
#include "profile/JsonFile.h"
#include "support/MacroImageDecoder.h"
#include "support/MacroStoreFiles.h"
#include "support/Watchdog.h"

namespace {

using namespace std::chrono_literals;
using devices::DeviceResult;
using testing_support::Watchdog;

// A slot's settings block of the keyboard: 26 bytes, 25 apart; the mouse's
// 128 apart.
constexpr std::size_t kKeyboardSlot0 = 0;
constexpr std::size_t kMouseSlot0 = 0;
// Block bytes: device mode code, brightness, 4 - speed, direction,
// multi-colour, red, green, blue.
constexpr std::size_t kMode = 1;
constexpr std::size_t kBrightness = 2;
constexpr std::size_t kSpeed = 3;
constexpr std::size_t kMulti = 5;
constexpr std::size_t kRed = 6;
constexpr std::size_t kGreen = 7;
constexpr std::size_t kBlue = 8;
// The mouse's current stage and its first stage (9 bytes each) in its block.
constexpr std::size_t kMouseCurrentStage = 12;
constexpr std::size_t kMouseStages = 14;

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

profile::LightInfo Light(uint8_t mode, uint8_t level, uint8_t speed, uint8_t r, uint8_t g,
                         uint8_t b) {
    profile::LightInfo light;
    light.selectItem = mode;
    light.light = level;
    light.speed = speed;
    light.red = r;
    light.green = g;
    light.blue = b;
    return light;
}

// The device key whose factory code is code: the first entry of the
// device's own key table that holds it.
int DeviceKeyOf(const std::vector<uint8_t>& keyTable, std::array<uint8_t, 3> code) {
    for (std::size_t k = 0; k + 2 < keyTable.size(); k += 3) {
        if (keyTable[k] == code[0] && keyTable[k + 1] == code[1] && keyTable[k + 2] == code[2]) {
            return static_cast<int>(k / 3);
        }
    }
    return -1;
}

class SessionTest : public simsession::SimSessionTest {
protected:
    static void ExpectDone(const devices::Ticket& ticket, const char* what) {
        const devices::CommandOutcome outcome = ticket.Wait();
        EXPECT_EQ(outcome.result, DeviceResult::kDone)
            << what << ": " << devices::ResultName(outcome.result) << " " << outcome.messageKey;
    }

    static Json::Value SavedDevice(const devices::DeviceSession& session) {
        return profile::ReadJsonFile(session.ProfilePath())["Device"][0];
    }
};

TEST_F(SessionTest, AKeyboardIsContactedWrittenLitForAWhileAndGivenItsKeysWithoutAWindow) {
    Watchdog watchdog(60s, "keyboard session");
    auto firmware = m_backend->AddDevice(sim::SimKind::kKeyboard);
    devices::KeyboardSession& keyboard =
        Make<devices::KeyboardSession>("keyboard", 0, devices::kMaxLedCount);
    Connect(keyboard, firmware);

    // First contact: the tables, the profile (made from the default one) and
    // the keyboard's settings, which the profile takes.
    ExpectDone(keyboard.FirstContact(), "first contact");
    EXPECT_TRUE(keyboard.Tables().read);
    EXPECT_EQ(keyboard.Tables().KeyCount(), firmware->KeyCount());
    EXPECT_TRUE(keyboard.IsLightWorkerRunning());
    ASSERT_TRUE(std::filesystem::exists(keyboard.ProfilePath()));
    const std::vector<uint8_t>& memory = firmware->Params();
    EXPECT_EQ(SavedDevice(keyboard)["LightInfo"]["Red"].asInt(), memory[kKeyboardSlot0 + kRed]);

    // A lighting change: kept in the profile, then written as slot 0's block.
    keyboard.SetLighting(Light(6, 3, 1, 10, 20, 30));
    ASSERT_TRUE(keyboard.Save());
    ExpectDone(keyboard.Commit(), "lighting committed");
    EXPECT_EQ(memory[kKeyboardSlot0 + kMode], 6) << "the static mode's device code";
    EXPECT_EQ(memory[kKeyboardSlot0 + kBrightness], 3);
    EXPECT_EQ(memory[kKeyboardSlot0 + kSpeed], 4 - 1);
    EXPECT_EQ(memory[kKeyboardSlot0 + kRed], 10);
    EXPECT_EQ(memory[kKeyboardSlot0 + kGreen], 20);
    EXPECT_EQ(memory[kKeyboardSlot0 + kBlue], 30);
    EXPECT_EQ(SavedDevice(keyboard)["LightInfo"]["SelectItem"].asInt(), 6);

    // A temporary lighting reaches the keyboard and never the profile; once
    // cleared the user's lighting is back on the keyboard.
    const std::string saved = FileText(keyboard.ProfilePath());
    keyboard.SetTemporaryLighting(Light(5, 4, 0, 200, 0, 0));
    ExpectDone(keyboard.Commit(), "temporary lighting");
    EXPECT_EQ(memory[kKeyboardSlot0 + kMode], 5);
    EXPECT_EQ(memory[kKeyboardSlot0 + kRed], 200);
    EXPECT_EQ(keyboard.Lighting().selectItem, 6) << "the user's lighting stays";
    keyboard.ClearTemporaryLighting();
    ExpectDone(keyboard.Commit(), "the user's lighting again");
    EXPECT_EQ(memory[kKeyboardSlot0 + kMode], 6);
    EXPECT_EQ(memory[kKeyboardSlot0 + kRed], 10);
    EXPECT_EQ(FileText(keyboard.ProfilePath()), saved) << "the profile file is untouched";

    // Esc plays the store's second macro: the macros go first, with the
    // keyboard's own numbers, then the key table naming macro 0.
    testing_support::WriteMacroStore(keyboard.Folders().UserDataFolder(),
                                     {{"first", 2}, {"second", 4}});
    const int esc = DeviceKeyOf(firmware->DefaultKeyTable(), {0x20, 0x00, 0x29});
    ASSERT_GE(esc, 0);
    profile::KeyEntry entry = keyboard.Keys()[0];
    entry.code = {0x70, 1, 0x01};
    ASSERT_TRUE(keyboard.StoreKey(0, entry));
    ExpectDone(keyboard.WriteKeys(), "keys and macros");
    const std::vector<uint8_t>& keyMap = firmware->KeyMap();
    EXPECT_EQ(keyMap[3 * esc], 0x70);
    EXPECT_EQ(keyMap[3 * esc + 1], 0) << "the first macro the keys use is the keyboard's macro 0";
    std::vector<testing_support::DecodedMacro> macros;
    std::string error;
    ASSERT_TRUE(testing_support::DecodeMacroImage(firmware->Macros(), macros, error)) << error;
    ASSERT_EQ(macros.size(), 1u) << "only the macro a key refers to";
    EXPECT_EQ(macros[0].size(), 4u) << "the second macro's four events";
    EXPECT_EQ(SavedDevice(keyboard)["KeyList"][0]["Assignment"].asUInt(), entry.code.Value());
}

TEST_F(SessionTest, AMouseBehindItsReceiverTakesStagesTemporaryLightingAndAButtonMacro) {
    Watchdog watchdog(60s, "mouse session");
    auto firmware = m_backend->AddDevice(sim::SimKind::kMouse);
    devices::MouseSession& mouse = Make<devices::MouseSession>("mouse", 1, devices::kMaxLedCount);
    Connect(mouse, firmware, sim::SimPath::kReceiver);

    ExpectDone(mouse.CheckPresence(), "presence");
    ExpectDone(mouse.FirstContact(), "first contact");
    EXPECT_TRUE(mouse.Tables().read);
    ASSERT_GE(mouse.Stages().size(), 2u);

    // Stage 1 gets 20 units and becomes the current stage.
    ASSERT_TRUE(mouse.SetStageUnits(1, 20));
    ASSERT_TRUE(mouse.SelectStage(1));
    EXPECT_FALSE(mouse.SetStageUnits(1, 20)) << "nothing to change";
    ASSERT_TRUE(mouse.Save());
    ExpectDone(mouse.Commit(), "stages committed");
    const std::vector<uint8_t>& memory = firmware->Params();
    EXPECT_EQ(memory[kMouseSlot0 + kMouseCurrentStage], 1);
    const std::size_t stage1 = kMouseSlot0 + kMouseStages + 9;
    EXPECT_EQ(memory[stage1 + 2], 20) << "X units, low byte";
    EXPECT_EQ(memory[stage1 + 4], 20) << "Y follows X without separate values";

    const std::string saved = FileText(mouse.ProfilePath());
    mouse.SetTemporaryLighting(Light(3, 4, 2, 0, 0, 255));
    ExpectDone(mouse.Commit(), "temporary lighting");
    EXPECT_EQ(memory[kMouseSlot0 + kMode], 3);
    EXPECT_EQ(memory[kMouseSlot0 + kBlue], 255);
    EXPECT_EQ(memory[kMouseSlot0 + kMulti], 0);
    mouse.ClearTemporaryLighting();
    ExpectDone(mouse.Commit(), "the user's lighting again");
    EXPECT_EQ(memory[kMouseSlot0 + kMode], mouse.Lighting().selectItem);
    EXPECT_EQ(FileText(mouse.ProfilePath()), saved);

    // The forward button plays the only macro.
    testing_support::WriteMacroStore(mouse.Folders().UserDataFolder(), {{"burst", 6}});
    const int forward = DeviceKeyOf(firmware->DefaultKeyTable(), {0x10, 0x10, 0x00});
    ASSERT_GE(forward, 0);
    profile::KeyEntry entry = mouse.Keys()[3];
    entry.code = {0x70, 0, 0x01};
    ASSERT_TRUE(mouse.StoreKey(3, entry));
    ExpectDone(mouse.WriteKeys(), "buttons and macros");
    EXPECT_EQ(firmware->KeyMap()[3 * forward], 0x70);
    std::vector<testing_support::DecodedMacro> macros;
    std::string error;
    ASSERT_TRUE(testing_support::DecodeMacroImage(firmware->Macros(), macros, error)) << error;
    ASSERT_EQ(macros.size(), 1u);
    EXPECT_EQ(macros[0].size(), 6u);
}

// What a device that cannot do what was asked gives back: a result the
// caller can act on, with the message the user is to read, and nothing
// written to the profile that the device did not confirm.
TEST_F(SessionTest, FailuresComeBackAsResultsAndLeaveTheProfileAlone) {
    Watchdog watchdog(60s, "failing devices");
    using Fault = std::function<void(sim::SimBackend&, int port, sim::FirmwareModel&)>;
    struct Case {
        const char* name;
        sim::SimPath path;
        Fault fault;
        DeviceResult expected;
        const char* message;
    };
    const Case cases[] = {
        {"the receiver cannot reach the keyboard", sim::SimPath::kReceiver,
         [](sim::SimBackend& b, int port, sim::FirmwareModel&) { b.SetReachable(port, false); },
         DeviceResult::kUnreachable, "device_unreachable_text"},
        {"the keyboard refuses the write", sim::SimPath::kCable,
         [](sim::SimBackend&, int, sim::FirmwareModel& f) { f.Faults().status = 0xFF; },
         DeviceResult::kRefused, "device_settings_failed_text"},
        {"the keyboard does not answer", sim::SimPath::kCable,
         [](sim::SimBackend&, int, sim::FirmwareModel& f) { f.Faults().noReply = true; },
         DeviceResult::kTimedOut, "device_settings_failed_text"},
        {"the keyboard's cable is pulled (before discovery sees it)", sim::SimPath::kCable,
         [](sim::SimBackend& b, int port, sim::FirmwareModel&) { b.Unplug(port); },
         DeviceResult::kGone, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto firmware = m_backend->AddDevice(sim::SimKind::kKeyboard);
        devices::KeyboardSession& keyboard =
            Make<devices::KeyboardSession>("keyboard", 0, devices::kMaxLedCount);
        keyboard.Link().SetTimeouts(200, 200);
        const int port = Connect(keyboard, firmware, c.path);
        ExpectDone(keyboard.FirstContact(), "first contact");
        keyboard.SetLighting(Light(6, 2, 2, 1, 2, 3));
        ASSERT_TRUE(keyboard.Save());
        const std::string saved = FileText(keyboard.ProfilePath());

        c.fault(*m_backend, port, *firmware);
        const devices::CommandOutcome outcome = keyboard.Commit().Wait();
        EXPECT_EQ(outcome.result, c.expected) << devices::ResultName(outcome.result);
        EXPECT_EQ(outcome.messageKey, c.message);
        // A reading that fails takes nothing into the profile.
        EXPECT_NE(keyboard.Sync().Wait().result, DeviceResult::kDone);
        EXPECT_EQ(FileText(keyboard.ProfilePath()), saved);
    }
}

// The page of a device on its cable is shown while the device is first read:
// what the user changes meanwhile is newer than what the device holds, and
// the read must not take it back (nor the write after it send the old value).
TEST_F(SessionTest, AChangeMadeWhileTheDeviceIsReadIsNotTakenBackByTheRead) {
    Watchdog watchdog(60s, "a change during first contact");
    {
        SCOPED_TRACE("the keyboard's lighting");
        auto firmware = m_backend->AddDevice(sim::SimKind::kKeyboard);
        devices::KeyboardSession& keyboard =
            Make<devices::KeyboardSession>("keyboard", 0, devices::kMaxLedCount);
        Connect(keyboard, firmware);
        // The profile, as the page shows it before the keyboard answers.
        keyboard.LoadProfile();
        firmware->Faults().latencyMs = 20;
        const devices::Ticket contact = keyboard.FirstContact();
        keyboard.SetLighting(Light(6, 1, 1, 77, 0, 0));
        ASSERT_TRUE(keyboard.Save());
        ExpectDone(keyboard.Commit(), "the change written");
        EXPECT_TRUE(contact.Finished());
        EXPECT_EQ(firmware->Params()[kKeyboardSlot0 + kRed], 77);
        EXPECT_EQ(keyboard.Lighting().red, 77);
        EXPECT_EQ(SavedDevice(keyboard)["LightInfo"]["Red"].asInt(), 77);
    }
    {
        SCOPED_TRACE("the mouse's current stage");
        auto firmware = m_backend->AddDevice(sim::SimKind::kMouse);
        devices::MouseSession& mouse =
            Make<devices::MouseSession>("mouse", 1, devices::kMaxLedCount);
        Connect(mouse, firmware);
        // The profile's stages, as the page shows them before the mouse answers.
        mouse.LoadProfile();
        firmware->Faults().latencyMs = 20;
        const devices::Ticket contact = mouse.FirstContact();
        ASSERT_TRUE(mouse.SelectStage(3));
        ASSERT_TRUE(mouse.Save());
        ExpectDone(mouse.Commit(), "the change written");
        EXPECT_TRUE(contact.Finished());
        EXPECT_EQ(firmware->Params()[kMouseSlot0 + kMouseCurrentStage], 3);
        EXPECT_EQ(mouse.CurrentStage(), 3);
    }
}

TEST_F(SessionTest, ADeviceThatGoesAwayEndsItsWaitingTransfersAsGone) {
    Watchdog watchdog(60s, "device gone");
    auto firmware = m_backend->AddDevice(sim::SimKind::kKeyboard);
    devices::KeyboardSession& keyboard =
        Make<devices::KeyboardSession>("keyboard", 0, devices::kMaxLedCount);
    const int port = Connect(keyboard, firmware);
    ExpectDone(keyboard.FirstContact(), "first contact");
    const std::string saved = FileText(keyboard.ProfilePath());

    // A slow keyboard: the first read of settings is under way when the
    // keyboard goes; the write queued behind it never starts.
    firmware->Faults().latencyMs = 100;
    const devices::Ticket reading = keyboard.Sync();
    const devices::Ticket writing = keyboard.Commit();
    // The read waits 50 ms, then takes four reports of 100 ms: 100 ms after
    // it began it is within them, however late its thread began.
    ASSERT_TRUE(simsession::WaitUntil([&] { return keyboard.Busy(); }));
    std::this_thread::sleep_for(100ms);
    m_backend->Unplug(port);
    keyboard.Link().InterruptSlots();
    keyboard.Link().SetOpen(false);
    keyboard.DeviceGone();

    EXPECT_EQ(writing.Wait().result, DeviceResult::kGone);
    EXPECT_EQ(reading.Wait().result, DeviceResult::kGone);
    EXPECT_EQ(FileText(keyboard.ProfilePath()), saved);
    EXPECT_EQ(keyboard.Commit().Wait().result, DeviceResult::kNotOpen)
        << "a closed link sends nothing";
}

}  // namespace
