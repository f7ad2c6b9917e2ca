/*
 * Implements a control that holds an ordered list of child controls: it lays them out (each child
 * gets the client rect less its padding, or its fixed offset when floating), paints them in list
 * order, walks them for finds and hit tests, and can own a vertical scroll bar. Children are
 * deleted with the container or on removal only when m_bAutoDestroy is set, while every removed
 * subtree is always passed to the manager's ReapObjects. Adding passes the manager, parent and
 * inherited visibility to the child, and each structural change calls NeedUpdate so the manager
 * lays out again later.
 */
#include "uilib/ContainerUI.h"

#include <QPainter>
#include <algorithm>

#include "uilib/AttributeTable.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ScrollBarUI.h"

namespace DuiLib {
namespace {

// Width of the strip taken off the client area's right edge while the bar is shown.
constexpr int kScrollBarWidth = 8;
// Pixels that one wheel step, LineUp or LineDown moves.
constexpr int kLineStep = 30;

const AttributeTable<CContainerUI>& ContainerAttributes() {
    // Built once on first use; SetAttribute tries these names before the base control's table.
    static const AttributeTable<CContainerUI> table = {
        {"inset", [](CContainerUI& c, const std::string& v) { c.SetInset(ParseRect(v)); }},
        {"childpadding",
         [](CContainerUI& c, const std::string& v) { c.SetChildPadding(ParseInt(v)); }},
        {"mousechild",
         [](CContainerUI& c, const std::string& v) { c.SetMouseChildEnabled(ParseBool(v)); }},
        {"vscrollbar",
         [](CContainerUI& c, const std::string& v) { c.EnableScrollBar(ParseBool(v)); }},
        {"autodestroy",
         [](CContainerUI& c, const std::string& v) { c.SetAutoDestroy(ParseBool(v)); }},
    };
    return table;
}

// Visits every control of the subtree, the root included, with UIFIND_ALL and a predicate that
// always returns false, so the search never stops early and each control reaches ReapObjects.
void ReapTree(CPaintManagerUI* manager, CControlUI* control) {
    if (manager == nullptr) {
        return;
    }
    control->FindControl(
        [manager](CControlUI* c) {
            manager->ReapObjects(c);
            return false;
        },
        UIFIND_ALL);
}

}  // namespace

CContainerUI::CContainerUI() = default;

CContainerUI::~CContainerUI() {
    // Children are deleted only with autodestroy; the scroll bar is always owned and deleted.
    for (CControlUI* item : m_items) {
        if (m_bAutoDestroy) {
            delete item;
        }
    }
    m_items.clear();
    delete m_pVerticalScrollBar;
}

void* CContainerUI::GetInterface(const std::string& name) {
    if (name == "Container" || name == "IContainer") {
        return this;
    }
    return CControlUI::GetInterface(name);
}

CControlUI* CContainerUI::GetItemAt(int index) const {
    if (index < 0 || index >= GetCount()) {
        return nullptr;
    }
    return m_items[static_cast<size_t>(index)];
}

int CContainerUI::GetItemIndex(CControlUI* control) const {
    auto it = std::find(m_items.begin(), m_items.end(), control);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

bool CContainerUI::SetItemIndex(CControlUI* control, int index) {
    int current = GetItemIndex(control);
    // The target must already be a valid slot; erase then insert moves the control there. Example:
    // A B C with A moved to 2 gives B C A.
    if (current < 0 || index < 0 || index >= GetCount()) {
        return false;
    }
    m_items.erase(m_items.begin() + current);
    m_items.insert(m_items.begin() + index, control);
    NeedUpdate();
    return true;
}

bool CContainerUI::Add(CControlUI* control) {
    return AddAt(control, GetCount());
}

bool CContainerUI::AddAt(CControlUI* control, int index) {
    // index may equal GetCount, which appends.
    if (control == nullptr || index < 0 || index > GetCount()) {
        return false;
    }
    m_items.insert(m_items.begin() + index, control);
    // With a manager the child is initialised through SetManager with init true; without one it
    // only learns its parent, and init comes later when the container's SetManager passes it down.
    if (m_pManager != nullptr) {
        control->SetManager(m_pManager, this, true);
    } else {
        control->SetManager(nullptr, this, false);
    }
    // A child added to a hidden container starts with its inherited visibility off.
    control->SetInternVisible(IsVisible());
    NeedUpdate();
    return true;
}

bool CContainerUI::Remove(CControlUI* control, bool doNotDestroy) {
    int index = GetItemIndex(control);
    // A control that is not a child gives false.
    return index >= 0 && RemoveAt(index, doNotDestroy);
}

bool CContainerUI::RemoveAt(int index, bool doNotDestroy) {
    CControlUI* control = GetItemAt(index);
    if (control == nullptr) {
        return false;
    }
    m_items.erase(m_items.begin() + index);
    // Reaped before any delete, and also when doNotDestroy keeps the control alive.
    ReapTree(m_pManager, control);
    if (!doNotDestroy && m_bAutoDestroy) {
        delete control;
    }
    NeedUpdate();
    Invalidate();
    return true;
}

void CContainerUI::RemoveAll() {
    // Swapped out first so m_items is already empty while the children are reaped and deleted.
    std::vector<CControlUI*> items;
    items.swap(m_items);
    for (CControlUI* item : items) {
        ReapTree(m_pManager, item);
        if (m_bAutoDestroy) {
            delete item;
        }
    }
    // The content is gone, so the scroll position goes back to the top.
    SetScrollPos(0);
    NeedUpdate();
    Invalidate();
}

void CContainerUI::SetInset(const UiRect& inset) {
    m_rcInset = inset;
    NeedUpdate();
}

void CContainerUI::SetChildPadding(int padding) {
    m_iChildPadding = padding;
    NeedUpdate();
}

void CContainerUI::EnableScrollBar(bool vertical) {
    // Enabling twice keeps the existing bar; disabling deletes it. A new bar starts hidden until
    // ProcessScrollBar finds overflow.
    if (vertical && m_pVerticalScrollBar == nullptr) {
        m_pVerticalScrollBar = new CScrollBarUI();
        m_pVerticalScrollBar->SetOwner(this);
        m_pVerticalScrollBar->SetManager(m_pManager, nullptr, false);
        m_pVerticalScrollBar->SetVisible(false);
    } else if (!vertical && m_pVerticalScrollBar != nullptr) {
        delete m_pVerticalScrollBar;
        m_pVerticalScrollBar = nullptr;
    }
    NeedUpdate();
}

int CContainerUI::GetScrollPos() const {
    return m_pVerticalScrollBar != nullptr ? m_pVerticalScrollBar->GetScrollPos() : 0;
}

int CContainerUI::GetScrollRange() const {
    return m_pVerticalScrollBar != nullptr ? m_pVerticalScrollBar->GetScrollRange() : 0;
}

void CContainerUI::SetScrollPos(int pos) {
    if (m_pVerticalScrollBar == nullptr) {
        return;
    }
    // Clamped to 0..range, and an unchanged position skips relayout and repaint. Example: range
    // 120 and pos 150 give 120.
    int clamped = std::clamp(pos, 0, m_pVerticalScrollBar->GetScrollRange());
    if (clamped == m_pVerticalScrollBar->GetScrollPos()) {
        return;
    }
    m_pVerticalScrollBar->SetScrollPos(clamped);
    NeedUpdate();
    Invalidate();
}

void CContainerUI::LineUp() {
    SetScrollPos(GetScrollPos() - kLineStep);
}

void CContainerUI::LineDown() {
    SetScrollPos(GetScrollPos() + kLineStep);
}

void CContainerUI::SetVisible(bool visible) {
    CControlUI::SetVisible(visible);
    // Children follow the container's resulting IsVisible rather than the argument, so they stay
    // hidden under a hidden ancestor.
    for (CControlUI* item : m_items) {
        item->SetInternVisible(IsVisible());
    }
}

void CContainerUI::SetInternVisible(bool visible) {
    CControlUI::SetInternVisible(visible);
    for (CControlUI* item : m_items) {
        item->SetInternVisible(IsVisible());
    }
}

void CContainerUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
    // Children first, then this control; the bar gets no parent and no init.
    for (CControlUI* item : m_items) {
        item->SetManager(manager, this, init);
    }
    if (m_pVerticalScrollBar != nullptr) {
        m_pVerticalScrollBar->SetManager(manager, nullptr, false);
    }
    CControlUI::SetManager(manager, parent, init);
}

UiRect CContainerUI::ClientRect() const {
    // Inset first, then the shown bar's strip. Example: item 0,0,200,100 with inset 1 gives
    // 1,1,199,99, and with the bar the right edge is 191.
    UiRect rc = m_rcItem.Deflate(m_rcInset);
    if (m_pVerticalScrollBar != nullptr && m_pVerticalScrollBar->IsVisible()) {
        rc.right -= kScrollBarWidth;
    }
    return rc;
}

// Fixed x and y are offsets from the container's top-left corner, not its client area, so inset
// and bar do not move floating children.
void CContainerUI::SetFloatPos(CControlUI* control) {
    UiPoint xy = control->GetFixedXY();
    int cx = control->GetFixedWidth();
    int cy = control->GetFixedHeight();
    UiRect rc{m_rcItem.left + xy.x, m_rcItem.top + xy.y, m_rcItem.left + xy.x + cx,
              m_rcItem.top + xy.y + cy};
    control->SetPos(rc, true);
}

// cyRequired is the height the content needs; the return is the offset to apply. Example: client
// height 100, content 250 shows the bar with range 150, and an old pos 200 becomes 150.
int CContainerUI::ProcessScrollBar(const UiRect& rc, int cyRequired) {
    if (m_pVerticalScrollBar == nullptr) {
        return 0;
    }
    int overflow = cyRequired - rc.Height();
    bool show = overflow > 0;
    if (show != m_pVerticalScrollBar->IsVisible()) {
        m_pVerticalScrollBar->SetVisible(show);
    }
    m_pVerticalScrollBar->SetScrollRange(std::max(0, overflow));
    m_pVerticalScrollBar->SetScrollPos(
        std::clamp(m_pVerticalScrollBar->GetScrollPos(), 0, std::max(0, overflow)));
    // The bar fills the right strip of the inset box, from its top to its bottom.
    UiRect bar{m_rcItem.right - m_rcInset.right - kScrollBarWidth, m_rcItem.top + m_rcInset.top,
               m_rcItem.right - m_rcInset.right, m_rcItem.bottom - m_rcInset.bottom};
    m_pVerticalScrollBar->SetPos(bar, true);
    return show ? m_pVerticalScrollBar->GetScrollPos() : 0;
}

// This base layout gives every non-floating visible child the same client rect; a fixed size only
// shrinks the child from its top-left corner, never grows it.
void CContainerUI::SetPos(const UiRect& rc, bool needInvalidate) {
    CControlUI::SetPos(rc, needInvalidate);
    UiRect client = ClientRect();
    for (CControlUI* item : m_items) {
        if (!item->IsVisible()) {
            continue;
        }
        if (item->IsFloat()) {
            SetFloatPos(item);
            continue;
        }
        const UiRect& pad = item->GetPadding();
        UiRect itemRc = client.Deflate(pad);
        if (item->GetFixedWidth() > 0) {
            itemRc.right = std::min(itemRc.right, itemRc.left + item->GetFixedWidth());
        }
        if (item->GetFixedHeight() > 0) {
            itemRc.bottom = std::min(itemRc.bottom, itemRc.top + item->GetFixedHeight());
        }
        item->SetPos(itemRc, needInvalidate);
    }
}

void CContainerUI::DoEvent(TEventUI& event) {
    // The wheel scrolls only while the bar is visible; otherwise the base passes wheel events on
    // to the parent. Any wParam other than kWheelUp scrolls down.
    if (event.Type == UIEVENT_SCROLLWHEEL && m_pVerticalScrollBar != nullptr &&
        m_pVerticalScrollBar->IsVisible()) {
        if (event.wParam == kWheelUp) {
            LineUp();
        } else {
            LineDown();
        }
        return;
    }
    CControlUI::DoEvent(event);
}

bool CContainerUI::SetAttribute(const std::string& name, const std::string& value) {
    return ApplyAttribute(ContainerAttributes(), *this, name, value) ||
           CControlUI::SetAttribute(name, value);
}

CControlUI* CContainerUI::FindControl(const FindProc& proc, unsigned flags) {
    // The visible and enabled filters prune the whole subtree.
    if ((flags & UIFIND_VISIBLE) != 0 && !IsVisible()) {
        return nullptr;
    }
    if ((flags & UIFIND_ENABLED) != 0 && !IsEnabled()) {
        return nullptr;
    }
    // Without hit testing the container is tested before its children; with it the bar comes
    // first, then the children, and the container last, so the innermost control under the point
    // wins.
    bool hitTest = (flags & UIFIND_HITTEST) != 0;
    if (!hitTest && proc(this)) {
        return this;
    }
    if (hitTest && m_pVerticalScrollBar != nullptr) {
        if (CControlUI* bar = m_pVerticalScrollBar->FindControl(proc, flags)) {
            return bar;
        }
    }
    // mousechild off hides the children from hit tests only.
    if (!hitTest || m_bMouseChildEnabled) {
        // Top first walks children last to first, the reverse of paint order, where later children
        // are drawn over earlier ones.
        if ((flags & UIFIND_TOP_FIRST) != 0) {
            for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
                if (CControlUI* found = (*it)->FindControl(proc, flags)) {
                    return found;
                }
            }
        } else {
            for (CControlUI* item : m_items) {
                if (CControlUI* found = item->FindControl(proc, flags)) {
                    return found;
                }
            }
        }
    }
    return hitTest && proc(this) ? this : nullptr;
}

