// A keyboard's session against a simulated keyboard, without a window: the
// frame it streams through the keyboard's LED map, the changes the keyboard
// reports on its notification interface, the settings block it writes and
// reads, and the key table and macros written with a profile.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "SimSessionFixture.h"
#include "devices/KeyboardSession.h"
#include "profile/JsonFile.h"
#include "support/Watchdog.h"

namespace {

using namespace std::chrono_literals;
using devices::CommandOutcome;
using devices::DeviceResult;
using devices::KeyboardSession;
using devices::LedColor;
using simsession::Count;
using simsession::WaitUntil;
using testing_support::DrainTransfers;

constexpr uint8_t kLightFrame = 0x12;
constexpr uint8_t kWriteKeyMap = 0x09;
constexpr uint8_t kWriteMacro = 0x15;
constexpr int kEsc = 0;
constexpr int kF1 = 1;

void SetMode(devices::DeviceSession& session, uint8_t mode) {
    profile::LightInfo light = session.Lighting();
    light.selectItem = mode;
    session.SetLighting(light);
}

class KeyboardSessionDeviceTest : public simsession::SimSessionTest {
public:
    void SetUp() override {
        SimSessionTest::SetUp();
        m_firmware = m_backend->AddDevice(sim::SimKind::kKeyboard);
    }

    // A keyboard session in first contact with the simulated keyboard on
    // path, its lighting worker stopped again (the tests run it themselves).
    KeyboardSession& Contact(sim::SimPath path = sim::SimPath::kCable) {
        KeyboardSession& keyboard = Make<KeyboardSession>("keyboard", 0, devices::kMaxLedCount);
        m_port = Connect(keyboard, m_firmware, path);
        const CommandOutcome outcome = keyboard.FirstContact().Wait();
        EXPECT_TRUE(outcome.Done()) << devices::ResultName(outcome.result);
        keyboard.StopLightWorker();
        return keyboard;
    }
    // Slot s's 26-byte settings block in the keyboard's parameter memory.
    uint8_t* Slot(int slot) { return m_firmware->Params().data() + slot * 25; }
    int Frames() const { return Count(*m_firmware, kLightFrame); }

