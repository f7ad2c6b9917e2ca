/*
 * A slider built on the progress bar, mapping the value range m_nMin..m_nMax to a thumb position
 * along its track and back. Pointer steps from TrackPointer drive it: a press off the thumb makes
 * it jump, each drag step moves it through MoveTo with "movevaluechanged", and release or click
 * sets the value and raises "valuechanged". Wheel turns and arrow keys move the value by the
 * change step. Painting uses the progress bar's images when set, or draws a thin track filled up
 * to the thumb, then a thumb image chosen by state or a drawn ring.
 */
#include "uilib/SliderUI.h"

#include <algorithm>

#include "uilib/AttributeTable.h"
#include "uilib/RenderEngine.h"

namespace DuiLib {
namespace {

// The track and thumb of a disabled slider.
constexpr uint32_t kDisabledFill = 0xFF3A3F48;

// Attributes read before the progress bar's; a step that does not parse falls back to 1.
const AttributeTable<CSliderUI>& SliderAttributes() {
    static const AttributeTable<CSliderUI> table = {
        {"step", [](CSliderUI& c, const std::string& v) { c.SetChangeStep(ParseInt(v, 1)); }},
        {"thumbsize", [](CSliderUI& c, const std::string& v) { c.SetThumbSize(ParseSize(v)); }},
        {"thumbimage", [](CSliderUI& c, const std::string& v) { c.SetThumbImage(v); }},
        {"thumbhotimage", [](CSliderUI& c, const std::string& v) { c.SetThumbHotImage(v); }},
        {"thumbpushedimage", [](CSliderUI& c, const std::string& v) { c.SetThumbPushedImage(v); }},
    };
    return table;
}

// +1 or -1 for a wheel turn or an arrow key that moves the thumb; 0 for other
// keys.
int StepDirection(const TEventUI& event) {
    if (event.Type == UIEVENT_SCROLLWHEEL) {
        // Only a wheel turn up counts as +1; any other wheel value steps down.
        return event.wParam == kWheelUp ? 1 : -1;
    }
    // Right and up both increase, matching a vertical slider whose minimum is at the bottom.
    if (event.chKey == kVkRight || event.chKey == kVkUp) {
        return 1;
    }
    if (event.chKey == kVkLeft || event.chKey == kVkDown) {
        return -1;
    }
    return 0;
}

}  // namespace

CSliderUI::CSliderUI() = default;

void* CSliderUI::GetInterface(const std::string& name) {
    return name == "Slider" ? this : CProgressUI::GetInterface(name);
}

void CSliderUI::SetThumbSize(UiSize size) {
    m_szThumb = size;
    Invalidate();
}

UiRect CSliderUI::GetThumbRect() const {
    // The range is at least 1 so equal minimum and maximum do not divide by zero; the value offset
    // is widened so offset times track length cannot overflow an int.
    int range = std::max(1, m_nMax - m_nMin);
    long long part = m_nValue - m_nMin;
    if (m_bHorizontal) {
        // Example: width 214, thumb 14, range 0..100, value 50 gives x = left + 50*200/100 = left
        // + 100.
        int x = m_rcItem.left + static_cast<int>(part * (m_rcItem.Width() - m_szThumb.cx) / range);
        int y = (m_rcItem.top + m_rcItem.bottom - m_szThumb.cy) / 2;
        return {x, y, x + m_szThumb.cx, y + m_szThumb.cy};
    }
    // Vertically the value grows upward: the minimum puts the thumb at the bottom.
    int y = m_rcItem.bottom - m_szThumb.cy -
            static_cast<int>(part * (m_rcItem.Height() - m_szThumb.cy) / range);
    int x = (m_rcItem.left + m_rcItem.right - m_szThumb.cx) / 2;
    return {x, y, x + m_szThumb.cx, y + m_szThumb.cy};
}

int CSliderUI::ValueFromPoint(UiPoint pt) const {
    int range = m_nMax - m_nMin;
    if (m_bHorizontal) {
        int travel = std::max(1, m_rcItem.Width() - m_szThumb.cx);
        // The pointer is taken as the thumb's centre and clamped to the travel, so points beyond
        // either end give the minimum or maximum.
        int offset = std::clamp(pt.x - m_rcItem.left - m_szThumb.cx / 2, 0, travel);
        // Adding half the travel rounds to nearest: travel 200, range 100, offset 101 gives
        // (10100+100)/200 = 51. With equal minimum and maximum the result is always the minimum.
        return m_nMin + (offset * range + travel / 2) / travel;
    }
    int travel = std::max(1, m_rcItem.Height() - m_szThumb.cy);
    // Measured upward from the bottom edge, the inverse of the vertical thumb placement.
    int offset = std::clamp(m_rcItem.bottom - pt.y - m_szThumb.cy / 2, 0, travel);
    return m_nMin + (offset * range + travel / 2) / travel;
}

void CSliderUI::DoEvent(TEventUI& event) {
    // The owner learns when the user takes up a slider and leaves it, as for
    // an edit box.
    if (event.Type == UIEVENT_SETFOCUS || event.Type == UIEVENT_KILLFOCUS) {
        // The base handles the focus change first; the notification follows it.
        CProgressUI::DoEvent(event);
        SendNotify(event.Type == UIEVENT_SETFOCUS ? "setfocus" : "killfocus");
        return;
    }
    switch (TrackPointer(event, PressStyle::kDrag)) {
        // Not a pointer step: falls through to the wheel and key handling below.
        case PointerStep::kOther:
            break;
        case PointerStep::kPressed:
            // A press on the thumb only grabs it; elsewhere the thumb jumps.
            if (!GetThumbRect().Contains(event.ptMouse)) {
                // A press on the thumb keeps the value, so grabbing it does not move it by a
                // rounding step.
                MoveTo(ValueFromPoint(event.ptMouse));
            }
            return;
        case PointerStep::kDragged:
            MoveTo(ValueFromPoint(event.ptMouse));
            return;
        case PointerStep::kReleased:
        case PointerStep::kClicked:
            // The release point gives the final value, and "valuechanged" is raised whether or not
            // the value moved.
            SetValue(ValueFromPoint(event.ptMouse));
            SendNotify("valuechanged");
            return;
        // Pointer steps with no value change are consumed here and never reach the base control.
        default:
            return;
    }
    if (event.Type == UIEVENT_SCROLLWHEEL || event.Type == UIEVENT_KEYDOWN) {
        // A disabled slider ignores wheel and keys without passing them on.
        if (!IsEnabled()) {
            return;
        }
        if (const int direction = StepDirection(event); direction != 0) {
            const int old = m_nValue;
            SetValue(m_nValue + direction * m_nStep);
            // The notification follows only a real change of value after SetValue.
            if (m_nValue != old) {
                SendNotify("valuechanged");
            }
            return;
        }
    }
    CProgressUI::DoEvent(event);
}

void CSliderUI::MoveTo(int value) {
    // Equal values are skipped, so a drag within one value's span raises no repeated
    // "movevaluechanged".
    if (value != m_nValue) {
        SetValue(value);
        SendNotify("movevaluechanged");
    }
}

bool CSliderUI::SetAttribute(const std::string& name, const std::string& value) {
    return ApplyAttribute(SliderAttributes(), *this, name, value) ||
           CProgressUI::SetAttribute(name, value);
}

void CSliderUI::PaintStatusImage(HDC hDC) {
    // Either a fore or a back image hands the whole track to the progress bar's painting.
    if (!m_sForeImage.empty() || !m_sBkImage.empty()) {
        CProgressUI::PaintStatusImage(hDC);
    } else {
        // The default track: a thin line, filled up to the thumb.
        int mid = (m_rcItem.top + m_rcItem.bottom) / 2;
        // The track is 4 pixels thick and inset by half the thumb at each end, so the thumb's
        // centre reaches the track's ends at minimum and maximum.
        UiRect track{m_rcItem.left + m_szThumb.cx / 2, mid - 2, m_rcItem.right - m_szThumb.cx / 2,
                     mid + 2};
        if (!m_bHorizontal) {
            int center = (m_rcItem.left + m_rcItem.right) / 2;
            track = {center - 2, m_rcItem.top + m_szThumb.cy / 2, center + 2,
                     m_rcItem.bottom - m_szThumb.cy / 2};
        }
        CRenderEngine::FillRoundRect(hDC, track, 2, 0xFF2A2E37);
        UiRect thumb = GetThumbRect();
        UiRect filled = track;
        if (m_bHorizontal) {
            // The filled part ends at the thumb's centre; vertically it runs from the centre down
            // to the bottom, where the minimum is.
            filled.right = (thumb.left + thumb.right) / 2;
        } else {
            filled.top = (thumb.top + thumb.bottom) / 2;
        }
        // Disabled overrides any colour; a fore colour of 0 means none was set and the default
        // accent is used.
        const uint32_t fill = !IsEnabled()         ? kDisabledFill
                              : m_dwForeColor != 0 ? m_dwForeColor
                                                   : 0xFF18C8FF;
        CRenderEngine::FillRoundRect(hDC, filled, 2, fill);
    }
    UiRect thumb = GetThumbRect();
    // A disabled slider shows a plain dim thumb whatever its images.
    if (!IsEnabled()) {
        CRenderEngine::FillEllipse(hDC, thumb, kDisabledFill);
        CRenderEngine::FillEllipse(hDC, thumb.Deflate({3, 3, 3, 3}), 0xFF15171C);
        return;
    }
    const std::string* image = &m_sThumbImage;
    // Pushed takes precedence over hot, and each falls back to the normal image when empty.
    if ((m_uButtonState & UISTATE_PUSHED) != 0 && !m_sThumbPushedImage.empty()) {
        image = &m_sThumbPushedImage;
    } else if ((m_uButtonState & UISTATE_HOT) != 0 && !m_sThumbHotImage.empty()) {
        image = &m_sThumbHotImage;
    }
    // A thumb image that is missing or fails to draw falls through to the drawn ring.
    if (!image->empty() && CRenderEngine::DrawImageString(hDC, m_pManager, thumb, thumb, *image)) {
        return;
    }
    bool active = (m_uButtonState & (UISTATE_HOT | UISTATE_PUSHED)) != 0;
    // An outer disc in the state colour with a dark disc 3 pixels inside it leaves a ring.
    CRenderEngine::FillEllipse(hDC, thumb, active ? 0xFF18C8FF : 0xFFE8E8E8);
    CRenderEngine::FillEllipse(hDC, thumb.Deflate({3, 3, 3, 3}), 0xFF15171C);
}

}  // namespace DuiLib
