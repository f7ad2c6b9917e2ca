// The profile selector of the keyboard page with 50 profiles, against a
// simulated keyboard that takes 1 ms for each report in each direction:
// - each list operation (add, copy, rename, delete, import, export, reset,
//   select), files and combo included; besides the wall and CPU time each
//   reports "disk_wait_ms", the wall time its safe file replacements spend
//   bringing their content to the disk (sync, stamp and close), and
//   "syncs", how many files reached the disk;
// - a switch: the keyboard's session takes the other profile and writes it
//   to the keyboard (settings, macros, key table of slot 0), measured until
//   its transfer thread has done so.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "devices/KeyboardSession.h"
#include "firmware/SimBackend.h"
#include "pages/PageClasses.h"
#include "pages/VexmoorKeyboardDevice.h"
#include "platform/FileStore.h"
#include "support/QtApp.h"
#include "support/SimLink.h"
#include "support/TempFolder.h"
#include "ui/DeviceProfileUI.h"
#include "ui/RegisterCustomControls.h"
#include "uilib/DialogBuilder.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ResourceManager.h"

namespace {

constexpr char kLayout[] = "XML/DeviceXml/keyboarddevice.xml";
constexpr int kProfiles = 50;

void EnsureApp() {
    testing_support::EnsureOffscreenApp();
    DuiLib::CPaintManagerUI::SetResourcePath(ZENTOR_SOURCE_DIR "/skin/");
    DuiLib::CResourceManager::GetInstance().LoadLanguage("lan_en.xml");
}

class Callback : public DuiLib::IDialogBuilderCallback {
public:
    DuiLib::CControlUI* CreateControl(const std::string& name) override {
        if (DuiLib::CControlUI* page = pages::CreatePageControl(name)) {
            return page;
        }
        return ui::CreateCustomControl(name);
    }
};

// Adds up the time between the sync step of a file replacement and its
// rename (the sync, the stamp and the close) while counting is on.
class DiskWait {
public:
    using Clock = std::chrono::steady_clock;
    DiskWait() {
        m_previous = platform::SetFileWriteHook([this](platform::FileWriteStep step) {
            if (step == platform::FileWriteStep::kSync) {
                m_syncStart = Clock::now();
            } else if (step == platform::FileWriteStep::kRename && m_counting) {
                m_waited += Clock::now() - m_syncStart;
                ++m_syncs;
            }
            return true;
        });
    }
    ~DiskWait() { platform::SetFileWriteHook(m_previous); }
    void Count(bool on) { m_counting = on; }
    void Report(benchmark::State& state) const {
        state.counters["disk_wait_ms"] =
            benchmark::Counter(std::chrono::duration<double, std::milli>(m_waited).count(),
                               benchmark::Counter::kAvgIterations);
        state.counters["syncs"] =
            benchmark::Counter(static_cast<double>(m_syncs), benchmark::Counter::kAvgIterations);
    }

private:
    platform::FileWriteHook m_previous;
    bool m_counting = false;
    Clock::time_point m_syncStart;
    Clock::duration m_waited{};
    long m_syncs = 0;
};

// The keyboard page and its session as discovery sets them up, the session's
// link open on the simulated keyboard by cable, the selector holding 50
// profiles, the first selected.
struct Bench {
    Bench() {
        EnsureApp();
        backend = std::make_shared<sim::SimBackend>();
        platform::InstallHidBackend(backend);
        keyboard = backend->AddDevice(sim::SimKind::kKeyboard);
        keyboard->Faults().latencyMs = 1;
        const int port = backend->Plug(keyboard, sim::SimPath::kCable);
        Callback callback;
        DuiLib::CDialogBuilder builder;
        page = dynamic_cast<pages::CVexmoorKeyboardDevice*>(
            builder.Create(kLayout, {}, &callback, &pm));
        pm.AttachDialog(page);
        pm.SetClientSize(1000, 542);
        pm.UpdateLayout();
        session.SetDeviceTableIndex(1);
        session.SetDeviceFolderName("keyboard");
        session.SetDataRoots(std::filesystem::path(ZENTOR_SOURCE_DIR) / "DefaultData", user.Path());
        session.SetModelIndex(0);
        page->SetPageXml(kLayout);
        page->SetKeyButtonCount(170);
        page->SetLedCount(170);
        page->AttachSession(session);
        page->InitPage();
        selector =
            dynamic_cast<ui::CDeviceProfileUI*>(pm.FindSubControlByName(page, "DeviceProfileItem"));
        while (selector->ProfileCount() < kProfiles) {
            selector->AddProfile();
        }
        opened = testing_support::OpenSimLink(session.Link(), *backend, port, sim::SimPath::kCable);
    }
    ~Bench() {
        pm.DetachAndDeleteRoot();
        session.StopWorkers();
        platform::InstallHidBackend(nullptr);
    }