    std::shared_ptr<sim::FirmwareModel> m_firmware;
    int m_port = 0;
};

TEST_F(KeyboardSessionDeviceTest, FramesGoThroughTheLedMapOnlyInTheHostRenderedModes) {
    KeyboardSession& keyboard = Contact();
    const devices::KeyboardTables tables = keyboard.Tables();
    const int n = tables.KeyCount();
    const uint8_t led = tables.ledMap[kF1];
    ASSERT_NE(led, devices::kNoKey);
    ASSERT_NE(led, tables.positionMap[kF1]) << "the simulated LEDs are wired otherwise";
    struct Case {
        uint8_t mode;
        bool sent;
    };
    for (const Case& c : {Case{6, false}, Case{29, true}, Case{30, true}, Case{20, false}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        SetMode(keyboard, c.mode);
        keyboard.SetLedColor(kF1, {200, 100, 50, 128});
        DrainTransfers(keyboard);
        m_firmware->ClearRequests();
        keyboard.FrameShown();
        DrainTransfers(keyboard);
        EXPECT_EQ(Frames() > 0, c.sent);
    }
    SetMode(keyboard, 29);
    keyboard.SetLedColor(kF1, {200, 100, 50, 128});
    m_firmware->ClearRequests();
    keyboard.FrameShown();
    DrainTransfers(keyboard);
    const std::vector<uint8_t>& frame = m_firmware->LastFrame();
    EXPECT_EQ((std::vector<uint8_t>(frame.begin() + 3 * led, frame.begin() + 3 * led + 3)),
              (std::vector<uint8_t>{100, 50, 25}));
    uint32_t bytes = 0;
    for (const auto& request : m_firmware->Requests()) {
        bytes += request[3] == kLightFrame ? request[4] : 0;
    }
    EXPECT_EQ(bytes, 3u * static_cast<uint32_t>(n)) << "one frame of the keyboard's N LEDs";
}

TEST_F(KeyboardSessionDeviceTest, AFailedFrameSendPausesStreamingWithoutWaiting) {
    KeyboardSession& keyboard = Contact();
    SetMode(keyboard, 29);
    m_firmware->Faults().status = 0xFF;
    m_firmware->ClearRequests();
    keyboard.SetLedColor(kF1, {1, 2, 3, 255});
    keyboard.FrameShown();
    DrainTransfers(keyboard);
    EXPECT_EQ(Frames(), 1) << "the first chunk fails";
    keyboard.SetLedColor(kF1, {4, 5, 6, 255});
    keyboard.FrameShown();
    DrainTransfers(keyboard);
    EXPECT_EQ(Frames(), 1) << "streaming pauses";
    m_firmware->Faults() = {};
    std::this_thread::sleep_for(250ms);
    keyboard.FrameShown();
    DrainTransfers(keyboard);
    EXPECT_GT(Frames(), 1) << "and goes on after the pause";
}

TEST_F(KeyboardSessionDeviceTest, AKeyboardWithoutKeysGetsNoFramesAndNoKeyTable) {
    m_firmware->Info()[5] = 0;
    KeyboardSession& keyboard = Contact();
    EXPECT_TRUE(keyboard.Tables().read);
    EXPECT_EQ(keyboard.Tables().KeyCount(), 0);
    SetMode(keyboard, 29);
    keyboard.SetLedColor(kF1, {1, 2, 3, 255});
    m_firmware->ClearRequests();
    keyboard.FrameShown();
    DrainTransfers(keyboard);
    EXPECT_EQ(Frames(), 0);
    // Nor does it get a key table beyond its none.
    EXPECT_TRUE(keyboard.WriteKeys().Wait().Done());
    for (const auto& request : m_firmware->Requests()) {
        EXPECT_FALSE(request[3] == kWriteKeyMap && request[4] != 0);
    }
}

TEST_F(KeyboardSessionDeviceTest, SlotKeysOnTheKeyboardMoveTheActiveSlot) {
    testing_support::Watchdog watchdog(20s, "slot notifications");
    KeyboardSession& keyboard = Contact();
    ASSERT_TRUE(keyboard.OpenEventInterface(0, m_backend->PathOf(m_port, 0x000C, 0x0001)));
    struct Case {
        int code;
        int slot;
        int subMode;
    };
    const Case cases[] = {
        {0x1123, 3, 2},  // slot 3, sub-mode 2
        {0x1203, 3, 2},  // not a slot code
        {0x1001, 1, 2},  // slot 1, the sub-mode stays
        {0x1023, 3, 2},  // slot 3 only
        {0x11F4, 4, 15},
    };
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.code);
        m_backend->Notify(m_port, static_cast<uint16_t>(c.code));
        // A code the session ignores follows: once the reader has it, the
        // reader has handled the code before.
        const int marker = 0x0300 + i;
        m_backend->Notify(m_port, static_cast<uint16_t>(marker));
        ASSERT_TRUE(WaitUntil([&] { return keyboard.EventReaders().LastCode(0) == marker; }));
        EXPECT_EQ(keyboard.Mirror().slot, c.slot);
        EXPECT_EQ(keyboard.Mirror().block[17], c.subMode);
    }
    EXPECT_EQ(keyboard.CloseEventInterface(0), platform::WorkerThread::StopOutcome::kStopped);
}

