// The lighting preview in the whole program: the main window with a simulated
// keyboard and mouse by cable, the keyboard in the fastest animated mode (the
// multi-colour wave at speed 4: every key changes every 2 ms).
//
// BM_LightingCpu: CPU use of the process (percent of one core) over 10 s each
// with the window hidden, shown and active at 96 DPI, shown at 144 DPI, and in
// the background; with the picture's repaints and the keyboard worker's
// wake-ups per second; then the worker's wake-ups with a static mode and with
// the keyboard unplugged.
//
// BM_HostFrames: frames delivered to the simulated keyboard per second in the
// two host-rendered modes (29 fed with band levels every 10 ms, 30 with a new
// group colour every 10 ms), with the window shown, hidden, in the background
// and showing the mouse's page, against the link's limit (frames a second
// the link takes when nothing else sends) and the effect's rate (new frames a
// second the engine computes). The keyboard answers each report after 1 ms
// when the argument is 1, at once when 0.
#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdlib>
#include <sstream>

#include "ProcessCpu.h"
#include "ScratchFolder.h"
#include "app/MainWndTestSupport.h"
#include "app/SimulatedDevices.h"
#include "devices/KeyboardSession.h"
#include "firmware/SimControl.h"
#include "pages/VexmoorKeyboardDevice.h"
#include "support/TempFolder.h"
#include "ui/DeviceOptionUI.h"
#include "uilib/WindowMessages.h"

namespace {

using bench::ProcessCpuSeconds;

// Runs the event loop for ms, sleeping while nothing happens. (A nested
// QEventLoop returns at once once a main window of an earlier benchmark has
// ended the application's loop.)
void RunEventLoop(int ms) {
    QElapsedTimer wall;
    wall.start();
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(ms);
    while (wall.elapsed() < ms) {
        QCoreApplication::eventDispatcher()->processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents();
    }
}

// The program with its devices, driven as the tests drive it.
struct Program {
    app::SimulatedDevices devices;
    std::unique_ptr<apptest::MainWndHarness> h;

