// The server for other lighting programs, with a simulated keyboard by cable
// that takes 1 ms per report: the time from a client's LED update (sent over
// the loopback socket) to the keyboard holding the whole frame, mean and
// worst over 200 updates one after the other; and the CPU the program uses
// while a client streams 60 frames a second to the keyboard for 5 s, with
// the frames the keyboard got meanwhile. The client runs in the same
// process and its sends are counted in the CPU; the simulated keyboard's
// work is too, so the CPU of 5 s without frames is given beside it.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "ProcessCpu.h"
#include "ScratchFolder.h"
#include "app/MainWndTestSupport.h"
#include "app/SdkTestClient.h"
#include "app/SimulatedDevices.h"
#include "devices/KeyboardSession.h"
#include "support/TempFolder.h"

namespace {

constexpr int kUpdates = 200;
constexpr int kStreamMs = 5000;
constexpr int kFrameIntervalMs = 16;  // 60 frames a second, rounded down

devices::KeyboardSession* KeyboardOf(apptest::MainWndHarness& h) {
    devices::KeyboardSession* found = nullptr;
    h.wnd->Sessions().ForEachConnected([&found](devices::DeviceSession& s) {
        if (auto* keyboard = dynamic_cast<devices::KeyboardSession*>(&s)) {
            found = keyboard;
        }
    });
    return found;
}

// Every LED in one colour, 0x00BBGGRR.
std::vector<uint32_t> Uniform(std::size_t leds, uint32_t colour) {
    return std::vector<uint32_t>(leds, colour);
}

void BM_SdkServerFrames(benchmark::State& state) {
    bench::UseScratchDataFolder();
    apptest::EnsureApp();
    app::SimulatedDevices devices;
    if (!devices.Install("keyboard")) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    auto h = std::make_unique<apptest::MainWndHarness>();
    auto ready = [&h] {
        devices::KeyboardSession* keyboard = KeyboardOf(*h);
        return keyboard != nullptr && keyboard->Contacted() && keyboard->IsLightWorkerRunning();
    };
    if (!h->WaitShown() || !apptest::WaitUntil(ready, 10000) || !h->Settle() ||
        !h->wnd->SdkServer().Apply({true, false, 0})) {
        state.SkipWithError("the keyboard or the server did not start");
        return;
    }
    sim::FirmwareModel& firmware = *devices.DeviceOf(sim::SimKind::kKeyboard);
    firmware.Faults().latencyMs = 1;
    const std::size_t leds = static_cast<std::size_t>(KeyboardOf(*h)->Tables().KeyCount());
    apptest::SdkTestClient client(h->wnd->SdkServer().Port());
    apptest::SdkReply version;
    client.Send(0, 40, apptest::LeU32(5));
    if (!client.Receive(version)) {
        state.SkipWithError("the server did not answer");
        return;
    }
    client.Send(0, 1101, apptest::DirectModePayload());
    h->Settle();

    for (auto _ : state) {
        // Latency: each update waits for the one before to be on the keyboard.
        double total = 0;
        double worst = 0;
        int shown = 0;
        for (int i = 0; i < kUpdates; ++i) {
            const uint8_t red = static_cast<uint8_t>(1 + i % 250);
            QElapsedTimer timer;
            timer.start();
            client.Send(0, 1050, apptest::LedsPayload(Uniform(leds, red)));
            const bool arrived = apptest::WaitUntil(
                [&] {
                    const std::vector<uint8_t> frame = devices.Backend()->LastFrameOf(firmware);
                    return frame.size() >= 3 * leds && frame[0] == red &&
                           frame[3 * (leds - 1)] == red;
                },
                2000);
            const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            if (arrived) {
                ++shown;
                total += ms;
                worst = std::max(worst, ms);
            }
        }
        state.counters["update_to_frame_mean_ms"] = shown > 0 ? total / shown : 0;
        state.counters["update_to_frame_worst_ms"] = worst;
        state.counters["updates_lost"] = kUpdates - shown;

        // CPU with the keyboard in Direct and no frames coming, for comparison.
        const double idleBefore = bench::ProcessCpuSeconds();
        QElapsedTimer idleWall;
        idleWall.start();
        apptest::WaitUntil([] { return false; }, kStreamMs);
        state.counters["idle_cpu_percent"] = 100.0 * (bench::ProcessCpuSeconds() - idleBefore) /
                                             (static_cast<double>(idleWall.elapsed()) / 1000.0);

        // CPU while a client streams 60 frames a second.
        const int framesBefore = firmware.FramesBegun();
        const double cpuBefore = bench::ProcessCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        int sent = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            client.Send(
                0, 1050,
                apptest::LedsPayload(Uniform(leds, static_cast<uint32_t>(sent % 256) << 8)));
            ++sent;
        });
        ticker.start(kFrameIntervalMs);
        apptest::WaitUntil([] { return false; }, kStreamMs);
        ticker.stop();
        const double seconds = static_cast<double>(wall.elapsed()) / 1000.0;
        state.counters["stream_cpu_percent"] =
            100.0 * (bench::ProcessCpuSeconds() - cpuBefore) / seconds;
        state.counters["frames_sent/s"] = sent / seconds;
        state.counters["frames_received/s"] = (firmware.FramesBegun() - framesBefore) / seconds;
    }
    firmware.Faults().latencyMs = 0;
}
BENCHMARK(BM_SdkServerFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
