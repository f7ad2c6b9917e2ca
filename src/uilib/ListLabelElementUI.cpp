/*
 * Draws a list item as one line of its text. Font, text style, padding, item height and the colour
 * for each state all come from the owner's list settings, or from default settings when the item
 * has no owner.
 */
#include "uilib/ListLabelElementUI.h"

#include "uilib/RenderEngine.h"

namespace DuiLib {

void* CListLabelElementUI::GetInterface(const std::string& name) {
    return name == "ListLabelElement" ? this : CListElementUI::GetInterface(name);
}

UiSize CListLabelElementUI::EstimateSize(UiSize available) {
    UiSize size = CListElementUI::EstimateSize(available);
    // When the base gives a height of zero, the owner's item height is used, so items that set no
    // height of their own all get the list's row height.
    if (size.cy == 0 && m_pOwner != nullptr) {
        size.cy = m_pOwner->GetListInfo()->nItemHeight;
    }
    return size;
}

bool CListLabelElementUI::GetShownText(TShownText& shown) const {
    TListInfoUI fallback;
    // With no owner, a default-built TListInfoUI gives the font, style and padding, so the text
    // still lays out inside the item's rect.
    const TListInfoUI* info = m_pOwner != nullptr ? m_pOwner->GetListInfo() : &fallback;
    shown = {GetText(), info->nFont, info->uTextStyle, m_rcItem.Deflate(info->rcTextPadding)};
    return !shown.text.empty();
}

void CListLabelElementUI::PaintText(HDC hDC) {
    TShownText shown;
    if (!GetShownText(shown)) {
        return;
    }
    TListInfoUI fallback;
    TListInfoUI* info = m_pOwner != nullptr ? m_pOwner->GetListInfo() : &fallback;
    uint32_t color = info->dwTextColor;
    // The checks run in order: disabled first, then selected, then hot. The plain text colour is
    // kept only when none of these apply.
    if (!IsEnabled()) {
        color = info->dwDisabledTextColor;
    } else if (m_bSelected) {
        color = info->dwSelectedTextColor;
    } else if ((m_uButtonState & UISTATE_HOT) != 0) {
        color = info->dwHotTextColor;
    }
    CRenderEngine::DrawText(hDC, shown.box, shown.text, color, shown.font, shown.style);
}

}  // namespace DuiLib
