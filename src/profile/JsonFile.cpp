#include "profile/JsonFile.h"

#include <memory>

#include "platform/TextCheck.h"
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
    // Only "\u" escapes change; text without any (every ASCII file) stays.
    if (styled.find("\\u") == std::string::npos) {
        return styled;
    }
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

bool IsDamaged(JsonRead result) {
    switch (result) {
        case JsonRead::kRead:
        case JsonRead::kMissing:
        case JsonRead::kFailed:
            return false;
        case JsonRead::kNotAFile:
        case JsonRead::kTooLarge:
        case JsonRead::kNotUtf8:
        case JsonRead::kTooDeep:
        case JsonRead::kNotJson:
            return true;
    }
    return false;
}

std::string JsonReadText(JsonRead result, int error) {
    switch (result) {
        case JsonRead::kRead:
            return platform::FileReadText(platform::FileRead::kRead, 0);
        case JsonRead::kMissing:
            return platform::FileReadText(platform::FileRead::kMissing, 0);
        case JsonRead::kFailed:
            return platform::FileReadText(platform::FileRead::kFailed, error);
        case JsonRead::kNotAFile:
            return platform::FileReadText(platform::FileRead::kNotAFile, 0);
        case JsonRead::kTooLarge:
            return platform::FileReadText(platform::FileRead::kTooLarge, 0);
        case JsonRead::kNotUtf8:
            return "it is not UTF-8 text";
        case JsonRead::kTooDeep:
            return "it is nested deeper than any file of the program";
        case JsonRead::kNotJson:
            return "it is empty, cut short or not JSON";
    }
    return {};
}

JsonRead ParseJson(std::string_view text, Json::Value& value) {
    value = Json::Value();
    if (!platform::IsUtf8Text(text)) {
        return JsonRead::kNotUtf8;
    }
    try {
        // Comments are allowed (and kept); anything after the document is not.
        static const Json::CharReaderBuilder builder = [] {
            Json::CharReaderBuilder b;
            b["stackLimit"] = kJsonDepthLimit;
            b["failIfExtra"] = true;
            return b;
        }();
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        if (!reader->parse(text.data(), text.data() + text.size(), &value, nullptr)) {
            value = Json::Value();
            return JsonRead::kNotJson;
        }
    } catch (const std::exception&) {
        // jsoncpp throws when the nesting goes beyond its stack limit.
        value = Json::Value();
        return JsonRead::kTooDeep;
    }
    return JsonRead::kRead;
}

JsonFileRead ReadJson(const fs::path& path, std::size_t maxBytes, bool keepBytes) {
    JsonFileRead read;
    std::string text;
    const platform::FileRead file = platform::ReadRegularFile(path, text, maxBytes, &read.error);
    platform::TraceF("readjsonFile 错误吗：：%d", read.error);
    switch (file) {
        case platform::FileRead::kRead:
            break;
        case platform::FileRead::kMissing:
            read.result = JsonRead::kMissing;
            return read;
        case platform::FileRead::kNotAFile:
            read.result = JsonRead::kNotAFile;
            return read;
        case platform::FileRead::kTooLarge:
            read.result = JsonRead::kTooLarge;
            return read;
        case platform::FileRead::kFailed:
            read.result = JsonRead::kFailed;
            return read;
    }
    read.result = ParseJson(text, read.value);
    if (read.result == JsonRead::kRead && keepBytes) {
        read.bytes = std::move(text);
    }
    return read;
}

std::string ReadFileText(const fs::path& path) {
    std::string text;
    int error = 0;
    platform::ReadRegularFile(path, text, kJsonFileLimit, &error);
    platform::TraceF("readjsonFile 错误吗：：%d", error);
    return text;
}

Json::Value ReadJsonFile(const fs::path& path) {
    JsonFileRead read = ReadJson(path);
    if (read.result != JsonRead::kRead) {
        platform::TraceF("json read: %s: %s", path.c_str(),
                         JsonReadText(read.result, read.error).c_str());
    }
    return std::move(read.value);
}

Json::Value ParseJsonText(const std::string& text) {
    Json::Value root;
    ParseJson(text, root);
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

std::string RenderJsonString(const std::string& text) {
    try {
        // A string is written the same wherever it stands, so as the whole
        // document it is the quoted text and the writer's newline.
        std::string quoted = WithUtf8Strings(Json::StyledWriter().write(Json::Value(text)));
        if (!quoted.empty() && quoted.back() == '\n') {
            quoted.pop_back();
        }
        return quoted;
    } catch (const std::exception&) {
        return {};
    }
}

bool TryWriteJsonFile(const Json::Value& value, const fs::path& path,
                      platform::FileStamp* written) {
    std::string text = RenderJsonFileText(value);
    if (text.empty()) {
        platform::TraceF(
            "json write: %s not written (the document cannot be written as "
            "text); the old file stays",
            path.c_str());
        return false;
    }
    // A failed replacement is traced with the file and the error where it fails.
    return platform::ReplaceFile(path, text, written);
}

int WriteJsonFile(const Json::Value& value, const fs::path& path) {
    TryWriteJsonFile(value, path);
    return 0;
}

}  // namespace profile
