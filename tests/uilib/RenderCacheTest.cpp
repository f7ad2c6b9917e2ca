// The render engine's caches: colour-filled images, images by name and
// composed nine-part images must draw exactly what drawing without them draws,
// and must not serve a stale picture once the colour, the part, the image or
// the resource folder changes.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>

#include "UiTestSupport.h"
#include "support/ImageDifference.h"
#include "uilib/LightImage.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/RenderEngine.h"

using namespace DuiLib;

namespace {

using testing_support::LargestChannelDifference;

// 48 x 40 pixels whose alpha runs through every value 0..255 and whose colour
// varies, so a fill that rounds or keeps the old colour shows.
QImage ShapeImage(int seed) {
    QImage image(48, 40, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int a = (y * image.width() + x + seed) % 256;
            image.setPixel(x, y, qRgba((x * 5 + seed) % 256, (y * 7) % 256, 200 - x, a));
        }
    }
    return image;
}

QImage Background() {
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb(x * 4, 255 - y * 4, (x * y) % 256));
        }
    }
    return image;
}

// The picture drawing the part of the image in the colour at alpha gives when
// the coloured shape is made by source-in composition on every draw.
QImage Reference(const QImage& shapeFile, const QRect& part, uint32_t rgb, int alpha,
                 const QRect& dest) {
    QImage shape = shapeFile.convertToFormat(QImage::Format_ARGB32_Premultiplied).copy(part);
    {
        QPainter tint(&shape);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(shape.rect(), QColor::fromRgb(0xFF000000u | rgb));
    }
    QImage out = Background();
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(alpha / 255.0);
    p.drawImage(dest, shape, shape.rect());
    return out;
}

class RenderCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        uitest::EnsureApp();
        ASSERT_TRUE(dir.isValid());
        savedResourcePath = CPaintManagerUI::GetResourcePath();
        CPaintManagerUI::SetResourcePath(dir.path().toStdString());
        CRenderEngine::FlushImages();
    }
    void TearDown() override {
        CPaintManagerUI::SetResourcePath(savedResourcePath);
        CRenderEngine::FlushImages();
    }
    std::string Save(const QImage& image, const std::string& name) {
        const QString path = dir.filePath(QString::fromStdString(name));
        EXPECT_TRUE(image.save(path, "PNG"));
        return name;
    }
    // Draws the description coloured over rcItem of a fresh background.
    static QImage Draw(const std::string& description, const UiRect& item, uint32_t rgb,
                       int alpha) {
        QImage out = Background();
        QPainter p(&out);
        EXPECT_TRUE(CRenderEngine::DrawImageString(&p, nullptr, item, item, description, {},
                                                   0xFF000000u | rgb, alpha, true));
        return out;
    }
    // The middle pixel of the description drawn over an 8 x 8 square of
    // the colour under.
    static QRgb DrawnMiddle(const std::string& description, QRgb under) {
        QImage out(8, 8, QImage::Format_ARGB32_Premultiplied);
        out.fill(under);
        QPainter p(&out);
        EXPECT_TRUE(
            CRenderEngine::DrawImageString(&p, nullptr, {0, 0, 8, 8}, {0, 0, 8, 8}, description));
        p.end();
        return out.pixel(4, 4);
    }
    QTemporaryDir dir;
    std::string savedResourcePath;
};

