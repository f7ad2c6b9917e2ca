/*
 * Turns mouse drags into a rectangle that selects the key-button children it touches. It paints
 * the panel through CLayeredPaint so that changes in the lights alone reuse kept layers. DoEvent
 * tracks the drag in m_nArmed, m_bSelecting, m_ptAnchor, m_ptCurrent and m_rcSelect, invalidates
 * only the band's area, and applies the band on release. LookSignature hashes everything except
 * the lights, and DoPaint and PaintsOpaque pass that hash to m_layers as the key of the layers
 * that PaintLayer draws.
 */
#include "ui/SelectPanelUI.h"

#include <algorithm>

#include "ui/DeviceKeyButtonUI.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/RenderEngine.h"

namespace DuiLib {

void* CSelectPanelUI::GetInterface(const std::string& name) {
    if (name == "SelectPanel") {
        return this;
    }
    return CVerticalLayoutUI::GetInterface(name);
}

void CSelectPanelUI::DoEvent(TEventUI& event) {
    // The base class handles the event first; the drag logic below then runs whatever the base
    // did.
    CVerticalLayoutUI::DoEvent(event);
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN:
            if (IsEnabled()) {
                // A press only arms the drag at the anchor; the first move after it starts the
                // band. A click without movement therefore changes no selection.
                m_nArmed = 1;
                m_ptAnchor = event.ptMouse;
            }
            break;
        case UIEVENT_MOUSEMOVE:
            if ((m_uButtonState & UISTATE_CAPTURED) != 0) {
                m_ptCurrent = event.ptMouse;
                NeedUpdate();
            }
            if (m_nArmed != 0) {
                m_bSelecting = true;
            }
            if (m_bSelecting) {
                const UiRect before = m_rcSelect;
                m_ptCurrent = event.ptMouse;
                // Normalised whatever the drag direction: anchor (50,40) and pointer (10,90) give
                // left 10, right 50, top 40, bottom 90.
                m_rcSelect.left = std::min(m_ptAnchor.x, m_ptCurrent.x);
                m_rcSelect.right = std::max(m_ptAnchor.x, m_ptCurrent.x);
                m_rcSelect.top = std::min(m_ptAnchor.y, m_ptCurrent.y);
                m_rcSelect.bottom = std::max(m_ptAnchor.y, m_ptCurrent.y);
                m_bBandShown = true;
                // Invalidating the union of the old and new bands means the frame of a shrinking
                // band is erased too.
                InvalidateBand(before.Union(m_rcSelect));
                NeedUpdate();
            }
            break;
        case UIEVENT_BUTTONUP:
            if ((m_uButtonState & UISTATE_CAPTURED) != 0) {
                m_uButtonState &= ~UISTATE_CAPTURED;
                m_nArmed = 0;
                m_bSelecting = false;
                m_ptAnchor = m_ptCurrent;
            }
            // Cleared on every release, so a stray move afterwards cannot start a band.
            m_nArmed = 0;
            if (m_bBandShown) {
                m_bBandShown = false;
                InvalidateBand(m_rcSelect);
            }
            if (m_bSelecting) {
                m_bSelecting = false;
                m_ptAnchor = m_ptCurrent;
                ApplySelection();
                NeedUpdate();
                SendNotify("click_select_end");
            }
            break;
        default:
            break;
    }
}

void CSelectPanelUI::InvalidateBand(const UiRect& band) {
    if (m_pManager != nullptr) {
        m_pManager->Invalidate(
            UiRect{band.left - 1, band.top - 1, band.right + 1, band.bottom + 1}.Intersect(
                m_rcItem));
    }
}

// The band over the picture while the drag lasts: a thin frame in the accent
// colour over a faint wash of it.
void CSelectPanelUI::PaintBand(HDC hDC) {
    const UiRect band = m_rcSelect.Intersect(m_rcItem);
    if (band.IsEmpty()) {
        return;
    }
    CRenderEngine::DrawColor(hDC, band, kBandFill);
    CRenderEngine::DrawRect(hDC, band, 1, kBandFrame);
}

void CSelectPanelUI::ApplySelection() {
    for (CControlUI* child : m_items) {
        if (child->GetClass() != "DeviceKeyButton") {
            continue;
        }
        auto* key = static_cast<CDeviceKeyButtonUI*>(child->GetInterface("DeviceKeyButton"));
        if (key == nullptr) {
            continue;
        }
        // Any overlap selects a key, and a key wholly outside the band is deselected. Example:
        // band (10,40)-(50,90) selects a key at (45,80)-(70,100).
        key->SetKeySelected(child->GetPos().Intersects(m_rcSelect) ? 1 : 0);
        key->Invalidate();
    }
}

