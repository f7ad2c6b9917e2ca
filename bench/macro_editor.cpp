// The macro editor with its shipped layout and a store on disk:
// - loading a macro of 4000 events into the event list;
// - saving it after an edit (the pauses read back from the rows, the file
//   written);
// - painting the event list of 4000 rows;
// - one recorded key press placed at the end of a long list, with its row;
// - deleting a macro with the repair of the keys of 50 profiles.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <chrono>
#include <filesystem>

#include "macro/MacroControlUI.h"
#include "macro/MacroRepair.h"
#include "profile/JsonFile.h"
#include "support/MacroStoreFiles.h"
#include "support/QtApp.h"
#include "support/TempFolder.h"
#include "uilib/DialogBuilder.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ResourceManager.h"
#include "uilib/UiTypes.h"

namespace {

constexpr char kLayout[] = "XML/CustomControlXML/MacroControl.xml";
constexpr int kEvents = 4000;

class Callback : public DuiLib::IDialogBuilderCallback {
public:
    DuiLib::CControlUI* CreateControl(const std::string& name) override {
        return DuiLib::EqualsNoCase(name, "MacroControl") ? new macro::CMacroControlUI() : nullptr;
    }
};

// Names keys as the program's tables would, for the bench only: A is usage 4.
class Keys : public macro::IMacroKeyTable {
public:
    bool KeyOfScanCode(uint32_t, bool, int& type, int& button) const override {
        type = macro::kEventKey;
        button = 4;
        return true;
    }
    std::string KeyName(int, int) const override { return "A"; }
};

struct Bench {
    Bench() {
        testing_support::EnsureOffscreenApp();
        DuiLib::CPaintManagerUI::SetResourcePath(ZENTOR_SOURCE_DIR "/skin/");
        DuiLib::CResourceManager::GetInstance().LoadLanguage("lan_en.xml");
        testing_support::WriteMacroStore(folder.Path(), {{"Long", kEvents}, {"Short", 2}});
        Callback callback;
        DuiLib::CDialogBuilder builder;
        editor = dynamic_cast<macro::CMacroControlUI*>(builder.Create(kLayout, {}, &callback, &pm));
        pm.AttachDialog(editor);
        pm.SetClientSize(1000, 200);
        pm.UpdateLayout();
        if (editor != nullptr) {
            editor->SetKeyTable(&keys);
            editor->SetFolder(folder.Path());
            editor->LoadStore();
        }
    }
    ~Bench() { pm.DetachAndDeleteRoot(); }

    testing_support::TempFolder folder;
    Keys keys;
    DuiLib::CPaintManagerUI pm;
    macro::CMacroControlUI* editor = nullptr;
};

void BM_LoadLongMacro(benchmark::State& state) {
    Bench bench;
    if (bench.editor == nullptr) {
        state.SkipWithError("no macro editor");
        return;
    }
    for (auto _ : state) {
        bench.editor->SelectMacro(0);
        benchmark::DoNotOptimize(bench.editor->Events().size());
        state.PauseTiming();
        bench.editor->SelectMacro(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadLongMacro)->Unit(benchmark::kMillisecond);

void BM_SaveAfterAnEdit(benchmark::State& state) {
    Bench bench;
    bench.editor->SelectMacro(0);
    bench.editor->SelectEvent(10);
    for (auto _ : state) {
        bench.editor->MoveEvent(macro::EventMove::kDown);
        bench.editor->SaveEvents();
    }
}
BENCHMARK(BM_SaveAfterAnEdit)->Unit(benchmark::kMillisecond);

void BM_PaintLongEventList(benchmark::State& state) {
    Bench bench;
    bench.editor->SelectMacro(0);
    QImage surface(1000, 200, QImage::Format_RGB32);
    QPainter painter(&surface);
    painter.setRenderHints(QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    bench.pm.Paint(&painter, {0, 0, 1000, 200});  // lays out
    DuiLib::CControlUI* list = bench.pm.FindSubControlByName(bench.editor, "macro_action_list");
    for (auto _ : state) {
        bench.pm.Paint(&painter, list->GetPos());
    }
}
BENCHMARK(BM_PaintLongEventList)->Unit(benchmark::kMillisecond);

void BM_RecordOneEvent(benchmark::State& state) {
    Bench bench;
    bench.editor->SelectMacro(0);
    bench.editor->SelectEvent(kEvents - 1);
    bench.editor->DeleteEvent();  // one place left below the cap
    uint32_t tick = 0;
    bench.editor->BeginRecording(macro::RecordTime::kMeasured, 4, tick);
    bool press = true;
    for (auto _ : state) {
        // The list stays just below the cap: each pair adds one row and
        // takes the last one away again untimed.
        bench.editor->RecordKey(press, 0x1E, false, ++tick);
        press = !press;
        state.PauseTiming();
        bench.editor->SelectEvent(static_cast<int>(bench.editor->Events().size()) - 1);
        bench.editor->DeleteEvent();
        state.ResumeTiming();
    }
    bench.editor->EndRecording();
}
BENCHMARK(BM_RecordOneEvent)->Unit(benchmark::kMicrosecond);

void BM_DeleteWithRepairOf50Profiles(benchmark::State& state) {
    testing_support::TempFolder folder;
    const Json::Value defaults = profile::ReadJsonFile(std::filesystem::path(ZENTOR_SOURCE_DIR) /
                                                       "DefaultData" / "keyboard.Json");
    Json::Value profile = defaults;
    Json::Value& keys = profile["Device"][0u]["KeyList"];
    for (Json::ArrayIndex k = 0; k < 10; ++k) {
        keys[k]["Assignment"] = profile::AssignmentCode{0x70, static_cast<uint8_t>(k), 0}.Value();
    }
    std::vector<std::filesystem::path> paths;
    for (int p = 0; p < 50; ++p) {
        paths.push_back(folder.Path() / ("profile" + std::to_string(p) + ".Json"));
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& path : paths) {
            profile::WriteJsonFile(profile, path);
        }
        testing_support::WriteMacroStore(
            folder.Path(),
            std::vector<testing_support::MacroFile>(10, testing_support::MacroFile{"M", 20}));
        macro::MacroStore store;
        store.SetFolder(folder.Path());
        store.Load();
        state.ResumeTiming();
        store.Remove(3);
        macro::RepairProfileFiles(paths, 0, {}, 3);
    }
}
BENCHMARK(BM_DeleteWithRepairOf50Profiles)->Unit(benchmark::kMillisecond);

}  // namespace
