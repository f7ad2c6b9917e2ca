// CLayeredPaint: a control that repaints often for a small part of what it
// shows (a device picture's lights) keeps the rest as two images: what lies
// under the changing part and what lies over it, painted once at the window
// painter's scale and copied without stretching. While the look of those two
// stays the same, a repaint is two copies and the changing part between them.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "uilib/UiTypes.h"

namespace DuiLib {

class CLayeredPaint {
public:
    using Painter = std::function<void(HDC)>;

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
    // How many times the layers were painted anew.
    int Builds() const { return m_builds; }
    // Forgets the layers (their images are painted anew next time).
    void Drop();

private:
    struct Layers;
    std::unique_ptr<Layers> m_layers;
    int m_builds = 0;
};

}  // namespace DuiLib
