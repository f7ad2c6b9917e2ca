// The profile selector of the keyboard page with 50 profiles, against a
// simulated keyboard that takes 1 ms for each report in each direction:
// - each list operation (add, copy, rename, delete, import, export, reset,
//   select), files and combo included;
// - a switch: the page writes the other profile to the keyboard (settings,
//   macros, key table of slot 0).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>

#include "firmware/SimBackend.h"
#include "pages/PageClasses.h"
#include "pages/PageSequences.h"
#include "pages/VexmoorKeyboardDevice.h"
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
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");  // no window is shown
    }
    static QApplication app(argc, argv);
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

// The keyboard page as discovery sets it up, its link open on the simulated
// keyboard by cable, its selector holding 50 profiles, the first selected.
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
        page->SetPageXml(kLayout);
        page->SetKeyButtonCount(170);
        page->SetLedCount(170);
        page->SetDeviceFolderName("keyboard");
        page->SetDataRoots(std::filesystem::path(ZENTOR_SOURCE_DIR) / "DefaultData", user.Path());
        page->SetModelIndex(0);
        page->InitPage();
        selector =
            dynamic_cast<ui::CDeviceProfileUI*>(pm.FindSubControlByName(page, "DeviceProfileItem"));
        while (selector->ProfileCount() < kProfiles) {
            selector->AddProfile();
        }
        device::DeviceLink& link = page->Link();
        std::lock_guard<std::recursive_mutex> lock(link.IoLock());
        link.WiredInterface().Open(backend->PathOf(port, 0xFF1C, 0x92), true, true, true, false);
        link.SetOpen(true);
        link.SetMode(device::LINK_MODE_WIRED);
    }
    ~Bench() {
        pm.DetachAndDeleteRoot();
        platform::InstallHidBackend(nullptr);
    }

    std::shared_ptr<sim::SimBackend> backend;
    std::shared_ptr<sim::FirmwareModel> keyboard;
    testing_support::TempFolder user;
    testing_support::TempFolder outside;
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
    for (auto _ : state) {
        const profile::ProfileChange change =
            add ? bench.selector->AddProfile() : bench.selector->ImportProfile(import.string());
        state.PauseTiming();
        bench.selector->SelectProfile(change.index, false);
        bench.selector->DeleteProfile();
        bench.selector->SelectProfile(0, false);
        state.ResumeTiming();
    }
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
    for (auto _ : state) {
        const profile::ProfileChange copy = bench.selector->CopyProfile();
        bench.selector->SelectProfile(copy.index, false);
        bench.selector->DeleteProfile();
        bench.selector->SelectProfile(0, false);
    }
}
BENCHMARK(BM_CopyThenDelete)->Unit(benchmark::kMillisecond);

void BM_Rename(benchmark::State& state) {
    Bench bench;
    bool odd = false;
    for (auto _ : state) {
        bench.selector->RenameProfile(odd ? "Game" : "Work");
        odd = !odd;
    }
}
BENCHMARK(BM_Rename)->Unit(benchmark::kMillisecond);

void BM_ExportAndReset(benchmark::State& state) {
    Bench bench;
    const std::string target = (bench.outside.Path() / "out.json").string();
    for (auto _ : state) {
        bench.selector->ExportProfile(target);
        bench.selector->ResetProfile();
    }
}
BENCHMARK(BM_ExportAndReset)->Unit(benchmark::kMillisecond);

// A switch between two profiles, as timer 1055 runs it: the selection, then
// the page writes everything of the profile to the keyboard.
void BM_SwitchProfileOnTheKeyboard(benchmark::State& state) {
    Bench bench;
    bench.page->ReadTables();
    bench.keyboard->ClearRequests();
    int index = 0;
    for (auto _ : state) {
        index = index == 0 ? 1 : 0;
        bench.selector->SelectProfile(index, false);
        pages::WriteProfileToDevice(*bench.page, bench.selector->GetCurrentId());
    }
    state.counters["reports"] = benchmark::Counter(
        static_cast<double>(bench.keyboard->Requests().size()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SwitchProfileOnTheKeyboard)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
