// CPU use of the whole program while nothing happens: the main window with
// simulated devices by cable (a keyboard and mouse, or all four kinds), their
// pages streaming frames and their lighting workers running in the default
// modes, the pad's and headset's status polled, discovery polling.
// Measured over 10 s of wall time each once the devices are shown, with the
// window hidden (as after its close button) and then shown (offscreen, so not
// active: the pictures do not animate); in percent of one core.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdlib>

#include "ProcessCpu.h"
#include "ScratchFolder.h"
#include "app/MainWndTestSupport.h"
#include "app/SimulatedDevices.h"
#include "devices/DeviceSession.h"
#include "devices/LightModes.h"
#include "support/TempFolder.h"
#include "ui/DeviceOptionUI.h"

namespace {

using bench::ProcessCpuSeconds;
using bench::ProcessWakeUps;

// The program's own event handling for a while, waking only for events (the
// tests' waiting loop wakes every millisecond and would be measured too). Not
// a QEventLoop: once an earlier case's window has quit the application, a
// new one would return at once.
void RunEventLoop(int ms) {
    bool over = false;
    QTimer::singleShot(ms, [&over] { over = true; });
    while (!over) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// Percent of one core the process uses over ms of its own event loop.
double CpuPercentOver(int ms) {
    const double cpu = ProcessCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    RunEventLoop(ms);
    return 100.0 * (ProcessCpuSeconds() - cpu) / (static_cast<double>(wall.elapsed()) / 1000.0);
}

// Every device in the first still mode it offers (nothing changes at all).
void ChooseStillModes(app::CMainWnd& wnd) {
    wnd.Sessions().ForEach([](devices::DeviceSession& session) {
        for (int mode = 0; mode < 64; ++mode) {
            if (devices::FindLightMode(session.Kind(), mode).motion ==
                devices::ModeMotion::kStatic) {
                profile::LightInfo light = session.Lighting();
                light.selectItem = static_cast<uint8_t>(mode);
                session.SetLighting(light);
                return;
            }
        }
    });
}

// One window for both figures: the hidden one first (the program's state
// after its close button), then shown. kinds: the simulated devices, count
// of them; still: every device in a still mode rather than its own.
void BM_IdleCpu(benchmark::State& state, const char* kinds, int count, bool still) {
    bench::UseScratchDataFolder();
    apptest::EnsureApp();
    app::SimulatedDevices devices;
    if (!devices.Install(kinds)) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    auto h = std::make_unique<apptest::MainWndHarness>();
    auto shown = [&h](int i) {
        return h->wnd->Strip().Option(i) != nullptr && h->wnd->Strip().Option(i)->IsShown();
    };
    auto allShown = [&] {
        for (int i = 0; i < count; ++i) {
            if (!shown(i)) {
                return false;
            }
        }
        return true;
    };
    if (!h->WaitShown() || !apptest::WaitUntil(allShown, 10000)) {
        state.SkipWithError("the devices did not show up");
        return;
    }
    if (still) {
        // After first contact, which takes the lighting the devices hold.
        auto contacted = [&h] {
            bool all = true;
            h->wnd->Sessions().ForEach(
                [&all](devices::DeviceSession& session) { all = all && session.Contacted(); });
            return all;
        };
        if (!apptest::WaitUntil(contacted, 10000) || !h->Settle()) {
            state.SkipWithError("the devices were not read");
            return;
        }
        ChooseStillModes(*h->wnd);
    }
    for (auto _ : state) {
        // Hidden as by its close button, shown again as by a second start.
        h->Driver().Click("closebtn");
        RunEventLoop(2000);  // first reads and settling
        uint64_t wakeUps = ProcessWakeUps();
        state.counters["cpu%_hidden"] = CpuPercentOver(10000);
        state.counters["wakeups/s_hidden"] = static_cast<double>(ProcessWakeUps() - wakeUps) / 10.0;
        DuiLib::SendMessage(h->hwnd, app::Messages().broadcast, 0, 1);
        RunEventLoop(2000);
        const int paints = h->wnd->GetPaintManager().GetPaintCount();
        wakeUps = ProcessWakeUps();
        state.counters["cpu%_shown"] = CpuPercentOver(10000);
        state.counters["wakeups/s_shown"] = static_cast<double>(ProcessWakeUps() - wakeUps) / 10.0;
        state.counters["paints/s"] = (h->wnd->GetPaintManager().GetPaintCount() - paints) / 10.0;
    }
    h.reset();
}
BENCHMARK_CAPTURE(BM_IdleCpu, keyboard_mouse, "keyboard,mouse", 2, false)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_IdleCpu, four_devices, "keyboard,mouse,pad,headset", 4, false)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
// The mouse and the pad take every frame of their modes from the program, so
// only in still modes does nothing change.
BENCHMARK_CAPTURE(BM_IdleCpu, four_devices_still, "keyboard,mouse,pad,headset", 4, true)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
