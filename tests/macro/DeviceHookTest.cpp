// The input hook hands each captured key to its window as the registered
// message of its mode (wParam the key message, lParam the hook record) and
// each mouse button as the mode's mouse message, only while installed and
// only what the mode and the installed parts send.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "macro/DeviceHook.h"
#include "platform/InputCapture.h"
#include "uilib/WindowChannel.h"

namespace {

// These are the key codes handed to the fake source. The tests expect 30 to reach the window as
// scan code 0x1E and 97 as scan code 0x1D with the extended flag.
constexpr uint16_t kLinuxA = 30;
constexpr uint16_t kLinuxRightCtrl = 97;
// These are the registered message numbers the fixture assigns to each mode through SetMessages
// below.
constexpr uint32_t kSingleKeyMessage = 0xC101;
constexpr uint32_t kMacroKeyMessage = 0xC102;
constexpr uint32_t kMacroMouseMessage = 0xC103;

// Received holds what the window callback copied out of each delivery. scanCode and flags are
// filled for key messages and mouseData for the mouse message, so they can be checked after the
// callback has returned.
struct Received {
    uint32_t msg;
    DuiLib::WPARAM wParam;
    uint32_t scanCode = 0;
    uint32_t flags = 0;
    uint32_t mouseData = 0;
};

class DeviceHookTest : public ::testing::Test {
protected:
    // The fake source is installed before anything captures, and TearDown removes it by installing
    // nullptr, so no test leaves a source behind.
    void SetUp() override {
        platform::InstallInputSource(source);
        // The callback picks the record type by message number. Only kMacroMouseMessage is read as
        // a MouseHookRecord; every other message is read as a KeyHookRecord.
        window->Open([this](DuiLib::UINT msg, DuiLib::WPARAM w, DuiLib::LPARAM l) {
            Received r{msg, w};
            if (msg == kMacroMouseMessage) {
                r.mouseData = reinterpret_cast<const platform::MouseHookRecord*>(l)->mouseData;
            } else {
                const auto* key = reinterpret_cast<const platform::KeyHookRecord*>(l);
                r.scanCode = key->scanCode;
                r.flags = key->flags;
            }
            received.push_back(r);
            return DuiLib::LRESULT{0};
        });
        // Each entry is mode, key message, mouse message. The 0 mouse message for kHookSingleKey
        // is why the left-button press in the first test reaches the source but is not delivered.
        hook.SetMessages({{macro::kHookSingleKey, kSingleKeyMessage, 0},
                          {macro::kHookMacroAppend, kMacroKeyMessage, kMacroMouseMessage}});
    }
    void TearDown() override { platform::InstallInputSource(nullptr); }

    std::shared_ptr<platform::FakeInputSource> source =
        std::make_shared<platform::FakeInputSource>();
    // In this build HWND is a shared pointer to a CWindowChannel, which Open hands the message
    // callback.
    DuiLib::HWND window = std::make_shared<DuiLib::CWindowChannel>();
    macro::CDeviceHook hook;
    std::vector<Received> received;
};

TEST_F(DeviceHookTest, TheSingleKeyModeSendsKeysOnlyWhileInstalled) {
    // PressKey returns false while nothing captures, so it doubles as a probe for whether a hook
    // is running.
    EXPECT_FALSE(source->PressKey(kLinuxA)) << "nothing captures before install";
    // Install takes the mode, the target window, whether to install the keyboard hook and whether
    // to install the library part. It returns 1 on success and 0 on failure.
    ASSERT_EQ(hook.Install(macro::kHookSingleKey, window, true, true), 1);
    EXPECT_TRUE(hook.KeyboardHookInstalled());
    EXPECT_TRUE(hook.LibraryInstalled());
    ASSERT_TRUE(source->PressKey(kLinuxRightCtrl));
    ASSERT_TRUE(source->ReleaseKey(kLinuxRightCtrl));
    // The press is captured, so the call returns true, but nothing reaches the window because this
    // mode's mouse message is 0.
    ASSERT_TRUE(source->MouseButton(platform::kLButtonDownMessage, 1, 2));
    ASSERT_EQ(received.size(), 2u) << "mode 1 has no mouse message";
    EXPECT_EQ(received[0].msg, kSingleKeyMessage);
    EXPECT_EQ(received[0].wParam, platform::kKeyDownMessage);
    // Right Ctrl arrives as scan code 0x1D with the extended flag, which is what tells it apart
    // from left Ctrl.
    EXPECT_EQ(received[0].scanCode, 0x1Du);
    EXPECT_EQ(received[0].flags, platform::kKeyFlagExtended);
    EXPECT_EQ(received[1].wParam, platform::kKeyUpMessage);

    // After Remove the source stops capturing, and the count of received messages stays at 2.
    hook.Remove();
    EXPECT_FALSE(hook.KeyboardHookInstalled());
    EXPECT_FALSE(source->PressKey(kLinuxA));
    EXPECT_EQ(received.size(), 2u);
}

TEST_F(DeviceHookTest, TheRecordingModesSendTheMouseToo) {
    ASSERT_EQ(hook.Install(macro::kHookMacroAppend, window, true, true), 1);
    // The forward X button rides in the high word of mouseData, which is why the check below
    // shifts right by 16.
    ASSERT_TRUE(
        source->MouseButton(platform::kXButtonDownMessage, 0, 0, platform::kXButtonForward));
    ASSERT_TRUE(source->PressKey(kLinuxA));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].msg, kMacroMouseMessage);
    EXPECT_EQ(received[0].wParam, platform::kXButtonDownMessage);
    EXPECT_EQ(received[0].mouseData >> 16, platform::kXButtonForward);
    EXPECT_EQ(received[1].msg, kMacroKeyMessage);
    EXPECT_EQ(received[1].scanCode, 0x1Eu);

    // Without the keyboard hook only the mouse is sent; without the library
    // only the keys.
    received.clear();
    // Install is called again while the hook is running, and the new flags take effect. With the
    // keyboard flag false, the key press is dropped and only the button release arrives.
    ASSERT_EQ(hook.Install(macro::kHookMacroAppend, window, false, true), 1);
    source->PressKey(kLinuxA);
    source->MouseButton(platform::kLButtonUpMessage, 0, 0);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].msg, kMacroMouseMessage);
    received.clear();
    ASSERT_EQ(hook.Install(macro::kHookMacroAppend, window, true, false), 1);
    source->PressKey(kLinuxA);
    source->MouseButton(platform::kLButtonUpMessage, 0, 0);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].msg, kMacroKeyMessage);
}

// After a working install, a start the source refuses makes Install return 0, clear both parts and
// leave the source stopped, so the earlier hook is gone as well.
TEST_F(DeviceHookTest, AHookThatCannotStartInstallsNothing) {
    ASSERT_EQ(hook.Install(macro::kHookSingleKey, window, true, true), 1);
    source->RefuseStart(true);
    EXPECT_EQ(hook.Install(macro::kHookMacroAppend, window, true, true), 0);
    EXPECT_FALSE(hook.KeyboardHookInstalled());
    EXPECT_FALSE(hook.LibraryInstalled());
    EXPECT_FALSE(source->IsRunning()) << "the hook before was removed";
    EXPECT_FALSE(source->PressKey(kLinuxA));
    EXPECT_TRUE(received.empty());
}

}  // namespace
