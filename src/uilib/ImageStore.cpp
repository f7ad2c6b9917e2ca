#include "uilib/ImageStore.h"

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
    // The file is read by the program's reader, which opens nothing but a
    // regular file and never waits: a background image the user chose may
    // since have become a FIFO or a device.
    std::string bytes;
    QImage image;
    if (platform::ReadRegularFile(path, bytes, platform::kReadLimit) == platform::FileRead::kRead) {
        image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                           static_cast<int>(bytes.size()));
    }
    if (image.isNull()) {
        platform::TraceF("image not found: %s", file.c_str());
        m_byPath.emplace(path, nullptr);
        return nullptr;
    }
    auto entry = std::make_unique<CachedImage>();
    entry->info = {image.width(), image.height()};
    entry->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    entry->pixmap = QPixmap::fromImage(entry->image);
    CachedImage* raw = entry.get();
    m_byPath.emplace(path, std::move(entry));
    return raw;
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
    m_byName.clear();
    m_byPath.clear();
    m_parsed.clear();
}

}  // namespace DuiLib
