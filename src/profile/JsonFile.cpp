#include "profile/JsonFile.h"

#include <memory>

#include "platform/Trace.h"

namespace profile {
namespace fs = std::filesystem;
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The code unit of a "\uXXXX" escape starting at text[i]; -1 when there is none.
long EscapedUnit(const std::string& text, size_t i) {
    if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u') {
        return -1;
    }
    long unit = 0;
    for (size_t k = i + 2; k < i + 6; ++k) {
        const int digit = HexDigit(text[k]);
        if (digit < 0) {
            return -1;
        }
        unit = unit * 16 + digit;
    }
    return unit;
}

void AppendUtf8(std::string& out, unsigned long cp) {
    if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (cp & 0x3F));
}

// jsoncpp's styled writer escapes every character beyond ASCII as "\uXXXX"
// (a surrogate pair beyond the first plane); the files hold UTF-8, so the
// escapes inside strings become the character's bytes again. Control
// characters stay escaped, as do lone surrogates, which UTF-8 cannot hold.
// Comments (kept from a read file) are passed through as they are.
std::string WithUtf8Strings(const std::string& styled) {
    std::string out;
    out.reserve(styled.size());
    bool inString = false;
    for (size_t i = 0; i < styled.size(); ++i) {
        const char c = styled[i];
        if (!inString) {
            if (c == '/' && i + 1 < styled.size() &&
                (styled[i + 1] == '/' || styled[i + 1] == '*')) {
                const bool line = styled[i + 1] == '/';
                size_t end = styled.find(line ? "\n" : "*/", i + 2);
                end = end == std::string::npos ? styled.size() : end + (line ? 0 : 2);
                out.append(styled, i, end - i);
                i = end - 1;
                continue;
            }
            inString = c == '"';
            out += c;
            continue;
        }
        if (c == '"') {
            inString = false;
            out += c;
            continue;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        const long unit = EscapedUnit(styled, i);
        if (unit < 0x80) {
            // Another escape (or a control character): kept with its next character.
            out.append(styled, i, 2);
            ++i;
            continue;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const long low = EscapedUnit(styled, i + 6);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((static_cast<unsigned long>(unit) - 0xD800) << 10) +
                                    (static_cast<unsigned long>(low) - 0xDC00));
                i += 11;
                continue;
            }
        }
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            out.append(styled, i, 6);
        } else {
            AppendUtf8(out, static_cast<unsigned long>(unit));
        }
        i += 5;
    }
    return out;
}

}  // namespace

std::string ReadFileText(const fs::path& path) {
    std::string text;
    int error = 0;
    platform::ReadWholeFile(path, text, error);
    platform::TraceF("readjsonFile 错误吗：：%d\n", error);
    return text;
}

Json::Value ReadJsonFile(const fs::path& path) {
    std::string text = ReadFileText(path);
    if (text.empty()) {
        platform::Trace(path.string());
        return Json::Value();
    }
    Json::Value root;
    try {
        static const Json::CharReaderBuilder builder;  // comments allowed and kept
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        if (!reader->parse(text.data(), text.data() + text.size(), &root, nullptr)) {
            return Json::Value();
        }
    } catch (const std::exception&) {
        // jsoncpp throws when nesting is too deep; such a file is invalid here.
        return Json::Value();
    }
    return root;
}

std::string RenderJsonFileText(const Json::Value& value) {
    std::string styled;
    try {
        Json::StyledWriter writer;
        styled = WithUtf8Strings(writer.write(value));
    } catch (const std::exception&) {
        return {};
    }
    // The file is written as a text file would be on the program's first
    // platform: one more newline, and CR LF for every line end.
    styled += '\n';
    std::string text;
    text.reserve(styled.size() + styled.size() / 4);
    size_t start = 0;
    for (size_t end = styled.find('\n'); end != std::string::npos;
         start = end + 1, end = styled.find('\n', start)) {
        text.append(styled, start, end - start);
        text += "\r\n";
    }
    return text;
}

bool TryWriteJsonFile(const Json::Value& value, const fs::path& path,
                      platform::FileStamp* written) {
    std::string text = RenderJsonFileText(value);
    if (text.empty() || !platform::ReplaceFile(path, text, written)) {
        platform::TraceF("json write: %s not written, the old file stays", path.c_str());
        return false;
    }
    return true;
}

int WriteJsonFile(const Json::Value& value, const fs::path& path) {
    TryWriteJsonFile(value, path);
    return 0;
}

}  // namespace profile
