/*
 * Paints a device key as a button with a coloured light image and an assignment mark on top. It
 * paints either in one pass or in three layers, for a picture that recomposes only the lights.
 * SetKeyLight only stores colour, alpha and lit state without invalidating, so the caller
 * repaints. Changing the mark's visibility and the two image attributes do invalidate.
 * LookSignature folds together everything the outer layers depend on and caches the hash of the
 * image strings against an edit counter.
 */
#include "ui/DeviceKeyButtonUI.h"

#include "uilib/RenderEngine.h"

namespace DuiLib {

void* CDeviceKeyButtonUI::GetInterface(const std::string& name) {
    if (name == "DeviceKeyButton") {
        return this;
    }
    return CButtonUI::GetInterface(name);
}

void CDeviceKeyButtonUI::SetKeyLight(uint32_t color, int alpha, bool lit) {
    m_dwLightColor = color;
    m_nLightAlpha = alpha;
    m_bLit = lit;
}

void CDeviceKeyButtonUI::SetKeySetMarkHidden(int hidden) {
    if (m_nKeySetMarkHidden == hidden) {
        return;
    }
    m_nKeySetMarkHidden = hidden;
    Invalidate();
}

void CDeviceKeyButtonUI::OnPointerStep(PointerStep step, const TEventUI& event) {
    if (step == PointerStep::kPressed && event.Type == UIEVENT_DBLCLICK) {
        SendNotify("dbclick");
    }
    CButtonUI::OnPointerStep(step, event);
}

bool CDeviceKeyButtonUI::SetAttribute(const std::string& name, const std::string& value) {
    if (EqualsNoCase(name, "lightimage")) {
        m_sLightImage = value;
        Invalidate();
        return true;
    }
    if (EqualsNoCase(name, "keysetimage")) {
        m_sKeySetImage = value;
        // Bumping the counter makes LookSignature rehash the image strings on its next call.
        ++m_contentEdits;
        Invalidate();
        return true;
    }
    return CButtonUI::SetAttribute(name, value);
}

void CDeviceKeyButtonUI::PaintStatusImage(HDC hDC) {
    CButtonUI::PaintStatusImage(hDC);
    PaintLight(hDC);
    // A value of 0 means the mark is shown. It is drawn after the light, over the whole item rect.
    if (m_nKeySetMarkHidden == 0 && !m_sKeySetImage.empty()) {
        CRenderEngine::DrawImageString(hDC, m_pManager, m_rcItem, m_rcItem, m_sKeySetImage);
    }
}

void CDeviceKeyButtonUI::PaintUnderLight(HDC hDC) {
    PaintBkColor(hDC);
    PaintBkImage(hDC);
    // Calls the base status image and not this class's override, which would also paint the light
    // and the mark into the under-light layer.
    CButtonUI::PaintStatusImage(hDC);
}

void CDeviceKeyButtonUI::PaintOverLight(HDC hDC) {
    if (m_nKeySetMarkHidden == 0 && !m_sKeySetImage.empty()) {
        CRenderEngine::DrawImageString(hDC, m_pManager, m_rcItem, m_rcItem, m_sKeySetImage);
    }
    PaintText(hDC);
    PaintBorder(hDC);
}

void CDeviceKeyButtonUI::PaintText(HDC hDC) {
    constexpr uint32_t kLegendShadow = 0xE0101216;
    TShownText shown;
    // The shadow goes one pixel right and down and is drawn before the base text, so the legend
    // lands on top of it.
    if (GetShownText(shown)) {
        CRenderEngine::DrawText(hDC, shown.box.Offset(1, 1), shown.text, kLegendShadow, shown.font,
                                shown.style);
    }
    CButtonUI::PaintText(hDC);
}

size_t CDeviceKeyButtonUI::LookSignature() const {
    size_t h = TextSignature();
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    // The counter plus one is stored so that the initial 0 never matches and the first call always
    // computes. For example, after two keysetimage edits the cache counts as valid only while
    // m_imagesHashedAt holds 3.
    if (m_imagesHashedAt != m_contentEdits + 1) {
        m_imagesHash = 0;
        for (const std::string* image : {&m_sNormalImage, &m_sHotImage, &m_sPushedImage,
                                         &m_sDisabledImage, &m_sKeySetImage, &m_sBkImage}) {
            // Combined in a fixed order with a multiplier, so swapping two image strings changes
            // the hash.
            m_imagesHash = m_imagesHash * 31 + std::hash<std::string>()(*image);
        }
        m_imagesHashedAt = m_contentEdits + 1;
    }
    mix(m_imagesHash);
    // Each corner is packed into one value: left (or right) in the high half, top (or bottom) in
    // the low 32 bits. The uint32_t cast keeps a negative top from filling the high half.
    mix(static_cast<size_t>(m_rcItem.left) << 32 | static_cast<uint32_t>(m_rcItem.top));
    mix(static_cast<size_t>(m_rcItem.right) << 32 | static_cast<uint32_t>(m_rcItem.bottom));
    // Visibility, enablement, the hidden mark and selection take bits 20 to 23 next to the button
    // state, so flipping any one of them changes the signature.
    mix(GetButtonState() | (IsVisible() ? 1u << 20 : 0) | (IsEnabled() ? 1u << 21 : 0) |
        (m_nKeySetMarkHidden != 0 ? 1u << 22 : 0) | (m_nSelected != 0 ? 1u << 23 : 0));
    return h;
}

namespace {

// The light colour is kept as R | G << 8 | B << 16; the render engine takes
// 0xAARRGGBB.
uint32_t EngineColor(uint32_t color) {
    // For example, the default 255 has R 0xFF, G 0 and B 0, and becomes opaque red 0xFFFF0000. The
    // key's alpha is passed separately and is not part of this value.
    const uint32_t r = color & 0xFF;
    const uint32_t g = (color >> 8) & 0xFF;
    const uint32_t b = (color >> 16) & 0xFF;
    return 0xFF000000u | r << 16 | g << 8 | b;
}

}  // namespace

void CDeviceKeyButtonUI::PaintLight(HDC hDC) {
    // Nothing is drawn unless the key is lit and has a light image.
    if (m_bLit && !m_sLightImage.empty()) {
        CRenderEngine::DrawLight(hDC, m_light, m_rcItem, m_sLightImage, EngineColor(m_dwLightColor),
                                 m_nLightAlpha);
    }
}

bool CDeviceKeyButtonUI::GetLight(CLayeredPaint::Light& light) {
    if (m_sLightImage.empty()) {
        return false;
    }
    // Fills the Light with pointers into this key, so it stays usable only while the key lives,
    // and the rect follows the key's layout.
    light.image = &m_light;
    light.rc = &m_rcItem;
    light.description = &m_sLightImage;
    light.argb = EngineColor(m_dwLightColor);
    light.alpha = m_nLightAlpha;
    light.lit = m_bLit;
    return true;
}

}  // namespace DuiLib