TEST_F(KeyboardSessionDeviceTest, SettingsChangedOnTheKeyboardReachTheProfileAndAResetRestoresIt) {
    testing_support::Watchdog watchdog(20s, "settings notifications");
    KeyboardSession& keyboard = Contact();
    ASSERT_TRUE(keyboard.OpenEventInterface(0, m_backend->PathOf(m_port, 0x000C, 0x0001)));
    // The user locks the Windows key on the keyboard.
    Slot(0)[21] = 1;
    m_backend->Notify(m_port, 0x0401);
    EXPECT_TRUE(WaitUntil([&] { return keyboard.System().winFlag == 1; }));
    // The reading that took it has ended.
    DrainTransfers(keyboard);
    EXPECT_EQ(profile::ReadJsonFile(keyboard.ProfilePath())["Device"][0]["SystemStages"]["WinFlag"],
              1);

    // A reset on the keyboard brings the profile back to its defaults.
    devices::SystemSettings system = keyboard.System();
    system.repeat = 20;
    system.repeatDelay = 3;
    keyboard.SetSystem(system);
    ASSERT_TRUE(keyboard.Save());
    keyboard.LoadProfile();
    ASSERT_EQ(keyboard.System().repeat, 20);
    Slot(0)[21] = 0;
    m_backend->Notify(m_port, 0x0402);
    EXPECT_TRUE(WaitUntil([&] { return keyboard.System().repeat == 0; }));
    DrainTransfers(keyboard);
    EXPECT_EQ(keyboard.System().winFlag, 0);
    const Json::Value stages =
        profile::ReadJsonFile(keyboard.ProfilePath())["Device"][0]["SystemStages"];
    EXPECT_EQ(stages["Repeat"], 0);
    EXPECT_EQ(stages["RepeatDelay"], 1);
    EXPECT_EQ(stages["WinFlag"], 0);
    keyboard.CloseEventInterface(0);
}

// Only slot 0's block is written, with byte 0 (the active slot number) 0: a
// keyboard the user had moved to another slot comes back to slot 0 and shows
// what the program wrote. Its last byte is byte 0 of slot 1: the write gives
// it the profile's custom colour group and leaves the rest of slot 1 alone.
TEST_F(KeyboardSessionDeviceTest, ACommitMakesTheWrittenSlotZeroTheKeyboardsOwn) {
    KeyboardSession& keyboard = Make<KeyboardSession>("keyboard", 0, devices::kMaxLedCount);
    Connect(keyboard, m_firmware);
    keyboard.LoadProfile();
    ASSERT_TRUE(m_firmware->ChooseSlot(2, -1));
    Slot(0)[25] = 4;
    Slot(1)[1] = 9;
    Slot(1)[25] = 3;
    profile::LightInfo light = keyboard.Lighting();
    light.light = 1;
    keyboard.SetLighting(light);
    const CommandOutcome written = keyboard.Commit().Wait();
    EXPECT_TRUE(written.Done()) << devices::ResultName(written.result);
    const int active = m_firmware->Params()[0];
    EXPECT_EQ(active, 0) << "the keyboard uses the slot written";
    EXPECT_EQ(Slot(active)[2], 1) << "the brightness the user chose is in the block used";
    EXPECT_EQ(Slot(0)[1], 1) << "the profile's mode (wave) is written";
    EXPECT_EQ(Slot(0)[25], 0) << "the profile's own custom group";
    EXPECT_EQ(Slot(1)[1], 9) << "slot 1 keeps its mode";
    EXPECT_EQ(keyboard.Mirror().slot, 0);
    EXPECT_EQ(keyboard.Mirror().brightness, 1);
    // A refused write is told as such, with the text the user reads.
    m_firmware->Faults().status = 0xFF;
    const CommandOutcome refused = keyboard.Commit().Wait();
    EXPECT_EQ(refused.result, DeviceResult::kRefused);
    EXPECT_EQ(refused.messageKey, "device_settings_failed_text");
}

