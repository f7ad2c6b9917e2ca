// What a CLightImage keeps of its light; for the render engine only.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTransform>
#include <cstdint>
#include <string>
#include <vector>

#include "uilib/UiTypes.h"

namespace DuiLib {

struct LightImageState {
    // Whether the kept shape is the one to draw description in rc with the
    // painter's transform, the caches being at generation.
    bool Fits(uint64_t gen, const std::string& desc, const UiRect& area,
              const QTransform& t) const {
        return prepared && gen == generation && area == rc && t == transform && desc == description;
    }

    bool prepared = false;
    uint64_t generation = 0;
    std::string description;
    UiRect rc;
    QTransform transform;
    // Drawn by the engine's general path (a nine-part, tiled or stretched
    // image, or a painter that turns or shears).
    bool general = false;
    // The shape's alpha at its size on the device (null: nothing to draw),
    // where it lands, and its own opacity.
    QImage shape;
    QPoint topLeft;
    double fade = 1.0;
    QImage tinted;
    uint32_t rgb = 0;
    bool tintedValid = false;
    uint64_t tints = 0;

    // Composed into a picture's kept frame (CLayeredPaint): the frame, its
    // pixels there and where they start in the shape, its weight
    // (LightBlend.h) at the opacity it was last composed with, and the
    // colour it was last composed in.
    struct Composed {
        uint64_t frame = 0;
        QRect at;
        QPoint shapeOffset;
        std::vector<uint8_t> weight;
        int opacity = -1;
        uint32_t rgb = 0;
    } composed;
};

}  // namespace DuiLib
