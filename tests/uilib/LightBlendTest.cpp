// A light composed between two layers from its base and weight must show
// what the raster engine shows when it draws the under layer, the light
// filled with its colour at its opacity, and the over layer one over the
// other; for every alpha of the light and of the over layer, and for rows
// of every length the wide and the narrow steps and the single pixels take.
// A light recoloured in place must be exactly the light composed anew, and
// leave what lies beside it alone.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "UiTestSupport.h"
#include "uilib/LightBlend.h"

using namespace DuiLib;

namespace {

constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

// width x 256 pixels: row y of the light has alpha y; the layers' alphas and
// colours vary across the row, the over layer's through every alpha.
struct Layers {
    QImage under;
    QImage shape;
    QImage over;
};

Layers MakeLayers(int width) {
    Layers l{QImage(width, 256, kFormat), QImage(width, 256, kFormat), QImage(width, 256, kFormat)};
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < width; ++x) {
            const int underAlpha = x % 3 == 0 ? 255 : (x * 37 + y) % 256;
            l.under.setPixelColor(x, y, QColor((x * 11) % 256, (y * 3) % 256, 90, underAlpha));
            l.shape.setPixelColor(x, y, QColor(255, 255, 255, y));
            const int overAlpha = (x * 53 + y * 7) % 256;
            l.over.setPixelColor(x, y, QColor(200, (x * 5) % 256, 40, overAlpha));
        }
    }
    return l;
}

// The raster engine's picture: under, the shape filled with rgb at opacity,
// over.
QImage Drawn(const Layers& l, uint32_t rgb, int opacity) {
    QImage light = l.shape;
    {
        QPainter tint(&light);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(light.rect(), QColor::fromRgb(0xFF000000u | rgb));
    }
    QImage out = l.under;
    QPainter p(&out);
    p.setOpacity(opacity / 255.0);
    p.drawImage(0, 0, light);
    p.setOpacity(1);
    p.drawImage(0, 0, l.over);
    return out;
}

// Composed in rgb; or first in another colour and then recoloured.
QImage Composed(const Layers& l, uint32_t rgb, int opacity, bool recoloured = false) {
    // A wider image than the light, so that the recolouring's rows are
    // strided, with a margin it must leave alone.
    const int w = l.under.width();
    QImage out(w + 5, l.under.height(), kFormat);
    out.fill(0x12345678u);
    const QImage alphas = l.shape.convertToFormat(QImage::Format_Alpha8);
    std::vector<uint32_t> base(static_cast<size_t>(w));
    std::vector<uint8_t> weights(static_cast<size_t>(w) * static_cast<size_t>(l.under.height()));
    const uint32_t first = recoloured ? rgb ^ 0xA5F00F : rgb;
    for (int y = 0; y < l.under.height(); ++y) {
        auto row = [y](const QImage& image) {
            return reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        };
        uint8_t* weight = weights.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        LightBase(row(l.under), row(l.over), alphas.constScanLine(y), w, opacity, base.data(),
                  weight);
        ComposeLight(base.data(), weight, w, first, reinterpret_cast<uint32_t*>(out.scanLine(y)));
    }
    if (recoloured) {
        RecolourLight(weights.data(), w, out.height(), first, rgb,
                      reinterpret_cast<uint32_t*>(out.bits()), out.bytesPerLine() / 4);
    }
    return out;
}

// The largest difference of one channel, and whether every pixel is a valid
// premultiplied one.
std::pair<int, bool> Compare(const QImage& a, const QImage& b) {
    int worst = 0;
    bool valid = true;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const uint32_t*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const uint32_t*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            for (int shift = 0; shift < 32; shift += 8) {
                const int u = static_cast<int>((p[x] >> shift) & 0xFF);
                const int v = static_cast<int>((q[x] >> shift) & 0xFF);
                worst = std::max(worst, std::abs(u - v));
                valid = valid && (shift == 24 || u <= static_cast<int>(p[x] >> 24));
            }
        }
    }
    return {worst, valid};
}

