// Opening the colour palette dialog as the user does: the main window with a
// simulated mouse, a click on a DPI stage's colour button, until the dialog
// is initialised from the colour file and painted. The mouse page's DPI panel
// is not in its layout yet, so the benchmark adds a stand-in colour button.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QWidget>
#include <algorithm>

#include "app/MainWndTestSupport.h"
#include "app/SimulatedDevices.h"
#include "pages/VexmoorUSBDevice.h"
#include "uilib/ButtonUI.h"
#include "uilib/UiApplication.h"

namespace {

using DuiLib::CPaintManagerUI;
using DuiLib::CUiTestDriver;

void BM_OpenPaletteDialogUntilPainted(benchmark::State& state) {
    testing_support::EnsureOffscreenApp();
    app::SimulatedDevices devices;
    if (!devices.Install("mouse")) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    apptest::MainWndHarness h;
    if (!h.WaitShown() ||
        !apptest::WaitUntil([&] { return h.wnd->Strip().SelectedPage() != nullptr; }, 8000)) {
        state.SkipWithError("the mouse did not show up");
        return;
    }
    auto* button = new DuiLib::CButtonUI();
    button->SetName("DPI_color_option_0");
    button->SetFloat(true);
    button->SetFixedXY({8, 500});
    button->SetFixedWidth(24);
    button->SetFixedHeight(24);
    button->SetBkColor(0xFF18C8FF);
    h.wnd->Strip().SelectedPage()->Add(button);
    CUiTestDriver::ProcessEvents(300);
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        double ms = -1;
        uilib::CUiApplication::RunLater(0, [&] {
            CPaintManagerUI* pm = CUiTestDriver::FindShownWindow("ColorSelectWnd");
            if (pm == nullptr) {
                return;
            }
            // "windowinit" reads the colour file; then the first paint.
            CUiTestDriver::ProcessEvents(0);
            pm->GetHost()->repaint();
            ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            CUiTestDriver(*pm).Click("laterbtn");
        });
        timer.start();
        CUiTestDriver(h.wnd->GetPaintManager()).Click("DPI_color_option_0");
        if (ms < 0) {
            state.SkipWithError("the palette dialog did not open");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        worst = std::max(worst, ms);
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_OpenPaletteDialogUntilPainted)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

}  // namespace