void CContainerUI::DoPaint(HDC hDC, const UiRect& rcPaint) {
    UiRect area = rcPaint.Intersect(m_rcItem);
    if (area.IsEmpty()) {
        return;
    }
    // On the way to a control that covers rcPaint, nothing of this
    // container's own and none of its children before that one would show.
    CControlUI* through = m_pManager != nullptr ? m_pManager->GetCoverStep(this) : nullptr;
    // The container's own background, images and border are skipped whenever a cover step is
    // found.
    if (through == nullptr) {
        CControlUI::DoPaint(hDC, rcPaint);
    }
    if (!m_items.empty()) {
        UiRect client = m_rcItem.Deflate(m_rcInset);
        UiRect childArea = area.Intersect(client);
        bool scrolled = m_pVerticalScrollBar != nullptr && m_pVerticalScrollBar->IsVisible();
        // The clip to the client rect applies only while the bar is shown; save and restore keep
        // it from reaching the bar or siblings.
        if (scrolled) {
            hDC->save();
            hDC->setClipRect(QRect(client.left, client.top, client.Width(), client.Height()),
                             Qt::IntersectClip);
        }
        for (CControlUI* item : m_items) {
            // Children before the cover step are skipped; from it on, painting goes on as usual.
            if (through != nullptr) {
                if (item != through) {
                    continue;
                }
                through = nullptr;
            }
            if (!item->IsVisible()) {
                continue;
            }
            // Floating children may stick out of the client area.
            const UiRect& limit = item->IsFloat() ? area : childArea;
            if (limit.Intersects(item->GetPos())) {
                item->DoPaint(hDC, limit);
            }
        }
        if (scrolled) {
            hDC->restore();
        }
    }
    // The bar is painted after the children and outside their clip, so it stays on top.
    if (m_pVerticalScrollBar != nullptr && m_pVerticalScrollBar->IsVisible()) {
        m_pVerticalScrollBar->DoPaint(hDC, rcPaint);
    }
}

}  // namespace DuiLib
