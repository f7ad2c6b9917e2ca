// CTintCache: parts of images filled with a colour (the shape of the part,
// tinted), kept by image, part and colour. Lit keys repaint with the same few
// colours frame after frame, so each is tinted once; once the cache is full
// the oldest entry's buffer is reused for a new one, so a full cache does not
// allocate per draw. A part drawn at another size (the window's scale) is
// tinted from its shape scaled once to that size, so that a lit key is
// copied, never scaled, frame after frame.
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace DuiLib {

struct CachedImage;

// Fills to (of size) with the opaque colour rgb shaped by the alpha of from's
// pixels from origin on (premultiplied pixels, or alphas alone): each pixel
// becomes the colour times the pixel's alpha, rounded as the raster engine's
// source-in composition rounds. to keeps its buffer when it has the size and
// format already.
void TintShape(const QImage& from, QPoint origin, QSize size, uint32_t rgb, QImage& to);

class CTintCache {
public:
    // The part of the image with every pixel's colour replaced by rgb, its
    // alpha kept; at size when given (in device pixels), else the part's own.
    const QImage& Tinted(const CachedImage& image, const QRect& part, uint32_t rgb,
                         QSize size = {});
    // How many tinted images were made so far; dropping the cache keeps it.
    uint64_t Count() const { return m_tints; }
    void Drop();

private:
    struct Key {
        const CachedImage* image = nullptr;
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        uint32_t rgb = 0;
        int sizeWidth = 0;
        int sizeHeight = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };

    // The part's shape at size (rgb unused).
    const QImage& Shape(const CachedImage& image, const QRect& part, QSize size);

    std::unordered_map<Key, size_t, KeyHash> m_index;
    std::unordered_map<Key, QImage, KeyHash> m_shapes;
    std::vector<std::pair<Key, QImage>> m_entries;
    size_t m_next = 0;  // the slot replaced next once all are used
    uint64_t m_tints = 0;
};

}  // namespace DuiLib
