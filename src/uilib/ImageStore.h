// CImageStore: the images the render engine draws, each loaded once. Files are
// kept by the path they resolve to (a file that does not load is traced once
// and remembered as missing) and by the name a description gives, for the
// resource folder they were resolved in; image descriptions are parsed once
// and look their image up once. A file known to be needed soon can be decoded
// ahead on a thread of its own (Prefetch).
#pragma once

#include <QImage>
#include <QPixmap>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>

#include "uilib/RenderEngine.h"

namespace DuiLib {

// One loaded image: its size, a pixmap to draw and its premultiplied pixels
// to tint. An opaque image (no translucent pixel) has a pixmap of opaque
// pixels.
struct CachedImage {
    TImageInfo info;
    QPixmap pixmap;
    QImage image;
    bool opaque = false;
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
    // Reads the file now and decodes it on a thread of its own, for a Load
    // of it that is to come; that Load takes the image, waiting for the
    // thread if need be. Nothing for a file already loaded or being decoded.
    void Prefetch(const std::string& file);
    // The description, parsed on first use.
    ParsedImage& Parse(const std::string& description);
    // The image of a parsed description, looked up on first use.
    CachedImage* ImageOf(ParsedImage& parsed);
    // Sets the fields of info that the keys of a description name.
    static void ApplyKeys(const std::string& text, TDrawInfo& info);
    // Forgets every image and description (waiting for the decoding ones).
    void Drop();

private:
    // A file's pixels as the store keeps them (premultiplied), and those a
    // pixmap takes as they are: the same, or opaque ones for an image without
    // a translucent pixel. Null images for bytes that are not an image.
    struct Decoded {
        QImage image;
        QImage forPixmap;
        bool opaque = false;
    };
    static Decoded Decode(const std::string& bytes);
    CachedImage* LoadByPath(const std::string& file);

    std::unordered_map<std::string, std::unique_ptr<CachedImage>> m_byPath;
    // Files being decoded ahead, by the path they resolve to.
    std::unordered_map<std::string, std::future<Decoded>> m_pending;
    std::string m_resourcePath;
    std::unordered_map<std::string, CachedImage*> m_byName;
    std::unordered_map<std::string, ParsedImage> m_parsed;
};

}  // namespace DuiLib
