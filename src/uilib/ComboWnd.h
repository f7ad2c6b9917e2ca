// CComboWnd: the drop-down list of a combo, a pop-up window that borrows the
// combo's items while it is open and gives them back when it closes.
#pragma once

#include "uilib/PaintManagerUI.h"

namespace DuiLib {

class CComboUI;
class CUiHostWidget;
class CVerticalLayoutUI;

class CComboWnd {
public:
    explicit CComboWnd(CComboUI* owner);
    ~CComboWnd();
    CComboWnd(const CComboWnd&) = delete;
    CComboWnd& operator=(const CComboWnd&) = delete;

    // Shows the list below the combo, or above it when the screen has more
    // room there; a list taller than the room scrolls.
    void Show();
    // One wheel step of the list.
    void Scroll(bool up);
    // Gives the items back; the combo deletes the window afterwards.
    void Release();
    CPaintManagerUI& GetPaintManager() { return m_pm; }

private:
    void Place(CPaintManagerUI* ownerManager, int contentHeight);

    CComboUI* m_pOwner;
    CPaintManagerUI m_pm;
    CUiHostWidget* m_widget = nullptr;
    CVerticalLayoutUI* m_pLayout = nullptr;
    bool m_released = false;
};

}  // namespace DuiLib
