// What the keyboard page sends besides its settings, and what it does with
// what the keyboard tells: the streamed frame, the changes reported on the
// keyboard's notification interface, and the key table and macros written
// with a profile.
#include <gtest/gtest.h>

#include "KeyboardPageFixture.h"
#include "pages/PageSequences.h"
#include "profile/JsonFile.h"
#include "support/Watchdog.h"
#include "ui/DeviceKeyButtonUI.h"

namespace {

using namespace std::chrono_literals;
using pages::LedColor;
using pagetest::KeyboardPageTest;

// Command bytes the simulated keyboard receives at byte 3 of each request; byte 4 holds the
// payload length, as the frame byte sum below relies on.
constexpr uint8_t kLightFrame = 0x12;
constexpr uint8_t kWriteKeyMap = 0x09;
constexpr uint8_t kWriteMacro = 0x15;
constexpr int kF1 = 1;

// Changes only the mode: the rest of the current light record is written back unchanged through
// its four words.
void SetMode(pages::CVexmoorKeyboardDevice& page, uint8_t mode) {
    profile::LightInfo light = page.GetLightSettingsRecord();
    light.selectItem = mode;
    const profile::LightWords words = profile::ToWords(light);
    page.SetLightSettings(words.w1, words.w2, words.w3, words.w4);
}

// Of the four modes, only 29 and 30 send frames; the LED map decides where each key's colour goes
// in the frame.
TEST_F(KeyboardPageTest, FramesGoThroughTheLedMapOnlyInTheHostRenderedModes) {
    auto* page = MakePage();
    ASSERT_NE(page, nullptr);
    Connect(*page);
    ASSERT_EQ(page->ReadTables(), device::kResultSuccess);
    const int n = page->Tables().KeyCount();
    const uint8_t led = page->Tables().ledMap[kF1];
    ASSERT_NE(led, devices::kNoKey);
    // With the LED index equal to the position index, a frame built by position would pass the
    // check below by chance.
    ASSERT_NE(led, page->Tables().positionMap[kF1]) << "the simulated LEDs are wired otherwise";
    // Alpha scales each channel: 200 x 128 / 256 = 100, 100 to 50 and 50 to 25, as the frame check
    // below expects.
    page->SetLedColor(kF1, {200, 100, 50, 128});
    struct Case {
        uint8_t mode;
        bool sent;
    };
    for (const Case& c : {Case{6, false}, Case{29, true}, Case{30, true}, Case{20, false}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        SetMode(*page, c.mode);
        // Cleared per case so the count covers only this push.
        m_keyboard->ClearRequests();
        page->PushFrame();
        EXPECT_EQ(Count(kLightFrame) > 0, c.sent);
    }
    SetMode(*page, 29);
    page->PushFrame();
    const std::vector<uint8_t>& frame = m_keyboard->LastFrame();
    EXPECT_EQ((std::vector<uint8_t>(frame.begin() + 3 * led, frame.begin() + 3 * led + 3)),
              (std::vector<uint8_t>{100, 50, 25}));
    // All frame chunks together carry three bytes per key, whatever size each chunk has.
    uint32_t bytes = 0;
    for (const auto& request : m_keyboard->Requests()) {
        bytes += request[3] == kLightFrame ? request[4] : 0;
    }
    EXPECT_EQ(bytes, 3u * static_cast<uint32_t>(n));
    // The picture shows the lights on the lighting panel only.
    auto* f1 = dynamic_cast<DuiLib::CDeviceKeyButtonUI*>(page->Picture().KeyButton(kF1));
    ASSERT_NE(f1, nullptr);
    EXPECT_EQ(f1->GetKeyLightAlpha(), 128);
    page->SelectFunctionPanel(4);
    page->PushFrame();
    EXPECT_EQ(f1->GetKeyLightAlpha(), 0);
    EXPECT_TRUE(f1->IsKeyLit());
}

TEST_F(KeyboardPageTest, AFailedFrameSendPausesStreamingWithoutWaiting) {
    auto* page = MakePage();
    ASSERT_NE(page, nullptr);
    Connect(*page);
    ASSERT_EQ(page->ReadTables(), device::kResultSuccess);
    SetMode(*page, 29);
    // A failing status makes the first frame chunk fail; the page sends no more chunks of that
    // frame and nothing on the next push.
    m_keyboard->Faults().status = 0xFF;
    m_keyboard->ClearRequests();
    page->PushFrame();
    EXPECT_EQ(Count(kLightFrame), 1) << "the first chunk fails";
    page->PushFrame();
    EXPECT_EQ(Count(kLightFrame), 1) << "streaming pauses";
    m_keyboard->Faults() = {};
    // After the pause, with the fault cleared, pushes send frames again.
    std::this_thread::sleep_for(250ms);
    page->PushFrame();
    EXPECT_GT(Count(kLightFrame), 1) << "and goes on after the pause";
}

TEST_F(KeyboardPageTest, AKeyboardWithoutKeysShowsNoKeysAndGetsNoFrames) {
    // Byte 5 of the info block is the key count, as MakeIsoKeyboard also sets it; 0 leaves the
    // page with no keys.
    m_keyboard->Info()[5] = 0;
    auto* page = MakePage();
    ASSERT_NE(page, nullptr);
    Connect(*page);
    ASSERT_EQ(page->ReadTables(), device::kResultSuccess);
    EXPECT_EQ(page->Tables().KeyCount(), 0);
    EXPECT_FALSE(page->Picture().KeyButton(pagetest::kEsc)->IsOwnVisible());
    SetMode(*page, 29);
    m_keyboard->ClearRequests();
    page->PushFrame();
    EXPECT_EQ(Count(kLightFrame), 0);
    // Nor does it get a key table beyond its none.
    EXPECT_EQ(page->WriteKeyTableSlot(0), device::kResultSuccess);
    for (const auto& request : m_keyboard->Requests()) {
        EXPECT_FALSE(request[3] == kWriteKeyMap && request[4] != 0);
    }
}

TEST_F(KeyboardPageTest, SlotKeysOnTheKeyboardMoveTheActiveSlot) {
    // The watchdog bounds the waits below if a notification never arrives.
    testing_support::Watchdog watchdog(20s, "slot notifications");
    auto* page = MakePage();
    ASSERT_NE(page, nullptr);
    const int port = Connect(*page);
    page->ReadDevice();
    page->StopLightWorker();
    // Reader 0 listens on the keyboard's notification interface; Notify below sends a code there.
    ASSERT_TRUE(page->OpenEventInterface(0, m_backend->PathOf(port, 0x000C, 0x0001)));
    struct Case {
        int code;
        int slot;
        int subMode;
    };
    // As the rows show, codes 0x10nn move only the slot to the low nibble, codes 0x11nn also set
    // the sub-mode from the next nibble, and 0x1203 leaves both as they were.
    const Case cases[] = {
        {0x1123, 3, 2},  // slot 3, sub-mode 2
        {0x1203, 3, 2},  // not a slot code
        {0x1001, 1, 2},  // slot 1, the sub-mode stays
        {0x1023, 3, 2},  // slot 3 only
        {0x11F4, 4, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        m_backend->Notify(port, static_cast<uint16_t>(c.code));
        // Waiting for the reader to record the code, then processing UI events, lets the page
        // apply it before the mirror is checked.
        ASSERT_TRUE(WaitFor([&] { return page->EventReaders().LastCode(0) == c.code; }));
        DuiLib::CUiTestDriver::ProcessEvents(30);
        EXPECT_EQ(page->Mirror().slot, c.slot);
        // Byte 17 of the mirrored block holds the sub-mode.
        EXPECT_EQ(page->Mirror().block[17], c.subMode);
    }
    page->CloseEventInterface(0);
}

TEST_F(KeyboardPageTest, SettingsChangedOnTheKeyboardShowAndAResetRestoresTheProfile) {
    testing_support::Watchdog watchdog(20s, "settings notifications");
    auto* page = MakePage();
    ASSERT_NE(page, nullptr);
    const int port = Connect(*page);
    page->ReadDevice();
    page->StopLightWorker();
    ASSERT_TRUE(page->OpenEventInterface(0, m_backend->PathOf(port, 0x000C, 0x0001)));
    // The user locks the Windows key on the keyboard.
    Slot(0)[21] = 1;
    // 0x0401 reports changed settings: the page selects the lock option and saves WinFlag 1 to the
    // profile file.
    m_backend->Notify(port, 0x0401);
    EXPECT_TRUE(WaitFor([&] { return Option("winlockflag_option")->IsSelected(); }));
    EXPECT_EQ(profile::ReadJsonFile(ProfileFile())["Device"][0]["SystemStages"]["WinFlag"], 1);

    // A reset on the keyboard brings the profile back to its defaults.
    page->Profile().WriteSystemStages(20u | 3u << 16, 0, 0);
    page->SaveProfile();
    page->LoadProfile();
    ASSERT_EQ(page->System().repeat, 20);
    Slot(0)[21] = 0;
    // 0x0402 reports a reset: the page brings the profile back to its defaults, repeat 0 and delay
    // 1, and clears the lock option.
    m_backend->Notify(port, 0x0402);
    EXPECT_TRUE(WaitFor([&] { return page->System().repeat == 0; }));
    const Json::Value stages = profile::ReadJsonFile(ProfileFile())["Device"][0]["SystemStages"];
    EXPECT_EQ(stages["Repeat"], 0);
    EXPECT_EQ(stages["RepeatDelay"], 1);
    EXPECT_FALSE(Option("winlockflag_option")->IsSelected());
    page->CloseEventInterface(0);
}

// A macro file of n key presses and releases.
std::string MacroText(int events) {
    // Events alternate down and up, each with a 10 ms delay, so 13 events end on a press.
    std::string text = R"({"Events": [)";
    for (int i = 0; i < events; ++i) {
        text += std::string(i > 0 ? "," : "") + R"({"Action": ")" + (i % 2 == 0 ? "down" : "up") +
                R"(", "Type": 10, "Button": 4, "Delay": "10"})";
    }
    return text + "]}";
}

