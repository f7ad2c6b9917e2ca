#include "uilib/LayeredPaint.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "uilib/LightBlend.h"
#include "uilib/LightImage.h"
#include "uilib/LightImageState.h"
#include "uilib/RenderEngine.h"

namespace DuiLib {

struct CLayeredPaint::Layers {
    // Null while dropped: once every light is composed and only colours
    // change, the frame holds all a repaint needs.
    QImage under;
    QImage over;
    bool fitted = false;
    // Where the layers lie, in the painter's device pixels, and the
    // painter's transform they were painted with.
    QPoint origin;
    QSize size;
    QTransform transform;
    double scale = 0;
    size_t look = 0;
    UiRect area;
    // Each row's longest run [first, second) of pixels the layers make
    // opaque, and a rectangle of such pixels.
    std::vector<std::pair<int, int>> opaqueRuns;
    QRect opaqueBox;
    // The layers with the lights composed between them (null until lights
    // are composed, and for lights that cannot be); frameId names it for the
    // lights. lightsKey tells which lights lie where (0: not looked at since
    // the layers were painted), composable whether they can be composed.
    QImage frame;
    uint64_t frameId = 0;
    size_t lightsKey = 0;
    bool composable = false;

    QRect Bounds() const { return QRect(QPoint(0, 0), size); }
};

CLayeredPaint::CLayeredPaint() : m_layers(std::make_unique<Layers>()) {}

CLayeredPaint::~CLayeredPaint() = default;

void CLayeredPaint::Drop() {
    *m_layers = Layers();
}

namespace {

constexpr QImage::Format kLayerFormat = QImage::Format_ARGB32_Premultiplied;

bool Supported(const QTransform& t) {
    return t.type() <= QTransform::TxScale && t.m11() > 0 && t.m11() == t.m22();
}

// The device pixels rc covers under the painter's transform t.
QRect DeviceRect(const QTransform& t, const UiRect& rc) {
    const QPointF topLeft = t.map(QPointF(rc.left, rc.top));
    const QPointF bottomRight = t.map(QPointF(rc.right, rc.bottom));
    const QPoint first(static_cast<int>(std::floor(topLeft.x())),
                       static_cast<int>(std::floor(topLeft.y())));
    return QRect(first, QPoint(static_cast<int>(std::ceil(bottomRight.x())) - 1,
                               static_cast<int>(std::ceil(bottomRight.y())) - 1));
}

// Paints one layer: the area in device pixels from origin on, with the scale
// of the window's painter.
void PaintLayer(QImage& layer, double scale, const QPoint& origin, const QPointF& shift,
                const CLayeredPaint::Painter& paint) {
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    p.setRenderHints(QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    p.setTransform(QTransform(scale, 0, 0, scale, shift.x() - origin.x(), shift.y() - origin.y()));
    paint(&p);
}

// Copies part of an image to at in bands small enough for the raster engine
// to blend on this thread: a bigger copy is split among worker threads, and
// handing the bands over and waiting for them costs more than the copy
// itself.
void CopyInBands(QPainter& p, const QPoint& at, const QImage& image, const QRect& part) {
    constexpr int kBandPixels = 1 << 15;
    const int rows = std::max(1, kBandPixels / std::max(1, part.width()));
    for (int y = part.top(); y <= part.bottom(); y += rows) {
        const int h = std::min(rows, part.bottom() + 1 - y);
        p.drawImage(QPoint(at.x(), at.y() + y - part.top()), image,
                    QRect(part.left(), y, part.width(), h));
    }
}

// Each row's longest run of pixels that under or over makes opaque, and
// the rectangle that the middle row's run spans up and down while the rows'
// runs hold it.
void FindOpaque(const QImage& under, const QImage& over, std::vector<std::pair<int, int>>& runs,
                QRect& box) {
    runs.assign(static_cast<size_t>(under.height()), {0, 0});
    for (int y = 0; y < under.height(); ++y) {
        const auto* u = reinterpret_cast<const uint32_t*>(under.constScanLine(y));
        const auto* o = reinterpret_cast<const uint32_t*>(over.constScanLine(y));
        std::pair<int, int>& best = runs[static_cast<size_t>(y)];
        int start = -1;
        for (int x = 0; x <= under.width(); ++x) {
            const bool opaque = x < under.width() && ((u[x] >> 24) == 255 || (o[x] >> 24) == 255);
            if (opaque && start < 0) {
                start = x;
            } else if (!opaque && start >= 0) {
                if (x - start > best.second - best.first) {
                    best = {start, x};
                }
                start = -1;
            }
        }
    }
    box = QRect();
    if (runs.empty()) {
        return;
    }
    const int middle = under.height() / 2;
    const auto [left, right] = runs[static_cast<size_t>(middle)];
    if (right <= left) {
        return;
    }
    auto holds = [&, l = left, r = right](int y) {
        return runs[static_cast<size_t>(y)].first <= l && runs[static_cast<size_t>(y)].second >= r;
    };
    int top = middle;
    int bottom = middle;
    while (top > 0 && holds(top - 1)) {
        --top;
    }
    while (bottom + 1 < under.height() && holds(bottom + 1)) {
        ++bottom;
    }
    box = QRect(QPoint(left, top), QPoint(right - 1, bottom));
}

size_t Mix(size_t h, size_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

// A light's opacity, 0..255: its image's fade times its alpha; 0 unlit.
int Opacity(const CLayeredPaint::Light& light, const LightImageState& s) {
    if (!light.lit) {
        return 0;
    }
    return std::clamp(static_cast<int>(std::lround(s.fade * std::clamp(light.alpha, 0, 255))), 0,
                      255);
}

uint64_t NextFrameId() {
    static uint64_t frames = 0;
    return ++frames;
}

}  // namespace

bool CLayeredPaint::Fit(HDC hDC, const UiRect& area, size_t look, const Painter& under,
                        const Painter& over) {
    const QTransform t = hDC->transform();
    if (!Supported(t) || area.IsEmpty()) {
        return false;
    }
    const QRect device = DeviceRect(t, area);
    Layers& l = *m_layers;
    if (l.fitted && look == l.look && t.m11() == l.scale && device.topLeft() == l.origin &&
        area == l.area && l.size == device.size()) {
        return true;
    }
    l.fitted = true;
    l.look = look;
    l.scale = t.m11();
    l.transform = t;
    l.origin = device.topLeft();
    l.size = device.size();
    l.area = area;
    l.under = QImage();
    l.over = QImage();
    l.frame = QImage();
    l.lightsKey = 0;
    Restore(under, over);
    FindOpaque(l.under, l.over, l.opaqueRuns, l.opaqueBox);
    return true;
}

void CLayeredPaint::Restore(const Painter& under, const Painter& over) {
    Layers& l = *m_layers;
    if (!l.under.isNull()) {
        return;
    }
    l.under = QImage(l.size, kLayerFormat);
    l.over = QImage(l.size, kLayerFormat);
    const QPointF shift(l.transform.dx(), l.transform.dy());
    PaintLayer(l.under, l.scale, l.origin, shift, under);
    PaintLayer(l.over, l.scale, l.origin, shift, over);
    ++m_builds;
}

bool CLayeredPaint::Paint(HDC hDC, const UiRect& area, size_t look, const Painter& under,
                          const Painter& live, const Painter& over) {
    if (!Fit(hDC, area, look, under, over)) {
        return false;
    }
    Restore(under, over);
    const Layers& l = *m_layers;
    const QTransform t = hDC->transform();
    hDC->setTransform(QTransform());
    CopyInBands(*hDC, l.origin, l.under, l.Bounds());
    hDC->setTransform(t);
    live(hDC);
    hDC->setTransform(QTransform());
    CopyInBands(*hDC, l.origin, l.over, l.Bounds());
    hDC->setTransform(t);
    return true;
}

bool CLayeredPaint::PaintLights(HDC hDC, const UiRect& area, size_t look, const Painter& under,
                                const Painter& over, const std::vector<Light>& lights) {
    if (hDC->opacity() != 1.0 || hDC->compositionMode() != QPainter::CompositionMode_SourceOver ||
        !Fit(hDC, area, look, under, over) || !Compose(hDC, lights, under, over)) {
        return false;
    }
    CopyFrame(hDC);
    return true;
}

bool CLayeredPaint::Compose(HDC hDC, const std::vector<Light>& lights, const Painter& under,
                            const Painter& over) {
    Layers& l = *m_layers;
    size_t key = lights.size();
    for (const Light& light : lights) {
        if (!CRenderEngine::PrepareLight(hDC, *light.image, *light.rc, *light.description)) {
            return false;
        }
        const LightImageState& s = light.image->State();
        key = Mix(key, reinterpret_cast<size_t>(light.image));
        key = Mix(key,
                  static_cast<size_t>(s.topLeft.x()) << 32 ^ static_cast<uint32_t>(s.topLeft.y()));
        key = Mix(key, static_cast<size_t>(s.shape.width()) << 32 ^
                           static_cast<uint32_t>(s.shape.height()));
    }
    const QRect bounds = l.Bounds();
    if (key != l.lightsKey) {
        // Other lights, or the same elsewhere: lights that overlap would each
        // need the others under them, so they are not composed.
        l.lightsKey = key;
        l.frame = QImage();
        std::vector<QRect> placed;
        for (const Light& light : lights) {
            const LightImageState& s = light.image->State();
            const QRect at = QRect(s.topLeft - l.origin, s.shape.size()) & bounds;
            if (!at.isEmpty()) {
                placed.push_back(at);
            }
        }
        l.composable = true;
        for (size_t i = 0; i < placed.size() && l.composable; ++i) {
            for (size_t j = i + 1; j < placed.size() && l.composable; ++j) {
                l.composable = !placed[i].intersects(placed[j]);
            }
        }
    }
    if (!l.composable) {
        return false;
    }
    // The layers' pixels are needed for a new frame and for a light at a new
    // opacity (its base and weight); a change of colour alone needs neither.
    bool needsLayers = l.frame.isNull();
    for (size_t i = 0; i < lights.size() && !needsLayers; ++i) {
        const LightImageState& s = lights[i].image->State();
        needsLayers = !s.shape.isNull() && (s.composed.frame != l.frameId ||
                                            s.composed.opacity != Opacity(lights[i], s));
    }
    if (needsLayers) {
        Restore(under, over);
    }
    if (l.frame.isNull()) {
        l.frame = l.under.copy();
        QPainter p(&l.frame);
        p.drawImage(0, 0, l.over);
        p.end();
        l.frameId = NextFrameId();
    }
    const auto* underBits = reinterpret_cast<const uint32_t*>(l.under.constBits());
    const auto* overBits = reinterpret_cast<const uint32_t*>(l.over.constBits());
    auto* frame = reinterpret_cast<uint32_t*>(l.frame.bits());
    std::vector<uint32_t> base;
    const int stride = static_cast<int>(l.frame.bytesPerLine() / 4);
    for (const Light& light : lights) {
        LightImageState& s = light.image->State();
        LightImageState::Composed& c = s.composed;
        if (s.shape.isNull()) {
            continue;
        }
        if (c.frame != l.frameId) {
            const QRect placed(s.topLeft - l.origin, s.shape.size());
            c.at = placed & bounds;
            c.shapeOffset = c.at.topLeft() - placed.topLeft();
            c.weight.resize(static_cast<size_t>(c.at.width()) * static_cast<size_t>(c.at.height()));
            c.frame = l.frameId;
            c.opacity = -1;
        }
        const int opacity = Opacity(light, s);
        if (c.at.isEmpty()) {
            c.opacity = opacity;
            continue;
        }
        const int w = c.at.width();
        const uint32_t rgb = light.argb & 0xFFFFFF;
        if (c.opacity != opacity) {
            // At a new opacity the base is worked out from the layers.
            base.resize(static_cast<size_t>(w));
            for (int y = 0; y < c.at.height(); ++y) {
                const size_t row = static_cast<size_t>((c.at.top() + y) * stride + c.at.left());
                const uint8_t* shape =
                    s.shape.constScanLine(c.shapeOffset.y() + y) + c.shapeOffset.x();
                uint8_t* weight = c.weight.data() + static_cast<size_t>(y * w);
                LightBase(underBits + row, overBits + row, shape, w, opacity, base.data(), weight);
                ComposeLight(base.data(), weight, w, rgb, frame + row);
            }
            c.opacity = opacity;
            c.rgb = rgb;
        } else if (c.rgb != rgb && opacity > 0) {
            RecolourLight(c.weight.data(), w, c.at.height(), c.rgb, rgb,
                          frame + static_cast<size_t>(c.at.top() * stride + c.at.left()), stride);
            c.rgb = rgb;
        }
    }
    if (!needsLayers) {
        // Every light is composed at its opacity: until one changes, the
        // frame is all a repaint needs.
        l.under = QImage();
        l.over = QImage();
    }
    return true;
}

void CLayeredPaint::CopyFrame(HDC hDC) {
    const Layers& l = *m_layers;
    const QTransform t = hDC->transform();
    // All of it, as the layers are copied: a picture may stand out of its
    // container, and the painter's clip keeps the copy to what is repainted.
    const QRect part = l.Bounds();
    hDC->setTransform(QTransform());
    // The opaque part is copied as it is, without blending; what lies around
    // it (a rounded case's corners) is blended.
    const QRect solid = part & l.opaqueBox;
    if (solid.isEmpty()) {
        CopyInBands(*hDC, l.origin + part.topLeft(), l.frame, part);
    } else {
        const QImage view(l.frame.constBits(), l.frame.width(), l.frame.height(),
                          l.frame.bytesPerLine(), QImage::Format_RGB32);
        CopyInBands(*hDC, l.origin + solid.topLeft(), view, solid);
        const QRect around[] = {
            QRect(QPoint(part.left(), part.top()), QPoint(part.right(), solid.top() - 1)),
            QRect(QPoint(part.left(), solid.bottom() + 1), QPoint(part.right(), part.bottom())),
            QRect(QPoint(part.left(), solid.top()), QPoint(solid.left() - 1, solid.bottom())),
            QRect(QPoint(solid.right() + 1, solid.top()), QPoint(part.right(), solid.bottom())),
        };
        for (const QRect& strip : around) {
            if (strip.isValid()) {
                CopyInBands(*hDC, l.origin + strip.topLeft(), l.frame, strip);
            }
        }
    }
    hDC->setTransform(t);
}

bool CLayeredPaint::Opaque(HDC hDC, const UiRect& area, size_t look, const UiRect& rc) const {
    const Layers& l = *m_layers;
    const QTransform t = hDC->transform();
    if (!l.fitted || look != l.look || !Supported(t) || t.m11() != l.scale || !(area == l.area)) {
        return false;
    }
    const QRect device = DeviceRect(t, area);
    if (device.topLeft() != l.origin || device.size() != l.size) {
        return false;
    }
    const QRect part = DeviceRect(t, rc).translated(-l.origin);
    if (part.isEmpty() || !l.Bounds().contains(part)) {
        return false;
    }
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const auto [first, end] = l.opaqueRuns[static_cast<size_t>(y)];
        if (first > part.left() || end <= part.right()) {
            return false;
        }
    }
    return true;
}

}  // namespace DuiLib
