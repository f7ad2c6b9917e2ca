// The states a control shows, the pointer shapes it asks for, and the steps of
// the one pointer state machine every hovered or pressed control shares (see
// CControlUI::TrackPointer).
#pragma once

namespace DuiLib {

// Control states of m_uButtonState.
enum UiControlState {
    UISTATE_FOCUSED = 0x01,
    UISTATE_SELECTED = 0x02,
    UISTATE_DISABLED = 0x04,
    UISTATE_HOT = 0x08,
    UISTATE_PUSHED = 0x10,
    UISTATE_READONLY = 0x20,
    UISTATE_CAPTURED = 0x40,
};

// Pointer shapes a control asks for while the pointer is over it.
enum UiCursor { kCursorArrow = 0, kCursorHand, kCursorIBeam, kCursorSizeWE, kCursorSizeNS };

// What a pointer event did to a control's hot, pushed and captured states.
enum class PointerStep {
    kOther,      // not a pointer event the machine follows
    kUnchanged,  // a pointer event that changed nothing (a move while free, a disabled control)
    kEntered,    // the pointer came over the enabled control: hot
    kLeft,       // the pointer left the hot control
    kPressed,    // pressed or double-clicked on the enabled control: pushed and captured
    kDragged,    // moved while captured
    kReleased,   // released while captured, away from the control
    kClicked,    // released while captured, over the control
};

// How the pushed state follows a captured pointer: a button looks pushed only
// while the pointer is over it (releasing elsewhere is no click); a drag (a
// slider's thumb) stays pushed until the release.
enum class PressStyle { kButton, kDrag };

}  // namespace DuiLib
