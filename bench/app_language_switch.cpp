// A language switch as the user makes it: the main window with a simulated
// keyboard, mouse, mouse pad and headset (four device pages, the keyboard's
// shown), the settings window open over it; from the choice in the settings
// window to both windows painted again in the other language (Chinese and
// English in turn, so every switch also changes the fonts' face).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "app/MainWndMessages.h"
#include "app/MainWndTestSupport.h"
#include "app/SimulatedDevices.h"
#include "pages/PageClasses.h"
#include "support/TempFolder.h"
#include "ui/DeviceOptionUI.h"
#include "ui/RegisterCustomControls.h"
#include "uilib/ComboUI.h"
#include "uilib/UiApplication.h"

namespace {

using DuiLib::CPaintManagerUI;
using DuiLib::CUiTestDriver;

// One switch: the choice in the combo, then both windows painted now.
double SwitchMs(CPaintManagerUI& settings, CPaintManagerUI& main, int index) {
    QElapsedTimer timer;
    timer.start();
    CUiTestDriver(settings).SelectItem("Language_combox_info", index);
    main.GetHost()->repaint();
    settings.GetHost()->repaint();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void BM_LanguageSwitchFourPages(benchmark::State& state) {
    testing_support::EnsureOffscreenApp();
    ui::RegisterCustomControls();
    pages::RegisterPageClasses();
    app::SimulatedDevices devices;
    if (!devices.Install("keyboard,mouse,pad,headset")) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    apptest::MainWndHarness h;
    auto shown = [&h](int i) {
        return h.wnd->Strip().Option(i) != nullptr && h.wnd->Strip().Option(i)->IsShown();
    };
    if (!h.WaitShown() ||
        !apptest::WaitUntil([&] { return shown(0) && shown(1) && shown(2) && shown(3); }, 8000)) {
        state.SkipWithError("the devices did not show up");
        return;
    }
    h.wnd->Strip().ShowOption(1, true, true);
    CUiTestDriver::ProcessEvents(500);
    double worst = 0;
    int switches = 0;
    bool ran = false;
    uilib::CUiApplication::RunLater(200, [&] {
        CPaintManagerUI* settings = CUiTestDriver::FindShownWindow("SetWnd");
        if (settings == nullptr) {
            state.SkipWithError("the settings window did not open");
            return;
        }
        ran = true;
        for (auto _ : state) {
            const double ms = SwitchMs(*settings, h.wnd->GetPaintManager(), switches % 2);
            state.SetIterationTime(ms / 1000.0);
            worst = std::max(worst, ms);
            ++switches;
        }
        CUiTestDriver(*settings).Click("closebtn");
    });
    DuiLib::SendMessage(h.hwnd, app::kMsgOpenSettings);
    if (ran) {
        state.counters["worst_ms"] = worst;
    }
}
BENCHMARK(BM_LanguageSwitchFourPages)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

}  // namespace
