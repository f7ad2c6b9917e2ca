// The recoil pattern editor with its shipped layout and the shipped default
// patterns on disk:
// - showing a bullet (the gun's file read, the controls and the chart set);
// - storing one (the file read, changed and written through the safe
//   replacement);
// - writing all four full guns to a simulated mouse that takes 1 ms per
//   report, by cable and through the receiver.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "devices/MouseRecoil.h"
#include "firmware/SimBackend.h"
#include "macro/MacroControls.h"
#include "macro/ShootControlUI.h"
#include "support/QtApp.h"
#include "support/TempFolder.h"
#include "ui/RegisterCustomControls.h"
#include "uilib/DialogBuilder.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ResourceManager.h"

namespace {

// Shipped default data: the editor's default folder, and the source of the four patterns that
// BuildRecoilImage turns into the image written to the mouse.
const std::filesystem::path kDefaults = std::filesystem::path(ZENTOR_SOURCE_DIR) / "DefaultData";

// Builds the layout's controls: macro controls are tried first, with this callback and the paint
// manager passed on, and any name they do not make falls to the program's custom controls.
class Callback : public DuiLib::IDialogBuilderCallback {
public:
    explicit Callback(DuiLib::CPaintManagerUI* pm) : m_pm(pm) {}
    DuiLib::CControlUI* CreateControl(const std::string& name) override {
        if (DuiLib::CControlUI* control = macro::CreateMacroControl(name, this, m_pm)) {
            return control;
        }
        return ui::CreateCustomControl(name);
    }

private:
    DuiLib::CPaintManagerUI* m_pm;
};

// A recoil editor built from its shipped layout, sized and laid out, then bound to an empty
// temporary user folder and the shipped defaults, with gun 1 and its first bullet selected.
struct Bench {
    Bench() {
        testing_support::EnsureOffscreenApp();
        DuiLib::CPaintManagerUI::SetResourcePath(ZENTOR_SOURCE_DIR "/skin/");
        DuiLib::CResourceManager::GetInstance().LoadLanguage("lan_en.xml");
        Callback callback(&pm);
        DuiLib::CDialogBuilder builder;
        editor = dynamic_cast<macro::CShootControlUI*>(
            builder.Create(macro::kShootLayout, {}, &callback, &pm));
        pm.AttachDialog(editor);
        pm.SetClientSize(700, 480);
        pm.UpdateLayout();
        // The cast gives null when the layout's root is not a CShootControlUI; the benchmarks
        // check for that and skip.
        if (editor != nullptr) {
            editor->SetUserFolder(folder.Path());
            editor->SetDefaultFolder(kDefaults);
            editor->Bind();
            editor->SelectGun(1);
            editor->SelectBullet(0);
        }
    }
    // The control tree is deleted while the paint manager still exists; the temporary folder goes
    // after it, as members are destroyed in reverse order.
    ~Bench() { pm.DetachAndDeleteRoot(); }

    testing_support::TempFolder folder;
    DuiLib::CPaintManagerUI pm;
    macro::CShootControlUI* editor = nullptr;
};

void BM_ShowBullet(benchmark::State& state) {
    Bench bench;
    if (bench.editor == nullptr) {
        state.SkipWithError("no recoil editor");
        return;
    }
    int bullet = 0;
    for (auto _ : state) {
        bench.editor->ShowBullet(1, bullet);
        // Steps of 7 wrapped at the gun's bullet count, so each call shows a different bullet from
        // the one before: 0, 7, 14 and so on.
        bullet = (bullet + 7) % macro::kBulletsPerGun;
    }
}
BENCHMARK(BM_ShowBullet)->Unit(benchmark::kMillisecond);

void BM_StoreBullet(benchmark::State& state) {
    Bench bench;
    if (bench.editor == nullptr) {
        state.SkipWithError("no recoil editor");
        return;
    }
    DuiLib::CControlUI* x = bench.pm.FindSubControlByName(bench.editor, "bullet_x_eidt");
    bench.editor->SelectBullet(17);
    int value = 0;
    for (auto _ : state) {
        // A new value each time, cycling through 0 to 255, so each store changes the file.
        x->SetText(std::to_string(value));
        value = (value + 1) % 256;
        // False means the bullet was not written; the run is marked failed and stopped.
        if (!bench.editor->StoreBullet()) {
            state.SkipWithError("not written");
            break;
        }
    }
}
BENCHMARK(BM_StoreBullet)->Unit(benchmark::kMillisecond);

// The four shipped patterns (4 x 180 events, a 2920-byte image) to a mouse
// that answers each report after 1 ms.
void BM_WriteFourGunsToTheMouse(benchmark::State& state) {
    // Argument 0 measures the cable path and 1 the receiver; the label names which.
    const bool receiver = state.range(0) == 1;
    state.SetLabel(receiver ? "receiver" : "cable");
    testing_support::EnsureOffscreenApp();
    auto backend = std::make_shared<sim::SimBackend>();
    // From here on, HID opens reach the simulated devices; the backend is removed again both on
    // the early return and at the end.
    platform::InstallHidBackend(backend);
    std::shared_ptr<sim::FirmwareModel> mouse = backend->AddDevice(sim::SimKind::kMouse);
    mouse->Faults().latencyMs = 1;
    const sim::SimPath path = receiver ? sim::SimPath::kReceiver : sim::SimPath::kCable;
    const int port = backend->Plug(mouse, path);
    device::DeviceLink link;
    {
        device::HidInterface& slot = receiver ? link.WirelessInterface() : link.WiredInterface();
        // The slot is opened, and the link marked open and given its mode, while the link's IO
        // lock is held; the lock is released before any write.
        std::lock_guard<std::recursive_mutex> lock(link.IoLock());
        if (!slot.Open(backend->PathOf(port, 0xFF1C, 0x92), true, true, true, false)) {
            state.SkipWithError("no mouse");
            platform::InstallHidBackend(nullptr);
            return;
        }
        link.SetOpen(true);
        link.SetMode(receiver ? device::LINK_MODE_24G : device::LINK_MODE_WIRED);
    }
    std::vector<uint8_t> image;
    if (!devices::BuildRecoilImage(kDefaults, image)) {
        state.SkipWithError("no default patterns");
    }
    // Each iteration writes the whole image; at 1 ms per report, its time grows with the number of
    // reports.
    for (auto _ : state) {
        if (devices::WriteRecoilImage(link, image) != device::kResultSuccess) {
            state.SkipWithError("the write failed");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(image.size());
    // The link is closed before the simulated backend is removed.
    link.SetOpen(false);
    platform::InstallHidBackend(nullptr);
}
BENCHMARK(BM_WriteFourGunsToTheMouse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
