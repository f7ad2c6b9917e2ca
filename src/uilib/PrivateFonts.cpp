#include "uilib/PrivateFonts.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <cstring>

namespace DuiLib {

CPrivateFonts::~CPrivateFonts() {
    RemoveAll();
}

namespace {

// Whether two font files of the same size hold the same font. Their first
// and last kEdgeBytes are compared through mappings, which leave nothing
// behind once unmapped: the start of a font holds the directory of its
// tables with each table's checksum, so two files that agree there and at
// their end are copies. Comparing every byte would read both files whole (the
// CJK fonts are 19 MB each) at every start.
bool SameBytes(const QString& a, const QString& b, qint64 size) {
    constexpr qint64 kEdgeBytes = 64 * 1024;
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly)) {
        return false;
    }
    auto same = [&](qint64 offset, qint64 length) {
        const uchar* x = first.map(offset, length);
        const uchar* y = second.map(offset, length);
        return x != nullptr && y != nullptr && std::memcmp(x, y, static_cast<size_t>(length)) == 0;
    };
    if (size <= 2 * kEdgeBytes) {
        return same(0, size);
    }
    return same(0, kEdgeBytes) && same(size - kEdgeBytes, kEdgeBytes);
}

}  // namespace

const CPrivateFonts::File* CPrivateFonts::Registered(const std::string& target,
                                                     long long size) const {
    for (const File& loaded : m_files) {
        if (loaded.owner && loaded.size == size &&
            (loaded.target == target || SameBytes(QString::fromStdString(loaded.target),
                                                  QString::fromStdString(target), size))) {
            return &loaded;
        }
    }
    return nullptr;
}

bool CPrivateFonts::Load(const std::string& path) {
    QFileInfo info(QString::fromStdString(path));
    const QString target = info.canonicalFilePath();
    if (target.isEmpty() || !info.isFile() || !info.isReadable() || info.size() == 0) {
        return false;
    }
    const std::string file = target.toStdString();
    if (const File* same = Registered(file, info.size())) {
        m_files.push_back({path, file, same->fontId, same->size, false});
        return true;
    }
    // By path: the font system reads what it needs from the file when it
    // needs it, instead of a copy of the whole file held in memory.
    int id = QFontDatabase::addApplicationFont(target);
    if (id < 0) {
        return false;
    }
    m_files.push_back({path, file, id, info.size(), true});
    return true;
}

void CPrivateFonts::RemoveAll() {
    for (auto it = m_files.rbegin(); it != m_files.rend(); ++it) {
        if (it->owner) {
            QFontDatabase::removeApplicationFont(it->fontId);
        }
    }
    m_files.clear();
}

int CPrivateFonts::RegisteredCount() const {
    int count = 0;
    for (const File& file : m_files) {
        count += file.owner ? 1 : 0;
    }
    return count;
}

std::vector<std::string> CPrivateFonts::Families() const {
    std::vector<std::string> families;
    for (const File& file : m_files) {
        if (file.owner) {
            for (const QString& family : QFontDatabase::applicationFontFamilies(file.fontId)) {
                families.push_back(family.toStdString());
            }
        }
    }
    return families;
}

}  // namespace DuiLib
