/*
 * Adds a second picture to a button. The "handimage" attribute (matched in any case) sets it, and
 * each status paint draws it over the button's own status image across the whole item rectangle,
 * passing what HandImageOverride returns for that string.
 */
#include "ui/HandImgButtonUI.h"

#include "ui/HandImageFile.h"
#include "uilib/RenderEngine.h"

namespace DuiLib {

void* CHandImgButtonUI::GetInterface(const std::string& name) {
    if (name == "HandImgButton") {
        return this;
    }
    return CButtonUI::GetInterface(name);
}

void CHandImgButtonUI::SetHandImage(const std::string& image) {
    m_sHandImage = image;
    // Without the invalidate the new picture would appear only when something else repaints the
    // button.
    Invalidate();
}

bool CHandImgButtonUI::SetAttribute(const std::string& name, const std::string& value) {
    if (EqualsNoCase(name, "handimage")) {
        SetHandImage(value);
        return true;
    }
    return CButtonUI::SetAttribute(name, value);
}

void CHandImgButtonUI::PaintStatusImage(HDC hDC) {
    CButtonUI::PaintStatusImage(hDC);
    // An empty string leaves only the button's own status image.
    if (!m_sHandImage.empty()) {
        CRenderEngine::DrawImageString(hDC, m_pManager, m_rcItem, m_rcItem, m_sHandImage,
                                       HandImageOverride(m_sHandImage));
    }
}

}  // namespace DuiLib
