// CDeviceHook: the input hook of the main window. While installed it hands
// every key press and release (the keyboard hook) and every mouse button
// (in place of the maker's hook library) to the target window as the
// registered message of its mode, sent and handled before the event goes on:
// wParam is the key or mouse message, lParam points to the hook record,
// valid only during the handling. All keys but the three lock keys are
// withheld from the application while the keyboard hook is installed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/InputCapture.h"
#include "uilib/WindowChannel.h"

namespace macro {

// Hook modes and who uses them.
constexpr int kHookSingleKey = 1;      // the key assignment editor's key field
constexpr int kHookHitKey = 2;         // no user
constexpr int kHookMacroAppend = 4;    // recording at the end of the macro
constexpr int kHookMacroBefore = 8;    // recording before the selected event
constexpr int kHookMacroAfter = 16;    // recording after the selected event
constexpr int kHookMacroReplace = 32;  // replacing the key of the selected event
constexpr int kHookMouseSingleKey = 256;
constexpr int kHookMouseHitKey = 512;
constexpr int kHookMouseMacro = 1024;

// The registered messages of one mode: the keyboard hook's and the mouse's
// (0 where the mode sends none).
struct HookModeMessages {
    int mode;
    uint32_t keyboardMessage;
    uint32_t mouseMessage;
};

class CDeviceHook : private platform::IInputReceiver {
public:
    CDeviceHook() = default;
    ~CDeviceHook() override;
    CDeviceHook(const CDeviceHook&) = delete;
    CDeviceHook& operator=(const CDeviceHook&) = delete;

    // The message numbers of the modes (the program registers them by name).
    void SetMessages(std::vector<HookModeMessages> messages) { m_messages = std::move(messages); }

    // Removes what is installed, then captures for target in mode: keys when
    // withKeyboardHook, mouse buttons when withLibrary. 0 when the capture
    // cannot start (nothing is installed then), else 1.
    int Install(int mode, const DuiLib::HWND& target, bool withKeyboardHook, bool withLibrary);
    void Remove();

    int Mode() const { return m_mode; }
    bool KeyboardHookInstalled() const { return m_keyboard; }
    bool LibraryInstalled() const { return m_library; }

private:
    void OnKeyEvent(uint32_t message, const platform::KeyHookRecord& record) override;
    void OnMouseEvent(uint32_t message, const platform::MouseHookRecord& record) override;
    const HookModeMessages* MessagesOfMode() const;

    std::vector<HookModeMessages> m_messages;
    std::shared_ptr<platform::InputSource> m_source;
    DuiLib::HWND m_target;
    int m_mode = 0;
    bool m_keyboard = false;
    bool m_library = false;
};

}  // namespace macro
