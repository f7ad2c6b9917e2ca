/*
 * Makes images of a part of a cached image recoloured in one colour, alpha kept. TintShape does
 * the pixel work with a 256-entry table of the colour at each alpha. Tinted keys results by image
 * address, part, colour and size: m_index maps a key to a slot of m_entries, which grows to 512
 * slots and then is reused in rotation, keeping the buffers. A part wanted at another size is
 * first scaled by Shape, kept in a separate map cleared when full. Drop empties everything but the
 * count of tints made.
 */
#include "uilib/TintCache.h"

#include <array>

#include "uilib/ImageStore.h"

namespace DuiLib {
namespace {

constexpr size_t kMaxTinted = 512;
// Scaled shapes: a picture's few light images at one or two scales.
constexpr size_t kMaxShapes = 256;

// Every channel of the pixel times a / 255, rounded to nearest.
inline uint32_t MultiplyByAlpha(uint32_t pixel, uint32_t a) {
    // Red and blue are multiplied together in separate 16-bit lanes; x*a/255 is rounded as (t + (t
    // >> 8) + 0x80) >> 8, e.g. 255 at alpha 128: t = 32640, 32640 + 127 + 128 = 32895, shifted
    // gives 128.
    uint32_t redBlue = (pixel & 0xFF00FF) * a;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xFF00FF) + 0x800080) >> 8) & 0xFF00FF;
    uint32_t alphaGreen = ((pixel >> 8) & 0xFF00FF) * a;
    // Alpha and green were shifted down before multiplying, so after rounding they are already
    // back in place and only masked.
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xFF00FF) + 0x800080) & 0xFF00FF00;
    return alphaGreen | redBlue;
}

}  // namespace

void TintShape(const QImage& from, QPoint origin, QSize size, uint32_t rgb, QImage& to) {
    // Reallocates only when size or format differ, so a reused slot keeps its buffer.
    if (to.size() != size || to.format() != QImage::Format_ARGB32_Premultiplied) {
        to = QImage(size, QImage::Format_ARGB32_Premultiplied);
    }
    // The colour at each of the 256 alphas, then a look-up per pixel.
    const uint32_t opaque = 0xFF000000u | (rgb & 0xFFFFFF);
    std::array<uint32_t, 256> byAlpha;
    for (uint32_t a = 0; a < 256; ++a) {
        byAlpha[a] = MultiplyByAlpha(opaque, a);
    }
    // Alpha8 sources give one byte per pixel; others are read as 32-bit pixels with alpha in the
    // top byte.
    const bool alphaOnly = from.format() == QImage::Format_Alpha8;
    for (int y = 0; y < size.height(); ++y) {
        auto* out = reinterpret_cast<uint32_t*>(to.scanLine(y));
        if (alphaOnly) {
            // Rows and columns are read from origin on without bounds checks, so the part at size
            // must lie within from.
            const uchar* in = from.constScanLine(origin.y() + y) + origin.x();
            for (int x = 0; x < size.width(); ++x) {
                out[x] = byAlpha[in[x]];
            }
            continue;
        }
        const auto* in =
            reinterpret_cast<const uint32_t*>(from.constScanLine(origin.y() + y)) + origin.x();
        for (int x = 0; x < size.width(); ++x) {
            out[x] = byAlpha[in[x] >> 24];
        }
    }
}

size_t CTintCache::KeyHash::operator()(const Key& k) const {
    // Fields are packed in pairs into 64-bit words and each word is mixed into the pointer's hash.
    size_t h = std::hash<const void*>()(k.image);
    for (uint64_t v :
         {static_cast<uint64_t>(k.left) << 32 | static_cast<uint32_t>(k.top),
          static_cast<uint64_t>(k.width) << 32 | static_cast<uint32_t>(k.height),
          static_cast<uint64_t>(k.rgb) << 32 ^ static_cast<uint64_t>(k.sizeWidth) << 16 ^
              static_cast<uint64_t>(k.sizeHeight)}) {
        h ^= std::hash<uint64_t>()(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    }
    return h;
}

const QImage& CTintCache::Shape(const CachedImage& image, const QRect& s, QSize size) {
    // The colour is left 0 because a shape does not depend on it.
    const Key key{&image, s.left(), s.top(), s.width(), s.height(), 0, size.width(), size.height()};
    auto it = m_shapes.find(key);
    if (it != m_shapes.end()) {
        return it->second;
    }
    if (m_shapes.size() >= kMaxShapes) {
        m_shapes.clear();
    }
    // Converting back to the source's format keeps Alpha8 shapes read as bytes in TintShape.
    QImage shape = image.image.copy(s)
                       .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(image.image.format());
    return m_shapes.emplace(key, std::move(shape)).first->second;
}

const QImage& CTintCache::Tinted(const CachedImage& image, const QRect& s, uint32_t rgb,
                                 QSize size) {
    if (size.isEmpty()) {
        size = s.size();
    }
    const Key key{&image,     s.left(),       s.top(),      s.width(),
                  s.height(), rgb & 0xFFFFFF, size.width(), size.height()};
    auto it = m_index.find(key);
    if (it != m_index.end()) {
        return m_entries[it->second].second;
    }
    // The shape's pixels: the image's own, or the part scaled to size.
    const bool scaled = size != s.size();
    // Shape only clears its map before inserting, so this reference holds through the tint below.
    const QImage& from = scaled ? Shape(image, s, size) : image.image;
    const QPoint origin = scaled ? QPoint(0, 0) : s.topLeft();
    size_t slot = m_entries.size();
    if (slot < kMaxTinted) {
        m_entries.emplace_back(key, QImage());
    } else {
        // m_next cycles 0..511, so the oldest slot goes first; its old key leaves the index while
        // its buffer is reused.
        slot = m_next;
        m_next = (m_next + 1) % kMaxTinted;
        m_index.erase(m_entries[slot].first);
        m_entries[slot].first = key;
    }
    QImage& shape = m_entries[slot].second;
    TintShape(from, origin, size, rgb, shape);
    ++m_tints;
    m_index.emplace(key, slot);
    return shape;
}

void CTintCache::Drop() {
    m_index.clear();
    m_shapes.clear();
    m_entries.clear();
    // m_tints is kept on purpose, as Count promises.
    m_next = 0;
}

}  // namespace DuiLib
