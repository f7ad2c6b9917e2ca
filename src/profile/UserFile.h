// The files the program writes in the user's folders (profiles, the profile
// list, the macro index and macros, recoil patterns, the colour file) are
// read through ReadUserFile. A file that is there but is no file of its kind
// (cut short, empty, random bytes, another JSON shape, nested too deep, not
// UTF-8, over the kind's size limit, a folder, a FIFO or a device) is never
// written over: it is moved aside as "NAME.damaged-<time>", byte for byte,
// the user is told (platform/FileNotices.h), and the reader goes on as if
// the file were missing.
#pragma once

#include <json/json.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace profile {

// A kind of user file: what it is called in traces, how large it can be, and
// what its document must be.
struct UserFileKind {
    const char* name = "";
    std::size_t maxBytes = 0;
    bool (*fits)(const Json::Value& root) = nullptr;
};

enum class UserFileState {
    kRead,
    kMissing,
    kSetAside,    // it was no file of its kind; it is kept under another name
    kUnreadable,  // it could not be read now, or not be moved aside: leave it alone
};

struct UserFileRead {
    UserFileState state = UserFileState::kMissing;
    Json::Value value;  // the document, for kRead
    std::string bytes;  // its bytes, for kRead when asked for
};

UserFileRead ReadUserFile(const std::filesystem::path& path, const UserFileKind& kind,
                          bool keepBytes = false);

// Whether the file of a read may be written now: it was read, or nothing of
// ours is there any more.
inline bool MayWrite(UserFileState state) {
    return state != UserFileState::kUnreadable;
}

// The profile library's own user files. A profile file ("<id>.Json", at most
// 4 MB) is an object whose "Device" is an array and whose name and
// identifier are texts; the list file ("ProfileList.ini", at most 256 KB) is an
// object with the array "profilelist".
extern const UserFileKind kProfileFileKind;
extern const UserFileKind kProfileListKind;

// Sets a file of that kind aside as ReadUserFile does, for a reader that
// found it unusable by itself; false when it stays where it is.
bool SetUserFileAside(const std::filesystem::path& path, const std::string& reason);

}  // namespace profile
