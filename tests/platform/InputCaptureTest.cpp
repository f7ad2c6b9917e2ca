// Input capture: the Linux key codes become the scan codes, extended flags
// and virtual-key codes the program's tables know (the keys that share a make
// code told apart by the prefix), and the application's own source hands the
// keys its windows receive to the capture, withholding all but the lock keys
// from the windows, and the mouse buttons with the X button in the mouse
// data.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <set>
#include <vector>

#include "platform/InputCapture.h"
#include "platform/LinuxKeyCodes.h"

namespace {

using platform::KeyHookRecord;
using platform::MouseHookRecord;

// Keys whose make code another key shares, or that the prefix sets apart.
TEST(LinuxKeyCodesTest, KeysThatShareAMakeCodeAreToldApartByThePrefix) {
    struct Case {
        const char* key;
        uint16_t linuxCode;
        uint32_t scan;
        bool extended;
        uint32_t vk;
    };
    const Case cases[] = {
        {"Pause", 119, 0x45, false, 0x13},
        {"Num Lock", 69, 0x45, true, 0x90},
        {"left Ctrl", 29, 0x1D, false, 0xA2},
        {"right Ctrl", 97, 0x1D, true, 0xA3},
        {"left Alt", 56, 0x38, false, 0xA4},
        {"right Alt", 100, 0x38, true, 0xA5},
        {"right Shift", 54, 0x36, true, 0xA1},
        {"left Windows", 125, 0x5B, true, 0x5B},
        {"right Windows", 126, 0x5C, true, 0x5C},
        {"Application", 127, 0x5D, true, 0x5D},
        {"Enter", 28, 0x1C, false, 0x0D},
        {"keypad Enter", 96, 0x1C, true, 0x101},
        {"slash", 53, 0x35, false, 0xBF},
        {"keypad slash", 98, 0x35, true, 0x6F},
        {"keypad asterisk", 55, 0x37, false, 0x6A},
        {"Print Screen", 99, 0x37, true, 0x2C},
        {"keypad 7", 71, 0x47, false, 0x67},
        {"Home", 102, 0x47, true, 0x24},
        {"keypad 0", 82, 0x52, false, 0x60},
        {"Insert", 110, 0x52, true, 0x2D},
        {"keypad dot", 83, 0x53, false, 0x6E},
        {"Delete", 111, 0x53, true, 0x2E},
        {"ISO key beside left Shift", 86, 0x56, false, 0xE2},
        {"Ro", 89, 0x73, false, 0xC1},
        {"Yen", 124, 0x7D, false, 0xFF},
        {"keypad comma", 121, 0x7E, false, 0xC2},
        {"Muhenkan", 94, 0x7B, false, 0xEB},
        {"Henkan", 92, 0x79, false, 0xFF},
        {"Katakana/Hiragana", 93, 0x70, false, 0xFF},
        {"Hanja", 123, 0x71, false, 0xE9},
        {"Hangul", 122, 0x72, false, 0xFF},
        {"F11", 87, 0x57, false, 0x7A},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        KeyHookRecord record;
        ASSERT_TRUE(platform::KeyRecordOfLinuxKey(c.linuxCode, false, 7, record));
        EXPECT_EQ(record.scanCode, c.scan);
        EXPECT_EQ((record.flags & platform::kKeyFlagExtended) != 0, c.extended);
        EXPECT_EQ(record.vkCode, c.vk);
        EXPECT_EQ(record.flags & platform::kKeyFlagUp, 0u);
        EXPECT_EQ(record.time, 7u);
        ASSERT_TRUE(platform::KeyRecordOfLinuxKey(c.linuxCode, true, 8, record));
        EXPECT_NE(record.flags & platform::kKeyFlagUp, 0u);
    }
}

TEST(LinuxKeyCodesTest, EachKeyHasOneRowAndOneScanCode) {
    std::set<uint16_t> codes;
    std::set<std::pair<uint32_t, bool>> scans;
    for (const platform::LinuxKeyRow& row : platform::LinuxKeyTable()) {
        EXPECT_TRUE(codes.insert(row.linuxCode).second) << row.name << " twice";
        EXPECT_TRUE(scans.insert({row.scanCode, row.extended}).second)
            << row.name << " shares its scan code";
    }
    KeyHookRecord record;
    EXPECT_FALSE(platform::KeyRecordOfLinuxKey(0, false, 0, record));
    EXPECT_FALSE(platform::KeyRecordOfLinuxKey(240, false, 0, record)) << "KEY_UNKNOWN";
}

// A window that records the keys that reach it.
class KeyWindow : public QWindow {
public:
    std::vector<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

class Recorder : public platform::IInputReceiver {
public:
    void OnKeyEvent(uint32_t message, const KeyHookRecord& record) override {
        keyMessages.push_back(message);
        keyRecords.push_back(record);
    }
    void OnMouseEvent(uint32_t message, const MouseHookRecord& record) override {
        mouseMessages.push_back(message);
        mouseRecords.push_back(record);
    }
    std::vector<uint32_t> keyMessages;
    std::vector<KeyHookRecord> keyRecords;
    std::vector<uint32_t> mouseMessages;
    std::vector<MouseHookRecord> mouseRecords;
};

// Windows need a GUI application; false when another kind is running.
bool GuiApp() {
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        new QGuiApplication(argc, argv);
    }
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// X11 and Wayland give the kernel's key code plus 8.
void SendKey(QWindow& window, QEvent::Type type, int qtKey, uint16_t linuxCode,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(type, qtKey, modifiers, linuxCode + 8u, 0, 0);
    QCoreApplication::sendEvent(&window, &event);
}

TEST(ApplicationInputSourceTest, KeysAreCapturedAndWithheldButTheLockKeys) {
    ASSERT_TRUE(GuiApp());
    KeyWindow window;
    Recorder recorder;
    auto source = platform::MakeApplicationInputSource();
    ASSERT_TRUE(source->Start(recorder));
    SendKey(window, QEvent::KeyPress, Qt::Key_Tab, 15);
    SendKey(window, QEvent::KeyRelease, Qt::Key_Tab, 15);
    SendKey(window, QEvent::KeyPress, Qt::Key_Escape, 1);
    SendKey(window, QEvent::KeyPress, Qt::Key_Enter, 96);
    SendKey(window, QEvent::KeyPress, Qt::Key_A, 30, Qt::AltModifier);
    SendKey(window, QEvent::KeyPress, Qt::Key_CapsLock, 58);
    ASSERT_EQ(recorder.keyRecords.size(), 6u);
    EXPECT_EQ(recorder.keyMessages,
              (std::vector<uint32_t>{platform::kKeyDownMessage, platform::kKeyUpMessage,
                                     platform::kKeyDownMessage, platform::kKeyDownMessage,
                                     platform::kSysKeyDownMessage, platform::kKeyDownMessage}));
    EXPECT_EQ(recorder.keyRecords[0].scanCode, 0x0Fu);
    EXPECT_EQ(recorder.keyRecords[1].flags & platform::kKeyFlagUp, platform::kKeyFlagUp);
    EXPECT_EQ(recorder.keyRecords[2].vkCode, 0x1Bu);
    EXPECT_EQ(recorder.keyRecords[3].flags & platform::kKeyFlagExtended,
              platform::kKeyFlagExtended);
    EXPECT_EQ(recorder.keyRecords[4].flags & platform::kKeyFlagAlt, platform::kKeyFlagAlt);
    // Tab, Esc, Enter and Alt+A never reached the window; Caps Lock did.
    EXPECT_EQ(window.keys, (std::vector<int>{Qt::Key_CapsLock}));

    source->Stop();
    SendKey(window, QEvent::KeyPress, Qt::Key_Tab, 15);
    EXPECT_EQ(recorder.keyRecords.size(), 6u);
    EXPECT_EQ(window.keys, (std::vector<int>{Qt::Key_CapsLock, Qt::Key_Tab}));
}

TEST(ApplicationInputSourceTest, MouseButtonsComeWithTheXButtonAndGoOn) {
    ASSERT_TRUE(GuiApp());
    QWindow window;
    Recorder recorder;
    auto source = platform::MakeApplicationInputSource();
    ASSERT_TRUE(source->Start(recorder));
    auto send = [&](QEvent::Type type, Qt::MouseButton button) {
        QMouseEvent event(type, QPointF(5, 6), QPointF(105, 206), button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::RightButton);
    send(QEvent::MouseButtonPress, Qt::BackButton);
    send(QEvent::MouseButtonRelease, Qt::ForwardButton);
    EXPECT_EQ(recorder.mouseMessages,
              (std::vector<uint32_t>{platform::kLButtonDownMessage, platform::kRButtonUpMessage,
                                     platform::kXButtonDownMessage, platform::kXButtonUpMessage}));
    ASSERT_EQ(recorder.mouseRecords.size(), 4u);
    EXPECT_EQ(recorder.mouseRecords[0].x, 105);
    EXPECT_EQ(recorder.mouseRecords[0].y, 206);
    EXPECT_EQ(recorder.mouseRecords[0].mouseData, 0u);
    EXPECT_EQ(recorder.mouseRecords[2].mouseData >> 16, platform::kXButtonBack);
    EXPECT_EQ(recorder.mouseRecords[3].mouseData >> 16, platform::kXButtonForward);
    source->Stop();
}

}  // namespace
