// Start-up of the real program: the time from starting its process to the
// first paint of its main window (its trace "MainWnd: first paint"), with no
// device and with a simulated keyboard and mouse, and its resident memory at
// that moment and half a second later. Offscreen unless QT_QPA_PLATFORM says
// otherwise. The program is the build folder's, or the one named by
// ZENTOR_BENCH_PROGRAM (for example an installed or extracted package's).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Paths.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string Program() {
    const char* chosen = std::getenv("ZENTOR_BENCH_PROGRAM");
    if (chosen != nullptr && chosen[0] != '\0') {
        return chosen;
    }
    return (platform::ProgramFolder() / "zentor-keyboard").string();
}

// The program's resident memory in MB, from /proc.
double ResidentMb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::atof(line.c_str() + 6) / 1024.0;
        }
    }
    return 0;
}

struct Start {
    bool ok = false;
    double ms = 0;
    double rssMb = 0;
    double settledRssMb = 0;
};

class ProgramRun {
public:
    explicit ProgramRun(const std::vector<std::string>& args) {
        char pattern[] = "/tmp/zentor-bench-start-XXXXXX";
        m_folder = ::mkdtemp(pattern) != nullptr ? pattern : "/tmp";
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) {
            return;
        }
        std::vector<std::string> argv = {Program()};
        argv.insert(argv.end(), args.begin(), args.end());
        m_started = Clock::now();
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(out[1], STDERR_FILENO);
            int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
            ::setenv("XDG_DATA_HOME", (m_folder + "/data").c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", (m_folder + "/config").c_str(), 1);
            ::setenv("ZENTOR_TRACE", "1", 1);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
            std::vector<char*> raw;
            for (std::string& arg : argv) {
                raw.push_back(arg.data());
            }
            raw.push_back(nullptr);
            ::execv(raw[0], raw.data());
            ::_exit(127);
        }
        ::close(out[1]);
        m_trace = out[0];
    }
    ~ProgramRun() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            // The trace must be drained, or a full pipe blocks the shutdown.
            while (Read(2000) > 0) {
            }
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_trace >= 0) {
            ::close(m_trace);
        }
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Waits for text in the trace; the milliseconds since the start, or -1.
    double WaitFor(const std::string& text, int timeoutMs) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Clock::now() < deadline) {
            if (m_seen.find(text) != std::string::npos) {
                return std::chrono::duration<double, std::milli>(Clock::now() - m_started).count();
            }
            if (Read(20) < 0) {
                return -1;
            }
        }
        return -1;
    }
    // Reads (and forgets) the trace for ms.
    void Drain(int ms) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < deadline && Read(10) >= 0) {
        }
    }
    pid_t Pid() const { return m_pid; }

private:
    // Bytes read, 0 when nothing came in time, -1 at the end of the trace.
    int Read(int timeoutMs) {
        pollfd wait = {m_trace, POLLIN, 0};
        if (m_trace < 0 || ::poll(&wait, 1, timeoutMs) <= 0) {
            return m_trace < 0 ? -1 : 0;
        }
        char buffer[8192];
        ssize_t n = ::read(m_trace, buffer, sizeof buffer);
        if (n <= 0) {
            return -1;
        }
        m_seen.append(buffer, static_cast<size_t>(n));
        if (m_seen.size() > (1u << 20)) {
            m_seen.erase(0, m_seen.size() - 4096);
        }
        return static_cast<int>(n);
    }

    std::string m_folder;
    pid_t m_pid = -1;
    int m_trace = -1;
    Clock::time_point m_started;
    std::string m_seen;
};

Start StartOnce(const std::vector<std::string>& args) {
    Start start;
    ProgramRun run(args);
    start.ms = run.WaitFor("MainWnd: first paint", 20000);
    if (start.ms < 0) {
        return start;
    }
    start.rssMb = ResidentMb(run.Pid());
    run.Drain(500);
    start.settledRssMb = ResidentMb(run.Pid());
    start.ok = true;
    return start;
}

void StartToFirstPaint(benchmark::State& state, const std::vector<std::string>& args) {
    std::vector<double> times;
    double rss = 0;
    double settled = 0;
    for (auto _ : state) {
        Start start = StartOnce(args);
        if (!start.ok) {
            state.SkipWithError(("no window from " + Program()).c_str());
            return;
        }
        state.SetIterationTime(start.ms / 1000.0);
        times.push_back(start.ms);
        rss = std::max(rss, start.rssMb);
        settled = std::max(settled, start.settledRssMb);
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["max_rss_MB"] = rss;
    state.counters["max_rss_settled_MB"] = settled;
}

void BM_StartNoDevice(benchmark::State& state) {
    StartToFirstPaint(state, {});
}
void BM_StartTwoSimulatedDevices(benchmark::State& state) {
    StartToFirstPaint(state, {"--simulate", "keyboard,mouse"});
}
BENCHMARK(BM_StartNoDevice)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartTwoSimulatedDevices)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
