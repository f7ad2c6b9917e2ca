/*
 * The hidraw folder is watched by comparing snapshots. Each snapshot lists the folder's entry
 * names, each paired with its link target, and sorts them; Changed compares it with the previous
 * snapshot. Notify separately starts a kernel device-event monitor that calls back on its own
 * thread.
 */
#include "platform/hid/HidListWatch.h"

#include "platform/hid/UeventMonitor.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace platform {

HidrawFolderWatch::HidrawFolderWatch(std::string folder) : m_folder(std::move(folder)) {}

HidrawFolderWatch::~HidrawFolderWatch() = default;

bool HidrawFolderWatch::Notify(std::function<void()> changed) {
    auto events = std::make_unique<UeventMonitor>();
    // The monitor is kept only when it starts; otherwise m_events stays empty and the caller must
    // fall back to polling.
    if (!events->Start(std::move(changed))) {
        return false;
    }
    m_events = std::move(events);
    return true;
}

bool HidrawFolderWatch::Snapshot(std::vector<std::string>& entries) const {
    entries.clear();
    DIR* dir = opendir(m_folder.c_str());
    if (dir == nullptr) {
        // No folder: the hidraw class has no node at all yet.
        return errno == ENOENT;
    }
    while (const dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        char target[PATH_MAX];
        // readlink adds no NUL, so the target is built from n bytes; a failed readlink leaves just
        // the name.
        ssize_t n = readlink((m_folder + "/" + name).c_str(), target, sizeof target - 1);
        entries.push_back(n > 0 ? name + "\n" + std::string(target, static_cast<std::size_t>(n))
                                : name);
    }
    closedir(dir);
    // Sorted so that readdir's order on its own never counts as a change.
    std::sort(entries.begin(), entries.end());
    return true;
}

bool HidrawFolderWatch::Changed() {
    std::vector<std::string> now;
    if (!Snapshot(now)) {
        // An unreadable folder counts as a change, and m_first makes the next readable snapshot
        // count as one too.
        m_first = true;
        return true;
    }
    const bool changed = m_first || now != m_last;
    m_first = false;
    m_last.swap(now);
    return changed;
}

}  // namespace platform
