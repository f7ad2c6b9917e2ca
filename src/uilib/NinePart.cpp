/*
 * Draws image parts stretched or tiled with QPainter. A source rectangle can be split into a
 * three-by-three grid by its corner widths, so the corners keep their size. Every public DrawPart
 * and DrawNine overload forwards to one template that handles both QPixmap and QImage.
 * CNinePartCache keeps composed and scaled results in one map, keyed by image address, source
 * rect, corners, hole, size and scale, so repeated paints reuse a finished pixmap. The whole map
 * is cleared once it grows past its limit.
 */
#include "uilib/NinePart.h"

#include <algorithm>

#include "uilib/ImageStore.h"

namespace DuiLib {
namespace {

// Once the map holds more than this many entries, it is emptied all at once; single entries are
// never evicted.
constexpr size_t kMaxComposed = 1024;

// These overloads let the template draw either image type with the matching QPainter call.
void Blit(QPainter& p, const QRect& dest, const QPixmap& pixmap, const QRect& src) {
    p.drawPixmap(dest, pixmap, src);
}

void Blit(QPainter& p, const QRect& dest, const QImage& image, const QRect& src) {
    p.drawImage(dest, image, src);
}

template <typename Image>
void DrawPartOf(QPainter& p, const Image& image, const QRect& dest, const QRect& src, bool tileX,
                bool tileY) {
    // An empty destination or source draws nothing. This also skips an edge cell that has zero
    // width because a corner size is 0.
    if (dest.isEmpty() || src.isEmpty()) {
        return;
    }
    // Without tiling, the source is stretched to fill dest.
    if (!tileX && !tileY) {
        Blit(p, dest, image, src);
        return;
    }
    // An axis that tiles steps by the source size; the other axis takes the whole dest extent in
    // one step, so it stretches. For example, with src 10x10, dest 25x40 and only tileX, tiles
    // start at x offsets 0, 10 and 20, each 10x40.
    int stepX = tileX ? src.width() : dest.width();
    int stepY = tileY ? src.height() : dest.height();
    // The clip trims the last partial tile at dest's edge. save and restore put the caller's clip
    // back afterwards.
    p.save();
    p.setClipRect(dest, Qt::IntersectClip);
    for (int y = dest.top(); y < dest.top() + dest.height(); y += stepY) {
        for (int x = dest.left(); x < dest.left() + dest.width(); x += stepX) {
            Blit(p, QRect(x, y, stepX, stepY), image, src);
        }
    }
    p.restore();
}

template <typename Image>
void DrawNineOf(QPainter& p, const Image& image, const QRect& d, const QRect& s, const UiRect& c,
                bool hole, bool tileX, bool tileY) {
    // Each axis has four cut positions: the outer edge, the inner edge of the first corner, the
    // inner edge of the second corner and the far outer edge. For example, left 0, width 100,
    // c.left 8 and c.right 12 give 0, 8, 88 and 100.
    int dx[4] = {d.left(), d.left() + c.left, d.left() + d.width() - c.right, d.left() + d.width()};
    int dy[4] = {d.top(), d.top() + c.top, d.top() + d.height() - c.bottom, d.top() + d.height()};
    // The same cuts are made on the source, so each of the nine source cells maps to one
    // destination cell. Corner cells have the same size in both and are copied unscaled.
    int sx[4] = {s.left(), s.left() + c.left, s.left() + s.width() - c.right, s.left() + s.width()};
    int sy[4] = {s.top(), s.top() + c.top, s.top() + s.height() - c.bottom, s.top() + s.height()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && hole) {
                continue;
            }
            QRect dp(dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]);
            QRect sp(sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]);
            // Only the middle cell can tile; the edge cells always stretch.
            const bool middle = row == 1 && col == 1;
            DrawPartOf(p, image, dp, sp, middle && tileX, middle && tileY);
        }
    }
}

}  // namespace

void DrawPart(QPainter& p, const QPixmap& image, const QRect& dest, const QRect& src, bool tileX,
              bool tileY) {
    DrawPartOf(p, image, dest, src, tileX, tileY);
}

