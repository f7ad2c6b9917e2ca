/*
 * Decides which folder the instance lock and the message bus may use: XDG_RUNTIME_DIR when it
 * exists, otherwise a per-uid folder under the temp path. CheckPrivateFolder opens the folder
 * without following links, requires it to belong to the effective user and narrows its mode to
 * 0700. Every refusal carries a reason, which Problem turns into advice for the user.
 */
#include "platform/RuntimeFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/Trace.h"

namespace platform {
namespace {

FolderCheck Refused(std::string reason) {
    return {FolderVerdict::kRefused, std::move(reason)};
}

std::string ErrorText(int error) {
    return std::strerror(error);
}

// Why a folder that could not be opened as a folder is refused.
FolderCheck RefusedAfterOpen(const std::string& folder, int error) {
    struct stat st = {};
    // lstat tells a link apart, because O_NOFOLLOW makes open fail on a link with an error that
    // does not say so.
    if (::lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        return Refused("it is a symbolic link");
    }
    if (error == ENOTDIR) {
        return Refused("it is not a folder");
    }
    return Refused("it cannot be opened: " + ErrorText(error));
}

}  // namespace

FolderCheck CheckPrivateFolder(const std::string& folder, bool mayCreate) {
    bool created = false;
    if (mayCreate) {
        // EEXIST is accepted: a folder that already exists is judged by the checks below like any
        // other.
        if (::mkdir(folder.c_str(), 0700) == 0) {
            created = true;
        } else if (errno != EEXIST) {
            return Refused("it cannot be created: " + ErrorText(errno));
        }
    }
    // Everything below works on the opened folder itself, so a name swapped
    // after the check cannot redirect the narrowing.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return RefusedAfterOpen(folder, errno);
    }
    struct stat st = {};
    if (::fstat(fd, &st) != 0) {
        int error = errno;
        ::close(fd);
        return Refused("it cannot be examined: " + ErrorText(error));
    }
    // Ownership is checked before the mode, so a folder of another user is never changed.
    if (st.st_uid != ::geteuid()) {
        ::close(fd);
        return Refused("it belongs to user " + std::to_string(st.st_uid) + ", not to you (user " +
                       std::to_string(::geteuid()) + ")");
    }
    FolderVerdict verdict = created ? FolderVerdict::kCreated : FolderVerdict::kUsed;
    // Only the permission bits count. For example, 0755 is narrowed to 0700 and reported as
    // kNarrowed, while a fresh 0700 folder stays kCreated.
    if ((st.st_mode & 0777) != 0700) {
        if (::fchmod(fd, 0700) != 0) {
            int error = errno;
            ::close(fd);
            return Refused("its rights cannot be set to 0700: " + ErrorText(error));
        }
        TraceF("运行目录 %s 的权限 %04o 已改为 0700", folder.c_str(),
               static_cast<unsigned>(st.st_mode & 0777));
        verdict = FolderVerdict::kNarrowed;
    }
    ::close(fd);
    return {verdict, {}};
}

// An empty string for a usable folder; otherwise the advice depends on whether the path came from
// the environment, which is never created or removed by the program.
std::string RuntimeFolder::Problem() const {
    if (Usable()) {
        return {};
    }
    if (fromEnvironment) {
        return "XDG_RUNTIME_DIR names the folder " + path +
               ", which is not safe for the instance lock and the message bus: " + check.reason +
               ". Set XDG_RUNTIME_DIR to a folder of your own with mode 0700, or unset it.";
    }
    return "the folder " + path +
           " is not safe for the instance lock and the message bus: " + check.reason +
           ". Remove it (rm -r '" + path +
           "', as its owner or root), or set XDG_RUNTIME_DIR to a folder of your own with mode "
           "0700.";
}

RuntimeFolder FindRuntimeFolder() {
    RuntimeFolder folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st = {};
    // A set but missing XDG_RUNTIME_DIR is left for the fallback folder; one
    // that exists in any form (a link included) is checked as it is.
    if (runtime != nullptr && runtime[0] == '/' && ::lstat(runtime, &st) == 0) {
        folder.path = runtime;
        folder.fromEnvironment = true;
        // Passes mayCreate false, so the environment's folder is only checked, never created.
        folder.check = CheckPrivateFolder(folder.path, false);
        return folder;
    }
    // Named after the uid, so users who share the temp folder each get their own.
    folder.path = QDir::tempPath().toStdString() + "/zentor-" + std::to_string(::geteuid());
    folder.check = CheckPrivateFolder(folder.path, true);
    return folder;
}

}  // namespace platform
