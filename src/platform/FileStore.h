// Whole-file reads and safe whole-file replacement. A replaced file is always
// either its old or its new content: the bytes go to a temporary file in the
// same folder, reach the disk, and the temporary file is renamed over the old
// one. Any failure leaves the old file and removes the temporary one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What a read of a whole file found.
enum class FileRead {
    kRead,
    kMissing,   // nothing of that name
    kNotAFile,  // a folder, a FIFO, a device or a socket: never read
    kTooLarge,  // larger than the reader takes: not read
    kFailed,    // it could not be opened or read whole
};

// Reads limit applied by ReadWholeFile: no file the program reads comes near it.
constexpr std::size_t kReadLimit = std::size_t{64} << 20;

// Reads the whole file at `path` into `text` when it is a regular file of at
// most maxBytes (symbolic links are followed). Nothing else is opened for
// reading, and the open never waits: a FIFO or a device put in place of a
// file cannot hold the program. `error`, when given, receives the system
// error code of kMissing and kFailed (0 otherwise).
FileRead ReadRegularFile(const std::filesystem::path& path, std::string& text, std::size_t maxBytes,
                         int* error = nullptr);

// Reads the whole file into `text`. False when it cannot be opened or read
// whole (or is no regular file of at most kReadLimit bytes); `error` then
// holds the system error code (0 on success, EISDIR for a folder, EFBIG for
// a file too large, EINVAL for anything else that is no regular file).
bool ReadWholeFile(const std::filesystem::path& path, std::string& text, int& error);

// A phrase for what a read found, for traces and messages ("it is a folder,
// a FIFO or a device").
std::string FileReadText(FileRead result, int error);

struct FileStamp;

// Replaces the content of `path` by `bytes`; true when the new content is in
// place. The folder must exist. `written`, when given, receives the stamp of
// the new file.
bool ReplaceFile(const std::filesystem::path& path, std::string_view bytes,
                 FileStamp* written = nullptr);

// Several files replaced as ReplaceFile replaces one, each either its old or
// its new content (`done` tells which), with their flushes together: every
// new content is written first, then all reach the disk, then the renames
// follow, so the disk commits the batch once instead of once per file.
struct FileReplacement {
    std::filesystem::path path;
    std::string bytes;
    bool done = false;
};
// The number of files replaced.
int ReplaceFiles(std::vector<FileReplacement>& files);

// The system error code of the last ReplaceFile or ReplaceFiles of this
// thread that failed (ENOSPC for a full disk, EACCES for a folder without
// rights, ...).
int LastWriteError();

// Moves whatever is at `path` (a damaged file, a folder, a FIFO) aside in
// its folder as "NAME.damaged-<time>", the time as the program's identifiers
// write it ("2024_03_07_14_05_09_042"); a name taken already gets "_2",
// "_3", ... Nothing is copied or changed: the bytes stay as they were. The
// new path, or an empty one when nothing could be moved (`error` then says
// why).
std::filesystem::path MoveAside(const std::filesystem::path& path, int* error = nullptr);

// The temporary files that writes of this program left in `folder` and its
// sub-folders down to `depth` levels (".NAME.tmp.PID.N") when the process
// PID is no longer running: an interrupted save. Only regular files of this
// user are removed; the number removed.
int RemoveStaleTemporaries(const std::filesystem::path& folder, int depth);

// Identifies one version of a file: it changes whenever the file is replaced
// or written (identity, size or modification time).
struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file; false when there is no such file.
bool StampFile(const std::filesystem::path& path, FileStamp& stamp);

// The steps of ReplaceFile, in order. Tests install a hook that makes one of
// them fail as a full disk or a crash would; a failing kWrite writes half the
// bytes first. The failure reads as the system would give it: kCreate as a
// folder without rights (EACCES), kWrite as a full disk (ENOSPC), kSync and
// kRename as an I/O error (EIO).
enum class FileWriteStep { kCreate, kWrite, kSync, kRename };
using FileWriteHook = std::function<bool(FileWriteStep step)>;

// Installs a hook (an empty function removes it); returns the previous one.
FileWriteHook SetFileWriteHook(FileWriteHook hook);

}  // namespace platform