TEST(LightBlendTest, AComposedLightShowsWhatDrawingTheLayersAndTheLightShows) {
    struct Case {
        uint32_t rgb;
        int opacity;
    };
    const Case cases[] = {{0xFFFFFF, 255}, {0x000000, 255}, {0x18C8FF, 200},
                          {0xFF0000, 1},   {0x7F3FC0, 128}, {0x10E020, 0}};
    for (int width : {1, 3, 4, 7, 8, 12, 37}) {
        const Layers l = MakeLayers(width);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "width " << width << ", colour " << std::hex << c.rgb
                                            << std::dec << ", opacity " << c.opacity);
            const auto [worst, valid] = Compare(
                Composed(l, c.rgb, c.opacity).copy(0, 0, width, 256), Drawn(l, c.rgb, c.opacity));
            EXPECT_LE(worst, 2);
            EXPECT_TRUE(valid) << "a colour above its alpha";
            EXPECT_EQ(Composed(l, c.rgb, c.opacity, true), Composed(l, c.rgb, c.opacity))
                << "recoloured from another colour, exactly as composed in this one";
        }
    }
}

// Over a clear base the light is each channel of its colour times the
// weight over 255, rounded to nearest, and alpha the weight: for every
// weight and every channel value, in rows the wide steps take whole and
// rows with a rest for the narrow steps and single pixels.
TEST(LightBlendTest, EveryWeightTimesEveryChannelIsRoundedToNearest) {
    for (int count : {256, 263}) {
        std::vector<uint32_t> base(static_cast<size_t>(count), 0);
        std::vector<uint8_t> weight(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            weight[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 97 % 256);
        }
        std::vector<uint32_t> out(static_cast<size_t>(count));
        for (uint32_t c = 0; c < 256; ++c) {
            const uint32_t rgb = c << 16 | (255 - c) << 8 | (c * 7 % 256);
            ComposeLight(base.data(), weight.data(), count, rgb, out.data());
            for (int i = 0; i < count; ++i) {
                const uint32_t w = weight[static_cast<size_t>(i)];
                const uint32_t p = out[static_cast<size_t>(i)];
                ASSERT_EQ(p >> 24, w) << "weight " << w;
                for (int shift = 0; shift < 24; shift += 8) {
                    const uint32_t channel = (rgb >> shift) & 0xFF;
                    ASSERT_EQ((p >> shift) & 0xFF, (w * channel * 2 + 255) / 510)
                        << "weight " << w << ", channel " << channel << ", pixel " << i;
                }
            }
        }
    }
}

// A light over opaque layers, at full opacity, all white on black: every
// channel adds up to exactly 255 and must not wrap into the next.
TEST(LightBlendTest, SumsAtTheTopDoNotWrap) {
    const int w = 19;
    std::vector<uint32_t> under(w, 0xFF000000u);
    std::vector<uint32_t> over(w, 0x00000000u);
    std::vector<uint8_t> shape(w);
    for (int x = 0; x < w; ++x) {
        shape[static_cast<size_t>(x)] = static_cast<uint8_t>(x * 14);
    }
    std::vector<uint32_t> base(w);
    std::vector<uint8_t> weight(w);
    std::vector<uint32_t> out(w);
    LightBase(under.data(), over.data(), shape.data(), w, 255, base.data(), weight.data());
    ComposeLight(base.data(), weight.data(), w, 0xFFFFFF, out.data());
    for (int x = 0; x < w; ++x) {
        const uint32_t p = out[static_cast<size_t>(x)];
        const int grey = std::min(255, x * 14);
        EXPECT_EQ(p >> 24, 255u) << x;
        for (int shift = 0; shift < 24; shift += 8) {
            EXPECT_NEAR(static_cast<int>((p >> shift) & 0xFF), grey, 1) << x;
        }
    }
}

}  // namespace
