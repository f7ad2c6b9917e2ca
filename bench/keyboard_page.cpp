// The keyboard page on its shipped layout, a view over its session, against a
// simulated keyboard that takes 1 ms for each report in each direction:
// - first contact (the session's FirstContact: tables, profile, settings,
//   lighting worker; then the page's picture and options shown on the UI
//   thread), from a session whose link was just opened to a page ready to use;
// - PushFrame in a mode the keyboard renders itself (no send): the picture's
//   lights from the session's frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "devices/KeyboardSession.h"
#include "devices/LightTables.h"
#include "firmware/SimBackend.h"
#include "pages/PageClasses.h"
#include "pages/VexmoorKeyboardDevice.h"
#include "support/QtApp.h"
#include "support/SimLink.h"
#include "support/TempFolder.h"
#include "ui/RegisterCustomControls.h"
#include "uilib/DialogBuilder.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ResourceManager.h"
#include "uilib/UiTestDriver.h"

namespace {

constexpr char kLayout[] = "XML/DeviceXml/keyboarddevice.xml";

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

// A keyboard page and its session set up as the page host sets them up, the
// session's link open on a simulated keyboard by cable.
struct Bench {
    Bench() {
        EnsureApp();
        backend = std::make_shared<sim::SimBackend>();
        platform::InstallHidBackend(backend);
        keyboard = backend->AddDevice(sim::SimKind::kKeyboard);
        keyboard->Faults().latencyMs = 1;
        port = backend->Plug(keyboard, sim::SimPath::kCable);
        Callback callback;
        DuiLib::CDialogBuilder builder;
        page = dynamic_cast<pages::CVexmoorKeyboardDevice*>(
            builder.Create(kLayout, {}, &callback, &pm));
        pm.AttachDialog(page);
        pm.SetClientSize(1000, 542);
        pm.UpdateLayout();
        session.SetDeviceFolderName("keyboard");
        session.SetDataRoots(std::filesystem::path(ZENTOR_SOURCE_DIR) / "DefaultData", user.Path());
        session.SetModelIndex(0);
        page->SetPageXml(kLayout);
        page->SetKeyButtonCount(170);
        page->SetLedCount(170);
        page->AttachSession(session);
        page->InitPage();
        testing_support::OpenSimLink(session.Link(), *backend, port, sim::SimPath::kCable);
    }
    ~Bench() {
        pm.DetachAndDeleteRoot();
        session.StopWorkers();
        platform::InstallHidBackend(nullptr);
    }

    std::shared_ptr<sim::SimBackend> backend;
    std::shared_ptr<sim::FirmwareModel> keyboard;
    int port = 0;
    testing_support::TempFolder user;
    devices::KeyboardSession session;
    DuiLib::CPaintManagerUI pm;
    pages::CVexmoorKeyboardDevice* page = nullptr;
};

void BM_KeyboardFirstContact(benchmark::State& state) {
    Bench bench;
    for (auto _ : state) {
        bench.session.FirstContact().Wait();
        // What the session told the page is shown on the UI thread.
        DuiLib::CUiTestDriver::ProcessEvents();
        state.PauseTiming();
        bench.session.StopLightWorker();
        state.ResumeTiming();
    }
    state.counters["reports"] = static_cast<double>(bench.keyboard->Requests().size()) /
                                static_cast<double>(state.iterations());
}
BENCHMARK(BM_KeyboardFirstContact)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KeyboardPushFrame(benchmark::State& state) {
    Bench bench;
    bench.session.FirstContact().Wait();
    bench.session.StopLightWorker();
    DuiLib::CUiTestDriver::ProcessEvents();
    profile::LightInfo light = bench.session.Lighting();
    light.selectItem = 6;  // static: the keyboard renders it, nothing is sent
    bench.session.SetLighting(light);
    uint8_t step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < devices::kKeyPositions; ++i) {
            pages::LedColor c = devices::Wheel(static_cast<uint8_t>(step + i));
            c.A = 200;
            bench.session.SetLedColor(i, c);
        }
        ++step;
        state.ResumeTiming();
        bench.page->PushFrame();
    }
}
BENCHMARK(BM_KeyboardPushFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