// The page shows the mode the keyboard runs when the mode list offers it; an
// effect of the keyboard's own that the list hides leaves the profile's mode
// on the page (a new owner would otherwise see a mode they cannot pick).
TEST_F(KeyboardSessionDeviceTest, TheModeReadIsShownOnlyWhenTheListOffersIt) {
    Slot(0)[1] = 0;  // the keyboard's own effect, which the list hides
    KeyboardSession& keyboard = Contact();
    auto saved = [&] {
        return profile::ReadJsonFile(keyboard.ProfilePath())["Device"][0]["LightInfo"]["SelectItem"]
            .asInt();
    };
    EXPECT_EQ(keyboard.Lighting().selectItem, 1) << "the profile's mode (wave)";
    EXPECT_EQ(keyboard.Mirror().mode, 0) << "what the keyboard runs";
    EXPECT_EQ(saved(), 1);
    struct Case {
        const char* name;
        uint8_t code;
        uint8_t shown;
    };
    const Case cases[] = {
        {"static, listed", 6, 6},
        {"the hidden effect keeps the page's mode", 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Slot(0)[1] = c.code;
        ASSERT_TRUE(keyboard.Sync().Wait().Done());
        EXPECT_EQ(keyboard.Lighting().selectItem, c.shown);
        EXPECT_EQ(saved(), c.shown);
    }
}

TEST_F(KeyboardSessionDeviceTest, AFailedReadIsNotSavedOverTheProfile) {
    using Fault = std::function<void(KeyboardSessionDeviceTest&)>;
    struct Case {
        const char* name;
        sim::SimPath path;
        Fault breakIt;
        DeviceResult result;
    };
    const Case cases[] = {
        {"status 0xFF", sim::SimPath::kCable,
         [](KeyboardSessionDeviceTest& t) { t.m_firmware->Faults().status = 0xFF; },
         DeviceResult::kRefused},
        {"the receiver cannot reach the keyboard", sim::SimPath::kReceiver,
         [](KeyboardSessionDeviceTest& t) { t.m_backend->SetReachable(t.m_port, false); },
         DeviceResult::kUnreachable},
        {"the block read fails after the slot read", sim::SimPath::kCable,
         [](KeyboardSessionDeviceTest& t) {
             t.m_firmware->Faults().afterPackets = 2;  // Begin and the slot number
             t.m_firmware->Faults().status = 0xFE;
         },
         DeviceResult::kRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_firmware->Faults() = {};
        KeyboardSession& keyboard = Contact(c.path);
        const std::string before = profile::ReadFileText(keyboard.ProfilePath());
        const devices::KeyboardMirror mirror = keyboard.Mirror();
        const devices::SystemSettings system = keyboard.System();
        Slot(0)[21] ^= 1;
        Slot(0)[6] = 0x42;
        c.breakIt(*this);
        const CommandOutcome outcome = keyboard.Sync().Wait();
        EXPECT_EQ(outcome.result, c.result) << devices::ResultName(outcome.result);
        EXPECT_EQ(profile::ReadFileText(keyboard.ProfilePath()), before);
        EXPECT_EQ(keyboard.System(), system);
        EXPECT_EQ(keyboard.Lighting().red, mirror.red);
        m_sessions.clear();
        m_backend->Unplug(m_port);
    }
}

// A macro file of n key presses and releases.
std::string MacroText(int events) {
    std::string text = R"({"Events": [)";
    for (int i = 0; i < events; ++i) {
        text += std::string(i > 0 ? "," : "") + R"({"Action": ")" + (i % 2 == 0 ? "down" : "up") +
                R"(", "Type": 10, "Button": 4, "Delay": "10"})";
    }
    return text + "]}";
}

