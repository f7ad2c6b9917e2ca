/*
 * Installs and removes the input capture of CDeviceHook, and sends each captured key or mouse
 * event to the target window as the registered message of the current mode. Install always calls
 * Remove first. It starts the platform's current input source only when keys or mouse buttons are
 * wanted. The source then calls OnKeyEvent and OnMouseEvent, which look up the mode's row in the
 * table given to SetMessages. Remove stops and drops the source and clears both flags; the
 * destructor calls it, so the source is stopped before the hook goes.
 */
#include "macro/DeviceHook.h"

#include "platform/Trace.h"

namespace macro {

CDeviceHook::~CDeviceHook() {
    Remove();
}

int CDeviceHook::Install(int mode, const DuiLib::HWND& target, bool withKeyboardHook,
                         bool withLibrary) {
    // Removing first means the old source is stopped before a new one starts, and a failed start
    // leaves both flags false.
    Remove();
    // With neither capture asked for, no source is started, yet mode and target are still recorded
    // and 1 is returned.
    if (withKeyboardHook || withLibrary) {
        std::shared_ptr<platform::InputSource> source = platform::CurrentInputSource();
        if (!source || !source->Start(*this)) {
            platform::Trace("输入钩子安装失败");
            return 0;
        }
        m_source = std::move(source);
    }
    m_keyboard = withKeyboardHook;
    m_library = withLibrary;
    m_mode = mode;
    m_target = target;
    return 1;
}

void CDeviceHook::Remove() {
    if (m_source) {
        m_source->Stop();
        m_source.reset();
    }
    m_keyboard = false;
    m_library = false;
}

// Linear search: the first row with the mode wins, and nullptr comes back when no row has it (mode
// 0 after construction, for one).
const HookModeMessages* CDeviceHook::MessagesOfMode() const {
    for (const HookModeMessages& row : m_messages) {
        if (row.mode == m_mode) {
            return &row;
        }
    }
    return nullptr;
}

void CDeviceHook::OnKeyEvent(uint32_t message, const platform::KeyHookRecord& record) {
    const HookModeMessages* messages = MessagesOfMode();
    // Dropped when the keyboard flag is off, the mode has no row, or its keyboard message is 0
    // (the mode sends none).
    if (!m_keyboard || messages == nullptr || messages->keyboardMessage == 0) {
        return;
    }
    // SendMessage returns only after the target has handled the message, which is why lParam may
    // point at the callback's record.
    DuiLib::SendMessage(m_target, messages->keyboardMessage, message,
                        reinterpret_cast<DuiLib::LPARAM>(&record));
}

void CDeviceHook::OnMouseEvent(uint32_t message, const platform::MouseHookRecord& record) {
    const HookModeMessages* messages = MessagesOfMode();
    // Mouse events are gated by the library flag; there is no separate mouse flag.
    if (!m_library || messages == nullptr || messages->mouseMessage == 0) {
        return;
    }
    DuiLib::SendMessage(m_target, messages->mouseMessage, message,
                        reinterpret_cast<DuiLib::LPARAM>(&record));
}

}  // namespace macro