TEST_F(RenderCacheTest, ColouredDrawsMatchSourceInCompositionFirstAndWhenReused) {
    const QImage shape = ShapeImage(0);
    const std::string file = Save(shape, "shape.png");
    struct Case {
        const char* what;
        uint32_t rgb;
        int alpha;
        QRect part;  // of the image; empty for all of it
        UiRect item;
    };
    const Case cases[] = {
        {"white, opaque", 0xFFFFFF, 255, {}, {4, 4, 52, 44}},
        {"black", 0x000000, 255, {}, {4, 4, 52, 44}},
        {"odd colour, half alpha", 0x13C87F, 128, {}, {0, 0, 48, 40}},
        {"pure red, low alpha", 0xFF0000, 17, {}, {10, 12, 58, 52}},
        {"a source part", 0x18C8FF, 255, {5, 3, 20, 30}, {2, 2, 22, 32}},
        {"a source part, stretched", 0x808080, 200, {0, 10, 16, 16}, {0, 0, 40, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string description = "file='" + file + "'";
        QRect part = c.part.isEmpty() ? shape.rect() : c.part;
        if (!c.part.isEmpty()) {
            description += " source='" + std::to_string(part.left()) + "," +
                           std::to_string(part.top()) + "," + std::to_string(part.right() + 1) +
                           "," + std::to_string(part.bottom() + 1) + "'";
        }
        const QRect dest(c.item.left, c.item.top, c.item.Width(), c.item.Height());
        const QImage expected = Reference(shape, part, c.rgb, c.alpha, dest);
        const uint64_t before = CRenderEngine::GetTintCount();
        // A stretched part is tinted at its size on the screen once, not
        // scaled on every draw: the same to the eye.
        const int tolerance = dest.size() == part.size() ? 0 : 8;
        EXPECT_LE(LargestChannelDifference(Draw(description, c.item, c.rgb, c.alpha), expected),
                  tolerance)
            << "first draw";
        EXPECT_LE(LargestChannelDifference(Draw(description, c.item, c.rgb, c.alpha), expected),
                  tolerance)
            << "from the cache";
        EXPECT_EQ(CRenderEngine::GetTintCount(), before + 1) << "tinted once for both draws";
    }
}

TEST_F(RenderCacheTest, ColouredImageIsMadeAgainWhenColourPartOrImageChanges) {
    const std::string first = Save(ShapeImage(0), "first.png");
    const std::string second = Save(ShapeImage(0), "second.png");  // same pixels, other file
    const UiRect item{0, 0, 16, 16};
    const std::string part = "' source='0,0,16,16'";
    Draw("file='" + first + part, item, 0x102030, 255);
    struct Case {
        const char* what;
        std::string description;
        uint32_t rgb;
        int alpha;
        uint64_t newTints;
    };
    const Case cases[] = {
        {"same everything", "file='" + first + part, 0x102030, 255, 0},
        {"only the alpha differs", "file='" + first + part, 0x102030, 90, 0},
        {"other colour", "file='" + first + part, 0x102031, 255, 1},
        {"other part", "file='" + first + "' source='1,0,17,16'", 0x102030, 255, 1},
        {"other image", "file='" + second + part, 0x102030, 255, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t before = CRenderEngine::GetTintCount();
        Draw(c.description, item, c.rgb, c.alpha);
        EXPECT_EQ(CRenderEngine::GetTintCount() - before, c.newTints);
    }
}

// An animation cycles through more colours than are kept; entries given up
// are reused for new ones and must never show an older colour or size.
TEST_F(RenderCacheTest, CycleOfMoreColoursThanKeptDrawsEachCorrectly) {
    const QImage shape = ShapeImage(3);
    const std::string file = Save(shape, "cycle.png");
    const QRect parts[] = {{0, 0, 24, 24}, {8, 4, 32, 32}};
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 700; ++i) {
            const QRect& part = parts[i % 2];
            const uint32_t rgb = static_cast<uint32_t>(i * 0x010305) & 0xFFFFFF;
            const UiRect item{0, 0, part.width(), part.height()};
            const std::string description =
                "file='" + file + "' source='" + std::to_string(part.left()) + "," +
                std::to_string(part.top()) + "," + std::to_string(part.right() + 1) + "," +
                std::to_string(part.bottom() + 1) + "'";
            // Checking every 7th draw keeps the test quick yet covers both
            // sizes, fresh entries and reused ones.
            if (i % 7 == 0 || i == 699) {
                ASSERT_EQ(
                    Draw(description, item, rgb, 255),
                    Reference(shape, part, rgb, 255, QRect(0, 0, part.width(), part.height())))
                    << "round " << round << ", colour " << i;
            } else {
                Draw(description, item, rgb, 255);
            }
        }
    }
}

TEST_F(RenderCacheTest, SameFileNameInAnotherResourceFolderIsLoadedFromThere) {
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QImage blue(8, 8, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    ASSERT_TRUE(red.save(dir.filePath("k.png"), "PNG"));
    ASSERT_TRUE(blue.save(other.filePath("k.png"), "PNG"));

    auto drawn = [] { return DrawnMiddle("k.png", qRgb(0, 0, 0)); };
    EXPECT_EQ(drawn(), qRgb(255, 0, 0));
    CPaintManagerUI::SetResourcePath(other.path().toStdString());
    EXPECT_EQ(drawn(), qRgb(0, 0, 255));
    CPaintManagerUI::SetResourcePath(dir.path().toStdString());
    EXPECT_EQ(drawn(), qRgb(255, 0, 0));
}

// Nine-part images are composed once per size; two images of the same size
// and corners must not share one.
TEST_F(RenderCacheTest, NinePartImagesOfDifferentFilesAreComposedApart) {
    QImage green(24, 24, QImage::Format_ARGB32);
    green.fill(Qt::green);
    QImage framed = green.copy();
    for (int i = 0; i < 24; ++i) {
        for (int j = 0; j < 4; ++j) {
            framed.setPixel(i, j, qRgb(255, 255, 0));  // a yellow top edge
        }
    }
    const std::string plain = Save(green, "plain.png");
    const std::string edged = Save(framed, "edged.png");
    auto drawn = [](const std::string& description) {
        QImage out(40, 40, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::black);
        QPainter p(&out);
        EXPECT_TRUE(CRenderEngine::DrawImageString(&p, nullptr, {0, 0, 40, 40}, {0, 0, 40, 40},
                                                   description));
        p.end();
        return out;
    };
    const QImage a = drawn("file='" + plain + "' corner='4,4,4,4'");
    const QImage b = drawn("file='" + edged + "' corner='4,4,4,4'");
    EXPECT_EQ(a.pixel(20, 1), qRgb(0, 255, 0));
    EXPECT_EQ(b.pixel(20, 1), qRgb(255, 255, 0));
    EXPECT_EQ(drawn("file='" + edged + "' corner='4,4,4,4'"), b) << "same as first composed";
}

// Texts are kept by font number: a font given again under the same number
// (a skin or layout that defines its fonts anew) draws its texts in the new
// font, not from the images of the old one.
TEST_F(RenderCacheTest, TextsOfAFontGivenAgainAreDrawnInTheNewFont) {
    constexpr int kFont = 97;
    auto drawn = [] {
        QImage out(120, 60, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::black);
        QPainter p(&out);
        CRenderEngine::DrawText(&p, {0, 0, 120, 60}, "Ag", 0xFFFFFFFF, kFont,
                                DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        p.end();
        return out;
    };
    CPaintManagerUI::AddFont(kFont, "Noto Sans", 10, false, false, false, false);
    const QImage small = drawn();
    CPaintManagerUI::AddFont(kFont, "Noto Sans", 40, false, false, false, false);
    const QImage large = drawn();
    EXPECT_NE(large, small);
    CRenderEngine::FlushTexts();
    EXPECT_EQ(drawn(), large) << "the same as drawn afresh";
}

// When the CJK and Thai fonts come after the window is up, only the texts
// drawn before in one of their scripts are drawn again: Latin, Cyrillic,
// arrows and symbols stay.
TEST_F(RenderCacheTest, OnlyTextsInCjkOrThaiAreDroppedWhenTheirFontsCome) {
    CPaintManagerUI::AddFont(98, "Noto Sans", 10, false, false, false, false);
    CRenderEngine::FlushTexts();
    const char* const texts[] = {
        "Esc",          "\xE2\x86\x91",                       // an arrow
        "Привет",       "profile1 \xE7\xAE\x80\xE4\xBD\x93",  // Latin with two ideographs
        "ไทย",          "\xED\x95\x9C",                       // a Hangul syllable
        "\xEF\xBC\xA1",                                       // a full-width letter
    };
    QImage out(120, 60, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    for (const char* text : texts) {
        CRenderEngine::DrawText(&p, {0, 0, 120, 60}, text, 0xFFFFFFFF, 98, DT_SINGLELINE);
    }
    p.end();
    EXPECT_EQ(CRenderEngine::FlushCjkAndThaiTexts(), 4);
    EXPECT_EQ(CRenderEngine::FlushCjkAndThaiTexts(), 0) << "nothing of them is left";
}

}  // namespace

namespace {}  // namespace

// At a window's scale a coloured image is tinted at its size on the screen
// once and then copied: it looks as the scaled draw of the tinted image (but
// for the rounding of two ways of resampling), and a
// frame in the same colour neither tints nor scales again.
TEST_F(RenderCacheTest, ColouredDrawsAtAScaleAreTintedAtTheirSizeOnce) {
    // A glow as a key's light is: its alpha falls smoothly from the middle.
    QImage shape(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int d = std::abs(2 * x - 31) + std::abs(2 * y - 31);
            shape.setPixel(x, y, qRgba(255, 255, 255, std::max(0, 255 - 4 * d)));
        }
    }
    const std::string description = "file='" + Save(shape, "scaled.png") + "'";
    const UiRect item{3, 5, 35, 37};  // 32 x 32, drawn at 48 x 48
    const QRect dest(item.left, item.top, item.Width(), item.Height());
    for (uint32_t rgb : {0xFFFFFFu, 0x18C8FFu, 0x800000u}) {
        SCOPED_TRACE(rgb);
        // What the painter gives for the tinted image drawn under the scale.
        QImage expected = Background();
        {
            QImage tinted = shape.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter tint(&tinted);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(tinted.rect(), QColor::fromRgb(0xFF000000u | rgb));
            tint.end();
            QPainter p(&expected);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.scale(1.5, 1.5);
            p.setOpacity(200 / 255.0);
            p.drawImage(dest, tinted, tinted.rect());
        }
        auto drawScaled = [&] {
            QImage out = Background();
            QPainter p(&out);
            p.scale(1.5, 1.5);
            EXPECT_TRUE(CRenderEngine::DrawImageString(&p, nullptr, item, item, description, {},
                                                       0xFF000000u | rgb, 200, true));
            EXPECT_EQ(p.transform(), QTransform::fromScale(1.5, 1.5)) << "the scale is kept";
            return out;
        };
        const uint64_t before = CRenderEngine::GetTintCount();
        EXPECT_LE(LargestChannelDifference(drawScaled(), expected), 6) << "first draw";
        EXPECT_LE(LargestChannelDifference(drawScaled(), expected), 6) << "from the cache";
        EXPECT_EQ(CRenderEngine::GetTintCount(), before + 1);
        Draw(description, item, rgb, 200);
        EXPECT_EQ(CRenderEngine::GetTintCount(), before + 2) << "unscaled: a size of its own";
    }
}

// A plain image stretched on the screen, by its place or by the window's
// scale, is drawn from a copy made at its size there: it shows the part at
// the place and size the painter gives it (but for the rounding of two ways of
// resampling), the second draw as the first, and the painter keeps its scale.
TEST_F(RenderCacheTest, StretchedImagesAreDrawnWhereAndAsLargeAsThePainterDrawsThem) {
    // Smooth in colour and alpha, so that the two ways of resampling differ
    // little, but with no two places alike; and the same opaque (an opaque
    // image is stretched from its pixmap's pixels).
    for (const bool opaque : {false, true}) {
        QImage file(48, 40, QImage::Format_ARGB32);
        for (int y = 0; y < file.height(); ++y) {
            for (int x = 0; x < file.width(); ++x) {
                file.setPixel(x, y,
                              qRgba(x * 5, y * 6, 240 - x * 2, opaque ? 255 : 100 + x + y * 2));
            }
        }
        const std::string name = Save(file, opaque ? "opaque.png" : "stretched.png");
        struct Case {
            double scale;
            UiRect item;
            std::string description;
            QRect part;
        };
        const Case cases[] = {
            {1.5, {3, 5, 51, 45}, "file='" + name + "'", {0, 0, 48, 40}},
            {1.0, {2, 1, 62, 61}, "file='" + name + "'", {0, 0, 48, 40}},
            {1.5, {1, 2, 25, 22}, "file='" + name + "' source='8,4,32,24'", {8, 4, 24, 20}},
            // Made smaller, as a window on a small screen draws its background.
            {0.8, {0, 0, 48, 40}, "file='" + name + "'", {0, 0, 48, 40}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.description + " at " + std::to_string(c.scale));
            const QRect dest(c.item.left, c.item.top, c.item.Width(), c.item.Height());
            QImage expected = Background();
            {
                const QImage premultiplied =
                    file.convertToFormat(QImage::Format_ARGB32_Premultiplied);
                QPainter p(&expected);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.scale(c.scale, c.scale);
                p.drawImage(dest, premultiplied, c.part);
            }
            auto draw = [&] {
                QImage out = Background();
                QPainter p(&out);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.scale(c.scale, c.scale);
                EXPECT_TRUE(
                    CRenderEngine::DrawImageString(&p, nullptr, c.item, c.item, c.description));
                EXPECT_EQ(p.transform(), QTransform::fromScale(c.scale, c.scale));
                return out;
            };
            EXPECT_LE(LargestChannelDifference(draw(), expected), 8) << "first draw";
            EXPECT_LE(LargestChannelDifference(draw(), expected), 8) << "from the copy";
        }
    }
}

// A file decoded ahead is drawn as it was when its decoding started, opaque
// or not; dropping the images forgets it, and a file that cannot be read is
// left to the load, which finds nothing.
TEST_F(RenderCacheTest, AnImageDecodedAheadIsDrawnAsTheFileWasWhenItsDecodingStarted) {
    auto image = [](QRgb colour) {
        QImage out(8, 8, QImage::Format_ARGB32);
        out.fill(colour);
        return out;
    };
    // Over a colour, so that a translucent image drawn opaque shows.
    auto drawn = [](const std::string& name) { return DrawnMiddle(name, qRgb(30, 160, 60)); };
    for (const int alpha : {255, 128}) {
        SCOPED_TRACE("alpha " + std::to_string(alpha));
        const QImage first = image(qRgba(200, 40, 10, alpha));
        const QImage second = image(qRgba(10, 40, 200, alpha));
        const std::string name = "ahead" + std::to_string(alpha) + ".png";
        Save(first, name);
        const QRgb firstDrawn = drawn(name);
        CRenderEngine::FlushImages();
        Save(second, name);
        const QRgb secondDrawn = drawn(name);
        ASSERT_NE(firstDrawn, secondDrawn);

        CRenderEngine::FlushImages();
        Save(first, name);
        CRenderEngine::PrefetchImage(name);
        CRenderEngine::PrefetchImage(name);
        Save(second, name);
        EXPECT_EQ(drawn(name), firstDrawn) << "the file as it was when decoding started";
        EXPECT_NEAR(qRed(firstDrawn), (200 * alpha + 30 * (255 - alpha)) / 255, 2);

        CRenderEngine::FlushImages();
        Save(first, name);
        CRenderEngine::PrefetchImage(name);
        Save(second, name);
        CRenderEngine::FlushImages();
        EXPECT_EQ(drawn(name), secondDrawn) << "read anew after a drop";
    }
    CRenderEngine::PrefetchImage("missing.png");
    EXPECT_EQ(CRenderEngine::GetImage("missing.png"), nullptr);
}

// A light kept by its control (a key of a device picture) draws exactly what
// the engine's image drawing draws, at every scale and for descriptions the
// kept path leaves to the general one; it is filled again only when its
// colour changes, and made again when its images are dropped.
TEST_F(RenderCacheTest, AKeptLightDrawsAsTheImageDrawingAndIsFilledOnlyForANewColour) {
    const std::string file = Save(ShapeImage(3), "light.png");
    struct Case {
        const char* what;
        std::string description;
        UiRect item;
        QTransform transform;
        bool kept;  // drawn from the light's own copy
    };
    const std::string plain = "file='" + file + "'";
    const Case cases[] = {
        {"unscaled", plain, {4, 4, 52, 44}, {}, true},
        {"moved by whole pixels", plain, {0, 0, 48, 40}, QTransform::fromTranslate(3, 5), true},
        {"scaled 1.5", plain, {2, 2, 34, 30}, QTransform::fromScale(1.5, 1.5), true},
        {"scaled 1.25 and moved", plain, {1, 3, 41, 35}, QTransform(1.25, 0, 0, 1.25, 2, 1), true},
        {"faded", plain + " fade='128'", {4, 4, 52, 44}, {}, true},
        {"stretched by its place", plain, {0, 0, 30, 20}, {}, true},
        {"nine parts", plain + " corner='4,4,4,4'", {0, 0, 60, 60}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLightImage light;
        for (const auto& [rgb, alpha, tints] :
             {std::tuple{0x18C8FFu, 255, 1}, {0x18C8FFu, 255, 1}, {0x13C87Fu, 140, 2}}) {
            auto draw = [&](bool kept) {
                QImage out = Background();
                QPainter p(&out);
                p.setRenderHints(QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
                p.setTransform(c.transform);
                const uint32_t argb = 0xFF000000u | rgb;
                EXPECT_TRUE(
                    kept ? CRenderEngine::DrawLight(&p, light, c.item, c.description, argb, alpha)
                         : CRenderEngine::DrawImageString(&p, nullptr, c.item, c.item,
                                                          c.description, {}, argb, alpha, true));
                EXPECT_EQ(p.transform(), c.transform) << "the painter is left as it was";
                return out;
            };
            const QImage expected = draw(false);
            EXPECT_EQ(LargestChannelDifference(draw(true), expected), 0);
            EXPECT_EQ(light.Tints(), c.kept ? static_cast<uint64_t>(tints) : 0u);
        }
    }
    // The same file name with other pixels, once the images are dropped.
    CLightImage light;
    const UiRect item{0, 0, 48, 40};
    QImage before = Background();
    {
        QPainter p(&before);
        CRenderEngine::DrawLight(&p, light, item, plain, 0xFFFFFFFFu, 255);
    }
    Save(ShapeImage(90), "light.png");
    CRenderEngine::FlushImages();
    QImage after = Background();
    QImage expected = Background();
    {
        QPainter p(&after);
        CRenderEngine::DrawLight(&p, light, item, plain, 0xFFFFFFFFu, 255);
        QPainter q(&expected);
        CRenderEngine::DrawImageString(&q, nullptr, item, item, plain, {}, 0xFFFFFFFFu, 255, true);
    }
    EXPECT_GT(LargestChannelDifference(after, before), 0);
    EXPECT_EQ(LargestChannelDifference(after, expected), 0) << "the new image, not the kept one";
}
