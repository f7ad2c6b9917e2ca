// What the user must hear about the program's own files: a file that could
// not be read and was set aside (kept, never overwritten), and a save that
// did not reach the disk. Whoever finds such a thing, on any thread, posts a
// notice; the main window takes the notices and shows them. Every notice is
// traced with the file and the reason as it is posted.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct FileNotice {
    enum class Kind {
        kSetAside,  // the file could not be read; it is kept as keptAs
        kNotSaved,  // a save failed; the file keeps its previous content
    };
    Kind kind = Kind::kSetAside;
    std::filesystem::path file;
    std::filesystem::path keptAs;
    std::string reason;  // why, as a phrase ("it is not JSON", "No space left on device")
};

void PostFileNotice(FileNotice notice);
// The notices posted since the last take, oldest first.
std::vector<FileNotice> TakeFileNotices();
// Called on the posting thread after every post, and at once when notices
// wait already (an empty function removes it).
void SetFileNoticeListener(std::function<void()> listener);

// Moves a file the program cannot read aside (MoveAside in FileStore.h) and
// posts the notice of it. The new path; empty when the file could not be
// moved, which is traced: the caller must then leave the file alone (never
// write over it).
std::filesystem::path SetFileAside(const std::filesystem::path& file, const std::string& reason);

// Posts the notice of a failed save of file, with the system error code or
// a phrase saying why.
void ReportNotSaved(const std::filesystem::path& file, int error);
void ReportNotSaved(const std::filesystem::path& file, const std::string& reason);

}  // namespace platform
