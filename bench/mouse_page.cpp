// The mouse page's session against a simulated mouse on its receiver that
// takes 1 ms for each report in each direction:
// - a settings write (presence query, Begin, the 66-byte block in receiver
//   chunks, presence query, End): its time and its exchanges;
// - a DPI slider dragged in the real main window and let go, until what it
//   wrote has reached the mouse: how many settings writes reach the mouse
//   per drag.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/MainWndTestSupport.h"
#include "app/SimulatedDevices.h"
#include "devices/MouseSession.h"
#include "firmware/SimBackend.h"
#include "pages/PageClasses.h"
#include "pages/VexmoorMouseDevice.h"
#include "support/QtApp.h"
#include "support/SimLink.h"
#include "support/TempFolder.h"
#include "ui/DeviceOptionUI.h"
#include "ui/RegisterCustomControls.h"
#include "uilib/DialogBuilder.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ResourceManager.h"
#include "uilib/SliderUI.h"

namespace {

constexpr char kLayout[] = "XML/DeviceXml/mousedevice.xml";

class Callback : public DuiLib::IDialogBuilderCallback {
public:
    DuiLib::CControlUI* CreateControl(const std::string& name) override {
        if (DuiLib::CControlUI* page = pages::CreatePageControl(name)) {
            return page;
        }
        return ui::CreateCustomControl(name);
    }
};

// A mouse page and its session set up as the page host sets them up, the
// session's link open on a simulated mouse through its receiver.
struct Bench {
    Bench() {
        testing_support::EnsureOffscreenApp();
        DuiLib::CPaintManagerUI::SetResourcePath(ZENTOR_SOURCE_DIR "/skin/");
        DuiLib::CResourceManager::GetInstance().LoadLanguage("lan_en.xml");
        backend = std::make_shared<sim::SimBackend>();
        platform::InstallHidBackend(backend);
        mouse = backend->AddDevice(sim::SimKind::kMouse);
        port = backend->Plug(mouse, sim::SimPath::kReceiver);
        Callback callback;
        DuiLib::CDialogBuilder builder;
        page =
            dynamic_cast<pages::CVexmoorMouseDevice*>(builder.Create(kLayout, {}, &callback, &pm));
        pm.AttachDialog(page);
        pm.SetClientSize(1000, 542);
        pm.UpdateLayout();
        session.SetDeviceFolderName("mouse");
        session.SetDataRoots(std::filesystem::path(ZENTOR_SOURCE_DIR) / "DefaultData", user.Path());
        session.SetModelIndex(1);
        session.SetScreenSize(1920, 1080);
        page->SetPageXml(kLayout);
        page->SetKeyButtonCount(11);
        page->SetLedCount(15);
        page->AttachSession(session);
        page->InitPage();
        testing_support::OpenSimLink(session.Link(), *backend, port, sim::SimPath::kReceiver);
    }
    ~Bench() {
        pm.DetachAndDeleteRoot();
        session.StopWorkers();
        platform::InstallHidBackend(nullptr);
    }

    std::shared_ptr<sim::SimBackend> backend;
    std::shared_ptr<sim::FirmwareModel> mouse;
    int port = 0;
    testing_support::TempFolder user;
    devices::MouseSession session;
    DuiLib::CPaintManagerUI pm;
    pages::CVexmoorMouseDevice* page = nullptr;
};

// The receiver passes the device's answers on; the device takes 1 ms per
// report each way. The receiver's presence answers come from the device here.
void BM_MouseSettingsWriteThroughReceiver(benchmark::State& state) {
    Bench bench;
    bench.session.FirstContact().Wait();
    bench.session.StopLightWorker();
    bench.mouse->Faults().latencyMs = 1;
    bench.mouse->ClearRequests();
    int failed = 0;
    for (auto _ : state) {
        failed += bench.session.Commit().Wait().Done() ? 0 : 1;
    }
    state.counters["exchanges"] = static_cast<double>(bench.mouse->Requests().size()) /
                                  static_cast<double>(state.iterations());
    state.counters["failed"] = failed;
}
BENCHMARK(BM_MouseSettingsWriteThroughReceiver)->Unit(benchmark::kMillisecond)->UseRealTime();

// A drag of a DPI slider over 40 pointer moves in the main window, with the
// mouse on its receiver; the counter is the settings writes per drag.
void BM_MouseDpiSliderDrag(benchmark::State& state) {
    testing_support::EnsureOffscreenApp();
    app::SimulatedDevices devices;
    if (!devices.Install("mouse:receiver")) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    auto h = std::make_unique<apptest::MainWndHarness>();
    pages::CVexmoorMouseDevice* page = nullptr;
    const bool ready =
        h->WaitShown() &&
        apptest::WaitUntil(
            [&] {
                page = dynamic_cast<pages::CVexmoorMouseDevice*>(h->wnd->Strip().SelectedPage());
                return page != nullptr && page->Mouse().Tables().read;
            },
            5000);
    // First contact goes on after the tables (the profile, the settings):
    // the page is ready once it has all been read and shown.
    if (!ready || !h->Settle() || !h->Driver().Click("cursor_Op_tab")) {
        state.SkipWithError("the mouse page did not come up");
        return;
    }
    // The panel is laid out when the window next handles its events.
    apptest::WaitUntil([] { return false; }, 100);
    std::shared_ptr<sim::FirmwareModel> mouse = devices.DeviceOf(sim::SimKind::kMouse);
    mouse->Faults().latencyMs = 1;
    auto* slider = h->Driver().Find<DuiLib::CSliderUI>("DPI_slider_1");
    const DuiLib::UiRect rc = slider->GetPos();
    const int y = rc.Height() / 2;
    // One driver: it knows where the pointer is when the button goes up.
    DuiLib::CUiTestDriver driver = h->Driver();
    const int before = mouse->Transactions();
    int drags = 0;
    for (auto _ : state) {
        const DuiLib::UiRect thumb = slider->GetThumbRect();
        driver.Press("DPI_slider_1", DuiLib::UiPoint{thumb.left - rc.left + 8, y});
        const int from = drags % 2 == 0 ? 8 : rc.Width() / 2;
        for (int step = 0; step < 40; ++step) {
            const int dx = (drags % 2 == 0 ? 1 : -1) * step * (rc.Width() / 2 - 8) / 40;
            driver.MoveTo("DPI_slider_1", DuiLib::UiPoint{from + dx, y});
        }
        driver.Release();
        // The slider's notifications reach the window as its events run and
        // the writes run on the session's thread: the drag ends when what it
        // wrote has reached the mouse.
        h->Settle();
        ++drags;
    }
    state.counters["writes_per_drag"] =
        static_cast<double>(mouse->Transactions() - before) / static_cast<double>(drags);
    h.reset();
}
BENCHMARK(BM_MouseDpiSliderDrag)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