TEST_F(KeyboardPageTest, AProfileWritesItsMacrosAndTheKeysThatUseThem) {
    struct Case {
        const char* name;
        int eventsA, eventsB;
        const char* store;  // nullptr: the two macros
        int macroResult;
        bool keyTable;
    };
    // The keyboard holds 128 bytes of macros: two macros of 26 events in all
    // take 16 + 12 + 104 = 132 bytes, one event too many.
    const Case cases[] = {
        {"both macros fit", 12, 13, nullptr, 0, true},
        {"one event too many", 13, 13, nullptr, 2, false},
        {"a store that cannot be read", 1, 1, "{ broken", 0, false},
        {"a macro file that cannot be read", -1, 1, nullptr, pages::kMacroStoreUnreadable, false},
    };
    // Both macros fit at 12 + 13 = 25 events: four bytes an event gives 16 + 12 + 100 = 128 bytes,
    // exactly the keyboard's room; an unreadable store writes no key table and no macros yet
    // reports 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_keyboard->Info()[6] = 1;
        auto* page = MakePage();
        ASSERT_NE(page, nullptr);
        Connect(*page);
        page->ReadTables();
        page->LoadProfile();
        const std::filesystem::path folder = m_user.Path() / "keyboard";
        std::filesystem::create_directories(folder);
        // A negative event count writes an unreadable macro file for A.
        m_user.Write("keyboard/a.mac", c.eventsA >= 0 ? MacroText(c.eventsA) : "{ broken");
        m_user.Write("keyboard/b.mac", MacroText(c.eventsB));
        m_user.Write(
            "keyboard/macro.config",
            c.store != nullptr ? c.store : R"({"MacroInfo": [{"MacroName": "A", "Guid": "a"},
                                                             {"MacroName": "B", "Guid": "b"}]})");
        // Esc plays macro B, F1 macro A: on the keyboard they are macros 0 and 1.
        auto keys = page->Profile().ReadKeyList();
        // The middle byte names the macro by its place in the store; on the keyboard it is
        // renumbered, B to 0 and A to 1, as the key map check shows.
        keys[pagetest::kEsc].code = {0x70, 1, 0};
        keys[kF1].code = {0x71, 0, 5};
        page->Profile().WriteKeyList(keys);
        page->SaveProfile();
        m_keyboard->ClearRequests();
        const pages::ProfileWriteResult result =
            pages::WriteProfileToDevice(*page, page->GetCurrentProfileName());
        EXPECT_EQ(result.macroResult, c.macroResult);
        EXPECT_EQ(result.keyTableWritten, c.keyTable);
        EXPECT_EQ(Count(kWriteKeyMap) > 0, c.keyTable);
        // Macros are sent only when they fit and the key table is written as well.
        EXPECT_EQ(Count(kWriteMacro) > 0, c.macroResult == 0 && c.keyTable);
        if (c.keyTable) {
            const std::vector<uint8_t>& keyMap = m_keyboard->KeyMap();
            const int esc = page->Tables().positionMap[pagetest::kEsc];
            const int f1 = page->Tables().positionMap[kF1];
            EXPECT_EQ(
                (std::vector<uint8_t>(keyMap.begin() + 3 * esc, keyMap.begin() + 3 * esc + 3)),
                (std::vector<uint8_t>{0x70, 0, 0}));
            EXPECT_EQ((std::vector<uint8_t>(keyMap.begin() + 3 * f1, keyMap.begin() + 3 * f1 + 3)),
                      (std::vector<uint8_t>{0x71, 1, 5}));
            EXPECT_EQ(m_keyboard->Macros()[0], 0xAA);
            EXPECT_EQ(m_keyboard->Macros()[4], 2) << "two macros";
        }
        // The macro keys are kept whatever the store says.
        EXPECT_EQ(page->Keys()[pagetest::kEsc].code.type, 0x70);
        // Each case detaches its page, unplugs the keyboard and removes the folder, so the next
        // case starts with a new page and a new plug.
        m_pm.DetachAndDeleteRoot();
        m_backend->Unplug(m_port);
        std::filesystem::remove_all(folder);
    }
}

