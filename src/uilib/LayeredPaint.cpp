#include "uilib/LayeredPaint.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace DuiLib {

struct CLayeredPaint::Layers {
    QPixmap under;
    QPixmap over;
    // Where the layers lie, in the painter's device pixels.
    QPoint origin;
    double scale = 0;
    size_t look = 0;
    UiRect area;
};

CLayeredPaint::CLayeredPaint() : m_layers(std::make_unique<Layers>()) {}

CLayeredPaint::~CLayeredPaint() = default;

void CLayeredPaint::Drop() {
    *m_layers = Layers();
}

namespace {

// Paints one layer: the area in device pixels from origin on, with the scale
// of the window's painter.
void PaintLayer(QPixmap& layer, double scale, const QPoint& origin, const QPointF& shift,
                const CLayeredPaint::Painter& paint) {
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    p.setRenderHints(QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    p.setTransform(QTransform(scale, 0, 0, scale, shift.x() - origin.x(), shift.y() - origin.y()));
    paint(&p);
}

// Copies a layer in bands small enough for the raster engine to blend on
// this thread: a bigger copy is split among worker threads, and handing the
// bands over and waiting for them costs more than the copy itself.
void DrawLayer(QPainter& p, const QPoint& at, const QPixmap& layer) {
    constexpr int kBandPixels = 1 << 15;
    const int rows = std::max(1, kBandPixels / std::max(1, layer.width()));
    for (int y = 0; y < layer.height(); y += rows) {
        const int h = std::min(rows, layer.height() - y);
        p.drawPixmap(QPoint(at.x(), at.y() + y), layer, QRect(0, y, layer.width(), h));
    }
}

}  // namespace

bool CLayeredPaint::Paint(HDC hDC, const UiRect& area, size_t look, const Painter& under,
                          const Painter& live, const Painter& over) {
    const QTransform t = hDC->transform();
    if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m11() != t.m22() || area.IsEmpty()) {
        return false;
    }
    const QPointF topLeft = t.map(QPointF(area.left, area.top));
    const QPointF bottomRight = t.map(QPointF(area.right, area.bottom));
    const QPoint origin(static_cast<int>(std::floor(topLeft.x())),
                        static_cast<int>(std::floor(topLeft.y())));
    const QSize size(static_cast<int>(std::ceil(bottomRight.x())) - origin.x(),
                     static_cast<int>(std::ceil(bottomRight.y())) - origin.y());
    Layers& l = *m_layers;
    if (look != l.look || t.m11() != l.scale || origin != l.origin || !(area == l.area) ||
        l.under.size() != size) {
        if (l.under.size() != size) {
            l.under = QPixmap(size);
            l.over = QPixmap(size);
        }
        const QPointF shift(t.dx(), t.dy());
        PaintLayer(l.under, t.m11(), origin, shift, under);
        PaintLayer(l.over, t.m11(), origin, shift, over);
        l.look = look;
        l.scale = t.m11();
        l.origin = origin;
        l.area = area;
        ++m_builds;
    }
    hDC->setTransform(QTransform());
    DrawLayer(*hDC, l.origin, l.under);
    hDC->setTransform(t);
    live(hDC);
    hDC->setTransform(QTransform());
    DrawLayer(*hDC, l.origin, l.over);
    hDC->setTransform(t);
    return true;
}

}  // namespace DuiLib
