// The keyboard page on its shipped layout against a simulated keyboard that
// takes 1 ms for each report in each direction:
// - first contact (ReadDevice: tables, profile, settings, options, lighting
//   worker), from a page whose link was just opened to a page ready to use;
// - PushFrame in a mode the keyboard renders itself (no send): the picture's
//   lights and the frame buffer through the LED map.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "devices/LightTables.h"
#include "firmware/SimBackend.h"
#include "pages/PageClasses.h"
#include "pages/VexmoorKeyboardDevice.h"
#include "support/QtApp.h"
#include "support/TempFolder.h"
#include "ui/RegisterCustomControls.h"
#include "uilib/DialogBuilder.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ResourceManager.h"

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

// A keyboard page set up as discovery sets it up, its link open on a
// simulated keyboard by cable.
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
        page->SetPageXml(kLayout);
        page->SetKeyButtonCount(170);
        page->SetLedCount(170);
        page->SetDeviceFolderName("keyboard");
        page->SetDataRoots(std::filesystem::path(ZENTOR_SOURCE_DIR) / "DefaultData", user.Path());
        page->SetModelIndex(0);
        page->InitPage();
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
    int port = 0;
    testing_support::TempFolder user;
    DuiLib::CPaintManagerUI pm;
    pages::CVexmoorKeyboardDevice* page = nullptr;
};

void BM_KeyboardFirstContact(benchmark::State& state) {
    Bench bench;
    for (auto _ : state) {
        bench.page->ReadDevice();
        state.PauseTiming();
        bench.page->StopLightWorker();
        state.ResumeTiming();
    }
    state.counters["reports"] = static_cast<double>(bench.keyboard->Requests().size()) /
                                static_cast<double>(state.iterations());
}
BENCHMARK(BM_KeyboardFirstContact)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KeyboardPushFrame(benchmark::State& state) {
    Bench bench;
    bench.page->ReadTables();
    bench.page->LoadProfile();
    profile::LightInfo light;
    light.selectItem = 6;  // static: the keyboard renders it, nothing is sent
    const profile::LightWords words = profile::ToWords(light);
    bench.page->SetLightSettings(words.w1, words.w2, words.w3, words.w4);
    uint8_t step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < devices::kKeyPositions; ++i) {
            pages::LedColor c = devices::Wheel(static_cast<uint8_t>(step + i));
            c.A = 200;
            bench.page->SetLedColor(i, c);
        }
        ++step;
        state.ResumeTiming();
        bench.page->PushFrame();
    }
}
BENCHMARK(BM_KeyboardPushFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
