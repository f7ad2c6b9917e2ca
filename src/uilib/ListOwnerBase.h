// CListOwnerBase: what every list-like control shares over the container it is
// built on (CComboUI over a plain container, CListUI over a vertical layout).
// It owns its items (it is their owner and keeps their indexes), keeps the
// selected index on the same item as items come and go (an item built as
// selected becomes the selection), and reads the attributes that give its
// items their look ("itemfont", "itemtextcolor", "itemhotbkcolor", ...).
#pragma once

#include <string>

#include "uilib/ListOwnerUI.h"

namespace DuiLib {

template <class Base>
class CListOwnerBase : public Base, public IListOwnerUI {
public:
    bool AddAt(CControlUI* control, int index) override;
    bool RemoveAt(int index, bool doNotDestroy = false) override;
    void RemoveAll() override;
    bool SetAttribute(const std::string& name, const std::string& value) override;

    TListInfoUI* GetListInfo() override { return &m_ListInfo; }
    int GetCurSel() const override { return m_iCurSel; }

protected:
    // The item at index, or nullptr when there is none or it is no list item.
    IListItemUI* ItemAt(int index) const;
    // Up and Down select the item above or below the selection; false for
    // other events.
    bool SelectByKey(const TEventUI& event, bool takeFocus);

    TListInfoUI m_ListInfo;
    int m_iCurSel = -1;

private:
    void Reindex(int from);
};

}  // namespace DuiLib