TEST_F(KeyboardSessionDeviceTest, AProfileWritesItsMacrosAndTheKeysThatUseThem) {
    testing_support::Watchdog watchdog(60s, "profile writes");
    struct Case {
        const char* name;
        int eventsA, eventsB;
        const char* store;  // nullptr: the two macros
        DeviceResult result;
        const char* message;
        int number;
        bool keyTable;
    };
    // The keyboard holds 128 bytes of macros: two macros of 26 events in all
    // take 16 + 12 + 104 = 132 bytes, one event too many.
    const Case cases[] = {
        {"both macros fit", 12, 13, nullptr, DeviceResult::kDone, "", 0, true},
        {"one event too many", 13, 13, nullptr, DeviceResult::kFailed, "message_text_16", 2, false},
        {"a store that is no store, made again from the macro files", 12, 13, "{ broken",
         DeviceResult::kDone, "", 0, true},
        {"a macro file that cannot be read", -1, 1, nullptr, DeviceResult::kFailed,
         "macro_store_unreadable_text", 0, false},
    };
    m_firmware->Info()[6] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardSession& keyboard = Contact();
        const std::filesystem::path folder = keyboard.Folders().UserDataFolder();
        m_user.Write("keyboard/a.mac", c.eventsA >= 0 ? MacroText(c.eventsA) : "{ broken");
        m_user.Write("keyboard/b.mac", MacroText(c.eventsB));
        m_user.Write(
            "keyboard/macro.config",
            c.store != nullptr ? c.store : R"({"MacroInfo": [{"MacroName": "A", "Guid": "a"},
                                                             {"MacroName": "B", "Guid": "b"}]})");
        // Esc plays macro B, F1 macro A: on the keyboard they are macros 0 and 1.
        auto keys = keyboard.Keys();
        keys[kEsc].code = {0x70, 1, 0};
        keys[kF1].code = {0x71, 0, 5};
        keyboard.ReplaceKeys(keys);
        ASSERT_TRUE(keyboard.Save());
        m_firmware->ClearRequests();
        const CommandOutcome outcome = keyboard.SwitchProfile(keyboard.ProfileName()).Wait();
        EXPECT_EQ(outcome.result, c.result) << devices::ResultName(outcome.result);
        EXPECT_EQ(outcome.messageKey, c.message);
        EXPECT_EQ(outcome.number, c.number);
        EXPECT_EQ(Count(*m_firmware, kWriteKeyMap) > 0, c.keyTable);
        EXPECT_EQ(Count(*m_firmware, kWriteMacro) > 0, c.keyTable) << "macros go with their keys";
        if (c.keyTable) {
            const std::vector<uint8_t>& keyMap = m_firmware->KeyMap();
            const int esc = keyboard.Tables().positionMap[kEsc];
            const int f1 = keyboard.Tables().positionMap[kF1];
            EXPECT_EQ(
                (std::vector<uint8_t>(keyMap.begin() + 3 * esc, keyMap.begin() + 3 * esc + 3)),
                (std::vector<uint8_t>{0x70, 0, 0}));
            EXPECT_EQ((std::vector<uint8_t>(keyMap.begin() + 3 * f1, keyMap.begin() + 3 * f1 + 3)),
                      (std::vector<uint8_t>{0x71, 1, 5}));
            EXPECT_EQ(m_firmware->Macros()[0], 0xAA);
            EXPECT_EQ(m_firmware->Macros()[4], 2) << "two macros";
        }
        // The macro keys are kept whatever the store says.
        EXPECT_EQ(keyboard.Keys()[kEsc].code.type, 0x70);
        m_sessions.clear();
        m_backend->Unplug(m_port);
        std::filesystem::remove_all(folder);
    }
}

TEST_F(KeyboardSessionDeviceTest, MacroKeysGoBackToTheirDefaultOnlyWhenTheStoreSaysTheMacroIsGone) {
    KeyboardSession& keyboard = Make<KeyboardSession>("keyboard", 0, devices::kMaxLedCount);
    keyboard.LoadProfile();
    auto keys = keyboard.Keys();
    keys[kEsc].code = {0x70, 1, 0};
    keyboard.ReplaceKeys(keys);
    ASSERT_TRUE(keyboard.Save());
    keyboard.LoadProfile();
    ASSERT_EQ(keyboard.Keys()[kEsc].code.type, 0x70);
    // A store that is no store is not an empty one: it is made again from
    // the macro files beside it.
    m_user.Write("keyboard/a.mac", MacroText(2));
    m_user.Write("keyboard/b.mac", MacroText(2));
    m_user.Write("keyboard/macro.config", "not a store");
    EXPECT_EQ(keyboard.OnMacrosChanged(), devices::MacroRepair::kUnchanged);
    EXPECT_EQ(keyboard.Keys()[kEsc].code.type, 0x70);
    m_user.Write("keyboard/macro.config", R"({"MacroInfo": [{"MacroName": "A", "Guid": "a"}]})");
    EXPECT_EQ(keyboard.OnMacrosChanged(), devices::MacroRepair::kChanged);
    EXPECT_EQ(keyboard.Keys()[kEsc].code, (profile::AssignmentCode{0x20, 0, 0x29}));
    EXPECT_EQ(keyboard.OnMacrosChanged(), devices::MacroRepair::kUnchanged);
}

