// CUiTestDriver: drives a window's controls by name as a user would, for
// tests: the pointer and the keys go through the paint manager's event
// routing, so hit testing, hot and captured controls, focus and the order of
// notifications are the real ones.
#pragma once

#include <optional>
#include <string>

#include "uilib/PaintManagerUI.h"

namespace DuiLib {

class CUiTestDriver {
public:
    explicit CUiTestDriver(CPaintManagerUI& pm) : m_pm(pm) {}

    // The control of that name a user can reach: the first one shown, else
    // the first one (the pages of several devices share control names).
    CControlUI* Find(const std::string& name) const;
    template <class T>
    T* Find(const std::string& name) const {
        return dynamic_cast<T*>(Find(name));
    }

    // Moves onto the centre of the control, presses and releases the left
    // button there (with the kKey... modifiers of keyState held). False when
    // the control is missing, hidden or covered by another.
    bool Click(const std::string& name, uint16_t keyState = 0);
    // A click and a double click, as the window system reports them.
    bool DoubleClick(const std::string& name);
    // Presses and releases the right button on the control, which asks it
    // for its context menu.
    bool RightClick(const std::string& name, std::optional<UiPoint> offset = std::nullopt);

    // The pointer step by step. A point is the centre of the named control,
    // or the point at offset from its top-left corner.
    // Moves the pointer to the point (dragging what is pressed); false when
    // the control is missing or hidden.
    bool MoveTo(const std::string& name, std::optional<UiPoint> offset = std::nullopt);
    // Moves the pointer by dx, dy from where it is.
    void MoveBy(int dx, int dy);
    // Moves to the point and presses the left button there; false as Click.
    bool Press(const std::string& name, std::optional<UiPoint> offset = std::nullopt);
    // Releases the left button where the pointer is.
    void Release();

    // Picks an item of a combo or list as the user would.
    bool SelectItem(const std::string& name, int index);
    // Gives the control the focus and types the text into it.
    bool TypeText(const std::string& name, const std::string& text);
    bool PressKey(uint32_t key, uint16_t keyState = 0);
    bool Focus(const std::string& name);
    // Moves the focus as the Tab key does.
    void MoveFocus(bool forward = true);
    // Delivers the control's timer now; false when it has no such timer.
    bool FireTimer(const std::string& name, UINT id);
    bool RenderPng(const std::string& path) { return m_pm.RenderToPng(path); }

    // The paint manager of a shown window of the class (for example an open
    // "MenuWnd"); nullptr when none is shown.
    static CPaintManagerUI* FindShownWindow(const std::string& windowClass);
    // Clicks the named item of the open menu; false when no menu is shown or
    // the item cannot be clicked.
    static bool ClickMenuItem(const std::string& name);
    // Runs the event loop for a while (posted notifications, timers).
    static void ProcessEvents(int ms = 0);

private:
    // The point of the control; false when it is missing or hidden.
    bool PointOn(CControlUI* control, std::optional<UiPoint> offset, UiPoint& pt);
    // The point of the control when it is the control (or inside it) that
    // the point hits.
    bool HitPoint(const std::string& name, std::optional<UiPoint> offset, UiPoint& pt);
    // Moves the pointer to the point of the control; false when the point
    // is not on the control.
    bool Reach(const std::string& name, std::optional<UiPoint> offset, uint16_t keyState);

    CPaintManagerUI& m_pm;
    UiPoint m_pointer{};
};

}  // namespace DuiLib
