/*
 * Builds and places the pop-up list of a combo. Show creates a frameless popup host widget with
 * its own paint manager, moves each item of the owning combo into a vertical layout that does not
 * own them, and adds up the visible item heights to size the list. Place then puts the window
 * below or above the combo and shrinks it to the room on the screen. Release hands each item back
 * to the owner's manager and hides the widget; m_released makes it run once, and the destructor
 * calls it before tearing down the root and the widget. Scroll forwards wheel steps to the
 * layout's line scrolling.
 */
#include "uilib/ComboWnd.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <climits>

#include "uilib/ComboUI.h"
#include "uilib/UiHostWidget.h"
#include "uilib/VerticalLayoutUI.h"

namespace DuiLib {

CComboWnd::CComboWnd(CComboUI* owner) : m_pOwner(owner) {}

CComboWnd::~CComboWnd() {
    // Release empties the layout first, so the combo's items are no longer its children when the
    // root is detached and deleted.
    Release();
    m_pm.DetachAndDeleteRoot();
    delete m_widget;
}

void CComboWnd::Show() {
    CPaintManagerUI* ownerManager = m_pOwner->GetManager();
    // Qt::Popup makes the widget hide on a click outside it, which runs the hide handler set
    // below.
    m_widget = new CUiHostWidget(&m_pm, nullptr, Qt::Popup | Qt::FramelessWindowHint);
    m_pm.Init(m_widget, "ComboWnd");
    // Uses 96 DPI when the combo has no manager, so ScaleValue still has a base.
    m_pm.SetDPI(ownerManager != nullptr ? ownerManager->GetDPI() : 96);

    m_pLayout = new CVerticalLayoutUI();
    // Autodestroy is off because the items belong to the combo; removing them from this layout
    // must not delete them.
    m_pLayout->SetAutoDestroy(false);
    m_pLayout->EnableScrollBar(true);
    m_pLayout->SetBkColor(m_pOwner->GetDropBoxBkColor());
    m_pLayout->SetBorderColor(0xFF2F343D);
    m_pLayout->SetBorderSize(1);
    m_pLayout->SetInset({1, 1, 1, 1});
    // Starts at 2 for the one-pixel top and bottom inset. Example: three visible items of 24 give
    // 2 + 72 = 74.
    int contentHeight = 2;
    for (int i = 0; i < m_pOwner->GetCount(); ++i) {
        CControlUI* item = m_pOwner->GetItemAt(i);
        m_pLayout->Add(item);
        if (item->IsVisible()) {
            int cy = item->EstimateSize({0, 0}).cy;
            // An item whose estimate is 0 or less counts as the list's nItemHeight; hidden items
            // are added but add no height.
            contentHeight += cy > 0 ? cy : m_pOwner->GetListInfo()->nItemHeight;
        }
    }
    m_pm.AttachDialog(m_pLayout);

    // Place scales with m_pm, so it must come after the DPI is set.
    Place(ownerManager, contentHeight);
    // Closing the pop-up by a click outside it ends the drop-down, later, so
    // the widget is not deleted inside its own event.
    CComboUI* owner = m_pOwner;
    m_widget->SetHideHandler(
        [owner] { QTimer::singleShot(0, [owner] { owner->CloseDropDown(); }); });
    m_widget->show();
}

void CComboWnd::Place(CPaintManagerUI* ownerManager, int contentHeight) {
    const UiRect& rc = m_pOwner->GetPos();
    UiSize box = m_pOwner->GetDropBoxSize();
    // A drop box width or height of 0 or less means the combo's width, or a 200 cap. Example:
    // content 74 with no box height gives 74; content 500 gives 200.
    int width = box.cx > 0 ? box.cx : rc.Width();
    int height = std::min(contentHeight, box.cy > 0 ? box.cy : 200);
    QWidget* host = ownerManager != nullptr ? ownerManager->GetHost() : nullptr;
    // Without a host widget there is no screen position to map, so the list is only sized and
    // placed at the origin.
    if (host == nullptr) {
        m_pm.SetClientSize(width, height);
        m_widget->setGeometry(0, 0, m_pm.ScaleValue(width), m_pm.ScaleValue(height));
        return;
    }
    QPoint top = host->mapToGlobal(
        QPoint(ownerManager->ScaleValue(rc.left), ownerManager->ScaleValue(rc.top)));
    QPoint below = host->mapToGlobal(
        QPoint(ownerManager->ScaleValue(rc.left), ownerManager->ScaleValue(rc.bottom)));
    // Keep the list on the combo's screen: below the combo when it fits or
    // when there is more room below than above, otherwise above it.
    QScreen* screen = QGuiApplication::screenAt(below);
    if (screen == nullptr) {
        screen = host->screen();
    }
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
    // With no usable screen area, room below is unbounded and room above is zero, so the list
    // opens below at full height.
    const int roomBelow = area.isEmpty() ? INT_MAX : area.bottom() + 1 - below.y();
    const int roomAbove = area.isEmpty() ? 0 : top.y() - area.top();
    int scaled = m_pm.ScaleValue(height);
    // Example: list 300, room below 200, room above 500 opens above; with room above 150 it stays
    // below and shrinks.
    const bool above = scaled > roomBelow && roomAbove > roomBelow;
    const int room = above ? roomAbove : roomBelow;
    if (scaled > room && room > 0) {
        // Shrinks the unscaled height by the ratio of room to scaled height, at least 1, then
        // clamps the rescaled value to room in case rounding went over. Example at 2x: height 150,
        // scaled 300, room 200 gives height 100 and scaled 200.
        height = std::max(1, height * room / scaled);
        scaled = std::min(m_pm.ScaleValue(height), room);
    }
    m_pm.SetClientSize(width, height);
    // Above the combo, the list's bottom edge meets the combo's top.
    const int y = above ? top.y() - scaled : below.y();
    m_widget->setGeometry(below.x(), y, m_pm.ScaleValue(width), scaled);
}

void CComboWnd::Scroll(bool up) {
    // Before Show there is no layout to scroll.
    if (m_pLayout == nullptr) {
        return;
    }
    if (up) {
        m_pLayout->LineUp();
    } else {
        m_pLayout->LineDown();
    }
}

void CComboWnd::Release() {
    // Runs once, since the destructor calls it again after the combo may already have done so.
    if (m_released) {
        return;
    }
    m_released = true;
    if (m_pLayout != nullptr) {
        // The layout does not own the items, so RemoveAll only detaches them.
        m_pLayout->RemoveAll();
    }
    CPaintManagerUI* ownerManager = m_pOwner->GetManager();
    for (int i = 0; i < m_pOwner->GetCount(); ++i) {
        // init is false, so handing an item back does not run its DoInit.
        m_pOwner->GetItemAt(i)->SetManager(ownerManager, m_pOwner, false);
    }
    if (m_widget != nullptr) {
        // Cleared before hiding so this hide does not run the handler that schedules
        // CloseDropDown.
        m_widget->SetHideHandler(nullptr);
        m_widget->hide();
    }
}

}  // namespace DuiLib
