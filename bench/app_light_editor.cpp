// The lighting editor's handlers in the whole program: the main window with a
// simulated keyboard by cable that takes 1 ms for each report in each
// direction, the handlers reached through the window's routing as a user's
// notifications reach them.
//
// BM_LightHandler: one brightness change let go (store, save the profile,
// apply it, write the settings block), until the keyboard's session has
// written it, with the settings writes each one sends (goal: at most 30 ms,
// one write), the time the handler itself holds the UI thread ("ui_ms"), and
// the share of the settings write and of the profile save alone.
// BM_PaintKey: one key painted in the custom colour mode (the group kept in
// the profile, saved, and written to the keyboard's group area), until the
// keyboard's session has written it.
// BM_SliderPreview: a brightness slider dragged by one step: the time until
// the lighting frame has the new brightness and until the keyboard's picture
// shows it (goal: within one frame of the picture, which is repainted at
// most every 33 ms), and nothing written to the keyboard.
// BM_SliderDrag: a whole drag over the brightness slider (press, 16 moves,
// release) until what it sent has been written: the settings writes it sends
// (goal: one, on release).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <functional>

#include "ScratchFolder.h"
#include "app/MainWndTestSupport.h"
#include "app/SimulatedDevices.h"
#include "devices/KeyboardSession.h"
#include "pages/VexmoorKeyboardDevice.h"
#include "support/TempFolder.h"
#include "ui/DeviceOptionUI.h"
#include "uilib/SliderUI.h"

namespace {

constexpr uint8_t kCmdWriteParam = 0x06;
constexpr int kStaticMode = 6;
constexpr int kCustomMode = 20;

struct Program {
    app::SimulatedDevices devices;
    std::unique_ptr<apptest::MainWndHarness> h;

    bool Start() {
        bench::UseScratchDataFolder();
        apptest::EnsureApp();
        if (!devices.Install("keyboard")) {
            return false;
        }
        h = std::make_unique<apptest::MainWndHarness>();
        if (!h->WaitShown() ||
            !apptest::WaitUntil(
                [&] { return Keyboard() != nullptr && Keyboard()->Keyboard().Tables().read; },
                5000)) {
            return false;
        }
        // The keyboard's settings are read at first contact: a change made
        // before that ends would be read over.
        if (!h->Settle()) {
            return false;
        }
        Firmware().Faults().latencyMs = 1;
        return true;
    }
    sim::FirmwareModel& Firmware() { return *devices.DeviceOf(sim::SimKind::kKeyboard); }
    pages::CVexmoorKeyboardDevice* Keyboard() {
        for (int i = 0; h->wnd->Strip().Option(i) != nullptr; ++i) {
            if (auto* page = dynamic_cast<pages::CVexmoorKeyboardDevice*>(
                    h->wnd->Strip().Option(i)->GetPage())) {
                return page;
            }
        }
        return nullptr;
    }
    int SettingsWrites() {
        int n = 0;
        for (const std::vector<uint8_t>& r : Firmware().Requests()) {
            n += r.size() > 3 && r[3] == kCmdWriteParam ? 1 : 0;
        }
        return n;
    }
    DuiLib::CSliderUI* Slider() { return h->Driver().Find<DuiLib::CSliderUI>("deng_light_slider"); }
    // Runs the event loop until the keyboard's session has no transfer left.
    void WaitForTransfers() {
        const devices::TransferQueue& queue = Keyboard()->Session().Queue();
        while (queue.Pending() > 0) {
            DuiLib::CUiTestDriver::ProcessEvents(0);
        }
    }
};

void BM_LightHandler(benchmark::State& state) {
    Program p;
    if (!p.Start() || !p.h->Driver().SelectItem("light_combo_modeSelect", kStaticMode)) {
        state.SkipWithError("the keyboard did not show up");
        return;
    }
    DuiLib::CSliderUI* slider = p.Slider();
    int level = 0;
    int writes = 0;
    double uiNs = 0;
    p.WaitForTransfers();
    for (auto _ : state) {
        level = level == 2 ? 3 : 2;
        slider->SetValue(level);
        p.Firmware().ClearRequests();
        QElapsedTimer handler;
        handler.start();
        p.h->wnd->GetPaintManager().SendNotify(slider, "valuechanged");
        uiNs += static_cast<double>(handler.nsecsElapsed());
        p.WaitForTransfers();
        writes += p.SettingsWrites();
    }
    state.counters["writes/handler"] = static_cast<double>(writes) / state.iterations();
    state.counters["ui_ms"] = uiNs / 1e6 / static_cast<double>(state.iterations());
    // Where the time goes: the settings write alone, the profile save alone.
    constexpr int kParts = 10;
    devices::KeyboardSession& session = p.Keyboard()->Keyboard();
    QElapsedTimer part;
    part.start();
    for (int i = 0; i < kParts; ++i) {
        const devices::Ticket written = session.Commit();
        while (!written.Finished()) {
            DuiLib::CUiTestDriver::ProcessEvents(0);
        }
    }
    state.counters["write_ms"] = static_cast<double>(part.nsecsElapsed()) / 1e6 / kParts;
    part.restart();
    for (int i = 0; i < kParts; ++i) {
        session.Save();
    }
    state.counters["save_ms"] = static_cast<double>(part.nsecsElapsed()) / 1e6 / kParts;
    p.h.reset();
}
BENCHMARK(BM_LightHandler)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PaintKey(benchmark::State& state) {
    Program p;
    if (!p.Start() || !p.h->Driver().SelectItem("light_combo_modeSelect", kCustomMode)) {
        state.SkipWithError("the keyboard did not show up");
        return;
    }
    int option = 0;
    for (auto _ : state) {
        state.PauseTiming();
        option = (option + 1) % 8;
        p.h->Driver().Click("color_option_" + std::to_string(option));
        p.WaitForTransfers();
        state.ResumeTiming();
        p.h->Driver().Click("key_64");
        p.WaitForTransfers();
    }
    p.h.reset();
}
BENCHMARK(BM_PaintKey)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs the event loop in small steps until done() holds; false after ms.
bool Until(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) {
            return false;
        }
        DuiLib::CUiTestDriver::ProcessEvents(0);
    }
    return true;
}

