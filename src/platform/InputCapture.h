// Input capture: the key presses and mouse buttons of the whole application
// while it has the focus, delivered as hook records (virtual-key code, scan
// code, extended flag and time for keys; the mouse message with the cursor
// and the X button for buttons). A capture source is the application itself
// or, for tests, a fake source that stands in for the keyboard and mouse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// Keyboard messages (the record's wParam).
constexpr uint32_t kKeyDownMessage = 0x100;
constexpr uint32_t kKeyUpMessage = 0x101;
constexpr uint32_t kSysKeyDownMessage = 0x104;
constexpr uint32_t kSysKeyUpMessage = 0x105;

// Mouse button messages; the X buttons say which in the mouse data.
constexpr uint32_t kLButtonDownMessage = 0x201;
constexpr uint32_t kLButtonUpMessage = 0x202;
constexpr uint32_t kRButtonDownMessage = 0x204;
constexpr uint32_t kRButtonUpMessage = 0x205;
constexpr uint32_t kMButtonDownMessage = 0x207;
constexpr uint32_t kMButtonUpMessage = 0x208;
constexpr uint32_t kXButtonDownMessage = 0x20B;
constexpr uint32_t kXButtonUpMessage = 0x20C;
constexpr uint16_t kXButtonBack = 1;
constexpr uint16_t kXButtonForward = 2;

// Flags of a key record.
constexpr uint32_t kKeyFlagExtended = 0x01;  // sent with the E0 prefix
constexpr uint32_t kKeyFlagAlt = 0x20;       // Alt was held
constexpr uint32_t kKeyFlagUp = 0x80;        // a release

// One key event, laid out as the low-level keyboard hook's record.
struct KeyHookRecord {
    uint32_t vkCode = 0;
    uint32_t scanCode = 0;
    uint32_t flags = 0;
    uint32_t time = 0;
    uint32_t extraInfo = 0;
};

// One mouse button event, laid out as the extended mouse hook record: the
// cursor in screen coordinates, window, hit-test code, extra info, and the
// mouse data whose high word names the X button.
struct MouseHookRecord {
    int32_t x = 0;
    int32_t y = 0;
    uint32_t window = 0;
    uint32_t hitTest = 0;
    uint32_t extraInfo = 0;
    uint32_t mouseData = 0;
};
static_assert(offsetof(MouseHookRecord, mouseData) == 20, "mouse data at byte 20");

// Receives the captured events, on the thread that runs the application's
// event loop.
class IInputReceiver {
public:
    virtual ~IInputReceiver() = default;
    virtual void OnKeyEvent(uint32_t message, const KeyHookRecord& record) = 0;
    virtual void OnMouseEvent(uint32_t message, const MouseHookRecord& record) = 0;
};

// Whether a captured key still reaches the application: only the three lock
// keys do (Caps Lock, Num Lock, Scroll Lock); every other key is withheld
// while a capture runs.
bool KeyPassesOn(uint32_t vkCode);

// Where captured events come from. Start hands every following event to the
// receiver until Stop; false when this source cannot capture.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual bool Start(IInputReceiver& receiver) = 0;
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;
};

// The application's own key and mouse events, from every window it shows.
std::unique_ptr<InputSource> MakeApplicationInputSource();

// The source captures start on: the one installed (tests install a fake
// one), else the application's own. Installing nullptr goes back to the
// application's.
void InstallInputSource(std::shared_ptr<InputSource> source);
std::shared_ptr<InputSource> CurrentInputSource();

// A source for tests: keys by their Linux key code, buttons by message.
class FakeInputSource : public InputSource {
public:
    bool Start(IInputReceiver& receiver) override;
    void Stop() override { m_receiver = nullptr; }
    bool IsRunning() const override { return m_receiver != nullptr; }
    // The next Start fails (as a source that cannot capture would).
    void RefuseStart(bool refuse) { m_refuse = refuse; }

    // A press or release of the key with that Linux key code; false when no
    // capture runs or the key is not one the tables know.
    bool PressKey(uint16_t linuxCode, uint32_t time = 0);
    bool ReleaseKey(uint16_t linuxCode, uint32_t time = 0);
    // A mouse button message at x, y; for the X buttons, which one.
    bool MouseButton(uint32_t message, int x, int y, uint16_t xButton = 0);
    // The keys delivered so far that the application would still have got.
    const std::vector<uint32_t>& PassedOn() const { return m_passedOn; }

private:
    bool Key(uint16_t linuxCode, bool release, uint32_t time);

    IInputReceiver* m_receiver = nullptr;
    bool m_refuse = false;
    std::vector<uint32_t> m_passedOn;
};

}  // namespace platform