// With the window hidden the worker alone streams: every frame of the audio
// mode as the levels come, every group colour as it changes, and nothing in a
// mode the keyboard renders itself.
TEST_F(KeyboardSessionDeviceTest, HostRenderedFramesReachTheKeyboardWithTheWindowHidden) {
    testing_support::Watchdog watchdog(30s, "hidden streaming");
    KeyboardSession& keyboard = Contact();
    keyboard.SetWindowActive(false);
    keyboard.SetPictureShown(false);
    // Column bars, blue on black.
    keyboard.SetAudioLighting(profile::FromWords(profile::AudioLightWords{0, 0xFF0000, 0}));
    profile::LightInfo light = keyboard.Lighting();
    light.light = 4;
    keyboard.SetLighting(light);
    struct Case {
        uint8_t mode;
        int minFrames;
        int maxFrames;
    };
    // One second each; levels come every 10 ms, group colours every 20 ms.
    for (const Case& c : {Case{29, 80, 210}, Case{30, 35, 60}, Case{6, 0, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        SetMode(keyboard, c.mode);
        keyboard.StartLightWorker();
        std::this_thread::sleep_for(50ms);
        const int framesBefore = m_firmware->FramesBegun();
        const auto start = std::chrono::steady_clock::now();
        for (int tick = 0; std::chrono::steady_clock::now() - start < 1s; ++tick) {
            std::vector<int> levels(25, (tick * 170) % 2000);
            keyboard.OnAudioSpectrum(levels.data(), 25);
            if (tick % 2 == 0) {
                const int groups[6] = {tick % 256, 255 - tick % 256, 40, 0, 0, 0};
                keyboard.SetAudioGroups(groups, 6);
            }
            std::this_thread::sleep_for(10ms);
        }
        keyboard.StopLightWorker();
        const int frames = m_firmware->FramesBegun() - framesBefore;
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
    }
}

// The lighting worker computes frames only for whoever takes them: the
// picture in view, at most as often as it shows them, or the keyboard in a
// mode it takes from the host, every one.
TEST_F(KeyboardSessionDeviceTest, FramesAreComputedOnlyForThePictureInViewOrTheKeyboard) {
    struct Case {
        const char* what;
        bool seen;
        uint8_t mode;
        int streaming;
        bool computed;
        uint64_t maxWakeUps;  // in the second the worker runs
    };
    const Case cases[] = {
        {"the picture shows the static colour", true, 6, 1, true, 5},
        {"the picture shows the wave", true, 1, 1, true, 40},
        {"nobody sees it, the keyboard renders it itself", false, 1, 1, false, 2},
        {"the keyboard takes every frame of the music", false, 29, 1, true, 220},
        {"the music, but the host does not drive the lights", false, 29, 0, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyboardSession& keyboard = Contact();
        SetMode(keyboard, c.mode);
        keyboard.SetStreaming(c.streaming);
        keyboard.SetWindowActive(c.seen);
        keyboard.SetPictureShown(c.seen);
        const devices::LightCounters before = keyboard.LightStats();
        keyboard.StartLightWorker();
        std::this_thread::sleep_for(1s);
        keyboard.StopLightWorker();
        const devices::LightCounters after = keyboard.LightStats();
        EXPECT_EQ(after.frames > before.frames, c.computed);
        EXPECT_LE(after.wakeUps - before.wakeUps, c.maxWakeUps);
    }
}

}  // namespace
