#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/MessageBus.h"
#include "platform/Trace.h"

namespace platform {

InstanceLock::~InstanceLock() {
    Release();
}

namespace {

std::string RemoveIt(const std::string& path, const char* command) {
    return "; remove it (" + std::string(command) + " '" + path + "') and start the program again.";
}

// What is wrong with what stands at the lock's name, or nothing.
std::string LockFileProblem(const std::string& path, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) {
        return "the instance lock " + path + " is a folder, not a file" + RemoveIt(path, "rmdir");
    }
    if (S_ISLNK(st.st_mode)) {
        return "the instance lock " + path + " is a symbolic link" + RemoveIt(path, "rm");
    }
    if (!S_ISREG(st.st_mode)) {
        return "the instance lock " + path + " is not a regular file" + RemoveIt(path, "rm");
    }
    if (st.st_uid != ::geteuid()) {
        return "the instance lock " + path + " belongs to user " + std::to_string(st.st_uid) +
               ", not to you (user " + std::to_string(::geteuid()) +
               "), and is not trusted; remove it (rm '" + path +
               "', as its owner or root) and start the program again.";
    }
    return {};
}

}  // namespace

bool InstanceLock::Acquire(const std::string& name) {
    Release();
    m_problem.clear();
    std::string socket = BusSocketPath(name);
    if (socket.empty()) {
        Trace("单实例：运行目录不安全，不取锁");
        m_problem = "the runtime folder is not safe for the instance lock";
        return false;
    }
    std::string path = socket + ".lock";
    // Only a regular file of this user is opened: a FIFO would not open for
    // writing, a device might answer, and another user's file could be held
    // by them to keep the program from starting.
    struct stat named {};
    if (::lstat(path.c_str(), &named) == 0) {
        m_problem = LockFileProblem(path, named);
        if (!m_problem.empty()) {
            TraceF("单实例：%s", m_problem.c_str());
            return false;
        }
    }
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        m_problem = "the instance lock " + path + " cannot be opened: " + std::strerror(error) +
                    RemoveIt(path, "rm");
        TraceF("单实例：无法打开 %s：%s", path.c_str(), std::strerror(error));
        return false;
    }
    // The name may have changed hands between the look and the open.
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) {
        m_problem = "the instance lock " + path + " cannot be examined" + RemoveIt(path, "rm");
    } else {
        m_problem = LockFileProblem(path, opened);
    }
    if (!m_problem.empty()) {
        TraceF("单实例：%s", m_problem.c_str());
        ::close(fd);
        return false;
    }
    // An advisory lock on an open file: the kernel drops it with the process,
    // whether it exits, crashes or is killed.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void InstanceLock::Release() {
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}

}  // namespace platform
