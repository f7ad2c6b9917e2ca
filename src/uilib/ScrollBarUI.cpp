/*
 * Keeps a scroll range and a position held within 0..range, and derives from them a thumb whose
 * length is the track's share of the track plus the range. A press grabs the thumb for dragging or
 * pages by one track height, and a drag maps the thumb's top back to a position. With an owner
 * container, position changes and wheel turns go through that owner, so the container's content
 * moves with the bar. Thumb colours and images come from a table consulted before the base
 * control's attributes.
 */
#include "uilib/ScrollBarUI.h"

#include <algorithm>

#include "uilib/AttributeTable.h"
#include "uilib/ContainerUI.h"
#include "uilib/RenderEngine.h"

namespace DuiLib {
namespace {

// The shortest thumb in pixels, so a long range still leaves something to grab; the next step caps
// it at the track for very short bars.
constexpr int kMinThumb = 20;

const AttributeTable<CScrollBarUI>& ScrollBarAttributes() {
    static const AttributeTable<CScrollBarUI> table = {
        {"thumbcolor",
         [](CScrollBarUI& c, const std::string& v) { c.SetThumbColor(ParseColorValue(v)); }},
        {"thumbhotcolor",
         [](CScrollBarUI& c, const std::string& v) { c.SetThumbHotColor(ParseColorValue(v)); }},
        {"thumbnormalimage", [](CScrollBarUI& c, const std::string& v) { c.SetThumbImage(v); }},
        {"thumbhotimage", [](CScrollBarUI& c, const std::string& v) { c.SetThumbHotImage(v); }},
    };
    return table;
}

}  // namespace

CScrollBarUI::CScrollBarUI() {
    m_dwBackColor = 0xFF1E2128;
}

void* CScrollBarUI::GetInterface(const std::string& name) {
    return name == "ScrollBar" ? this : CControlUI::GetInterface(name);
}

void CScrollBarUI::SetScrollRange(int range) {
    m_nRange = std::max(0, range);
    // The position is pulled back into the new range, e.g. range shrinking from 500 to 200 with
    // position 350 leaves 200.
    m_nScrollPos = std::clamp(m_nScrollPos, 0, m_nRange);
    Invalidate();
}

void CScrollBarUI::SetScrollPos(int pos) {
    m_nScrollPos = std::clamp(pos, 0, m_nRange);
    Invalidate();
}

UiRect CScrollBarUI::GetThumbRect() const {
    int track = m_rcItem.Height();
    if (track <= 0) {
        return {};
    }
    // Example: track 100, range 300 gives content 400, thumb 100*100/400 = 25, and position 150 an
    // offset of (100-25)*150/300 = 37. With range 0 the thumb fills the track and sits at the top.
    int content = track + m_nRange;
    int thumb = std::max(kMinThumb, track * track / std::max(1, content));
    thumb = std::min(thumb, track);
    int offset = m_nRange > 0 ? (track - thumb) * m_nScrollPos / m_nRange : 0;
    return {m_rcItem.left, m_rcItem.top + offset, m_rcItem.right, m_rcItem.top + offset + thumb};
}

void CScrollBarUI::ScrollTo(int pos) {
    // Going through the owner lets the container scroll its content; without one the bar only
    // moves itself.
    if (m_pOwner != nullptr) {
        m_pOwner->SetScrollPos(pos);
    } else {
        SetScrollPos(pos);
    }
}

void CScrollBarUI::DoEvent(TEventUI& event) {
    UiRect thumb = GetThumbRect();
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_DBLCLICK:
            if (thumb.Contains(event.ptMouse)) {
                m_bDragging = true;
                // The distance from the thumb's top to the grab point, kept so the thumb does not
                // jump under the cursor while dragged.
                m_nDragOffset = event.ptMouse.y - thumb.top;
                m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
            } else if (event.ptMouse.y < thumb.top) {
                // A press above the thumb pages back by one track height, below it forward;
                // SetScrollPos clamps the result.
                ScrollTo(m_nScrollPos - m_rcItem.Height());
            } else {
                ScrollTo(m_nScrollPos + m_rcItem.Height());
            }
            Invalidate();
            return;
        case UIEVENT_MOUSEMOVE:
            if (m_bDragging) {
                // The thumb's top maps back linearly: track 100, thumb 25 gives travel 75, and
                // with range 300 a top of 37 gives 37*300/75 = 148. When the thumb fills the
                // track, travel is 0 and dragging does nothing.
                int travel = m_rcItem.Height() - thumb.Height();
                if (travel > 0) {
                    int top = event.ptMouse.y - m_nDragOffset - m_rcItem.top;
                    ScrollTo(top * m_nRange / travel);
                }
            }
            return;
        case UIEVENT_BUTTONUP:
            m_bDragging = false;
            m_uButtonState &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
            Invalidate();
            return;
        case UIEVENT_MOUSEENTER:
        case UIEVENT_MOUSELEAVE:
            TrackHover(event);
            return;
        case UIEVENT_SCROLLWHEEL:
            if (m_pOwner != nullptr) {
                m_pOwner->DoEvent(event);
            }
            return;
        default:
            CControlUI::DoEvent(event);
    }
}

bool CScrollBarUI::SetAttribute(const std::string& name, const std::string& value) {
    return ApplyAttribute(ScrollBarAttributes(), *this, name, value) ||
           CControlUI::SetAttribute(name, value);
}

void CScrollBarUI::PaintStatusImage(HDC hDC) {
    UiRect thumb = GetThumbRect();
    bool hot = (m_uButtonState & (UISTATE_HOT | UISTATE_PUSHED)) != 0;
    // The hot image serves both hot and pushed states when it is set; otherwise the normal image.
    const std::string& image = hot && !m_sThumbHotImage.empty() ? m_sThumbHotImage : m_sThumbImage;
    if (!image.empty() && CRenderEngine::DrawImageString(hDC, m_pManager, thumb, thumb, image)) {
        return;
    }
    // Without a usable image the thumb is a pill one pixel inside its rectangle, its corner radius
    // half its width.
    UiRect inner = thumb.Deflate({1, 1, 1, 1});
    CRenderEngine::FillRoundRect(hDC, inner, inner.Width() / 2,
                                 hot ? m_dwThumbHotColor : m_dwThumbColor);
}

}  // namespace DuiLib
