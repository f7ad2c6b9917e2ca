// Nine-part drawing: an image cut by its corner widths into corners that keep
// their size, edges that stretch one way and a middle that stretches both
// ways (or stays empty with hole). CNinePartCache keeps untiled nine-part
// images composed at their drawn size and scale, so that a repaint draws
// each with a single copy.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <unordered_map>

#include "uilib/UiTypes.h"

namespace DuiLib {

struct CachedImage;

// Draws part src of the image into dest, stretched, or repeated along the
// axes that tile.
void DrawPart(QPainter& p, const QPixmap& image, const QRect& dest, const QRect& src, bool tileX,
              bool tileY);
void DrawPart(QPainter& p, const QImage& image, const QRect& dest, const QRect& src, bool tileX,
              bool tileY);
// Draws part s of the image into d in nine parts with corners c; only the
// middle tiles.
void DrawNine(QPainter& p, const QPixmap& image, const QRect& d, const QRect& s, const UiRect& c,
              bool hole, bool tileX = false, bool tileY = false);
void DrawNine(QPainter& p, const QImage& image, const QRect& d, const QRect& s, const UiRect& c,
              bool hole, bool tileX = false, bool tileY = false);

class CNinePartCache {
public:
    // Part s of the image in nine parts with corners c at size, composed at
    // the scale so that it stays sharp at any DPI.
    const QPixmap& Composed(const CachedImage& image, const QRect& s, const UiRect& c, bool hole,
                            const QSize& size, double scale);
    // Part s of the image stretched to size in device pixels, made once so
    // that a repaint of a stretched image under the window's scale is a copy.
    const QPixmap& Scaled(const CachedImage& image, const QRect& s, const QSize& size);
    void Drop() { m_composed.clear(); }

private:
    struct Key {
        const CachedImage* image = nullptr;
        int source[4] = {};
        int corner[4] = {};
        bool hole = false;
        int width = 0;
        int height = 0;
        double scale = 1.0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };

    std::unordered_map<Key, QPixmap, KeyHash> m_composed;
};

}  // namespace DuiLib
