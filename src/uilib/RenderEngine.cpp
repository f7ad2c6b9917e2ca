/*
 * Turns the controls' drawing calls into QPainter calls, drawing images through the shared
 * CRenderCaches. An image draw first goes through Resolve, which parses the description, applies
 * any modify keys, loads the image and fixes destination and source rectangles. A colour fill goes
 * through DrawTinted; an image in its own colours goes through DrawPlain. Either way, a plain part
 * that is stretched on the device is drawn from a copy made once at its device size, at identity
 * transform. Light images keep that copy in their own LightImageState: PrepareLight rebuilds it
 * whenever the cache generation, description, rectangle or transform changes, and DrawLight
 * retints it only when the colour changes.
 */
#include "uilib/RenderEngine.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "uilib/LightImage.h"
#include "uilib/LightImageState.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/RenderCaches.h"

namespace DuiLib {
namespace {

// Alpha is in the top byte, then red, green and blue: 0x80FF0000 gives red at alpha 128.
QColor ToQColor(uint32_t argb) {
    return QColor((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, (argb >> 24) & 0xFF);
}

// Converts edges to an origin and a size, so Width() and Height() decide how far the QRect
// reaches.
QRect ToQRect(const UiRect& rc) {
    return QRect(rc.left, rc.top, rc.Width(), rc.Height());
}

// One draw of an image description: what is drawn from where to where.
struct ImageDraw {
    // Points either into the store's parsed entry or into the caller's modified copy, so the draw
    // is only usable while both are alive.
    const TDrawInfo* info = nullptr;
    const CachedImage* image = nullptr;
    QRect dest;
    QRect source;
};

// The draw of the description (with the keys of modify over it) in rcItem;
// false when nothing of it lands in rcPaint. modified holds a modified
// description while the draw is used.
bool Resolve(CImageStore& images, const UiRect& rcItem, const UiRect& rcPaint,
             const std::string& description, const std::string& modify, TDrawInfo& modified,
             ImageDraw& draw) {
    // Most draws have no modification and use the parsed description as is.
    ParsedImage& parsed = images.Parse(description);
    draw.info = &parsed.info;
    // A modification works on a copy, so the parsed entry shared by every draw of this description
    // stays unchanged.
    if (!modify.empty()) {
        modified = parsed.info;
        CImageStore::ApplyKeys(modify, modified);
        draw.info = &modified;
    }
    const TDrawInfo& info = *draw.info;
    if (info.sFile.empty()) {
        return false;
    }
    // Unmodified draws take the image already tied to the parsed entry; a modified one is loaded
    // by name, because its keys may name another file.
    draw.image = modify.empty() ? images.ImageOf(parsed) : images.Load(info.sFile);
    if (draw.image == nullptr) {
        return false;
    }
    // dest is relative to rcItem, and its right and bottom are clipped to it: rcItem
    // {100,50,300,90} with dest {10,5,40,25} gives {110,55,140,75}.
    UiRect dest = rcItem;
    if (!info.rcDest.IsEmpty()) {
        dest = {rcItem.left + info.rcDest.left, rcItem.top + info.rcDest.top,
                std::min(rcItem.left + info.rcDest.right, rcItem.right),
                std::min(rcItem.top + info.rcDest.bottom, rcItem.bottom)};
    }
    // A destination outside the item or the area being painted draws nothing.
    if (!dest.Intersects(rcItem) || !dest.Intersects(rcPaint)) {
        return false;
    }
    // A default source means the whole image, and any source is clipped to the image: an image of
    // 32×16 with source {0,0,64,64} ends as {0,0,32,16}.
    UiRect source = info.rcSource;
    if (source == UiRect{}) {
        source = {0, 0, draw.image->info.nX, draw.image->info.nY};
    }
    source.right = std::min(source.right, draw.image->info.nX);
    source.bottom = std::min(source.bottom, draw.image->info.nY);
    draw.dest = ToQRect(dest);
    draw.source = ToQRect(source);
    // A source that lies wholly beyond the image is empty after clipping, and the draw is dropped.
    return !source.IsEmpty();
}

// Where a plain part (no corners, no tiling) lands on the device under a
// painter that at most scales and moves, rounded to whole pixels. False for
// any other part or painter.
bool PlacePlainPart(const QTransform& t, const ImageDraw& draw, QRect& device) {
    // Corners and tiling need the general paths. So do rotating, shearing or projecting painters
    // (type above TxScale), and mirroring ones (a scale that is not positive).
    const TDrawInfo& info = *draw.info;
    if (info.rcCorner != UiRect{} || info.bTiledX || info.bTiledY ||
        t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0) {
        return false;
    }
    // Each edge is rounded on its own, so parts that touch in logical units also touch on the
    // device. At scale 1.5, dest x 10..31 maps to 15..46.5, giving left 15 and width 32.
    const QRectF d = t.mapRect(QRectF(draw.dest));
    const QPoint topLeft(qRound(d.left()), qRound(d.top()));
    device =
        QRect(topLeft, QSize(qRound(d.right()) - topLeft.x(), qRound(d.bottom()) - topLeft.y()));
    return true;
}

// Only the scale counts; a painter that just moves is not scaling.
bool Scales(const QTransform& t) {
    return t.m11() != 1 || t.m22() != 1;
}

// The shape of the image filled with the colour. A plain part stretched on
// the device (by a scaling painter or its dest) is tinted at its size there
// and copied.
void DrawTinted(QPainter& p, CTintCache& tints, const ImageDraw& draw, uint32_t color) {
    const TDrawInfo& info = *draw.info;
    const QTransform t = p.transform();
    QRect device;
    // Only a stretched plain part is tinted at device size. It is drawn at identity transform so
    // its pixels land one to one, and the painter's transform is put back after.
    if (PlacePlainPart(t, draw, device) && (Scales(t) || device.size() != draw.source.size())) {
        // A part that rounds to no pixels draws nothing.
        if (device.isEmpty()) {
            return;
        }
        const QImage& tinted = tints.Tinted(*draw.image, draw.source, color, device.size());
        p.setTransform(QTransform());
        p.drawImage(device.topLeft(), tinted);
        p.setTransform(t);
        return;
    }
    // The tinted image holds only the source part, so it is drawn from its whole area, not from
    // draw.source.
    const QImage& tinted = tints.Tinted(*draw.image, draw.source, color);
    const QRect all(0, 0, draw.source.width(), draw.source.height());
    if (info.rcCorner == UiRect{}) {
        DrawPart(p, tinted, draw.dest, all, info.bTiledX, info.bTiledY);
    } else {
        DrawNine(p, tinted, draw.dest, all, info.rcCorner, info.bHole, info.bTiledX, info.bTiledY);
    }
}

// A plain part stretched on the device (by its dest or the window's scale)
// is drawn from a copy made once at its device size, not scaled every paint.
bool DrawPrescaled(QPainter& p, CNinePartCache& nineParts, const ImageDraw& draw) {
    const QTransform t = p.transform();
    QRect device;
    // A part must still be drawn by the caller when any of these hold: there is no decoded image
    // to scale, the device size equals the source size (nothing stretches), or the part rounds to
    // nothing.
    if (draw.image->image.isNull() || !PlacePlainPart(t, draw, device) ||
        device.size() == draw.source.size() || device.isEmpty()) {
        return false;
    }
    const QPixmap& scaled = nineParts.Scaled(*draw.image, draw.source, device.size());
    p.setTransform(QTransform());
    p.drawPixmap(device.topLeft(), scaled);
    p.setTransform(t);
    return true;
}

void DrawPlain(QPainter& p, CNinePartCache& nineParts, const ImageDraw& draw) {
    const TDrawInfo& info = *draw.info;
    const QPixmap& pixmap = draw.image->pixmap;
    if (DrawPrescaled(p, nineParts, draw)) {
        return;
    }
    // Plain parts are drawn from the pixmap. An untiled nine-part is composed once at its
    // destination size and the painter's x scale, then drawn at dest's corner. A tiled nine-part
    // is laid out on every paint.
    if (info.rcCorner == UiRect{}) {
        DrawPart(p, pixmap, draw.dest, draw.source, info.bTiledX, info.bTiledY);
    } else if (!info.bTiledX && !info.bTiledY) {
        p.drawPixmap(draw.dest.topLeft(),
                     nineParts.Composed(*draw.image, draw.source, info.rcCorner, info.bHole,
                                        draw.dest.size(), p.transform().m11()));
    } else {
        DrawNine(p, pixmap, draw.dest, draw.source, info.rcCorner, info.bHole, info.bTiledX,
                 info.bTiledY);
    }
}

// Where a light is drawn as a copy of its own: a plain part stretched on the
// device (from its shape scaled once to its size there), or unstretched at
// whole pixels. False when the general path must draw it.
bool PlaceLight(const QTransform& t, const ImageDraw& draw, QRect& device) {
    if (!PlacePlainPart(t, draw, device)) {
        return false;
    }
    // An unstretched part at a fractional offset goes the general way, since a copy drawn at its
    // rounded corner would sit off where the painter puts it.
    return Scales(t) || device.size() != draw.source.size() ||
           (t.dx() == std::round(t.dx()) && t.dy() == std::round(t.dy()));
}

}  // namespace

void CRenderEngine::DrawColor(HDC hDC, const UiRect& rc, uint32_t color) {
    // A colour with zero alpha draws nothing.
    if ((color >> 24) == 0) {
        return;
    }
    hDC->fillRect(ToQRect(rc), ToQColor(color));
}

void CRenderEngine::DrawGradient(HDC hDC, const UiRect& rc, uint32_t first, uint32_t second,
                                 bool vertical) {
    // A vertical gradient runs from top to bottom along the left edge, any other from left to
    // right along the top.
    QLinearGradient gradient(rc.left, rc.top, vertical ? rc.left : rc.right,
                             vertical ? rc.bottom : rc.top);
    gradient.setColorAt(0, ToQColor(first));
    gradient.setColorAt(1, ToQColor(second));
    hDC->fillRect(ToQRect(rc), gradient);
}

void CRenderEngine::FillRoundRect(HDC hDC, const UiRect& rc, int radius, uint32_t color) {
    hDC->save();
    hDC->setRenderHint(QPainter::Antialiasing);
    hDC->setPen(Qt::NoPen);
    hDC->setBrush(ToQColor(color));
    hDC->drawRoundedRect(QRectF(ToQRect(rc)), radius, radius);
    hDC->restore();
}

void CRenderEngine::DrawRect(HDC hDC, const UiRect& rc, int size, uint32_t color) {
    QColor c = ToQColor(color);
    // The top and bottom bands take the full width and the sides fill only between them, so no
    // corner is painted twice and a translucent frame stays even. With rc 100×40 and size 2, the
    // sides are 2×36.
    hDC->fillRect(rc.left, rc.top, rc.Width(), size, c);
    hDC->fillRect(rc.left, rc.bottom - size, rc.Width(), size, c);
    hDC->fillRect(rc.left, rc.top + size, size, rc.Height() - 2 * size, c);
    hDC->fillRect(rc.right - size, rc.top + size, size, rc.Height() - 2 * size, c);
}

void CRenderEngine::DrawRoundRect(HDC hDC, const UiRect& rc, int radius, int size, uint32_t color) {
    hDC->save();
    hDC->setRenderHint(QPainter::Antialiasing);
    hDC->setPen(QPen(ToQColor(color), size));
    hDC->setBrush(Qt::NoBrush);
    // The pen is centred on the path, so the rectangle is inset by half the pen width to keep the
    // stroke inside rc: size 4 insets 2 on every side.
    double half = size / 2.0;
    hDC->drawRoundedRect(
        QRectF(rc.left + half, rc.top + half, rc.Width() - size, rc.Height() - size), radius,
        radius);
    hDC->restore();
}

void CRenderEngine::DrawLine(HDC hDC, UiPoint from, UiPoint to, int size, uint32_t color) {
    hDC->save();
    hDC->setPen(QPen(ToQColor(color), size));
    hDC->drawLine(from.x, from.y, to.x, to.y);
    hDC->restore();
}

void CRenderEngine::FillEllipse(HDC hDC, const UiRect& rc, uint32_t color) {
    hDC->save();
    hDC->setRenderHint(QPainter::Antialiasing);
    hDC->setPen(Qt::NoPen);
    hDC->setBrush(ToQColor(color));
    hDC->drawEllipse(ToQRect(rc));
    hDC->restore();
}

void CRenderEngine::FillPie(HDC hDC, const UiRect& rc, float startDegrees, float sweepDegrees,
                            uint32_t color) {
    hDC->save();
    hDC->setRenderHint(QPainter::Antialiasing);
    hDC->setPen(Qt::NoPen);
    hDC->setBrush(ToQColor(color));
    // Qt counts angles anticlockwise in 1/16 degree.
    hDC->drawPie(ToQRect(rc), static_cast<int>(-startDegrees * 16),
                 static_cast<int>(-sweepDegrees * 16));
    hDC->restore();
}

void CRenderEngine::DrawText(HDC hDC, const UiRect& rc, const std::string& text, uint32_t color,
                             int font, unsigned style) {
    CRenderCaches::Get().Texts().Draw(*hDC, rc, text, color, font, style);
}

UiSize CRenderEngine::MeasureText(const std::string& text, int font, int maxWidth) {
    // Measuring calls CTextCache directly and does not go through the caches object.
    return CTextCache::Measure(text, font, maxWidth);
}

bool CRenderEngine::ParseDrawInfo(const std::string& image, TDrawInfo& info) {
    // The info is copied out of the parsed entry; true only when the description names a file.
    info = CRenderCaches::Get().Images().Parse(image).info;
    return !info.sFile.empty();
}

const TImageInfo* CRenderEngine::GetImage(const std::string& file) {
    const CachedImage* image = CRenderCaches::Get().Images().Load(file);
    return image != nullptr ? &image->info : nullptr;
}

void CRenderEngine::PrefetchImage(const std::string& file) {
    CRenderCaches::Get().Images().Prefetch(file);
}

std::string CRenderEngine::ResolveImagePath(const std::string& file) {
    std::filesystem::path path(file);
    // Absolute paths are taken as they are. A relative one is tried in the resource folder first;
    // if it is not there, it is returned unchanged and resolves against the process's working
    // directory.
    if (path.is_absolute()) {
        return file;
    }
    std::filesystem::path inSkin = std::filesystem::path(CPaintManagerUI::GetResourcePath()) / path;
    // The error_code overload makes a failing check count as absent instead of throwing.
    std::error_code error;
    if (std::filesystem::exists(inSkin, error)) {
        return inSkin.string();
    }
    return file;
}

bool CRenderEngine::ImageExists(const std::string& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(ResolveImagePath(file), error);
}

bool CRenderEngine::PrepareLight(HDC hDC, CLightImage& image, const UiRect& rc,
                                 const std::string& description) {
    CRenderCaches& caches = CRenderCaches::Get();
    LightImageState& light = image.State();
    const QTransform t = hDC->transform();
    // The kept state is rebuilt only when the cache generation, description, rectangle or
    // transform no longer match.
    if (!light.Fits(caches.Generation(), description, rc, t)) {
        // The tint count survives the reset, so it keeps counting across rebuilds.
        const uint64_t tints = light.tints;
        light = LightImageState{};
        light.tints = tints;
        light.prepared = true;
        light.generation = caches.Generation();
        light.description = description;
        light.rc = rc;
        light.transform = t;
        TDrawInfo modified;
        ImageDraw draw;
        QRect device;
        // rc is both the item and the paint area, so the whole light is resolved whatever part is
        // being repainted.
        if (Resolve(caches.Images(), rc, rc, description, {}, modified, draw)) {
            light.general = !PlaceLight(t, draw, device);
            light.topLeft = device.topLeft();
            light.fade = draw.info->uFade / 255.0;
            const QSize size = device.size();
            if (!light.general && !size.isEmpty()) {
                // The source part is copied out, then scaled smoothly to the exact device size,
                // ignoring aspect.
                const QImage part = draw.image->image.copy(draw.source);
                // Only its alpha is drawn.
                light.shape = (size == part.size() ? part
                                                   : part.scaled(size, Qt::IgnoreAspectRatio,
                                                                 Qt::SmoothTransformation))
                                  .convertToFormat(QImage::Format_Alpha8);
            }
        }
    }
    return !light.general;
}

bool CRenderEngine::DrawLight(HDC hDC, CLightImage& image, const UiRect& rc,
                              const std::string& description, uint32_t argb, int alpha) {
    LightImageState& light = image.State();
    const QTransform t = hDC->transform();
    PrepareLight(hDC, image, rc, description);
    if (light.general) {
        // The general path fills the description with the colour as DrawImageString does, over the
        // whole of rc.
        return DrawImageString(hDC, nullptr, rc, rc, description, {}, argb, alpha, true);
    }
    if (light.shape.isNull()) {
        return false;
    }
    const uint32_t rgb = argb & 0xFFFFFF;
    // Only the colour's rgb is compared: the light is retinted when its colour changes, and not
    // when only the alpha changes.
    if (!light.tintedValid || light.rgb != rgb) {
        TintShape(light.shape, {0, 0}, light.shape.size(), rgb, light.tinted);
        light.rgb = rgb;
        light.tintedValid = true;
        ++light.tints;
    }
    // The description's fade is multiplied by alpha: fade 128 at alpha 255 gives about 0.502.
    const double opacity = light.fade * std::clamp(alpha, 0, 255) / 255.0;
    const double oldOpacity = hDC->opacity();
    if (opacity != 1.0) {
        hDC->setOpacity(oldOpacity * opacity);
    }
    // topLeft was computed in device pixels when the light was prepared, so it is drawn without
    // the painter's transform.
    hDC->setTransform(QTransform());
    hDC->drawImage(light.topLeft, light.tinted);
    hDC->setTransform(t);
    if (opacity != 1.0) {
        hDC->setOpacity(oldOpacity);
    }
    return true;
}

uint64_t CRenderEngine::GetTintCount() {
    return CRenderCaches::Get().Tints().Count();
}

void CRenderEngine::FlushImages() {
    CRenderCaches::Get().DropImages();
}

void CRenderEngine::FlushTexts() {
    CRenderCaches::Get().DropTexts();
}

namespace {

// Whether the UTF-8 text holds a Thai or CJK character (Thai, the CJK
// radicals, symbols, kana, ideographs, Hangul, compatibility and full-width
// forms, and the ideographs beyond the basic plane).
bool HoldsCjkOrThai(std::string_view text) {
    const QString chars = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // toUcs4 joins surrogate pairs, so characters beyond the basic plane reach the last test as
    // one value.
    for (const uint c : chars.toUcs4()) {
        if ((c >= 0x0E00 && c <= 0x0E7F) || (c >= 0x2E80 && c <= 0x9FFF) ||
            (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
            (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || c >= 0x20000) {
            return true;
        }
    }
    return false;
}

}  // namespace

int CRenderEngine::FlushCjkAndThaiTexts() {
    return CRenderCaches::Get().Texts().DropIf(HoldsCjkOrThai);
}

void CRenderEngine::FlushScaled() {
    CRenderCaches::Get().DropScaled();
}

bool CRenderEngine::DrawImageString(HDC hDC, CPaintManagerUI*, const UiRect& rcItem,
                                    const UiRect& rcPaint, const std::string& image,
                                    const std::string& modify, uint32_t color, int alpha,
                                    bool useColor) {
    CRenderCaches& caches = CRenderCaches::Get();
    TDrawInfo modified;
    ImageDraw draw;
    if (!Resolve(caches.Images(), rcItem, rcPaint, image, modify, modified, draw)) {
        return false;
    }
    // Only the state this draw needs is changed and put back: saving and
    // restoring the whole painter costs more than drawing a key.
    const bool smooth = hDC->testRenderHint(QPainter::SmoothPixmapTransform);
    // The smooth hint is switched on for scaled draws and switched off again only if it was off
    // before.
    if (!smooth) {
        hDC->setRenderHint(QPainter::SmoothPixmapTransform);
    }
    // The description's fade always applies; alpha applies only to colour fills. Fade 255 at alpha
    // 128 gives about 0.502.
    double opacity = draw.info->uFade / 255.0;
    if (useColor) {
        opacity *= std::clamp(alpha, 0, 255) / 255.0;
    }
    const double oldOpacity = hDC->opacity();
    // The new opacity multiplies the painter's own, so fades of enclosing draws compound.
    if (opacity != 1.0) {
        hDC->setOpacity(oldOpacity * opacity);
    }
    if (useColor) {
        DrawTinted(*hDC, caches.Tints(), draw, color);
    } else {
        DrawPlain(*hDC, caches.NineParts(), draw);
    }
    if (opacity != 1.0) {
        hDC->setOpacity(oldOpacity);
    }
    if (!smooth) {
        hDC->setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
    return true;
}

}  // namespace DuiLib
