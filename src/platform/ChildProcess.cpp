/*
 * Starts a child with posix_spawn and keeps its pid. Running polls that pid without blocking and
 * reaps the child once it has ended, setting the pid back to -1.
 */
#include "platform/ChildProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace platform {

bool ChildProcess::Start(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments, std::string* problem) {
    // Reaps a child started earlier if it already ended, before m_pid is replaced.
    Running();
    const std::string path = program.string();
    // Checked first, so a missing or non-executable program is reported with its errno text.
    if (access(path.c_str(), X_OK) != 0) {
        *problem = path + ": " + std::strerror(errno);
        return false;
    }
    std::vector<std::string> words{path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into words, which must outlive the spawn call. argv[0] is the program's path,
    // and the list ends with nullptr.
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    // glibc's posix_spawn reports a failed exec as its own result.
    const int error = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        *problem = path + ": " + std::strerror(error);
        return false;
    }
    m_pid = pid;
    return true;
}

bool ChildProcess::Running() {
    if (m_pid <= 0) {
        return false;
    }
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs. A reaped child and a waitpid error
    // both clear the pid.
    const pid_t done = waitpid(m_pid, &status, WNOHANG);
    if (done == 0) {
        return true;
    }
    m_pid = -1;
    return false;
}

}  // namespace platform