// An unreadable store leaves a macro key alone; a readable store without macro B sends Esc back to
// its default code.
TEST_F(KeyboardPageTest, MacroKeysGoBackToTheirDefaultOnlyWhenTheStoreSaysTheMacroIsGone) {
    auto* page = MakePage();
    ASSERT_NE(page, nullptr);
    page->LoadProfile();
    auto keys = page->Profile().ReadKeyList();
    keys[pagetest::kEsc].code = {0x70, 1, 0};
    page->Profile().WriteKeyList(keys);
    page->SaveProfile();
    page->LoadProfile();
    ASSERT_EQ(page->Keys()[pagetest::kEsc].code.type, 0x70);
    m_user.Write("keyboard/macro.config", "not a store");
    page->OnMacrosChanged();
    EXPECT_EQ(page->Keys()[pagetest::kEsc].code.type, 0x70);
    m_user.Write("keyboard/macro.config", R"({"MacroInfo": [{"MacroName": "A", "Guid": "a"}]})");
    page->OnMacrosChanged();
    EXPECT_EQ(page->Keys()[pagetest::kEsc].code, (profile::AssignmentCode{0x20, 0, 0x29}));
}

TEST_F(KeyboardPageTest, KeyTooltipsNameTheDefaultAndTheAssignedKey) {
    auto* page = MakePage();
    ASSERT_NE(page, nullptr);
    page->LoadProfile();
    auto keys = page->Profile().ReadKeyList();
    keys[pagetest::kEsc].code = {0x20, 0x01, 0x04};  // Ctrl+A
    keys[kF1].code = {0x20, 0, 0};                   // switched off
    page->Profile().WriteKeyList(keys);
    page->SaveProfile();
    page->LoadProfile();
    page->RefreshUi();
    auto* esc = dynamic_cast<DuiLib::CDeviceKeyButtonUI*>(page->Picture().KeyButton(0));
    auto* f1 = dynamic_cast<DuiLib::CDeviceKeyButtonUI*>(page->Picture().KeyButton(kF1));
    auto* f2 = dynamic_cast<DuiLib::CDeviceKeyButtonUI*>(page->Picture().KeyButton(2));
    ASSERT_TRUE(esc != nullptr && f1 != nullptr && f2 != nullptr);
    // Each tooltip names the key, then what it is assigned: a modifier combination, Off, or the
    // key itself.
    EXPECT_EQ(esc->GetToolTip(), "Esc\nAssigned: Left Ctrl+A");
    EXPECT_EQ(f1->GetToolTip(), "F1\nAssigned: Off");
    EXPECT_EQ(f2->GetToolTip(), "F2\nAssigned: F2");
    // The set mark shows on keys whose assignment differs from the default, even when switched
    // off.
    EXPECT_EQ(esc->IsKeySetMarkHidden(), 0);
    EXPECT_EQ(f1->IsKeySetMarkHidden(), 0);
    EXPECT_EQ(f2->IsKeySetMarkHidden(), 1);
}

}  // namespace