    bool Start() {
        bench::UseScratchDataFolder();
        apptest::EnsureApp();
        if (!devices.Install("keyboard,mouse")) {
            return false;
        }
        h = std::make_unique<apptest::MainWndHarness>();
        // The devices' settings are read at first contact: a change made
        // before that ends would be read over.
        return h->WaitShown() &&
               apptest::WaitUntil(
                   [&] {
                       return Keyboard() != nullptr && Mouse() != nullptr &&
                              Keyboard()->Keyboard().Tables().read;
                   },
                   5000) &&
               h->Settle();
    }
    void Sim(const std::string& line) {
        std::vector<std::string> words;
        std::istringstream in(line);
        for (std::string word; in >> word;) {
            words.push_back(word);
        }
        sim::SimControlCommand command;
        std::string error;
        if (sim::ParseSimControl(words, command, error)) {
            devices.Apply(command);
        }
    }
    ui::CDeviceOptionUI* EntryOf(int kind) {
        for (int i = 0; h->wnd->Strip().Option(i) != nullptr; ++i) {
            ui::CDeviceOptionUI* entry = h->wnd->Strip().Option(i);
            if (entry->GetPage() != nullptr && entry->GetPage()->GetDeviceKind() == kind) {
                return entry;
            }
        }
        return nullptr;
    }
    pages::CVexmoorKeyboardDevice* Keyboard() {
        ui::CDeviceOptionUI* entry = EntryOf(pages::kDeviceKeyboard);
        return entry != nullptr ? dynamic_cast<pages::CVexmoorKeyboardDevice*>(entry->GetPage())
                                : nullptr;
    }
    pages::CVexmoorUSBDevice* Mouse() {
        ui::CDeviceOptionUI* entry = EntryOf(pages::kDeviceMouse);
        return entry != nullptr ? entry->GetPage() : nullptr;
    }
    void Select(int kind) {
        h->wnd->Strip().ShowOption(h->wnd->Strip().OptionIndexOf(EntryOf(kind)->GetPage()), true,
                                   true);
    }
    void Show(bool shown, bool active) {
        h->wnd->ShowWindow(shown, false);
        DuiLib::SendMessage(h->hwnd, DuiLib::WM_ACTIVATE, active ? 1 : 0, 0);
    }
    void SetDpi(int dpi) { DuiLib::SendMessage(h->hwnd, DuiLib::WM_DPICHANGED, dpi, 0); }
    void SetMouseMode(uint8_t mode) {
        devices::DeviceSession& session = Mouse()->Session();
        profile::LightInfo light = session.Lighting();
        light.selectItem = mode;
        session.SetLighting(light);
    }
    void SetMode(uint8_t mode) {
        devices::KeyboardSession& session = Keyboard()->Keyboard();
        profile::LightInfo light = session.Lighting();
        light.selectItem = mode;
        light.light = 4;
        light.speed = 4;
        session.SetLighting(light);
    }
};

struct Sample {
    double cpuPercent = 0;
    double paintsPerSecond = 0;
    double wakeUpsPerSecond = 0;
};

Sample Measure(Program& p, int ms) {
    const int paints = p.h->wnd->GetPaintManager().GetPaintCount();
    const uint64_t wakeUps = p.Keyboard()->Session().LightStats().wakeUps;
    const double cpu = ProcessCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    RunEventLoop(ms);
    const double seconds = static_cast<double>(wall.elapsed()) / 1000.0;
    Sample s;
    s.cpuPercent = 100.0 * (ProcessCpuSeconds() - cpu) / seconds;
    s.paintsPerSecond = (p.h->wnd->GetPaintManager().GetPaintCount() - paints) / seconds;
    s.wakeUpsPerSecond =
        static_cast<double>(p.Keyboard()->Session().LightStats().wakeUps - wakeUps) / seconds;
    return s;
}

void Report(benchmark::State& state, const std::string& name, const Sample& s) {
    state.counters["cpu%_" + name] = s.cpuPercent;
    state.counters["paints/s_" + name] = s.paintsPerSecond;
    state.counters["wakeups/s_" + name] = s.wakeUpsPerSecond;
}

void BM_LightingCpu(benchmark::State& state) {
    Program p;
    if (!p.Start()) {
        state.SkipWithError("the devices did not show up");
        return;
    }
    p.Select(pages::kDeviceKeyboard);
    p.Sim("set keyboard brightness 4");
    p.Sim("set keyboard speed 4");
    p.Sim("set keyboard mode 1");
    constexpr int kMs = 10000;
    for (auto _ : state) {
        p.Show(false, false);
        RunEventLoop(2000);
        Report(state, "hidden", Measure(p, kMs));
        p.Show(true, true);
        RunEventLoop(1000);
        Report(state, "shown96", Measure(p, kMs));
        p.SetDpi(144);
        RunEventLoop(1000);
        Report(state, "shown144", Measure(p, kMs));
        p.SetDpi(96);
        p.Show(true, false);
        RunEventLoop(1000);
        Report(state, "background", Measure(p, kMs));
        // The static colour (the mouse, whose page shows once the keyboard
        // is gone, still too), then the keyboard unplugged: the worker
        // sleeps and nothing repaints.
        p.Show(true, true);
        p.SetMouseMode(3);
        p.Sim("set keyboard mode 6");
        RunEventLoop(1000);
        Report(state, "static_shown", Measure(p, 5000));
        p.Sim("unplug keyboard");
        RunEventLoop(1000);
        Report(state, "unplugged", Measure(p, 5000));
    }
    p.h.reset();
}
BENCHMARK(BM_LightingCpu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The keyboard's page is fed for ms as the audio capture would feed it; the
// frames the keyboard began to receive a second, and the new frames the
// engine computed a second.
std::pair<double, double> Deliver(Program& p, uint8_t mode, int ms) {
    auto keyboard = p.devices.DeviceOf(sim::SimKind::kKeyboard);
    devices::KeyboardSession& session = p.Keyboard()->Keyboard();
    const int framesBefore = keyboard->FramesBegun();
    const uint64_t generation = session.LightStats().generation;
    QElapsedTimer wall;
    wall.start();
    int tick = 0;
    QTimer feed;
    QObject::connect(&feed, &QTimer::timeout, [&] {
        ++tick;
        if (mode == 29) {
            std::vector<int> levels(25, (tick * 170) % 2000);
            session.OnAudioSpectrum(levels.data(), 25);
        } else {
            const int groups[6] = {tick % 256, 255 - tick % 256, 40, 0, 0, 0};
            session.SetAudioGroups(groups, 6);
        }
    });
    feed.start(10);
    RunEventLoop(ms);
    feed.stop();
    const double seconds = static_cast<double>(wall.elapsed()) / 1000.0;
    return {(keyboard->FramesBegun() - framesBefore) / seconds,
            static_cast<double>(session.LightStats().generation - generation) / seconds};
}

// Frames a second the link takes, sent one after the other on this thread
// and counted where the keyboard received them.
double LinkLimit(Program& p, int ms) {
    devices::KeyboardSession& session = p.Keyboard()->Keyboard();
    auto keyboard = p.devices.DeviceOf(sim::SimKind::kKeyboard);
    session.SetStreaming(0);
    RunEventLoop(100);
    std::array<uint8_t, 510> frame{};
    const uint32_t bytes = static_cast<uint32_t>(3 * session.Tables().KeyCount());
    const int before = keyboard->FramesBegun();
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; wall.elapsed() < ms; ++i) {
        frame[0] = static_cast<uint8_t>(i);
        session.Link().SendLightFrame(frame.data(), bytes);
    }
    session.SetStreaming(1);
    return (keyboard->FramesBegun() - before) / (static_cast<double>(wall.elapsed()) / 1000.0);
}

void BM_HostFrames(benchmark::State& state) {
    Program p;
    if (!p.Start()) {
        state.SkipWithError("the devices did not show up");
        return;
    }
    p.devices.DeviceOf(sim::SimKind::kKeyboard)->Faults().latencyMs =
        static_cast<int>(state.range(0));
    constexpr int kMs = 5000;
    for (auto _ : state) {
        state.counters["link_frames/s"] = LinkLimit(p, 2000);
        for (uint8_t mode : {29, 30}) {
            const std::string m = std::to_string(mode) + "_";
            p.SetMode(mode);
            p.Select(pages::kDeviceKeyboard);
            p.Show(true, true);
            RunEventLoop(500);
            auto [shown, rate] = Deliver(p, mode, kMs);
            state.counters[m + "shown"] = shown;
            state.counters[m + "effect_frames/s"] = rate;
            p.Show(false, false);
            RunEventLoop(500);
            state.counters[m + "hidden"] = Deliver(p, mode, kMs).first;
            p.Show(true, false);
            RunEventLoop(500);
            state.counters[m + "background"] = Deliver(p, mode, kMs).first;
            p.Show(true, true);
            p.Select(pages::kDeviceMouse);
            RunEventLoop(500);
            state.counters[m + "other_page"] = Deliver(p, mode, kMs).first;
        }
    }
    p.h.reset();
}
BENCHMARK(BM_HostFrames)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
