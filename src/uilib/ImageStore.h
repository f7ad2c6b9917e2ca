// CImageStore: the images the render engine draws, each loaded once. Files are
// kept by the path they resolve to (a file that does not load is traced once
// and remembered as missing) and by the name a description gives, for the
// resource folder they were resolved in; image descriptions are parsed once
// and look their image up once.
#pragma once

#include <QImage>
#include <QPixmap>
#include <memory>
#include <string>
#include <unordered_map>

#include "uilib/RenderEngine.h"

namespace DuiLib {

// One loaded image: its size, a pixmap to draw and its premultiplied pixels
// to tint.
struct CachedImage {
    TImageInfo info;
    QPixmap pixmap;
    QImage image;
};

// An image description parsed once, with its image once looked up (nullptr
// until then, and for a file that does not load).
struct ParsedImage {
    TDrawInfo info;
    CachedImage* image = nullptr;
    bool looked = false;
};

class CImageStore {
public:
    // The image of a file name in the current resource folder (or an absolute
    // path); nullptr when it does not load.
    CachedImage* Load(const std::string& file);
    // The description, parsed on first use.
    ParsedImage& Parse(const std::string& description);
    // The image of a parsed description, looked up on first use.
    CachedImage* ImageOf(ParsedImage& parsed);
    // Sets the fields of info that the keys of a description name.
    static void ApplyKeys(const std::string& text, TDrawInfo& info);
    // Forgets every image and description.
    void Drop();

private:
    CachedImage* LoadByPath(const std::string& file);

    std::unordered_map<std::string, std::unique_ptr<CachedImage>> m_byPath;
    std::string m_resourcePath;
    std::unordered_map<std::string, CachedImage*> m_byName;
    std::unordered_map<std::string, ParsedImage> m_parsed;
};

}  // namespace DuiLib
