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

// Compares two files of the same size through mappings, which leave nothing
// behind in the process once they are unmapped.
bool SameBytes(const QString& a, const QString& b, qint64 size) {
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly)) {
        return false;
    }
    const uchar* x = first.map(0, size);
    const uchar* y = second.map(0, size);
    return x != nullptr && y != nullptr && std::memcmp(x, y, static_cast<size_t>(size)) == 0;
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
