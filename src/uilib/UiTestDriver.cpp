/*
 * Drives a paint manager as a user would. Named controls are located, their point is computed
 * after a layout update, and the pointer is moved there with OnMouseMove before button, key or
 * char calls go to the manager, so the manager's own hit testing decides who receives them. The
 * driver remembers the last pointer position, so Press, MoveTo or MoveBy, then Release make a
 * drag. Static helpers find shown host windows by class name and run the Qt event loop for a
 * while.
 */
#include "uilib/UiTestDriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>

#include "uilib/ListOwnerUI.h"
#include "uilib/UiHostWidget.h"

namespace DuiLib {

CControlUI* CUiTestDriver::Find(const std::string& name) const {
    // First it looks for a visible control of that name anywhere in the tree; otherwise it falls
    // back to the manager's name lookup, which may return a hidden control. An empty name skips
    // the tree search.
    if (CControlUI* root = m_pm.GetRoot(); root != nullptr && !name.empty()) {
        if (CControlUI* shown = root->FindControl(
                [&name](CControlUI* c) { return c->GetName() == name && c->IsVisible(); },
                UIFIND_ALL)) {
            return shown;
        }
    }
    return m_pm.FindControl(name);
}

bool CUiTestDriver::PointOn(CControlUI* control, std::optional<UiPoint> offset, UiPoint& pt) {
    if (control == nullptr || !control->IsVisible()) {
        return false;
    }
    // The layout is brought up to date so GetPos gives the control's current place.
    m_pm.UpdateLayout();
    const UiRect& rc = control->GetPos();
    // The centre uses integer division: rect 10,20,31,40 gives 20,30. An offset of 5,5 gives
    // 15,25.
    pt = offset ? UiPoint{rc.left + offset->x, rc.top + offset->y}
                : UiPoint{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    return true;
}

bool CUiTestDriver::HitPoint(const std::string& name, std::optional<UiPoint> offset, UiPoint& pt) {
    CControlUI* control = Find(name);
    if (!PointOn(control, offset, pt)) {
        return false;
    }
    // The control under the point must be the control or one of its children.
    for (CControlUI* hit = m_pm.FindControl(pt); hit != nullptr; hit = hit->GetParent()) {
        if (hit == control) {
            return true;
        }
    }
    return false;
}

bool CUiTestDriver::MoveTo(const std::string& name, std::optional<UiPoint> offset) {
    UiPoint pt;
    if (!PointOn(Find(name), offset, pt)) {
        return false;
    }
    m_pointer = pt;
    // This checks only that the control is shown, not that the point hits it, and no keys are
    // held.
    m_pm.OnMouseMove(m_pointer, 0);
    return true;
}

void CUiTestDriver::MoveBy(int dx, int dy) {
    m_pointer = {m_pointer.x + dx, m_pointer.y + dy};
    m_pm.OnMouseMove(m_pointer, 0);
}

bool CUiTestDriver::Reach(const std::string& name, std::optional<UiPoint> offset,
                          uint16_t keyState) {
    UiPoint pt;
    if (!HitPoint(name, offset, pt)) {
        return false;
    }
    m_pointer = pt;
    m_pm.OnMouseMove(m_pointer, keyState);
    return true;
}

bool CUiTestDriver::Press(const std::string& name, std::optional<UiPoint> offset) {
    if (!Reach(name, offset, 0)) {
        return false;
    }
    m_pm.OnButtonDown(m_pointer, 0);
    return true;
}

void CUiTestDriver::Release() {
    m_pm.OnButtonUp(m_pointer, 0);
}

bool CUiTestDriver::Click(const std::string& name, uint16_t keyState) {
    if (!Reach(name, std::nullopt, keyState)) {
        return false;
    }
    m_pm.OnButtonDown(m_pointer, keyState);
    m_pm.OnButtonUp(m_pointer, keyState);
    return true;
}

bool CUiTestDriver::DoubleClick(const std::string& name) {
    if (!Click(name)) {
        return false;
    }
    // The sequence is down, up, double click, then up again.
    m_pm.OnDoubleClick(m_pointer, 0);
    Release();
    return true;
}

bool CUiTestDriver::RightClick(const std::string& name, std::optional<UiPoint> offset) {
    if (!Reach(name, offset, 0)) {
        return false;
    }
    m_pm.OnRButtonDown(m_pointer, 0);
    m_pm.OnRButtonUp(m_pointer, 0);
    return true;
}

bool CUiTestDriver::SelectItem(const std::string& name, int index) {
    CControlUI* control = Find(name);
    auto* owner = dynamic_cast<IListOwnerUI*>(control);
    if (owner == nullptr || !control->IsVisible() || !control->IsEnabled()) {
        return false;
    }
    // Success requires the selection to actually be at index afterwards, so a selection the list
    // refuses returns false.
    return owner->SelectItem(index, true, true) && owner->GetCurSel() == index;
}

bool CUiTestDriver::TypeText(const std::string& name, const std::string& text) {
    if (!Focus(name)) {
        return false;
    }
    // One character at a time, as keys arrive.
    QString chars = QString::fromStdString(text);
    for (qsizetype i = 0; i < chars.size(); ++i) {
        // A surrogate pair is sent as one OnChar, so a character outside the basic plane arrives
        // whole as two UTF-16 units.
        QString one = chars.mid(i, chars.at(i).isHighSurrogate() ? 2 : 1);
        if (one.size() == 2) {
            ++i;
        }
        m_pm.OnChar(one.toStdString(), 0);
    }
    return true;
}

bool CUiTestDriver::PressKey(uint32_t key, uint16_t keyState) {
    return m_pm.OnKeyDown(key, keyState);
}

bool CUiTestDriver::Focus(const std::string& name) {
    CControlUI* control = Find(name);
    if (control == nullptr || !control->IsVisible() || !control->IsEnabled()) {
        return false;
    }
    m_pm.SetFocus(control);
    // True only when the manager kept the focus on the control.
    return m_pm.GetFocus() == control;
}

void CUiTestDriver::MoveFocus(bool forward) {
    m_pm.SetNextTabControl(forward);
}

bool CUiTestDriver::FireTimer(const std::string& name, UINT id) {
    return m_pm.FireTimer(Find(name), id);
}

CPaintManagerUI* CUiTestDriver::FindShownWindow(const std::string& windowClass) {
    const QString name = QString::fromStdString(windowClass);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* host = dynamic_cast<CUiHostWidget*>(widget);
        // Only hosts still attached to a manager and visible count. The object name is the window
        // class name set when the window was created.
        if (host != nullptr && host->GetManager() != nullptr && widget->objectName() == name &&
            widget->isVisible()) {
            return host->GetManager();
        }
    }
    return nullptr;
}

bool CUiTestDriver::ClickMenuItem(const std::string& name) {
    CPaintManagerUI* menu = FindShownWindow("MenuWnd");
    // A temporary driver on the menu's manager, whose pointer starts at 0,0 before Click moves it.
    return menu != nullptr && CUiTestDriver(*menu).Click(name);
}

void CUiTestDriver::ProcessEvents(int ms) {
    QElapsedTimer timer;
    timer.start();
    // The do-while processes events at least once even for ms 0. Each pass processes for at most 5
    // ms, and when ms is positive it sleeps 1 ms between passes.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (ms > 0) {
            QThread::msleep(1);
        }
    } while (timer.elapsed() < ms);
}

}  // namespace DuiLib
