// The pixel arithmetic of a light composed between two kept layers (see
// CLayeredPaint): what a pixel shows is the over layer on top of the light
// on top of the under layer. For a light of one colour that is a base, the
// same for every colour, plus the colour times a weight:
//   base   = over + under * (1 - light alpha) * (1 - over alpha)
//   weight = light alpha * (1 - over alpha)
// so a new colour costs one multiply and add per channel. Pixels are
// premultiplied 0xAARRGGBB and rounded to nearest; the base's alpha is held
// so that base and weight never add up past 255.
#pragma once

#include <cstddef>
#include <cstdint>

namespace DuiLib {

// For count pixels: the base and weight of a light whose pixels' alphas are
// shape's, at opacity 0..255.
void LightBase(const uint32_t* under, const uint32_t* over, const uint8_t* shape, int count,
               int opacity, uint32_t* base, uint8_t* weight);

// out = base + rgb (opaque, 0xRRGGBB) times weight, for count pixels.
void ComposeLight(const uint32_t* base, const uint8_t* weight, int count, uint32_t rgb,
                  uint32_t* out);
// Pixels composed in colour from, composed in colour to instead: the base
// is what the pixels are less from times weight, exactly, so that it need
// not be kept. rows of count pixels, each stride pixels after the one
// before; the rows of weights follow one another.
void RecolourLight(const uint8_t* weight, int count, int rows, uint32_t from, uint32_t to,
                   uint32_t* pixels, std::ptrdiff_t stride);

}  // namespace DuiLib
