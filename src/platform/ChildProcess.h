// Starting a companion program of ours and noticing that it ended. The child
// inherits the environment and the standard streams; an ended child is
// reaped, so none stays behind as a zombie.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts program with arguments; false with problem (one line) when it
    // does not exist, cannot be executed or cannot be started. A child
    // started earlier is forgotten (it ends on its own).
    bool Start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               std::string* problem);
    // True while the child started last runs; reaps it once it ended.
    bool Running();
    int Pid() const { return m_pid; }

private:
    int m_pid = -1;
};

}  // namespace platform
