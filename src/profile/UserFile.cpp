/*
 * Reads a user file as JSON within its kind's size limit and checks its shape with the kind's
 * test. The outcome is sorted into read, missing, set aside or unreadable. Content that is no
 * usable file of the kind is moved aside. A read that failed outright leaves the file where it is,
 * and MayWrite then forbids writing over it.
 */
#include "profile/UserFile.h"

#include "platform/FileNotices.h"
#include "platform/Trace.h"
#include "profile/JsonFile.h"

namespace profile {
namespace {

bool TextOrMissing(const Json::Value& value) {
    return value.isNull() || value.isString();
}

bool IsProfileFile(const Json::Value& root) {
    if (!root.isObject()) {
        return false;
    }
    // find takes the key as a begin and end pointer, and "Device" + 6 is the end of its six
    // letters. A missing Device counts as valid.
    const Json::Value* device = root.find("Device", "Device" + 6);
    return (device == nullptr || device->isArray()) &&
           TextOrMissing(root.get("profilename", Json::Value())) &&
           TextOrMissing(root.get("profileUUID", Json::Value()));
}

bool IsProfileList(const Json::Value& root) {
    return root.isObject() && root.get("profilelist", Json::Value()).isArray();
}

}  // namespace

// 4 << 20 is 4,194,304 bytes; 256 * 1024 is 262,144.
const UserFileKind kProfileFileKind = {"profile", std::size_t{4} << 20, IsProfileFile};
const UserFileKind kProfileListKind = {"profile list", 256 * 1024, IsProfileList};

UserFileRead ReadUserFile(const std::filesystem::path& path, const UserFileKind& kind,
                          bool keepBytes) {
    JsonFileRead read = ReadJson(path, kind.maxBytes, keepBytes);
    UserFileRead result;
    switch (read.result) {
        case JsonRead::kRead:
            // A kind without a test accepts any JSON document.
            if (kind.fits == nullptr || kind.fits(read.value)) {
                result.state = UserFileState::kRead;
                result.value = std::move(read.value);
                result.bytes = std::move(read.bytes);
                return result;
            }
            // JSON that parses but has the wrong shape is set aside with a reason naming the kind.
            // If the move fails, the state is kUnreadable, so MayWrite refuses to write.
            result.state = SetUserFileAside(path, std::string("it is not a ") + kind.name)
                               ? UserFileState::kSetAside
                               : UserFileState::kUnreadable;
            return result;
        case JsonRead::kMissing:
            result.state = UserFileState::kMissing;
            return result;
        case JsonRead::kFailed:
            // A failed read is only traced; the file stays untouched and the state forbids writing
            // it.
            platform::TraceF("%s %s: %s; it is left as it is", kind.name, path.c_str(),
                             JsonReadText(read.result, read.error).c_str());
            result.state = UserFileState::kUnreadable;
            return result;
        case JsonRead::kNotAFile:
        case JsonRead::kTooLarge:
        case JsonRead::kNotUtf8:
        case JsonRead::kTooDeep:
        case JsonRead::kNotJson:
            break;
    }
    result.state = SetUserFileAside(path, JsonReadText(read.result, read.error))
                       ? UserFileState::kSetAside
                       : UserFileState::kUnreadable;
    return result;
}

bool SetUserFileAside(const std::filesystem::path& path, const std::string& reason) {
    return !platform::SetFileAside(path, reason).empty();
}

}  // namespace profile
