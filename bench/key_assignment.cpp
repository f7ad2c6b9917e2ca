// Key assignment on the shipped keyboard page with its editor, against a
// simulated keyboard that takes 1 ms for each report in each direction:
// - one apply as the main window does it: the editor's panel read into a
//   code, stored in the page's key list and the profile document, every key
//   tooltip rebuilt, the buttons on;
// - the save button's write: four macros of 250 events (a 4040-byte macro
//   image) and the key table that refers to them.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "firmware/SimBackend.h"
#include "lighting/KeySetControlUI.h"
#include "lighting/LightingControls.h"
#include "pages/PageClasses.h"
#include "pages/VexmoorKeyboardDevice.h"
#include "support/MacroStoreFiles.h"
#include "support/QtApp.h"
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

// A keyboard page with its editor, set up as discovery sets it up, its link
// open on a simulated keyboard by cable, its tables and profile read.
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
        page->SetPageXml(kLayout);
        page->SetKeyButtonCount(170);
        page->SetLedCount(170);
        page->SetDeviceFolderName("keyboard");
        page->SetDataRoots(std::filesystem::path(ZENTOR_SOURCE_DIR) / "DefaultData", user.Path());
        page->SetModelIndex(0);
        page->InitPage();
        device::DeviceLink& link = page->Link();
        {
            std::lock_guard<std::recursive_mutex> lock(link.IoLock());
            link.WiredInterface().Open(backend->PathOf(port, 0xFF1C, 0x92), true, true, true,
                                       false);
            link.SetOpen(true);
            link.SetMode(device::LINK_MODE_WIRED);
        }
        page->ReadTables();
        page->LoadProfile();
        editor = dynamic_cast<lighting::CKeySetControlUI*>(
            pm.FindSubControlByName(page, "KeySetControlItem"));
    }
    ~Bench() {
        pm.DetachAndDeleteRoot();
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
    DuiLib::CPaintManagerUI pm;
    pages::CVexmoorKeyboardDevice* page = nullptr;
    lighting::CKeySetControlUI* editor = nullptr;
};

void BM_KeyApply(benchmark::State& state) {
    Bench bench;
    if (bench.editor == nullptr) {
        state.SkipWithError("the page has no key assignment editor");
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
    bench.WriteMacroStore();
    for (int m = 0; m < 4; ++m) {
        bench.page->SelectKey(22 + m);
        profile::KeyEntry entry = bench.page->Keys()[static_cast<std::size_t>(22 + m)];
        entry.code = {0x70, static_cast<uint8_t>(m), 0};
        bench.page->StoreSelectedKey(entry);
    }
    const std::size_t before = bench.keyboard->Requests().size();
    int result = 0;
    for (auto _ : state) {
        result = bench.page->WriteMacros(bench.page->CollectMacroRefs());
        result += bench.page->WriteKeyTableSlot(0) == device::kResultSuccess ? 0 : 100;
    }
    if (result != 0) {
        state.SkipWithError("the keyboard did not take the write");
    }
    state.counters["reports"] = static_cast<double>(bench.keyboard->Requests().size() - before) /
                                static_cast<double>(state.iterations());
}
BENCHMARK(BM_KeyTableAndMacrosToKeyboard)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
