// A lighting change on the mouse pad in the whole program: the main window
// with a simulated pad by cable that takes 1 ms for each report in each
// direction, its page shown. Each iteration chooses another mode in the
// pad's lighting editor or clicks a direction button, as a user does, and runs
// the program's event loop until the pad's memory (slot 0 of its lighting
// block) holds the change (goal: at most 30 ms). Also the settings writes
// each change sends.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <functional>

#include "ScratchFolder.h"
#include "app/MainWndTestSupport.h"
#include "app/SimulatedDevices.h"
#include "pages/VexmoorMousePadDevice.h"
#include "support/TempFolder.h"
#include "ui/DeviceOptionUI.h"

namespace {

constexpr uint8_t kCmdWriteParam = 0x06;
// Bytes of the pad's lighting block of slot 0.
constexpr std::size_t kMode = 1;
constexpr std::size_t kFx = 4;
constexpr int kWaveMode = 0;
constexpr int kStaticMode = 3;
constexpr int kCometMode = 7;
// A change that never arrives ends the run rather than hanging it.
constexpr qint64 kGiveUpMs = 5000;

struct Program {
    app::SimulatedDevices devices;
    std::unique_ptr<apptest::MainWndHarness> h;

    bool Start() {
        bench::UseScratchDataFolder();
        apptest::EnsureApp();
        if (!devices.Install("pad")) {
            return false;
        }
        h = std::make_unique<apptest::MainWndHarness>();
        if (!h->WaitShown() ||
            !apptest::WaitUntil(
                [&] { return Pad() != nullptr && Pad()->Session().IsLightWorkerRunning(); },
                5000)) {
            return false;
        }
        // First contact reads the pad's lighting: a change made before it
        // ends would be read over.
        if (!h->Settle()) {
            return false;
        }
        Firmware().Faults().latencyMs = 1;
        return true;
    }
    sim::FirmwareModel& Firmware() { return *devices.DeviceOf(sim::SimKind::kMousePad); }
    pages::CVexmoorMousePadDevice* Pad() {
        for (int i = 0; h->wnd->Strip().Option(i) != nullptr; ++i) {
            if (auto* page = dynamic_cast<pages::CVexmoorMousePadDevice*>(
                    h->wnd->Strip().Option(i)->GetPage())) {
                return page;
            }
        }
        return nullptr;
    }
    // The byte of the pad's memory. The simulated pad writes it on its own
    // thread; a byte read while it is written is at worst read again.
    uint8_t Memory(std::size_t offset) {
        return reinterpret_cast<volatile const uint8_t*>(Firmware().Params().data())[offset];
    }
    int SettingsWrites() {
        int n = 0;
        for (const std::vector<uint8_t>& r : Firmware().Requests()) {
            n += r.size() > 3 && r[3] == kCmdWriteParam ? 1 : 0;
        }
        return n;
    }
    void WaitForTransfers() {
        const devices::TransferQueue& queue = Pad()->Session().Queue();
        while (queue.Pending() > 0) {
            DuiLib::CUiTestDriver::ProcessEvents(0);
        }
    }
    // Runs the event loop until the pad's byte at offset is value; false
    // when it never comes.
    bool UntilMemory(std::size_t offset, uint8_t value) {
        QElapsedTimer limit;
        limit.start();
        while (Memory(offset) != value) {
            if (limit.elapsed() > kGiveUpMs) {
                return false;
            }
            DuiLib::CUiTestDriver::ProcessEvents(0);
        }
        return true;
    }
};

// One change per iteration, alternating between two values so that each is
// a change; the time runs from the control's action to the pad's memory.
void RunChanges(benchmark::State& state, Program& p, std::size_t offset,
                const std::function<uint8_t(int)>& act) {
    // The pad starts on the second value, so that the first is a change.
    if (!p.UntilMemory(offset, act(1))) {
        state.SkipWithError("the change did not reach the pad");
        return;
    }
    int writes = 0;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.WaitForTransfers();
        p.Firmware().ClearRequests();
        state.ResumeTiming();
        const uint8_t expected = act(i++);
        if (!p.UntilMemory(offset, expected)) {
            state.SkipWithError("the change did not reach the pad");
            break;
        }
        state.PauseTiming();
        p.WaitForTransfers();
        writes += p.SettingsWrites();
        state.ResumeTiming();
    }
    state.counters["writes/change"] =
        static_cast<double>(writes) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

void BM_PadModeChange(benchmark::State& state) {
    Program p;
    if (!p.Start()) {
        state.SkipWithError("the pad did not show up");
        return;
    }
    RunChanges(state, p, kMode, [&p](int i) {
        const int mode = i % 2 == 0 ? kCometMode : kStaticMode;
        p.h->Driver().SelectItem("light_combo_modeSelect", mode);
        return static_cast<uint8_t>(mode);
    });
    p.h.reset();
}
BENCHMARK(BM_PadModeChange)->Unit(benchmark::kMillisecond)->UseRealTime();

// The direction buttons: right to left, then left to right.
void BM_PadDirectionClick(benchmark::State& state) {
    Program p;
    if (!p.Start() || !p.h->Driver().SelectItem("light_combo_modeSelect", kWaveMode)) {
        state.SkipWithError("the pad did not show up");
        return;
    }
    RunChanges(state, p, kFx, [&p](int i) {
        p.h->Driver().Click(i % 2 == 0 ? "deng_FXL_check" : "deng_FXR_check");
        return static_cast<uint8_t>(i % 2 == 0 ? 1 : 0);
    });
    p.h.reset();
}
BENCHMARK(BM_PadDirectionClick)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