    std::shared_ptr<sim::SimBackend> backend;
    std::shared_ptr<sim::FirmwareModel> keyboard;
    testing_support::TempFolder user;
    testing_support::TempFolder outside;
    devices::KeyboardSession session;
    bool opened = false;
    DuiLib::CPaintManagerUI pm;
    pages::CVexmoorKeyboardDevice* page = nullptr;
    ui::CDeviceProfileUI* selector = nullptr;
};

// Operations that add a profile: the added one is deleted again untimed, so
// every pass starts from 50 (add works from 49).
void RunAdding(benchmark::State& state, bool add) {
    Bench bench;
    bench.selector->SelectProfile(kProfiles - 1, false);
    bench.selector->DeleteProfile();
    bench.selector->SelectProfile(0, false);
    const std::filesystem::path import = bench.outside.Path() / "Game.json";
    bench.selector->ExportProfile(import.string());
    DiskWait wait;
    for (auto _ : state) {
        wait.Count(true);
        const profile::ProfileChange change =
            add ? bench.selector->AddProfile() : bench.selector->ImportProfile(import.string());
        wait.Count(false);
        state.PauseTiming();
        bench.selector->SelectProfile(change.index, false);
        bench.selector->DeleteProfile();
        bench.selector->SelectProfile(0, false);
        state.ResumeTiming();
    }
    wait.Report(state);
}
void BM_AddTheFiftiethProfile(benchmark::State& state) {
    RunAdding(state, true);
}
BENCHMARK(BM_AddTheFiftiethProfile)->Unit(benchmark::kMillisecond);
void BM_ImportAProfile(benchmark::State& state) {
    RunAdding(state, false);
}
BENCHMARK(BM_ImportAProfile)->Unit(benchmark::kMillisecond);

void BM_CopyThenDelete(benchmark::State& state) {
    Bench bench;
    DiskWait wait;
    wait.Count(true);
    for (auto _ : state) {
        const profile::ProfileChange copy = bench.selector->CopyProfile();
        bench.selector->SelectProfile(copy.index, false);
        bench.selector->DeleteProfile();
        bench.selector->SelectProfile(0, false);
    }
    wait.Report(state);
}
BENCHMARK(BM_CopyThenDelete)->Unit(benchmark::kMillisecond);

void BM_Rename(benchmark::State& state) {
    Bench bench;
    DiskWait wait;
    wait.Count(true);
    bool odd = false;
    for (auto _ : state) {
        bench.selector->RenameProfile(odd ? "Game" : "Work");
        odd = !odd;
    }
    wait.Report(state);
}
BENCHMARK(BM_Rename)->Unit(benchmark::kMillisecond);

void BM_ExportAndReset(benchmark::State& state) {
    Bench bench;
    const std::string target = (bench.outside.Path() / "out.json").string();
    DiskWait wait;
    wait.Count(true);
    for (auto _ : state) {
        bench.selector->ExportProfile(target);
        bench.selector->ResetProfile();
    }
    wait.Report(state);
}
BENCHMARK(BM_ExportAndReset)->Unit(benchmark::kMillisecond);

// A switch between two profiles, as timer 1055 runs it: the selection, then
// the session takes the profile and writes everything of it to the keyboard.
// (The keyboard is read first, its lighting worker then stopped.)
void BM_SwitchProfileOnTheKeyboard(benchmark::State& state) {
    Bench bench;
    if (!bench.opened || !bench.session.FirstContact().Wait().Done()) {
        state.SkipWithError("the keyboard was not read");
        return;
    }
    bench.session.StopLightWorker();
    bench.keyboard->ClearRequests();
    int index = 0;
    bool written = true;
    for (auto _ : state) {
        index = index == 0 ? 1 : 0;
        bench.selector->SelectProfile(index, false);
        // No window: the outcome is waited for here.
        written =
            bench.session.SwitchProfile(bench.selector->GetCurrentId()).Wait().Done() && written;
    }
    if (!written) {
        state.SkipWithError("the keyboard did not take the profile");
    }
    state.counters["reports"] = benchmark::Counter(
        static_cast<double>(bench.keyboard->Requests().size()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SwitchProfileOnTheKeyboard)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