void DrawPart(QPainter& p, const QImage& image, const QRect& dest, const QRect& src, bool tileX,
              bool tileY) {
    DrawPartOf(p, image, dest, src, tileX, tileY);
}

void DrawNine(QPainter& p, const QPixmap& image, const QRect& d, const QRect& s, const UiRect& c,
              bool hole, bool tileX, bool tileY) {
    DrawNineOf(p, image, d, s, c, hole, tileX, tileY);
}

void DrawNine(QPainter& p, const QImage& image, const QRect& d, const QRect& s, const UiRect& c,
              bool hole, bool tileX, bool tileY) {
    DrawNineOf(p, image, d, s, c, hole, tileX, tileY);
}

size_t CNinePartCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.image);
    // Each field is folded into h in turn, so keys that differ in any field usually hash apart.
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    for (int v : k.source) {
        mix(std::hash<int>()(v));
    }
    for (int v : k.corner) {
        mix(std::hash<int>()(v));
    }
    mix(std::hash<int>()(k.width * 65599 + k.height));
    mix(std::hash<double>()(k.scale) ^ static_cast<size_t>(k.hole));
    return h;
}

const QPixmap& CNinePartCache::Composed(const CachedImage& image, const QRect& s, const UiRect& c,
                                        bool hole, const QSize& size, double scale) {
    // The image is keyed by its address, so an entry is found again only for the same CachedImage
    // object.
    const Key key{&image,
                  {s.left(), s.top(), s.width(), s.height()},
                  {c.left, c.top, c.right, c.bottom},
                  hole,
                  size.width(),
                  size.height(),
                  scale};
    auto it = m_composed.find(key);
    if (it != m_composed.end()) {
        return it->second;
    }
    // When the map is full, every entry goes, including ones that a repeat of an earlier call
    // would have found.
    if (m_composed.size() > kMaxComposed) {
        m_composed.clear();
    }
    // The image is composed at the scale, but never below 1, so a scale of 0.5 still composes at
    // the logical size. For example, 40x20 at scale 1.5 gives a 60x30 image.
    const double pixels = std::max(1.0, scale);
    QImage composed(static_cast<int>(size.width() * pixels),
                    static_cast<int>(size.height() * pixels), QImage::Format_ARGB32_Premultiplied);
    composed.fill(Qt::transparent);
    {
        QPainter p(&composed);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Drawing happens in logical units, and the painter's scale maps them onto the larger
        // pixel grid. setDevicePixelRatio then lets Qt draw the result at its logical size.
        p.scale(pixels, pixels);
        DrawNine(p, image.pixmap, QRect(QPoint(0, 0), size), s, c, hole);
    }
    composed.setDevicePixelRatio(pixels);
    return m_composed.emplace(key, QPixmap::fromImage(composed)).first->second;
}

const QPixmap& CNinePartCache::Scaled(const CachedImage& image, const QRect& s, const QSize& size) {
    // Corners of -1 and no scale set these apart from the composed nine parts.
    const Key key{&image,
                  {s.left(), s.top(), s.width(), s.height()},
                  {-1, -1, -1, -1},
                  false,
                  size.width(),
                  size.height(),
                  0.0};
    auto it = m_composed.find(key);
    if (it != m_composed.end()) {
        return it->second;
    }
    if (m_composed.size() > kMaxComposed) {
        m_composed.clear();
    }
    // An opaque image is scaled as its pixmap's opaque pixels: the pixmap of
    // the result then takes them as they are instead of converting a copy.
    const QImage source = image.opaque ? image.pixmap.toImage() : image.image;
    // The part is copied out only when it is not the whole image. The aspect ratio is ignored, so
    // the result fills size exactly.
    QImage scaled = (s == source.rect() ? source : source.copy(s))
                        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return m_composed.emplace(key, QPixmap::fromImage(std::move(scaled))).first->second;
}

}  // namespace DuiLib
