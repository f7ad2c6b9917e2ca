// The single-instance lock: held by the running program from start to exit.
// The system releases it when its process ends in any way, so a crashed
// instance never blocks the next start.
#pragma once

#include <string>

namespace platform {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process now holds the lock named name; false when another
    // process holds it (Problem() is then empty), or when the lock cannot be
    // taken at all: the runtime folder is refused, or what stands at the lock
    // file's name is no regular file of this user (a folder, a link, a FIFO,
    // another user's file, which is never trusted) or cannot be opened;
    // Problem() then says so in one line, with how to fix it. Of two
    // processes asking at the same moment, exactly one gets it.
    bool Acquire(const std::string& name);
    void Release();
    bool Held() const { return m_fd >= 0; }
    const std::string& Problem() const { return m_problem; }

private:
    int m_fd = -1;
    std::string m_problem;
};

}  // namespace platform
