// The lighting in step: how often its worker wakes with no device in step
// and while a keyboard, a mouse and a mouse pad (simulated, by cable) run the
// spectrum in step at the fastest speed, how far apart the devices' frames
// are (the spectrum position each simulated device shows, sampled every
// 5 ms), and what one step costs per device (the whole frame in one colour
// under the frame lock, for a frame of 170 LEDs).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdlib>

#include "ScratchFolder.h"
#include "app/LightSyncEffect.h"
#include "app/MainWndTestSupport.h"
#include "app/SimulatedDevices.h"
#include "devices/DeviceSession.h"
#include "devices/LightTables.h"
#include "pages/VexmoorUSBDevice.h"
#include "support/SpectrumFrames.h"
#include "support/TempFolder.h"
#include "ui/DeviceOptionUI.h"
#include "uilib/SliderUI.h"

namespace {

using testing_support::SpectrumPositions;
using testing_support::StepsApart;

constexpr sim::SimKind kKinds[] = {sim::SimKind::kKeyboard, sim::SimKind::kMouse,
                                   sim::SimKind::kMousePad};

// The program's own event handling for a while; calls tick every periodMs.
void RunEventLoop(int ms, int periodMs = 0, const std::function<void()>& tick = {}) {
    bool over = false;
    QTimer::singleShot(ms, [&over] { over = true; });
    QTimer ticker;
    if (tick) {
        QObject::connect(&ticker, &QTimer::timeout, tick);
        ticker.start(periodMs);
    }
    while (!over) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

pages::CVexmoorUSBDevice* PageOfKind(apptest::MainWndHarness& h, int kind) {
    for (int i = 0; h.wnd->Strip().Option(i) != nullptr; ++i) {
        auto* page = h.wnd->Strip().Option(i)->GetPage();
        if (page != nullptr && page->HasSession() && page->Session().Kind() == kind) {
            return page;
        }
    }
    return nullptr;
}

void Slide(apptest::MainWndHarness& h, const std::string& name, int value) {
    auto* slider = h.Driver().Find<DuiLib::CSliderUI>(name);
    slider->SetValue(value);
    h.wnd->GetPaintManager().SendNotify(slider, "valuechanged");
}

void BM_LightSyncWorker(benchmark::State& state) {
    bench::UseScratchDataFolder();
    apptest::EnsureApp();
    app::SimulatedDevices devices;
    if (!devices.Install("keyboard,mouse,pad")) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    auto h = std::make_unique<apptest::MainWndHarness>();
    auto ready = [&h] {
        for (int kind : {1, 2, 3}) {
            pages::CVexmoorUSBDevice* page = PageOfKind(*h, kind);
            if (page == nullptr || !page->Session().IsLightWorkerRunning()) {
                return false;
            }
        }
        return true;
    };
    if (!h->WaitShown() || !apptest::WaitUntil(ready, 10000) || !h->Settle()) {
        state.SkipWithError("the devices did not show up");
        return;
    }
    const app::LightSyncWorker& worker = h->wnd->LightSync().Worker();
    for (auto _ : state) {
        uint64_t wakes = worker.WakeUps();
        RunEventLoop(5000);
        state.counters["idle_wakes/s"] = static_cast<double>(worker.WakeUps() - wakes) / 5.0;

        pages::CVexmoorUSBDevice* keyboard = PageOfKind(*h, 1);
        auto& strip = h->wnd->Strip();
        strip.ShowOption(strip.OptionIndexOf(keyboard), true, true);
        h->Driver().SelectItem("light_combo_modeSelect", 4);
        Slide(*h, "deng_light_slider", 4);
        Slide(*h, "deng_speed_slider", 4);
        h->Settle();
        h->Driver().Click("deng_same_mode");
        h->Settle();
        RunEventLoop(500);

        wakes = worker.WakeUps();
        const uint64_t steps = worker.Steps();
        std::vector<int> frames;
        for (sim::SimKind kind : kKinds) {
            frames.push_back(devices.DeviceOf(kind)->FramesBegun());
        }
        int samples = 0;
        int worst = 0;
        int missing = 0;
        RunEventLoop(5000, 5, [&] {
            std::vector<std::vector<int>> positions;
            for (sim::SimKind kind : kKinds) {
                positions.push_back(
                    SpectrumPositions(devices.Backend()->LastFrameOf(*devices.DeviceOf(kind))));
            }
            ++samples;
            for (std::size_t a = 0; a < positions.size(); ++a) {
                for (std::size_t b = a + 1; b < positions.size(); ++b) {
                    const int apart = StepsApart(positions[a], positions[b]);
                    missing += apart < 0 ? 1 : 0;
                    worst = std::max(worst, apart);
                }
            }
        });
        const double stepCount = static_cast<double>(worker.Steps() - steps);
        state.counters["steps/s"] = stepCount / 5.0;
        state.counters["wakes/step"] = static_cast<double>(worker.WakeUps() - wakes) / stepCount;
        state.counters["keyboard_frames/s"] =
            (devices.DeviceOf(kKinds[0])->FramesBegun() - frames[0]) / 5.0;
        state.counters["mouse_frames/s"] =
            (devices.DeviceOf(kKinds[1])->FramesBegun() - frames[1]) / 5.0;
        state.counters["pad_frames/s"] =
            (devices.DeviceOf(kKinds[2])->FramesBegun() - frames[2]) / 5.0;
        state.counters["samples"] = samples;
        state.counters["max_steps_apart"] = worst;
        state.counters["unreadable"] = missing;
    }
    h.reset();
}
BENCHMARK(BM_LightSyncWorker)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// One step's work for one device: the whole frame in one colour under the
// frame lock, the colour changing every step as in the spectrum.
void BM_LightSyncStepPerDevice(benchmark::State& state) {
    std::unique_ptr<devices::DeviceSession> session =
        devices::DeviceSession::Create(devices::kDeviceMousePad);
    session->SetLedCount(static_cast<int>(state.range(0)));
    app::LightSyncEffect effect;
    app::SyncSettings settings;
    settings.type = app::SyncType::kSpectrum;
    settings.light = 4;
    effect.Take(settings);
    for (auto _ : state) {
        session->FillFrame(effect.Step(0));
    }
}
BENCHMARK(BM_LightSyncStepPerDevice)->Arg(15)->Arg(170)->Unit(benchmark::kMicrosecond);

}  // namespace
