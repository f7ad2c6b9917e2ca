// CListUI: a scrolling column of list items with one selected item (or several
// with multiple selection). Selecting raises "itemselect" with the new index
// in wParam and the old one in lParam; the items raise "itemclick" and
// "itemactivate" themselves.
#pragma once

#include "uilib/ListOwnerBase.h"
#include "uilib/VerticalLayoutUI.h"

namespace DuiLib {

class CListUI : public CListOwnerBase<CVerticalLayoutUI> {
public:
    CListUI();

    std::string GetClass() const override { return "List"; }
    void* GetInterface(const std::string& name) override;

    bool SelectItem(int index, bool takeFocus = false, bool triggerEvent = true) override;
    bool SelectMultiItem(int index, bool takeFocus = false) override;
    bool UnSelectItem(int index) override;
    bool IsMultiSelect() const override { return m_bMultiSelect; }
    void SetMultiSelect(bool multi) { m_bMultiSelect = multi; }
    std::vector<int> GetSelectedItems() const;
    void EnsureVisible(int index);

    void DoEvent(TEventUI& event) override;
    bool SetAttribute(const std::string& name, const std::string& value) override;

private:
    bool m_bMultiSelect = false;
};

}  // namespace DuiLib
