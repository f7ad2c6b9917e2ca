#include "platform/FileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/LocalTime.h"
#include "platform/Trace.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

std::mutex g_hookMutex;
FileWriteHook g_hook;

thread_local int t_lastWriteError = 0;

// The error a step refused by the test hook reads as.
int RefusedStepError(FileWriteStep step) {
    switch (step) {
        case FileWriteStep::kCreate:
            return EACCES;
        case FileWriteStep::kWrite:
            return ENOSPC;
        case FileWriteStep::kSync:
        case FileWriteStep::kRename:
            return EIO;
    }
    return EIO;
}

bool StepAllowed(FileWriteStep step) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    if (!g_hook || g_hook(step)) {
        return true;
    }
    errno = RefusedStepError(step);
    return false;
}

// Keeps the error of a failed step for LastWriteError; errno may change
// again while the temporary file is cleaned up.
bool Failed() {
    t_lastWriteError = errno != 0 ? errno : EIO;
    return false;
}

void TraceNotWritten(const fs::path& path) {
    TraceF("file write: %s not written (%s); the old file stays", path.c_str(),
           std::strerror(t_lastWriteError));
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// A name beside the target that no other writer of this process or of another
// one uses at the same moment; the leading dot hides a file left by a crash.
FileStamp StampOf(const struct stat& info) {
    FileStamp stamp;
    stamp.device = static_cast<uint64_t>(info.st_dev);
    stamp.inode = static_cast<uint64_t>(info.st_ino);
    stamp.size = static_cast<uint64_t>(info.st_size);
    stamp.modifiedNs =
        static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return stamp;
}

fs::path TemporaryPathFor(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    std::string name = "." + target.filename().string() + ".tmp." + std::to_string(::getpid()) +
                       "." + std::to_string(counter.fetch_add(1));
    return target.parent_path() / name;
}

// Reads a regular file whole. The name is looked at first, so nothing but a
// regular file is ever opened; the open does not wait (a FIFO swapped in
// after the look opens at once and is refused by the second look), and the
// second look is at what was opened.
FileRead ReadInto(const fs::path& path, std::string& text, std::size_t maxBytes, int& error) {
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) {
        error = errno;
        return error == ENOENT || error == ENOTDIR ? FileRead::kMissing : FileRead::kFailed;
    }
    if (!S_ISREG(named.st_mode)) {
        return FileRead::kNotAFile;
    }
    if (static_cast<uint64_t>(named.st_size) > maxBytes) {
        return FileRead::kTooLarge;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return error == ENOENT ? FileRead::kMissing : FileRead::kFailed;
    }
    FileRead result = FileRead::kRead;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = errno;
        result = FileRead::kFailed;
    } else if (!S_ISREG(info.st_mode)) {
        result = FileRead::kNotAFile;
    } else if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        result = FileRead::kTooLarge;
    } else {
        text.resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (done < text.size()) {
            ssize_t got = ::read(fd, text.data() + done, text.size() - done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                error = got < 0 ? errno : 0;
                break;
            }
            done += static_cast<size_t>(got);
        }
        // A file that changed length while it was read is not taken half.
        if (done != text.size()) {
            result = FileRead::kFailed;
        }
    }
    ::close(fd);
    return result;
}

}  // namespace

FileRead ReadRegularFile(const fs::path& path, std::string& text, std::size_t maxBytes,
                         int* error) {
    text.clear();
    int failure = 0;
    const FileRead result = ReadInto(path, text, maxBytes, failure);
    if (result != FileRead::kRead) {
        text.clear();
    }
    if (error != nullptr) {
        *error = failure;
    }
    return result;
}

bool ReadWholeFile(const fs::path& path, std::string& text, int& error) {
    switch (ReadRegularFile(path, text, kReadLimit, &error)) {
        case FileRead::kRead:
            return true;
        case FileRead::kNotAFile:
            error = fs::is_directory(path) ? EISDIR : EINVAL;
            return false;
        case FileRead::kTooLarge:
            error = EFBIG;
            return false;
        case FileRead::kMissing:
        case FileRead::kFailed:
            return false;
    }
    return false;
}

