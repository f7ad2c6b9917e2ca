/*
 * Implements the list-owner side that combo and list share. An added item gets this control as its
 * owner and a fresh index. The selected index follows its item as items are added and removed.
 * Attributes whose names start with "item" fill the shared TListInfoUI, which the items read when
 * they paint. Attributes are looked up in a static table first, and any name not in the table goes
 * on to the base control.
 */
#include "uilib/ListOwnerBase.h"

#include "uilib/AttributeTable.h"
#include "uilib/ContainerUI.h"
#include "uilib/RenderEngine.h"
#include "uilib/VerticalLayoutUI.h"

namespace DuiLib {
namespace {

void SetItemAlign(TListInfoUI& info, const std::string& v) {
    // Both horizontal alignment bits are cleared first, so a later value replaces an earlier one.
    // Any value other than center or right leaves the text left-aligned.
    info.uTextStyle &= ~(DT_CENTER | DT_RIGHT);
    if (EqualsNoCase(v, "center")) {
        info.uTextStyle |= DT_CENTER;
    } else if (EqualsNoCase(v, "right")) {
        info.uTextStyle |= DT_RIGHT;
    }
}

using Info = TListInfoUI;

const AttributeTable<Info>& ListInfoAttributes() {
    // The table is built once, on first use. Each entry writes its parsed value into one
    // TListInfoUI field.
    static const AttributeTable<Info> table = {
        {"itemfont", [](Info& i, const std::string& v) { i.nFont = ParseInt(v, -1); }},
        {"itemheight", [](Info& i, const std::string& v) { i.nItemHeight = ParseInt(v, 28); }},
        {"itemalign", SetItemAlign},
        {"itemtextpadding", [](Info& i, const std::string& v) { i.rcTextPadding = ParseRect(v); }},
        {"itemtextcolor",
         [](Info& i, const std::string& v) { i.dwTextColor = ParseColorValue(v); }},
        {"itembkcolor", [](Info& i, const std::string& v) { i.dwBkColor = ParseColorValue(v); }},
        {"itemselectedtextcolor",
         [](Info& i, const std::string& v) { i.dwSelectedTextColor = ParseColorValue(v); }},
        {"itemselectedbkcolor",
         [](Info& i, const std::string& v) { i.dwSelectedBkColor = ParseColorValue(v); }},
        {"itemhottextcolor",
         [](Info& i, const std::string& v) { i.dwHotTextColor = ParseColorValue(v); }},
        {"itemhotbkcolor",
         [](Info& i, const std::string& v) { i.dwHotBkColor = ParseColorValue(v); }},
        {"itemdisabledtextcolor",
         [](Info& i, const std::string& v) { i.dwDisabledTextColor = ParseColorValue(v); }},
        {"itemhotimage", [](Info& i, const std::string& v) { i.sHotImage = v; }},
        {"itemselectedimage", [](Info& i, const std::string& v) { i.sSelectedImage = v; }},
    };
    return table;
}

}  // namespace

template <class Base>
IListItemUI* CListOwnerBase<Base>::ItemAt(int index) const {
    return dynamic_cast<IListItemUI*>(this->GetItemAt(index));
}

template <class Base>
void CListOwnerBase<Base>::Reindex(int from) {
    // Only the indexes from the changed position to the end shift, so only those are renewed.
    // Items before from keep their indexes.
    for (int i = from; i < this->GetCount(); ++i) {
        if (IListItemUI* item = ItemAt(i)) {
            item->SetIndex(i);
        }
    }
}

template <class Base>
bool CListOwnerBase<Base>::AddAt(CControlUI* control, int index) {
    // When the base refuses the control, no owner, index or selection changes.
    if (!Base::AddAt(control, index)) {
        return false;
    }
    auto* added = dynamic_cast<IListItemUI*>(control);
    if (added != nullptr) {
        added->SetOwner(this);
    }
    // Items at index and after moved down by one. For example, inserting at 2 into five items
    // renumbers positions 2 through 5.
    Reindex(index);
    if (m_iCurSel >= index && index < this->GetCount() - 1) {
        ++m_iCurSel;
    }
    if (added != nullptr && added->IsSelected()) {
        // An item built as selected becomes the selection.
        IListItemUI* previous = ItemAt(m_iCurSel);
        // The previous selection is unmarked with SelectMulti(false) before m_iCurSel moves to the
        // new item. The new item is not selected again, because it already reports selected.
        if (previous != nullptr && previous != added) {
            previous->SelectMulti(false);
        }
        m_iCurSel = index;
    }
    return true;
}

template <class Base>
bool CListOwnerBase<Base>::RemoveAt(int index, bool doNotDestroy) {
    if (!Base::RemoveAt(index, doNotDestroy)) {
        return false;
    }
    // Items after the removed one moved up, so renumbering starts at index. Removing the selected
    // item leaves no selection. Removing an item before it moves the selection up by one; for
    // example, with the selection at 4, removing item 1 gives 3.
    Reindex(index);
    if (index == m_iCurSel) {
        m_iCurSel = -1;
    } else if (index < m_iCurSel) {
        --m_iCurSel;
    }
    return true;
}

template <class Base>
void CListOwnerBase<Base>::RemoveAll() {
    // No item remains, so the selection becomes -1.
    m_iCurSel = -1;
    Base::RemoveAll();
}

template <class Base>
bool CListOwnerBase<Base>::SetAttribute(const std::string& name, const std::string& value) {
    // The owner's item attributes are tried first. Names not in that table go to the base control.
    return ApplyAttribute(ListInfoAttributes(), m_ListInfo, name, value) ||
           Base::SetAttribute(name, value);
}

template <class Base>
bool CListOwnerBase<Base>::SelectByKey(const TEventUI& event, bool takeFocus) {
    // Only key-down events can move the selection. Anything else returns false, so the caller goes
    // on to handle the event.
    if (event.Type != UIEVENT_KEYDOWN) {
        return false;
    }
    // Up stops at the first item and Down at the last; at either end the key is not consumed. With
    // no selection (-1), Up does nothing and Down selects item 0.
    if (event.chKey == kVkUp && m_iCurSel > 0) {
        SelectItem(m_iCurSel - 1, takeFocus);
        return true;
    }
    if (event.chKey == kVkDown && m_iCurSel + 1 < this->GetCount()) {
        SelectItem(m_iCurSel + 1, takeFocus);
        return true;
    }
    return false;
}

// The two kinds of owner the library has.
template class CListOwnerBase<CContainerUI>;
// The template members are defined in this file, so only these two instantiated bases can be used.
template class CListOwnerBase<CVerticalLayoutUI>;

}  // namespace DuiLib
