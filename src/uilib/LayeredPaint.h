// CLayeredPaint: a control that repaints often for a small part of what it
// shows (a device picture's lights) keeps the rest as two images: what lies
// under the changing part and what lies over it, painted once at the window
// painter's scale and copied without stretching. While the look of those two
// stays the same, a repaint is two copies and the changing part between them.
//
// Lights of one colour each (PaintLights) go further: they are composed into
// a kept frame of the two layers, each light anew only when its colour or
// alpha changed, and a repaint copies the frame once. The frame also tells
// which parts of the control are opaque, so that the window need not paint
// what lies behind them. While only the lights' colours change, the two
// layers themselves are not kept: the frame holds what they showed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "uilib/UiTypes.h"

namespace DuiLib {

class CLightImage;

class CLayeredPaint {
public:
    using Painter = std::function<void(HDC)>;

    // A light drawn as CRenderEngine::DrawLight draws it; not lit, it shows
    // nothing.
    struct Light {
        CLightImage* image = nullptr;
        const UiRect* rc = nullptr;
        const std::string* description = nullptr;
        uint32_t argb = 0;
        int alpha = 0;
        bool lit = false;
    };

    CLayeredPaint();
    ~CLayeredPaint();
    CLayeredPaint(const CLayeredPaint&) = delete;
    CLayeredPaint& operator=(const CLayeredPaint&) = delete;

    // Paints area: the under layer, live on the painter itself, the over
    // layer. The layers are painted anew (with under and over) when look
    // differs from theirs, or the painter's scale or the area moved. False,
    // with nothing painted, for a painter that is more than scaled and moved
    // (the caller then paints as usual).
    bool Paint(HDC hDC, const UiRect& area, size_t look, const Painter& under, const Painter& live,
               const Painter& over);
    // Paints area as Paint does, the lights between the layers in their
    // order. False, with nothing painted, where Paint would be
    // false, for a painter with an opacity or a composition of its own, and
    // for lights that overlap or that only the general image drawing draws
    // (the caller then paints with Paint).
    bool PaintLights(HDC hDC, const UiRect& area, size_t look, const Painter& under,
                     const Painter& over, const std::vector<Light>& lights);
    // Whether PaintLights, painting again with this painter and look, paints
    // every pixel of rc (a part of area) opaque.
    bool Opaque(HDC hDC, const UiRect& area, size_t look, const UiRect& rc) const;
    // How many times the layers were painted (anew, or again after they
    // were dropped).
    int Builds() const { return m_builds; }
    // Forgets the layers (their images are painted anew next time).
    void Drop();

private:
    struct Layers;
    // Makes the layers fit the painter, area and look; false for a painter
    // that is more than scaled and moved.
    bool Fit(HDC hDC, const UiRect& area, size_t look, const Painter& under, const Painter& over);
    // Paints the layers again when they were dropped.
    void Restore(const Painter& under, const Painter& over);
    // Makes the frame hold lights (each made ready); false when they cannot
    // be composed.
    bool Compose(HDC hDC, const std::vector<Light>& lights, const Painter& under,
                 const Painter& over);
    void CopyFrame(HDC hDC);

    std::unique_ptr<Layers> m_layers;
    int m_builds = 0;
};

}  // namespace DuiLib