std::string FileReadText(FileRead result, int error) {
    switch (result) {
        case FileRead::kRead:
            return "it was read";
        case FileRead::kMissing:
            return "it does not exist";
        case FileRead::kNotAFile:
            return "it is a folder, a FIFO or a device, not a file";
        case FileRead::kTooLarge:
            return "it is larger than such a file can be";
        case FileRead::kFailed:
            return std::string("it cannot be read: ") + std::strerror(error);
    }
    return {};
}

bool ReplaceFile(const fs::path& path, std::string_view bytes, FileStamp* written) {
    if (path.empty() || !path.has_filename()) {
        errno = EINVAL;
        return Failed();
    }
    fs::path temporary = TemporaryPathFor(path);
    int fd = -1;
    if (StepAllowed(FileWriteStep::kCreate)) {
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    }
    if (fd < 0) {
        Failed();
        TraceNotWritten(path);
        return false;
    }
    bool ok = true;
    if (StepAllowed(FileWriteStep::kWrite)) {
        ok = WriteAll(fd, bytes.data(), bytes.size()) || Failed();
    } else {
        Failed();
        WriteAll(fd, bytes.data(), bytes.size() / 2);
        ok = false;
    }
    // The content must be on the disk before the new name points at it. The
    // folder is not synced: a rename lost in a power cut brings back the old
    // file, which is still whole.
    ok = ok && ((StepAllowed(FileWriteStep::kSync) && ::fsync(fd) == 0) || Failed());
    // The rename keeps the file's identity and modification time, so the
    // stamp taken here is the stamp of the replaced file.
    struct stat info {};
    ok = ok && (::fstat(fd, &info) == 0 || Failed());
    ok = (::close(fd) == 0 || !ok || Failed()) && ok;
    ok = ok &&
         ((StepAllowed(FileWriteStep::kRename) && ::rename(temporary.c_str(), path.c_str()) == 0) ||
          Failed());
    if (!ok) {
        ::unlink(temporary.c_str());
        TraceNotWritten(path);
        return false;
    }
    if (written != nullptr) {
        *written = StampOf(info);
    }
    return true;
}

int LastWriteError() {
    return t_lastWriteError;
}