size_t CSelectPanelUI::LookSignature() {
    // Worked out at most once per paint: the cached value is reused while the manager's paint
    // count is unchanged. Without a manager it is computed again every time.
    if (m_pManager != nullptr && m_pManager->GetPaintCount() == m_lookPaint) {
        return m_look;
    }
    size_t h = std::hash<std::string>()(m_sBkImage);
    // Folds each value into h in turn, so both the values and their order change the result.
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    // Packs two coordinates into one value: left in the high 32 bits, top in the low 32.
    mix(static_cast<size_t>(m_rcItem.left) << 32 | static_cast<uint32_t>(m_rcItem.top));
    mix(static_cast<size_t>(m_rcItem.right) << 32 | static_cast<uint32_t>(m_rcItem.bottom));
    for (CControlUI* child : m_items) {
        if (auto* key = dynamic_cast<CDeviceKeyButtonUI*>(child)) {
            mix(key->LookSignature());
        } else {
            // A child that is not a key counts by its text and visibility. The 1 and 2 keep a
            // shown child and a hidden child with the same text apart.
            mix(child->TextSignature() ^ (child->IsVisible() ? 1 : 2));
        }
    }
    m_look = h;
    m_lookPaint = m_pManager != nullptr ? m_pManager->GetPaintCount() : -1;
    return h;
}

bool CSelectPanelUI::PaintsOpaque(HDC hDC, const UiRect& rc) {
    // An empty panel never claims to be opaque, so the window still paints behind it.
    return !m_items.empty() && m_layers.Opaque(hDC, m_rcItem, LookSignature(), rc);
}

void CSelectPanelUI::PaintLayer(HDC hDC, bool under) {
    if (under) {
        // The under layer starts with the panel's own background. Children that are not keys are
        // painted only into this layer.
        CControlUI::DoPaint(hDC, m_rcItem);
    }
    for (CControlUI* child : m_items) {
        if (!child->IsVisible() || !m_rcItem.Intersects(child->GetPos())) {
            continue;
        }
        auto* key = dynamic_cast<CDeviceKeyButtonUI*>(child);
        if (key == nullptr) {
            if (under) {
                child->DoPaint(hDC, m_rcItem);
            }
        } else if (under) {
            key->PaintUnderLight(hDC);
        } else {
            key->PaintOverLight(hDC);
        }
    }
}

void CSelectPanelUI::DoPaint(HDC hDC, const UiRect& rcPaint) {
    if (!rcPaint.Intersects(m_rcItem)) {
        return;
    }
    bool painted = false;
    if (!m_items.empty()) {
        const size_t look = LookSignature();
        auto under = [this](HDC dc) { PaintLayer(dc, true); };
        auto over = [this](HDC dc) { PaintLayer(dc, false); };
        // Lights are collected again on every paint, from visible keys that report one.
        m_lights.clear();
        for (CControlUI* child : m_items) {
            if (child->IsVisible()) {
                if (auto* key = dynamic_cast<CDeviceKeyButtonUI*>(child)) {
                    CLayeredPaint::Light light;
                    if (key->GetLight(light)) {
                        m_lights.push_back(light);
                    }
                }
            }
        }
        auto lights = [this, &rcPaint](HDC dc) {
            for (CControlUI* child : m_items) {
                if (child->IsVisible() && rcPaint.Intersects(child->GetPos())) {
                    if (auto* key = dynamic_cast<CDeviceKeyButtonUI*>(child)) {
                        key->PaintLight(dc);
                    }
                }
            }
        };
        // PaintLights is tried first with the collected lights. If it returns false, Paint draws
        // the layers with each visible key's PaintLight between them, limited to keys inside
        // rcPaint.
        painted = m_layers.PaintLights(hDC, m_rcItem, look, under, over, m_lights) ||
                  m_layers.Paint(hDC, m_rcItem, look, under, lights, over);
    }
    if (!painted) {
        // Plain layout painting is used when the panel has no children or neither layered path
        // painted.
        CVerticalLayoutUI::DoPaint(hDC, rcPaint);
    }
    if (m_bBandShown) {
        // Painted last, so the band stays above the keys and the lights.
        PaintBand(hDC);
    }
}

}  // namespace DuiLib