namespace {

// A keyboard page whose worker pass the test runs by hand.
class SteppingKeyboard : public pages::CVexmoorKeyboardDevice {
public:
    using CVexmoorKeyboardDevice::LightPass;
};

// The pass computes colours when the window is active or the mode is host-rendered; the marker at
// LED 5 survives only when nothing was computed.
TEST(KeyboardLightWorkerTest, FramesAreComputedOnlyWhenShownOrStreamed) {
    struct Case {
        int windowActive;
        uint8_t mode;
        bool computed;
    };
    const Case cases[] = {
        {1, 6, true},   // the picture shows the static colour
        {0, 6, false},  // nobody sees it and the keyboard renders it itself
        {0, 29, true},  // the keyboard gets every frame of a host-rendered mode
        {0, 30, true},
    };
    constexpr LedColor kMarker{1, 2, 3, 4};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "active " << c.windowActive << " mode " << int(c.mode));
        // A fresh page per case, so no colour from an earlier pass remains.
        SteppingKeyboard page;
        page.SetLedCount(170);
        SetMode(page, c.mode);
        page.SetWindowActive(c.windowActive);
        page.SetLedColor(5, kMarker);
        page.LightPass(100, 1000000);
        EXPECT_EQ(page.GetLedColor(5) != kMarker, c.computed);
    }
}

}  // namespace

