#include "uilib/ImageStore.h"

#include <cstdint>
#include <exception>
#include <system_error>

#include "platform/FileStore.h"
#include "platform/Trace.h"
#include "uilib/PaintManagerUI.h"

namespace DuiLib {

CachedImage* CImageStore::Load(const std::string& file) {
    // Draws look neither at the disk nor at paths: a name is resolved once
    // for the resource folder in use.
    const std::string& resourcePath = CPaintManagerUI::GetResourcePath();
    if (m_resourcePath != resourcePath) {
        m_byName.clear();
        m_resourcePath = resourcePath;
    }
    auto it = m_byName.find(file);
    if (it != m_byName.end()) {
        return it->second;
    }
    CachedImage* image = LoadByPath(file);
    m_byName.emplace(file, image);
    return image;
}

CachedImage* CImageStore::LoadByPath(const std::string& file) {
    std::string path = CRenderEngine::ResolveImagePath(file);
    auto it = m_byPath.find(path);
    if (it != m_byPath.end()) {
        return it->second.get();
    }
    Decoded decoded;
    bool decodedAhead = false;
    auto pending = m_pending.find(path);
    if (pending != m_pending.end()) {
        try {
            decoded = pending->second.get();
            decodedAhead = true;
        } catch (const std::exception&) {
            // The decoding failed on its thread: it is done here again.
        }
        m_pending.erase(pending);
    }
    if (!decodedAhead) {
        // The file is read by the program's reader, which opens nothing but a
        // regular file and never waits: a background image the user chose may
        // since have become a FIFO or a device.
        std::string bytes;
        if (platform::ReadRegularFile(path, bytes, platform::kReadLimit) ==
            platform::FileRead::kRead) {
            decoded = Decode(bytes);
        }
    }
    if (decoded.image.isNull()) {
        platform::TraceF("image not found: %s", file.c_str());
        m_byPath.emplace(path, nullptr);
        return nullptr;
    }
    auto entry = std::make_unique<CachedImage>();
    entry->info = {decoded.image.width(), decoded.image.height()};
    entry->image = std::move(decoded.image);
    entry->opaque = decoded.opaque;
    entry->pixmap = QPixmap::fromImage(std::move(decoded.forPixmap));
    CachedImage* raw = entry.get();
    m_byPath.emplace(path, std::move(entry));
    return raw;
}

void CImageStore::Prefetch(const std::string& file) {
    const std::string path = CRenderEngine::ResolveImagePath(file);
    if (m_byPath.count(path) != 0 || m_pending.count(path) != 0) {
        return;
    }
    // Read here, as Load reads: only the decoding goes to the thread. A file
    // that cannot be read is left to Load, which tells of it.
    std::string bytes;
    if (platform::ReadRegularFile(path, bytes, platform::kReadLimit) != platform::FileRead::kRead) {
        return;
    }
    try {
        m_pending.emplace(path, std::async(std::launch::async,
                                           [bytes = std::move(bytes)] { return Decode(bytes); }));
    } catch (const std::system_error&) {
        // No thread to be had: Load decodes the file itself.
    }
}

namespace {

bool Opaque(const QImage& premultiplied) {
    for (int y = 0; y < premultiplied.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(premultiplied.constScanLine(y));
        for (int x = 0; x < premultiplied.width(); ++x) {
            if ((row[x] >> 24) != 0xFF) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// The pixmap of an opaque image is opaque: made here, it need not be made
// (as a copy) on the UI thread by the pixmap itself. A translucent image's
// pixmap shares its pixels.
CImageStore::Decoded CImageStore::Decode(const std::string& bytes) {
    Decoded out;
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                            static_cast<int>(bytes.size()))) {
        return out;
    }
    out.image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    out.opaque = Opaque(out.image);
    out.forPixmap = out.opaque ? out.image.convertToFormat(QImage::Format_RGB32) : out.image;
    return out;
}

ParsedImage& CImageStore::Parse(const std::string& description) {
    auto it = m_parsed.find(description);
    if (it == m_parsed.end()) {
        ParsedImage parsed;
        ApplyKeys(description, parsed.info);
        it = m_parsed.emplace(description, std::move(parsed)).first;
    }
    return it->second;
}

CachedImage* CImageStore::ImageOf(ParsedImage& parsed) {
    if (!parsed.looked) {
        parsed.image = parsed.info.sFile.empty() ? nullptr : Load(parsed.info.sFile);
        parsed.looked = true;
    }
    return parsed.image;
}

void CImageStore::ApplyKeys(const std::string& text, TDrawInfo& info) {
    if (text.find('=') == std::string::npos) {
        if (!text.empty()) {
            info.sFile = text;
        }
        return;
    }
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eq = text.find('=', pos);
        if (eq == std::string::npos || eq + 1 >= text.size()) {
            return;
        }
        size_t start = text.find_first_not_of(" \t", pos);
        std::string key = ToLower(text.substr(start, eq - start));
        char quote = text[eq + 1];
        size_t end = text.find(quote, eq + 2);
        if ((quote != '\'' && quote != '"') || end == std::string::npos) {
            return;
        }
        std::string value = text.substr(eq + 2, end - eq - 2);
        if (key == "file" || key == "res") {
            info.sFile = value;
        } else if (key == "dest") {
            info.rcDest = ParseRect(value);
        } else if (key == "source") {
            info.rcSource = ParseRect(value);
        } else if (key == "corner") {
            info.rcCorner = ParseRect(value);
        } else if (key == "fade") {
            info.uFade = ParseInt(value, 255);
        } else if (key == "hole") {
            info.bHole = ParseBool(value);
        } else if (key == "xtiled") {
            info.bTiledX = ParseBool(value);
        } else if (key == "ytiled") {
            info.bTiledY = ParseBool(value);
        }
        pos = end + 1;
    }
}

void CImageStore::Drop() {
    m_pending.clear();
    m_byName.clear();
    m_byPath.clear();
    m_parsed.clear();
}

}  // namespace DuiLib
