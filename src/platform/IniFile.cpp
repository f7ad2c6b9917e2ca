/*
 * Reads and writes single values of INI text, with no state kept between calls. Each call loads
 * the whole file through LoadLines, which also sets aside a file that is not INI text. It then
 * scans the lines in order, matching "[NAME]" headers and "KEY=value" lines by name without regard
 * to ASCII case. WriteIniValue edits the line list in memory and hands the whole text to
 * ReplaceFile.
 */
#include "platform/IniFile.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/FileNotices.h"
#include "platform/FileStore.h"
#include "platform/TextCheck.h"
#include "platform/Trace.h"

namespace platform {
namespace {

// Strips spaces, tabs and CRs at both ends, e.g. "  a b\t" gives "a b"; an all-blank line gives
// the empty string.
std::string Trim(const std::string& text) {
    const char* blanks = " \t\r";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool SameName(const std::string& a, const std::string& b) {
    // Folds ASCII case byte by byte; the cast to unsigned char keeps the high bytes of UTF-8 text
    // out of tolower's negative range.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Splits on '\n' and drops one trailing '\r' per line, so CRLF files read like LF ones. "a\n\nb\n"
// gives {"a", "", "b"}: a final newline adds no empty line, and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// The section a line opens ("[NAME]"), or nothing.
std::optional<std::string> SectionOf(const std::string& line) {
    std::string trimmed = Trim(line);
    // "  [ Main ]  " gives "Main"; "[]" opens a section with an empty name, and a lone "[" opens
    // none.
    if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']') {
        return std::nullopt;
    }
    return Trim(trimmed.substr(1, trimmed.size() - 2));
}

// Whether the line sets key; value receives what it is set to.
bool SetsKey(const std::string& line, const std::string& key, std::string* value) {
    // Splits at the first '=', so "key = a=b" sets key to "a=b"; a line without '=' never sets a
    // key.
    size_t eq = line.find('=');
    if (eq == std::string::npos || !SameName(Trim(line.substr(0, eq)), key)) {
        return false;
    }
    if (value != nullptr) {
        *value = Trim(line.substr(eq + 1));
    }
    return true;
}

enum class IniState { kRead, kMissing, kUnreadable };

// The lines of the file. A file that is no INI text (not a regular file, too
// large, not UTF-8) is set aside and reads as missing; one that cannot be
// read now is kUnreadable and must not be written over. A line that is
// neither a section nor a key is passed over, and kept by a write.
IniState LoadLines(const std::filesystem::path& file, std::vector<std::string>& lines) {
    // Cleared first so that every result other than kRead leaves no lines.
    lines.clear();
    std::string text;
    int error = 0;
    const FileRead read = ReadRegularFile(file, text, kIniFileLimit, &error);
    switch (read) {
        case FileRead::kMissing:
            return IniState::kMissing;
        case FileRead::kFailed:
            TraceF("ini: %s %s", file.c_str(), FileReadText(read, error).c_str());
            return IniState::kUnreadable;
        case FileRead::kNotAFile:
        case FileRead::kTooLarge:
            // An empty result from SetFileAside gives kUnreadable, which keeps WriteIniValue from
            // replacing the file; otherwise the file reads as missing.
            return SetFileAside(file, FileReadText(read, error)).empty() ? IniState::kUnreadable
                                                                         : IniState::kMissing;
        case FileRead::kRead:
            break;
    }
    if (!IsUtf8Text(text)) {
        return SetFileAside(file, "it is not the text of a settings file").empty()
                   ? IniState::kUnreadable
                   : IniState::kMissing;
    }
    lines = Lines(text);
    return IniState::kRead;
}

}  // namespace

bool CheckIniFile(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    // A missing file passes; the check may set the file aside as a side effect.
    return LoadLines(file, lines) != IniState::kUnreadable;
}

std::optional<std::string> ReadIniValue(const std::filesystem::path& file,
                                        const std::string& section, const std::string& key) {
    std::vector<std::string> lines;
    if (LoadLines(file, lines) != IniState::kRead) {
        return std::nullopt;
    }
    bool inSection = false;
    // The first matching key wins. Each header sets inSection again, so a section repeated later
    // in the file is searched too.
    for (const std::string& line : lines) {
        if (std::optional<std::string> name = SectionOf(line)) {
            inSection = SameName(*name, section);
            continue;
        }
        std::string value;
        if (inSection && SetsKey(line, key, &value)) {
            return value;
        }
    }
    return std::nullopt;
}

bool WriteIniValue(const std::filesystem::path& file, const std::string& section,
                   const std::string& key, const std::string& value) {
    // Rejected before the file is touched; a line break would split the entry into extra lines.
    if (value.find_first_of("\r\n") != std::string::npos) {
        return false;
    }
    std::vector<std::string> lines;
    // A missing or set-aside file continues with no lines and becomes a new file holding just this
    // section.
    if (LoadLines(file, lines) == IniState::kUnreadable) {
        ReportNotSaved(file, "it could not be read, so it is not written over");
        return false;
    }
    // The key keeps the caller's spelling; a replaced line loses its old spacing and case.
    const std::string entry = key + "=" + value;
    // Where the section's last line is, and whether the key was replaced.
    std::optional<size_t> sectionEnd;
    bool inSection = false;
    bool done = false;
    // sectionEnd follows the last non-blank line of any matching section, comments included. For
    // "[A]","x=1","","[B]", writing y=2 to A gives sectionEnd 1 and inserts at index 2, before the
    // blank line.
    for (size_t i = 0; i < lines.size() && !done; ++i) {
        if (std::optional<std::string> name = SectionOf(lines[i])) {
            inSection = SameName(*name, section);
            if (inSection) {
                sectionEnd = i;
            }
            continue;
        }
        if (!inSection) {
            continue;
        }
        if (SetsKey(lines[i], key, nullptr)) {
            lines[i] = entry;
            done = true;
        } else if (!Trim(lines[i]).empty()) {
            sectionEnd = i;
        }
    }
    if (!done && sectionEnd) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*sectionEnd + 1), entry);
    } else if (!done) {
        // Adds a blank separator line unless the file is empty or already ends blank.
        if (!lines.empty() && !Trim(lines.back()).empty()) {
            lines.emplace_back();
        }
        lines.push_back("[" + section + "]");
        lines.push_back(entry);
    }
    std::string out;
    // Every line gets '\n', so the file always ends with a newline and CRLF files are written back
    // as LF.
    for (const std::string& line : lines) {
        out += line;
        out += '\n';
    }
    if (!ReplaceFile(file, out)) {
        ReportNotSaved(file, LastWriteError());
        return false;
    }
    return true;
}

}  // namespace platform
