// CTextCache: draws the controls' texts. Single-line texts are laid out once
// and drawn once into an image in their colour at the painter's scale, so a
// repaint copies an image instead of converting, measuring, laying out and
// drawing glyphs again (a picture of a keyboard has a hundred labels).
// Word-wrapped texts are drawn directly.
#pragma once

#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "uilib/UiTypes.h"

namespace DuiLib {

class CTextCache {
public:
    // Draws the text in rc with the DT_ flags of style (see CRenderEngine).
    void Draw(QPainter& p, const UiRect& rc, const std::string& text, uint32_t color, int font,
              unsigned style);
    static UiSize Measure(const std::string& text, int font, int maxWidth);
    // Forgets every text: its font, language or scale may have changed.
    void Drop() { m_texts.clear(); }
    // Forgets the texts (UTF-8) that drops picks; how many went.
    int DropIf(const std::function<bool(std::string_view text)>& drops);

private:
    struct Entry {
        QStaticText text;
        QImage image;  // the text in its colour at scale
        double scale = 0;
    };

    Entry& Find(const UiRect& rc, const std::string& text, uint32_t color, int font,
                unsigned style);
    // The entry's text drawn in its font and colour at the scale, drawn
    // again only when the scale changed.
    static const QImage& Rendered(Entry& entry, int font, uint32_t color, double scale);

    std::unordered_map<std::string, Entry> m_texts;
};

}  // namespace DuiLib
