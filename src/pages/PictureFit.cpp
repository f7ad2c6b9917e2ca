/*
 * Fits the keyboard picture to the keys a keyboard has. Remember must run first: it records each
 * floating key's layout place and visibility, and the smallest gap between row neighbours. Show
 * restores every place, sets visibility from the caller's test, then has larger visible keys trim
 * the side a smaller visible key covers. Because each Show starts from the remembered places,
 * trims never pile up over calls.
 */
#include "pages/PictureFit.h"

#include <climits>

#include "uilib/ControlUI.h"

namespace pages {
namespace {

using DuiLib::UiRect;

int Area(const UiRect& rc) {
    return rc.Width() * rc.Height();
}

// The smallest space between two keys that sit side by side in one row.
int SmallestGap(const std::vector<UiRect>& places) {
    // Every pair is compared. Keys sharing a top edge with b starting at or past a's right end
    // count; a at right 50 and b at left 54 give 4. With no such pair the gap is 0.
    int gap = INT_MAX;
    for (const UiRect& a : places) {
        for (const UiRect& b : places) {
            if (a.top == b.top && b.left >= a.right) {
                gap = std::min(gap, b.left - a.right);
            }
        }
    }
    return gap == INT_MAX ? 0 : gap;
}

// The place of wide once narrow, lying over it, keeps its own: wide gives up
// the side narrow lies on, when narrow spans wide's whole height (or width).
UiRect GivenWay(const UiRect& wide, const UiRect& narrow, int gap) {
    UiRect rc = wide;
    if (narrow.top <= wide.top && narrow.bottom >= wide.bottom) {
        // Doubled centres are compared to avoid halving. With wide at 0..100 and narrow at
        // 80..100, 180 > 100, so wide's right edge becomes 80 - gap. A narrow key on the left
        // moves wide's left edge instead.
        if (narrow.left + narrow.right > wide.left + wide.right) {
            rc.right = narrow.left - gap;
        } else {
            rc.left = narrow.right + gap;
        }
    } else if (narrow.left <= wide.left && narrow.right >= wide.right) {
        if (narrow.top + narrow.bottom > wide.top + wide.bottom) {
            rc.bottom = narrow.top - gap;
        } else {
            rc.top = narrow.bottom + gap;
        }
    }
    // A trim that would leave nothing returns the wide key's place unchanged rather than an empty
    // rect.
    return rc.IsEmpty() ? wide : rc;
}

UiRect PlaceOf(const DuiLib::CControlUI& control) {
    const DuiLib::UiPoint xy = control.GetFixedXY();
    return {xy.x, xy.y, xy.x + control.GetFixedWidth(), xy.y + control.GetFixedHeight()};
}

}  // namespace

void PictureFit::Remember(const std::vector<DuiLib::CControlUI*>& keys) {
    // Every entry is reset first. A null or non-floating key keeps a null control, so all later
    // passes skip it, and indexes stay equal to key numbers.
    m_keys.assign(keys.size(), Key{});
    std::vector<UiRect> places;
    for (std::size_t n = 0; n < keys.size(); ++n) {
        if (keys[n] == nullptr || !keys[n]->IsFloat()) {
            continue;
        }
        m_keys[n] = {keys[n], PlaceOf(*keys[n]), keys[n]->IsOwnVisible()};
        places.push_back(m_keys[n].place);
    }
    m_gap = SmallestGap(places);
}

void PictureFit::Place(const Key& key, const UiRect& rc) const {
    key.control->SetFixedXY({rc.left, rc.top});
    key.control->SetFixedWidth(rc.Width());
    key.control->SetFixedHeight(rc.Height());
}

void PictureFit::ShowLayout() {
    for (const Key& key : m_keys) {
        if (key.control != nullptr) {
            Place(key, key.place);
            key.control->SetVisible(key.shownByLayout);
        }
    }
}

void PictureFit::Show(const std::function<bool(int)>& has) {
    for (std::size_t n = 0; n < m_keys.size(); ++n) {
        if (m_keys[n].control != nullptr) {
            Place(m_keys[n], m_keys[n].place);
            // Each key's visibility is set before GiveWay runs, which reads it through
            // IsOwnVisible.
            m_keys[n].control->SetVisible(has(static_cast<int>(n)));
        }
    }
    GiveWay();
}

void PictureFit::GiveWay() {
    // Each visible key is trimmed by every strictly smaller visible key that still intersects its
    // running rect, so several smaller keys can each take a side.
    for (const Key& wide : m_keys) {
        if (wide.control == nullptr || !wide.control->IsOwnVisible()) {
            continue;
        }
        UiRect rc = wide.place;
        for (const Key& narrow : m_keys) {
            if (narrow.control == nullptr || narrow.control == wide.control ||
                !narrow.control->IsOwnVisible() || Area(narrow.place) >= Area(wide.place) ||
                !rc.Intersects(narrow.place)) {
                continue;
            }
            rc = GivenWay(rc, narrow.place, m_gap);
        }
        // Only keys whose place actually changed are moved again.
        if (!(rc == wide.place)) {
            Place(wide, rc);
        }
    }
}

}  // namespace pages