namespace {

constexpr size_t kOpenAtOnce = 64;

struct PendingFile {
    FileReplacement* file = nullptr;
    fs::path temporary;
    int fd = -1;
    bool ok = false;
};

// One group of a batch: written, flushed, renamed.
int ReplaceGroup(FileReplacement* const* files, size_t count) {
    std::vector<PendingFile> pending(count);
    for (size_t i = 0; i < count; ++i) {
        PendingFile& p = pending[i];
        p.file = files[i];
        p.file->done = false;
        if (p.file->path.empty() || !p.file->path.has_filename() ||
            !StepAllowed(FileWriteStep::kCreate)) {
            Failed();
            continue;
        }
        p.temporary = TemporaryPathFor(p.file->path);
        p.fd = ::open(p.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (p.fd < 0) {
            Failed();
            continue;
        }
        const std::string& bytes = p.file->bytes;
        if (StepAllowed(FileWriteStep::kWrite)) {
            p.ok = WriteAll(p.fd, bytes.data(), bytes.size()) || Failed();
        } else {
            Failed();
            WriteAll(p.fd, bytes.data(), bytes.size() / 2);
        }
    }
    // Every file's write-back starts before the first flush waits, so the
    // disk takes the batch in one go and the later flushes find their data
    // already there.
#ifdef __linux__
    for (PendingFile& p : pending) {
        if (p.ok) {
            ::sync_file_range(p.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        }
    }
#endif
    for (PendingFile& p : pending) {
        p.ok = p.ok && ((StepAllowed(FileWriteStep::kSync) && ::fsync(p.fd) == 0) || Failed());
    }
    int replaced = 0;
    for (PendingFile& p : pending) {
        if (p.fd < 0) {
            continue;
        }
        p.ok = (::close(p.fd) == 0 || !p.ok || Failed()) && p.ok;
        p.ok = p.ok && ((StepAllowed(FileWriteStep::kRename) &&
                         ::rename(p.temporary.c_str(), p.file->path.c_str()) == 0) ||
                        Failed());
        if (!p.ok) {
            ::unlink(p.temporary.c_str());
            TraceNotWritten(p.file->path);
            continue;
        }
        p.file->done = true;
        ++replaced;
    }
    return replaced;
}

}  // namespace

int ReplaceFiles(std::vector<FileReplacement>& files) {
    std::vector<FileReplacement*> all;
    for (FileReplacement& file : files) {
        all.push_back(&file);
    }
    int replaced = 0;
    for (size_t start = 0; start < all.size(); start += kOpenAtOnce) {
        replaced += ReplaceGroup(all.data() + start, std::min(kOpenAtOnce, all.size() - start));
    }
    return replaced;
}

fs::path MoveAside(const fs::path& path, int* error) {
    const LocalTime t = ToLocalTime(std::chrono::system_clock::now());
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%d_%02d_%02d_%02d_%02d_%02d_%03d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second, t.millisecond);
    const std::string base = path.filename().string() + ".damaged-" + stamp;
    for (int n = 1; n < 1000; ++n) {
        const fs::path target =
            path.parent_path() / (n == 1 ? base : base + "_" + std::to_string(n));
        // The rename never replaces: a name that exists is passed over.
        int moved = ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
        if (moved != 0 && errno == EINVAL) {
            // A file system without the flag: the name is looked at first.
            struct stat taken {};
            if (::lstat(target.c_str(), &taken) == 0) {
                continue;
            }
            moved = ::rename(path.c_str(), target.c_str());
        }
        if (moved == 0) {
            return target;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    if (error != nullptr) {
        *error = errno;
    }
    return {};
}

namespace {

// ".NAME.tmp.PID.N": the process that wrote it.
bool TemporaryOwner(const std::string& name, pid_t& pid) {
    if (name.size() < 2 || name[0] != '.') {
        return false;
    }
    const size_t counter = name.rfind('.');
    if (counter == std::string::npos || counter == 0) {
        return false;
    }
    const size_t process = name.rfind('.', counter - 1);
    if (process == std::string::npos || process < 5 || name.compare(process - 4, 4, ".tmp") != 0) {
        return false;
    }
    const std::string digits = name.substr(process + 1, counter - process - 1);
    const std::string count = name.substr(counter + 1);
    const auto allDigits = [](const std::string& text) {
        return !text.empty() && text.size() <= 10 &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!allDigits(digits) || !allDigits(count)) {
        return false;
    }
    const long long number = std::stoll(digits);
    if (number <= 0 || number > 0x7FFFFFFF) {
        return false;
    }
    pid = static_cast<pid_t>(number);
    return true;
}

bool ProcessGone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

int RemoveStaleTemporaries(const fs::path& folder, int depth) {
    int removed = 0;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& entry = it->path();
        struct stat info {};
        if (::lstat(entry.c_str(), &info) != 0) {
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            if (depth > 0) {
                removed += RemoveStaleTemporaries(entry, depth - 1);
            }
            continue;
        }
        pid_t pid = 0;
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
            !TemporaryOwner(entry.filename().string(), pid) || !ProcessGone(pid)) {
            continue;
        }
        if (::unlink(entry.c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

bool StampFile(const fs::path& path, FileStamp& stamp) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return false;
    }
    stamp = StampOf(info);
    return true;
}

FileWriteHook SetFileWriteHook(FileWriteHook hook) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    return std::exchange(g_hook, std::move(hook));
}

}  // namespace platform
