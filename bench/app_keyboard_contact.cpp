// First contact with a keyboard in the real main window: a simulated keyboard
// that takes 1 ms per report in each direction is plugged in while the window
// runs; measured from the window hearing of it (device found) to its session
// being ready (tables read, settings read, lighting worker running). The
// selector entry's first-contact timer waits 500 ms by design before the
// session reads the keyboard (on its transfer thread); the counters give that
// wait and the reading apart.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <cstdlib>

#include "app/MainWndTestSupport.h"
#include "app/SimulatedDevices.h"
#include "firmware/SimControl.h"
#include "pages/VexmoorKeyboardDevice.h"
#include "support/TempFolder.h"
#include "ui/DeviceOptionUI.h"

namespace {

constexpr int kKeyboard = 1;

void BM_KeyboardFoundToReady(benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    apptest::EnsureApp();
    app::SimulatedDevices devices;
    if (!devices.Install("mouse")) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    auto h = std::make_unique<apptest::MainWndHarness>();
    if (!h->WaitShown()) {
        state.SkipWithError("the window did not show");
        return;
    }
    auto* page =
        dynamic_cast<pages::CVexmoorKeyboardDevice*>(h->wnd->Strip().Option(kKeyboard)->GetPage());
    for (auto _ : state) {
        sim::SimControlCommand plug;
        plug.op = sim::SimControlOp::kPlug;
        plug.kind = sim::SimKind::kKeyboard;
        const int found = h->Count("OnDeviceFound");
        devices.Apply(plug);
        devices.DeviceOf(sim::SimKind::kKeyboard)->Faults().latencyMs = 1;
        apptest::WaitUntil([&] { return h->Count("OnDeviceFound") > found; }, 5000);
        QElapsedTimer timer;
        timer.start();
        apptest::WaitUntil([&] { return page->Session().IsLightWorkerRunning(); }, 5000);
        const double ready = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ready / 1000.0);
        state.counters["found_to_ready_ms"] = ready;
        state.counters["reading_ms"] = ready - ui::CDeviceOptionUI::kFirstContactMs;
        sim::SimControlCommand unplug = plug;
        unplug.op = sim::SimControlOp::kUnplug;
        unplug.path = sim::SimControlPath::kAll;
        devices.Apply(unplug);
        apptest::WaitUntil([&] { return !page->Session().IsOpen(); }, 5000);
        page->Session().StopLightWorker();
    }
    h.reset();
}
BENCHMARK(BM_KeyboardFoundToReady)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
