// CPrivateFonts: fonts the program loads from its own folder for itself only.
// Each file is registered in place, by its path, without reading it into
// memory. The same font reached twice (two links to one file, or two copies of
// the same bytes) is registered once; the fonts are removed again in reverse
// order when the object goes.
#pragma once

#include <string>
#include <vector>

namespace DuiLib {

class CPrivateFonts {
public:
    CPrivateFonts() = default;
    ~CPrivateFonts();
    CPrivateFonts(const CPrivateFonts&) = delete;
    CPrivateFonts& operator=(const CPrivateFonts&) = delete;

    // Registers the file (a link is followed). False for a missing, unreadable
    // or unusable file, which is then skipped.
    bool Load(const std::string& path);
    // Removes every font, last loaded first.
    void RemoveAll();
    // How many files are held, and how many distinct fonts were registered.
    int FileCount() const { return static_cast<int>(m_files.size()); }
    int RegisteredCount() const;
    // The font families of the files held.
    std::vector<std::string> Families() const;

private:
    struct File {
        std::string path;
        std::string target;  // the file itself, links resolved
        int fontId = -1;
        long long size = 0;
        bool owner = false;  // this entry registered the font
    };
    // The entry that registered the same font as target, or nullptr.
    const File* Registered(const std::string& target, long long size) const;
    std::vector<File> m_files;
};

}  // namespace DuiLib
