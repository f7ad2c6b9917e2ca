/*
 * Keeps one process-wide queue of file notices under a single mutex: every post is traced, queued,
 * and then announced to the listener. Any thread may post, directly or through SetFileAside and
 * ReportNotSaved, and the taker drains the queue with TakeFileNotices. The listener is copied
 * under the lock and called outside it, so it may itself call TakeFileNotices without blocking on
 * the same mutex.
 */
#include "platform/FileNotices.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/FileStore.h"
#include "platform/Trace.h"

namespace platform {
namespace {

std::mutex g_mutex;
std::vector<FileNotice> g_notices;
// Shared, so a listener being replaced is never destroyed while it runs.
std::shared_ptr<std::function<void()>> g_listener;

void Notify() {
    std::shared_ptr<std::function<void()>> listener;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Only the copy is made under the lock; the call happens after the lock is released.
        listener = g_listener;
    }
    if (listener && *listener) {
        (*listener)();
    }
}

}  // namespace

void PostFileNotice(FileNotice notice) {
    if (notice.kind == FileNotice::Kind::kSetAside) {
        TraceF("file notice: %s could not be read (%s); kept as %s", notice.file.c_str(),
               notice.reason.c_str(), notice.keptAs.c_str());
    } else {
        TraceF("file notice: %s was not saved (%s); it keeps its previous content",
               notice.file.c_str(), notice.reason.c_str());
    }
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_notices.push_back(std::move(notice));
    }
    Notify();
}

std::vector<FileNotice> TakeFileNotices() {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Leaves the queue empty and returns the notices in posting order.
    return std::exchange(g_notices, {});
}

void SetFileNoticeListener(std::function<void()> listener) {
    bool waiting = false;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_listener = std::make_shared<std::function<void()>>(std::move(listener));
        // A listener installed after notices were already posted is called once, so those notices
        // are not missed.
        waiting = !g_notices.empty();
    }
    if (waiting) {
        Notify();
    }
}

std::filesystem::path SetFileAside(const std::filesystem::path& file, const std::string& reason) {
    int error = 0;
    std::filesystem::path kept = MoveAside(file, &error);
    // Nothing could be moved, so no notice is posted; the failure is only traced.
    if (kept.empty()) {
        TraceF("file notice: %s could not be read (%s) nor moved aside (%s); it is left alone",
               file.c_str(), reason.c_str(), std::strerror(error));
        return kept;
    }
    PostFileNotice({FileNotice::Kind::kSetAside, file, kept, reason});
    return kept;
}

void ReportNotSaved(const std::filesystem::path& file, int error) {
    // An error of 0 is reported as EIO, so the reason never reads as a success message.
    ReportNotSaved(file, std::string(std::strerror(error != 0 ? error : EIO)));
}

void ReportNotSaved(const std::filesystem::path& file, const std::string& reason) {
    PostFileNotice({FileNotice::Kind::kNotSaved, file, {}, reason});
}

}  // namespace platform