void BM_SliderPreview(benchmark::State& state) {
    Program p;
    if (!p.Start() || !p.h->Driver().SelectItem("light_combo_modeSelect", kStaticMode)) {
        state.SkipWithError("the keyboard did not show up");
        return;
    }
    DuiLib::CSliderUI* slider = p.Slider();
    pages::CVexmoorKeyboardDevice* page = p.Keyboard();
    const pages::IKeyLightButton* key = page->Picture().LightKey(64);
    int level = 4;
    double frameWorstMs = 0;
    double shownWorstMs = 0;
    p.WaitForTransfers();
    p.Firmware().ClearRequests();
    for (auto _ : state) {
        state.PauseTiming();
        // The next change starts from a quiet picture, as a user's would.
        apptest::WaitUntil([] { return false; }, 50);
        state.ResumeTiming();
        level = level == 4 ? 1 : 4;
        const int alpha = level == 4 ? 255 : 80;
        QElapsedTimer shown;
        shown.start();
        slider->SetValue(level);
        p.h->wnd->GetPaintManager().SendNotify(slider, "movevaluechanged");
        if (!Until([&] { return page->Session().GetLedColor(64).A == alpha; }, 1000)) {
            state.SkipWithError("the frame did not take the preview");
            break;
        }
        frameWorstMs = std::max(frameWorstMs, static_cast<double>(shown.nsecsElapsed()) / 1e6);
        if (!Until([&] { return key->GetKeyLightAlpha() == alpha; }, 1000)) {
            state.SkipWithError("the picture did not show the preview");
            break;
        }
        shownWorstMs = std::max(shownWorstMs, static_cast<double>(shown.nsecsElapsed()) / 1e6);
    }
    state.counters["frame_worst_ms"] = frameWorstMs;
    state.counters["shown_worst_ms"] = shownWorstMs;
    p.WaitForTransfers();
    state.counters["writes"] = p.SettingsWrites();
    p.h.reset();
}
BENCHMARK(BM_SliderPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SliderDrag(benchmark::State& state) {
    Program p;
    if (!p.Start() || !p.h->Driver().SelectItem("light_combo_modeSelect", kStaticMode)) {
        state.SkipWithError("the keyboard did not show up");
        return;
    }
    DuiLib::CSliderUI* slider = p.Slider();
    const int width = slider->GetPos().Width();
    const int middle = slider->GetPos().Height() / 2;
    int writes = 0;
    bool right = true;
    for (auto _ : state) {
        p.WaitForTransfers();
        p.Firmware().ClearRequests();
        const int from = right ? 1 : width - 2;
        DuiLib::CUiTestDriver mouse = p.h->Driver();
        mouse.Press("deng_light_slider", DuiLib::UiPoint{from, middle});
        for (int step = 1; step <= 16; ++step) {
            const int x = right ? width * step / 16 - 2 : width - width * step / 16 + 1;
            mouse.MoveTo("deng_light_slider", DuiLib::UiPoint{x, middle});
        }
        mouse.Release();
        p.WaitForTransfers();
        writes += p.SettingsWrites();
        right = !right;
    }
    state.counters["writes/drag"] = static_cast<double>(writes) / state.iterations();
    p.h.reset();
}
BENCHMARK(BM_SliderDrag)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
