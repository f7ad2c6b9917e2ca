/*
 * Draws control texts with Qt, caching single-line ones. Find builds a byte key of a fixed head
 * plus the text and lays the text out once as a QStaticText, elided to the rectangle's width when
 * the style asks; Rendered rasterises that layout once per painter scale; Draw aligns the image in
 * the box, snaps it to device pixels and clips it only when it overflows. Word-wrapped texts skip
 * the cache. The cache is emptied whole when it grows too large, and DropIf removes entries chosen
 * by their text.
 */
#include "uilib/TextCache.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "uilib/FontTable.h"
#include "uilib/RenderEngine.h"

namespace DuiLib {
namespace {

// Entry limit: a miss that finds more entries than this clears the whole map before adding.
constexpr size_t kMaxTexts = 4096;

// The packed colour holds alpha in the top byte, then red, green, blue.
QColor ToQColor(uint32_t argb) {
    return QColor((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, (argb >> 24) & 0xFF);
}

int AlignmentOf(unsigned style) {
    // DT_CENTER wins over DT_RIGHT, DT_VCENTER over DT_BOTTOM; with neither the text goes to the
    // left or top.
    const int horizontal = (style & DT_CENTER)  ? Qt::AlignHCenter
                           : (style & DT_RIGHT) ? Qt::AlignRight
                                                : Qt::AlignLeft;
    const int vertical = (style & DT_VCENTER)  ? Qt::AlignVCenter
                         : (style & DT_BOTTOM) ? Qt::AlignBottom
                                               : Qt::AlignTop;
    return horizontal | vertical;
}

// Where a text of size lands in box with the alignment.
QPointF Place(const QRect& box, const QSizeF& size, int flags) {
    // A text larger than the box gets a negative offset, so a centred text spills on both sides.
    double x = box.left();
    if (flags & Qt::AlignHCenter) {
        x += (box.width() - size.width()) / 2.0;
    } else if (flags & Qt::AlignRight) {
        x += box.width() - size.width();
    }
    double y = box.top();
    if (flags & Qt::AlignVCenter) {
        y += (box.height() - size.height()) / 2.0;
    } else if (flags & Qt::AlignBottom) {
        y += box.height() - size.height();
    }
    return {x, y};
}

}  // namespace

const QImage& CTextCache::Rendered(Entry& entry, int font, uint32_t color, double scale) {
    // The image is reused only at the same scale; a new entry's scale of 0 and null image force
    // the first draw.
    if (entry.scale == scale && !entry.image.isNull()) {
        return entry.image;
    }
    const QSizeF size = entry.text.size();
    // Rounded up in device pixels and at least 1x1: 40.3 by 15 at scale 1.5 gives 61 by 23.
    QImage image(std::max(1, static_cast<int>(std::ceil(size.width() * scale))),
                 std::max(1, static_cast<int>(std::ceil(size.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(scale, scale);
        p.setFont(CFontTable::Instance().GetFont(font));
        p.setPen(ToQColor(color));
        p.drawStaticText(QPointF(0, 0), entry.text);
    }
    // With the pixel ratio set, drawing the image covers the text's logical size.
    image.setDevicePixelRatio(scale);
    entry.image = std::move(image);
    entry.scale = scale;
    return entry.image;
}

namespace {

// The head of a key: whether the text is shortened, font, colour, width.
constexpr std::size_t kHeadSize = 1 + sizeof(int) + sizeof(uint32_t) + sizeof(int);

}  // namespace

int CTextCache::DropIf(const std::function<bool(std::string_view text)>& drops) {
    int dropped = 0;
    for (auto it = m_texts.begin(); it != m_texts.end();) {
        // The head is skipped, so the predicate sees only the text's bytes.
        if (drops(std::string_view(it->first).substr(kHeadSize))) {
            it = m_texts.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

CTextCache::Entry& CTextCache::Find(const UiRect& rc, const std::string& text, uint32_t color,
                                    int font, unsigned style) {
    // Keyed by font, colour and text, and by width when the text is shortened
    // to fit: a head of fixed size (whether it is shortened, font, colour,
    // width) in the bytes of the numbers, then the text.
    const bool elide = (style & DT_END_ELLIPSIS) != 0;
    // A non-elided text keys on width 0, so one text at many widths shares a single entry.
    const int width = elide ? rc.Width() : 0;
    char head[kHeadSize];
    // Keeps the head the same length that DropIf skips.
    static_assert(sizeof head == 1 + sizeof font + sizeof color + sizeof width);
    head[0] = elide ? 1 : 0;
    std::memcpy(head + 1, &font, sizeof font);
    std::memcpy(head + 1 + sizeof font, &color, sizeof color);
    std::memcpy(head + 1 + sizeof font + sizeof color, &width, sizeof width);
    std::string key;
    key.reserve(sizeof head + text.size());
    key.append(head, sizeof head).append(text);
    auto it = m_texts.find(key);
    if (it != m_texts.end()) {
        return it->second;
    }
    if (m_texts.size() > kMaxTexts) {
        m_texts.clear();
    }
    const QFont& qfont = CFontTable::Instance().GetFont(font);
    QString qtext = QString::fromStdString(text);
    if (elide) {
        // Elided once here; the width in the key keeps each elided form apart.
        qtext = QFontMetrics(qfont).elidedText(qtext, Qt::ElideRight, rc.Width());
    }
    Entry entry;
    entry.text.setText(qtext);
    entry.text.setTextFormat(Qt::PlainText);
    entry.text.prepare(QTransform(), qfont);
    // The map keeps entries in place across rehashing, so the returned reference stays valid until
    // an entry is erased or the map cleared.
    return m_texts.emplace(std::move(key), std::move(entry)).first->second;
}

void CTextCache::Draw(QPainter& p, const UiRect& rc, const std::string& text, uint32_t color,
                      int font, unsigned style) {
    if (text.empty() || rc.IsEmpty()) {
        return;
    }
    const QRect box(rc.left, rc.top, rc.Width(), rc.Height());
    const int flags = AlignmentOf(style);
    // Wrapped texts are laid out and drawn on every call.
    if (style & DT_WORDBREAK) {
        p.setFont(CFontTable::Instance().GetFont(font));
        p.setPen(ToQColor(color));
        p.drawText(box, flags | Qt::TextWordWrap, QString::fromStdString(text));
        return;
    }
    Entry& entry = Find(rc, text, color, font, style);
    const QSizeF size = entry.text.size();
    const QPointF at = Place(box, size, flags);
    // The image lands on whole device pixels, so it is copied, not resampled.
    const QTransform& t = p.transform();
    // The horizontal factor is the device scale; a non-positive one is treated as 1.
    const double scale = t.m11() > 0 ? t.m11() : 1.0;
    const QImage& image = Rendered(entry, font, color, scale);
    // Snapped to whole device pixels: scale 1.5, offset 0 and x 10.5 give 15.75, rounded to 16,
    // back to 10.667 logical.
    const QPointF pixel((std::round(at.x() * scale + t.dx()) - t.dx()) / scale,
                        (std::round(at.y() * scale + t.dy()) - t.dy()) / scale);
    // Clipping and saving the painter happen only for overflowing texts; restore undoes the clip.
    const bool overflows = size.width() > box.width() || size.height() > box.height();
    if (overflows) {
        p.save();
        p.setClipRect(box, Qt::IntersectClip);
    }
    p.drawImage(pixel, image);
    if (overflows) {
        p.restore();
    }
}

UiSize CTextCache::Measure(const std::string& text, int font, int maxWidth) {
    QFontMetrics metrics(CFontTable::Instance().GetFont(font));
    QString qtext = QString::fromStdString(text);
    if (maxWidth > 0) {
        // The very tall box leaves height unbounded, so only the width wraps the text.
        QRect box = metrics.boundingRect(QRect(0, 0, maxWidth, 100000), Qt::TextWordWrap, qtext);
        return {box.width(), box.height()};
    }
    // Unwrapped: the advance width and the font's line height.
    return {metrics.horizontalAdvance(qtext), metrics.height()};
}

}  // namespace DuiLib