namespace {

// With the window hidden the worker alone streams: every frame of the audio
// mode as the levels come, every group colour as it changes, and nothing in a
// mode the keyboard renders itself.
TEST_F(KeyboardPageTest, HostRenderedFramesReachTheKeyboardWithTheWindowHidden) {
    // The watchdog bounds the test if the worker hangs.
    testing_support::Watchdog watchdog(30s, "hidden streaming");
    auto* page = MakePage();
    ASSERT_NE(page, nullptr);
    Connect(*page);
    ASSERT_EQ(page->ReadTables(), device::kResultSuccess);
    // Window inactive and picture hidden, so only the worker can start frames.
    page->SetWindowActive(0);
    page->SetPictureShown(false);
    page->SetAudioLight(0, 0xFF0000, 0);  // column bars, blue on black
    profile::LightInfo light = page->GetLightSettingsRecord();
    light.light = 4;
    const profile::LightWords words = profile::ToWords(light);
    page->SetLightSettings(words.w1, words.w2, words.w3, words.w4);
    struct Case {
        uint8_t mode;
        int minFrames;
        int maxFrames;
    };
    // One second each; levels come every 10 ms, group colours every 20 ms.
    for (const Case& c : {Case{29, 80, 210}, Case{30, 35, 60}, Case{6, 0, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        SetMode(*page, c.mode);
        page->StartLightWorker();
        std::this_thread::sleep_for(50ms);
        const int framesBefore = m_keyboard->FramesBegun();
        const auto start = std::chrono::steady_clock::now();
        for (int tick = 0; std::chrono::steady_clock::now() - start < 1s; ++tick) {
            std::vector<int> levels(25, (tick * 170) % 2000);
            page->OnAudioSpectrum(levels.data(), 25);
            if (tick % 2 == 0) {
                // tick % 256 changes every time, so each call gives new group colours.
                const int groups[6] = {tick % 256, 255 - tick % 256, 40, 0, 0, 0};
                page->SetAudioGroups(groups, 6);
            }
            std::this_thread::sleep_for(10ms);
        }
        page->StopLightWorker();
        // FramesBegun counts frames started, so the difference is what this mode sent.
        const int frames = m_keyboard->FramesBegun() - framesBefore;
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
    }
}

}  // namespace
