// The music lighting's costs. On the UI thread: one spectrum block from the
// capture companion, taken by the main window into the keyboard's session
// (goal: at most 20 us, no allocation on the UI thread). The companion: its
// share of a core while it hears a sine and sends about a hundred blocks a
// second to a program (goal: at most 3 %), and the analysis of one block.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>

#include "ScratchFolder.h"
#include "SpectrumFrame.h"
#include "app/MainWndTestSupport.h"
#include "app/SimulatedDevices.h"
#include "platform/MessageBus.h"
#include "platform/Paths.h"
#include "support/TempFolder.h"
#include "ui/DeviceOptionUI.h"

namespace {

thread_local long g_allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

std::vector<uint8_t> SpectrumBytes(int32_t sign) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < app::kSpectrumValues; ++i) {
        const auto v = static_cast<uint32_t>(sign * (i % 5 == 4 ? 0 : 37 * (i % 50)));
        for (int s = 0; s < 32; s += 8) {
            bytes.push_back(static_cast<uint8_t>(v >> s));
        }
    }
    return bytes;
}

// Through the bus handler's call into the main window, with a simulated
// keyboard whose lighting worker runs the music mode.
void BM_SpectrumBlockOnTheUiThread(benchmark::State& state) {
    bench::UseScratchDataFolder();
    apptest::EnsureApp();
    app::SimulatedDevices devices;
    if (!devices.Install("keyboard")) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    auto h = std::make_unique<apptest::MainWndHarness>();
    if (!h->WaitShown() || !apptest::WaitUntil([&] { return h->wnd->Sessions().Count() > 0; })) {
        state.SkipWithError("the keyboard did not show up");
        return;
    }
    devices::DeviceSession* keyboard = h->wnd->Sessions().Snapshot().front();
    profile::LightInfo light = keyboard->Lighting();
    light.selectItem = 29;
    keyboard->SetLighting(light);
    const platform::BusMessage blocks[] = {{app::kAudioRecordCommandGuid, 1, 0, SpectrumBytes(1)},
                                           {app::kAudioRecordCommandGuid, 1, 0, SpectrumBytes(-1)}};
    app::CMusicLighting& music = h->wnd->Music();
    music.HandleBusMessage(blocks[0]);  // finds the keyboard once
    std::size_t n = 0;
    const long allocations = g_allocations;
    for (auto _ : state) {
        music.HandleBusMessage(blocks[++n % 2]);
    }
    state.counters["allocations/block"] =
        static_cast<double>(g_allocations - allocations) / static_cast<double>(n);
    h.reset();
}
BENCHMARK(BM_SpectrumBlockOnTheUiThread)->Unit(benchmark::kMicrosecond);

void BM_CompanionAnalysis(benchmark::State& state) {
    audiorecord::SpectrumAnalyser analyser;
    std::vector<float> block(audiorecord::kBlockSamples);
    for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = static_cast<float>(0.5 * std::sin(0.13 * static_cast<double>(i)));
    }
    audiorecord::Frame frame{};
    audiorecord::Groups groups{};
    for (auto _ : state) {
        analyser.Push(block.data(), {5, 1, 7}, frame, groups);
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_CompanionAnalysis)->Unit(benchmark::kMicrosecond);

// User and system time of a process so far, in seconds.
double ProcessSeconds(qint64 pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0;
    unsigned long long stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) {
            utime = std::stoull(field);
        } else if (i == 15) {
            stime = std::stoull(field);
        }
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void RunEventLoop(int ms) {
    bool over = false;
    QTimer::singleShot(ms, [&over] { over = true; });
    while (!over) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// The companion with its own sine, greeted as the program greets it; its
// CPU over 10 s once it sends.
void BM_CompanionCpu(benchmark::State& state) {
    apptest::EnsureApp();
    const testing_support::TempFolder folder;
    testing_support::ScopedEnv runtime("XDG_RUNTIME_DIR", folder.Path().string());
    app::RegisterAllMessages();
    platform::MessageBus bus;
    if (!bus.Listen(app::kAppTitle)) {
        state.SkipWithError("no bus");
        return;
    }
    int blocks = 0;
    bus.SetHandler([&](uint32_t, const platform::BusMessage& message) {
        if (message.data.empty() && message.wParam == 0) {
            for (int64_t command : {0, 3, 1}) {
                bus.Broadcast({app::kAudioRecordCommandGuid, command, 0, {}});
            }
        } else if (message.wParam == 1) {
            ++blocks;
        }
    });
    QProcess process;
    QProcess* companion = &process;
    process.start(QString::fromStdString((platform::ProgramFolder() / "AudioRecord").string()),
                  {"--source", "sine:1000"});
    if (!process.waitForStarted(10000)) {
        state.SkipWithError("AudioRecord did not start");
        return;
    }
    RunEventLoop(2000);
    for (auto _ : state) {
        const double cpu = ProcessSeconds(companion->processId());
        const int before = blocks;
        QElapsedTimer wall;
        wall.start();
        RunEventLoop(10000);
        const double seconds = static_cast<double>(wall.elapsed()) / 1000.0;
        state.counters["cpu%"] = 100.0 * (ProcessSeconds(companion->processId()) - cpu) / seconds;
        state.counters["blocks/s"] = (blocks - before) / seconds;
    }
    bus.Close();
    process.waitForFinished(5000);
}
BENCHMARK(BM_CompanionCpu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
