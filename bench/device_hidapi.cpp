// The device link on the real hidapi path, against the fake hidraw keyboard of
// the shared umockhid harness (run it with bench/run_hidapi_bench.py, which
// answers at most one report per millisecond, as a full-speed USB interrupt
// endpoint does): one exchange, and a 510-byte lighting frame in ten chunks.
// Without the fake device both report an error and measure nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "ProcessCpu.h"
#include "device/DeviceLink.h"
#include "device/HidBackendDefault.h"

namespace {

using bench::ProcessCpuSeconds;

// The fake keyboard's command collection through hidapi, opened as the main
// window opens a link; false when there is none.
bool OpenLink(device::DeviceLink& link) {
    platform::InstallHidBackend(nullptr);
    device::HidInterface lister;
    if (!lister.Enumerate()) {
        return false;
    }
    std::string path;
    for (const platform::HidDeviceEntry& entry : lister.Entries()) {
        if (entry.usagePage == 0xFF1C && entry.usage == 0x92) {
            path = entry.path;
        }
    }
    if (path.empty() || !link.WiredInterface().Open(path, true, true, true, false)) {
        return false;
    }
    link.SetOpen(true);
    link.SetMode(device::LINK_MODE_WIRED);
    return true;
}

void BM_HidapiExchange(benchmark::State& state) {
    device::DeviceLink link;
    if (!OpenLink(link)) {
        state.SkipWithError("no fake keyboard: run bench/run_hidapi_bench.py");
        return;
    }
    uint8_t info[device::DeviceLink::kInfoSize];
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        // ReadInfo is one exchange in cable mode (34 bytes fit one chunk).
        if (link.ReadInfo(info) != device::kResultSuccess) {
            state.SkipWithError("exchange failed");
            break;
        }
        benchmark::DoNotOptimize(info);
    }
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    state.counters["host_cpu_us_per_exchange"] =
        cpu * 1e6 / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HidapiExchange)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_HidapiLightFrame510Bytes(benchmark::State& state) {
    device::DeviceLink link;
    if (!OpenLink(link)) {
        state.SkipWithError("no fake keyboard: run bench/run_hidapi_bench.py");
        return;
    }
    uint8_t frame[510] = {};
    const double cpuBefore = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        frame[0]++;
        if (link.SendLightFrame(frame, sizeof frame) != device::kResultSuccess) {
            state.SkipWithError("frame failed");
            break;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double frames = static_cast<double>(state.iterations());
    // Ten 56-byte chunks per frame at one report per millisecond: 100 frames
    // per second at most.
    constexpr double kLimitFramesPerSecond = 100.0;
    state.counters["frames_per_s"] = frames / std::max(seconds, 1e-9);
    state.counters["percent_of_limit"] =
        100.0 * frames / std::max(seconds, 1e-9) / kLimitFramesPerSecond;
    state.counters["host_cpu_us_per_frame"] =
        (ProcessCpuSeconds() - cpuBefore) * 1e6 / std::max(frames, 1.0);
}
BENCHMARK(BM_HidapiLightFrame510Bytes)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
