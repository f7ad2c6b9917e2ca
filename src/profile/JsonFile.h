// Reading and writing the program's JSON files. Every file is read whole and
// written whole in jsoncpp's styled form with CR LF line ends; a write replaces
// the file safely (platform/FileStore.h), so a file is always either its old
// or its new content.
#pragma once

#include <json/json.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/FileStore.h"

namespace profile {

// No JSON file of the program comes near this size; larger ones are not read.
constexpr std::size_t kJsonFileLimit = std::size_t{16} << 20;
// Nor does any nest deeper than this (a profile nests seven levels).
constexpr int kJsonDepthLimit = 64;

// What reading a JSON file found.
enum class JsonRead {
    kRead,
    kMissing,
    kFailed,    // it is there but could not be read now (no rights, I/O error)
    kNotAFile,  // a folder, a FIFO or a device
    kTooLarge,  // over the reader's limit
    kNotUtf8,   // not UTF-8 text
    kTooDeep,   // nested deeper than kJsonDepthLimit
    kNotJson,   // empty, cut short or no JSON text
};

// Whether a read found something that is no JSON file of ours (as opposed to
// nothing, or a file that could not be read now).
bool IsDamaged(JsonRead result);
// A phrase for what a read found, for traces and messages.
std::string JsonReadText(JsonRead result, int error = 0);

struct JsonFileRead {
    JsonRead result = JsonRead::kMissing;
    Json::Value value;  // null unless kRead
    int error = 0;      // the system error code of kFailed
    std::string bytes;  // the file's bytes, for kRead (when asked for)
};

// Every JSON read of the program comes here: the file is read only when it
// is a regular file of at most maxBytes (never waiting on a FIFO or a
// device), and parsed (comments allowed) only when it is UTF-8 nested at
// most kJsonDepthLimit deep; the library's exceptions end here.
JsonFileRead ReadJson(const std::filesystem::path& path, std::size_t maxBytes = kJsonFileLimit,
                      bool keepBytes = false);
// The parse step of ReadJson, for text already read.
JsonRead ParseJson(std::string_view text, Json::Value& value);

// The bytes of the whole file; empty when the file cannot be opened or read
// (or is no regular file of at most kJsonFileLimit bytes).
std::string ReadFileText(const std::filesystem::path& path);

// The parsed file; a null value when ReadJson does not read it.
Json::Value ReadJsonFile(const std::filesystem::path& path);

// The parsed text, as ReadJsonFile parses a file's.
Json::Value ParseJsonText(const std::string& text);

// The exact bytes a JSON file is written with: the styled text, one more
// newline, and every line ended by CR LF.
std::string RenderJsonFileText(const Json::Value& value);

// A string value as the file text holds it: quoted, escaped, non-ASCII
// characters as UTF-8; empty when it cannot be written.
std::string RenderJsonString(const std::string& text);

// Writes `value` to `path` in place of the old content. True when the new
// content is in place (and `written`, when given, has its stamp); on false the
// old file is unchanged, and the failure is traced with the file and the
// error (platform::LastWriteError()).
bool TryWriteJsonFile(const Json::Value& value, const std::filesystem::path& path,
                      platform::FileStamp* written = nullptr);

// The program's write call: as TryWriteJsonFile, but it always returns 0, as
// callers expect; a failure is traced and leaves the old file.
int WriteJsonFile(const Json::Value& value, const std::filesystem::path& path);

}  // namespace profile
