// The update side of the settings window: the list of the devices and the
// program with their update state. The window's opener supplies it; the
// window hands it its controls, its notifications and messages, the
// language change, and its end.
#pragma once

#include "uilib/UiEvent.h"
#include "uilib/WindowWnd.h"

namespace ui {

class ISetWndUpdateSide {
public:
    virtual ~ISetWndUpdateSide() = default;
    // The window's controls are built: the side fills its list and starts
    // asking.
    virtual void Start(DuiLib::CWindowWnd& window) = 0;
    // True when the side took the notification.
    virtual bool Notify(DuiLib::TNotifyUI& msg) = 0;
    // A message to the window; true when the side took it.
    virtual bool HandleMessage(DuiLib::UINT msg, DuiLib::WPARAM wParam, DuiLib::LPARAM lParam) = 0;
    // The texts are in another language now.
    virtual void Retranslate() = 0;
    // The window goes: every request is cancelled and the side's worker
    // has ended when this returns.
    virtual void Stop() = 0;
};

}  // namespace ui
