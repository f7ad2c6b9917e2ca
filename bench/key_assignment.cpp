// Key assignment on the shipped keyboard page with its editor, against a
// simulated keyboard that takes 1 ms for each report in each direction:
// - one apply as the main window does it: the editor's panel read into a
//   code, stored in the session's key list and the profile document, every
//   key tooltip rebuilt, the buttons on;
// - the save button's write, from the post until the session's transfer
//   thread has done it: four macros of 250 events (a 4040-byte macro image)
//   and the key table that refers to them (the profile is saved with it).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "devices/KeyboardSession.h"
#include "firmware/SimBackend.h"
#include "lighting/KeySetControlUI.h"
#include "lighting/LightingControls.h"
#include "pages/PageClasses.h"
#include "pages/VexmoorKeyboardDevice.h"
#include "support/MacroStoreFiles.h"
#include "support/QtApp.h"
#include "support/SimLink.h"
#include "support/TempFolder.h"
#include "ui/RegisterCustomControls.h"
#include "uilib/ComboUI.h"
#include "uilib/DialogBuilder.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ResourceManager.h"

namespace {

constexpr char kLayout[] = "XML/DeviceXml/keyboarddevice.xml";
constexpr int kKeyA = 64;

class Callback : public DuiLib::IDialogBuilderCallback {
public:
    explicit Callback(DuiLib::CPaintManagerUI* pm) : m_pm(pm) {}
    DuiLib::CControlUI* CreateControl(const std::string& name) override {
        if (DuiLib::CControlUI* page = pages::CreatePageControl(name)) {
            return page;
        }
        if (DuiLib::CControlUI* editor = lighting::CreateLightingControl(name, this, m_pm)) {
            return editor;
        }
        return ui::CreateCustomControl(name);
    }

private:
    DuiLib::CPaintManagerUI* m_pm;
};

// A keyboard page with its editor and its session, set up as discovery sets
// them up, the session's link open on a simulated keyboard by cable, its
// tables and profile read at first contact (its lighting worker then
// stopped: it is no part of what is measured).
struct Bench {
    Bench() {
        testing_support::EnsureOffscreenApp();
        DuiLib::CPaintManagerUI::SetResourcePath(ZENTOR_SOURCE_DIR "/skin/");
        DuiLib::CResourceManager::GetInstance().LoadLanguage("lan_en.xml");
        backend = std::make_shared<sim::SimBackend>();
        platform::InstallHidBackend(backend);
        keyboard = backend->AddDevice(sim::SimKind::kKeyboard);
        keyboard->Faults().latencyMs = 1;
        port = backend->Plug(keyboard, sim::SimPath::kCable);
        Callback callback(&pm);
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
        contacted =
            testing_support::OpenSimLink(session.Link(), *backend, port, sim::SimPath::kCable) &&
            session.FirstContact().Wait().Done();
        session.StopLightWorker();
        editor = dynamic_cast<lighting::CKeySetControlUI*>(
            pm.FindSubControlByName(page, "KeySetControlItem"));
    }
    ~Bench() {
        pm.DetachAndDeleteRoot();
        session.StopWorkers();
        platform::InstallHidBackend(nullptr);
    }

    // Four macros of 250 events each in the page's store.
    void WriteMacroStore() {
        testing_support::WriteMacroStore(user.Path() / "keyboard",
                                         {{"M0", 250}, {"M1", 250}, {"M2", 250}, {"M3", 250}});
    }

    std::shared_ptr<sim::SimBackend> backend;
    std::shared_ptr<sim::FirmwareModel> keyboard;
    int port = 0;
    testing_support::TempFolder user;
    devices::KeyboardSession session;
    bool contacted = false;
    DuiLib::CPaintManagerUI pm;
    pages::CVexmoorKeyboardDevice* page = nullptr;
    lighting::CKeySetControlUI* editor = nullptr;
};

void BM_KeyApply(benchmark::State& state) {
    Bench bench;
    if (!bench.contacted || bench.editor == nullptr) {
        state.SkipWithError("the keyboard was not read or the page has no key editor");
        return;
    }
    bench.page->SelectKey(kKeyA);
    bench.editor->ShowCode({0x30, 0xCD, 0x00});
    auto* media = dynamic_cast<DuiLib::CComboUI*>(
        bench.pm.FindSubControlByName(bench.editor, "keyset_media_combo"));
    int row = 0;
    for (auto _ : state) {
        state.PauseTiming();
        media->SelectItem(row++ % 18, false, false);
        state.ResumeTiming();
        const profile::KeyEntry entry = bench.editor->ReadCode();
        bench.page->StoreSelectedKey(entry);
        bench.editor->EnableButtons(true);
    }
}
BENCHMARK(BM_KeyApply)->Unit(benchmark::kMicrosecond);

void BM_KeyTableAndMacrosToKeyboard(benchmark::State& state) {
    Bench bench;
    if (!bench.contacted) {
        state.SkipWithError("the keyboard was not read");
        return;
    }
    bench.WriteMacroStore();
    for (int m = 0; m < 4; ++m) {
        bench.page->SelectKey(22 + m);
        profile::KeyEntry entry = bench.page->KeyAssignments()[static_cast<std::size_t>(22 + m)];
        entry.code = {0x70, static_cast<uint8_t>(m), 0};
        bench.page->StoreSelectedKey(entry);
    }
    const std::size_t before = bench.keyboard->Requests().size();
    bool written = true;
    for (auto _ : state) {
        // No window: the outcome is waited for here.
        written = bench.session.WriteKeys().Wait().Done() && written;
    }
    if (!written) {
        state.SkipWithError("the keyboard did not take the write");
    }
    state.counters["reports"] = static_cast<double>(bench.keyboard->Requests().size() - before) /
                                static_cast<double>(state.iterations());
}
BENCHMARK(BM_KeyTableAndMacrosToKeyboard)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
