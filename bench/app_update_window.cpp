// The update check against a local service on 127.0.0.1:
// - one update query as the settings window's worker makes it (a POST and
//   its JSON answer read);
// - the settings window with its update list while the service never
//   answers: from its creation to its first paint, and from the close
//   request to the window gone with its worker joined (counters paint_ms and
//   close_ms, the worst of all iterations). The UI thread must wait on
//   neither.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <algorithm>
#include <filesystem>

#include "support/LocalHttpServer.h"
#include "support/QtApp.h"
#include "support/TempFolder.h"
#include "ui/SetWnd.h"
#include "uilib/ResourceManager.h"
#include "uilib/UiTestDriver.h"
#include "update/UpdateListPanel.h"
#include "update/UpdateQuery.h"

namespace {

using testing_support::LocalHttpServer;

update::UpdateEntry Keyboard() {
    update::UpdateEntry entry;
    entry.kindFlag = 1;
    entry.secondNumber = 1;
    entry.version = 0x0107;
    entry.brand = "TOLVAR";
    entry.modelCode = "QX20M02A";
    entry.displayName = "Zentor";
    entry.shortName = "Zentor";
    return entry;
}

update::UpdateEntry Program() {
    update::UpdateEntry entry;
    entry.secondNumber = 1;
    entry.versionText = update::ProgramVersion();
    entry.brand = "TOLVAR";
    entry.modelCode = "ALL";
    entry.displayName = "Zentor Keyboard";
    entry.shortName = "AP";
    return entry;
}

void LoadSkin() {
    testing_support::EnsureOffscreenApp();
    DuiLib::CPaintManagerUI::SetResourcePath(
        (std::filesystem::path(ZENTOR_SOURCE_DIR) / "skin").string() + "/");
    auto& resources = DuiLib::CResourceManager::GetInstance();
    resources.LoadResource("res.xml");
    resources.LoadLanguage("lan_en.xml");
}

void BM_UpdateQueryLocalService(benchmark::State& state) {
    testing_support::EnsureOffscreenApp();
    LocalHttpServer server;
    testing_support::HttpScript answer;
    answer.body = R"({"name":"kb","version":"0108","path":"https://a.example/kb.bin"})";
    server.AnswerAll(answer);
    update::UpdateService service;
    service.baseUrl = server.Url("/api/");
    platform::HttpClient client;
    const update::UpdateEntry entry = Keyboard();
    for (auto _ : state) {
        const update::UpdateResult result = update::QueryUpdate(client, service, entry);
        if (result.outcome != update::Outcome::kNewer) {
            state.SkipWithError(("the query failed: " + result.failure).c_str());
            return;
        }
    }
}
BENCHMARK(BM_UpdateQueryLocalService)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SettingsWindowStalledService(benchmark::State& state) {
    LoadSkin();
    LocalHttpServer server;
    server.AnswerAll(testing_support::Stall());
    testing_support::TempFolder folder;
    update::UpdateService service;
    service.baseUrl = server.Url("/api/");
    double worstPaint = 0;
    double worstClose = 0;
    for (auto _ : state) {
        update::CUpdateListPanel panel({Keyboard(), Program()}, service,
                                       folder / "updatetime.config", {});
        ui::CSetWnd settings({}, {}, -1);
        settings.SetUpdateSide(&panel);
        const std::size_t asked = server.Requests().size();
        QElapsedTimer timer;
        timer.start();
        settings.Create({}, "Zentor Keyboard", DuiLib::WS_POPUP, 0, 0, 0, 630, 500);
        settings.ShowWindow(true, false);
        while (settings.GetPaintManager().GetPaintCount() == 0 && timer.elapsed() < 5000) {
            DuiLib::CUiTestDriver::ProcessEvents(1);
        }
        worstPaint = std::max(worstPaint, static_cast<double>(timer.nsecsElapsed()) / 1e6);
        // The worker is blocked in its request now.
        while (server.Requests().size() == asked && timer.elapsed() < 5000) {
            DuiLib::CUiTestDriver::ProcessEvents(1);
        }
        const DuiLib::HWND handle = settings.GetHWND();
        timer.restart();
        settings.Close(DuiLib::IDCANCEL);
        while (DuiLib::IsWindow(handle) && timer.elapsed() < 5000) {
            DuiLib::CUiTestDriver::ProcessEvents(1);
        }
        worstClose = std::max(worstClose, static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["paint_ms"] = worstPaint;
    state.counters["close_ms"] = worstClose;
}
BENCHMARK(BM_SettingsWindowStalledService)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
