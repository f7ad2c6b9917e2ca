/*
 * Implements the list control: a vertical layout with a vertical scroll bar. SelectItem makes a
 * single selection. When multiselect is on, SelectMultiItem toggles items one by one. Up and Down
 * are handled before the layout sees the event, and selecting an item scrolls it into view.
 */
#include "uilib/ListUI.h"

#include "uilib/AttributeTable.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/RenderEngine.h"
#include "uilib/ScrollBarUI.h"

namespace DuiLib {
namespace {

const AttributeTable<CListUI>& ListAttributes() {
    static const AttributeTable<CListUI> table = {
        {"multiselect", [](CListUI& c, const std::string& v) { c.SetMultiSelect(ParseBool(v)); }},
    };
    return table;
}

}  // namespace

CListUI::CListUI() {
    // The scroll bar is turned on at construction, so EnsureVisible has a bar to move.
    EnableScrollBar(true);
}

void* CListUI::GetInterface(const std::string& name) {
    // "IListOwner" also resolves to this object, so code that holds only the control can reach the
    // owner interface.
    if (name == "List" || name == "IListOwner") {
        return this;
    }
    return CVerticalLayoutUI::GetInterface(name);
}

bool CListUI::SelectItem(int index, bool takeFocus, bool triggerEvent) {
    // Selecting the current index again does nothing and raises no event.
    if (index == m_iCurSel) {
        return true;
    }
    int old = m_iCurSel;
    // Every other selected item is cleared first, so a multi-selection collapses to one item. With
    // index -1 this clears all items and leaves no selection.
    for (int i = 0; i < GetCount(); ++i) {
        IListItemUI* item = ItemAt(i);
        if (item != nullptr && i != index && item->IsSelected()) {
            item->SelectMulti(false);
        }
    }
    if (index < 0) {
        m_iCurSel = -1;
        return true;
    }
    IListItemUI* item = ItemAt(index);
    // Targets that are hidden, disabled or not list items are refused. By this point the other
    // items have already been cleared.
    if (item == nullptr || !item->AsControl()->IsVisible() || !item->AsControl()->IsEnabled()) {
        return false;
    }
    m_iCurSel = index;
    item->Select(true, triggerEvent);
    // The newly selected item is scrolled into view. When takeFocus is set, as it is for key
    // navigation, the item also takes focus, so the next keys go to it.
    EnsureVisible(index);
    if (takeFocus) {
        item->AsControl()->SetFocus();
    }
    if (triggerEvent && m_pManager != nullptr) {
        // wParam carries the new index and lParam the old one, which is -1 when nothing was
        // selected.
        m_pManager->SendNotify(this, "itemselect", static_cast<WPARAM>(index),
                               static_cast<LPARAM>(old));
    }
    return true;
}

bool CListUI::SelectMultiItem(int index, bool takeFocus) {
    // Without multiselect, this call is a plain single selection.
    if (!m_bMultiSelect) {
        return SelectItem(index, takeFocus);
    }
    IListItemUI* item = ItemAt(index);
    if (item == nullptr) {
        return false;
    }
    item->SelectMulti(!item->IsSelected());
    // m_iCurSel names the toggled item while it is selected and becomes -1 when it is unselected,
    // even if other items stay selected.
    m_iCurSel = item->IsSelected() ? index : -1;
    if (m_pManager != nullptr) {
        m_pManager->SendNotify(this, "itemselect", static_cast<WPARAM>(index), 0);
    }
    return true;
}

bool CListUI::UnSelectItem(int index) {
    IListItemUI* item = ItemAt(index);
    if (item == nullptr) {
        return false;
    }
    item->SelectMulti(false);
    if (m_iCurSel == index) {
        m_iCurSel = -1;
    }
    return true;
}

std::vector<int> CListUI::GetSelectedItems() const {
    std::vector<int> selected;
    // Indexes are collected in ascending order.
    for (int i = 0; i < GetCount(); ++i) {
        IListItemUI* item = ItemAt(i);
        if (item != nullptr && item->IsSelected()) {
            selected.push_back(i);
        }
    }
    return selected;
}

void CListUI::EnsureVisible(int index) {
    CControlUI* control = GetItemAt(index);
    if (control == nullptr || m_pVerticalScrollBar == nullptr ||
        !m_pVerticalScrollBar->IsVisible()) {
        return;
    }
    // The list scrolls by the distance the item sticks out of the client area. An item whose top
    // is 10 above the client top scrolls up by 10; one whose bottom is 30 below scrolls down by
    // 30. An item already inside does not move.
    UiRect client = ClientRect();
    const UiRect& rc = control->GetPos();
    if (rc.top < client.top) {
        SetScrollPos(GetScrollPos() - (client.top - rc.top));
    } else if (rc.bottom > client.bottom) {
        SetScrollPos(GetScrollPos() + (rc.bottom - client.bottom));
    }
}

void CListUI::DoEvent(TEventUI& event) {
    // Keys are handled before the layout, so Up and Down select items instead of scrolling, and
    // key navigation also moves focus to the item.
    if (SelectByKey(event, true)) {
        return;
    }
    CVerticalLayoutUI::DoEvent(event);
}

bool CListUI::SetAttribute(const std::string& name, const std::string& value) {
    return ApplyAttribute(ListAttributes(), *this, name, value) ||
           CListOwnerBase::SetAttribute(name, value);
}

}  // namespace DuiLib
