// zentor-screens: renders the program's windows to PNG files for looking at
// them: the main window with a simulated keyboard and mouse in every language
// of the language list, the settings window and both pages of the skin
// palette. Settings and user data go to a scratch folder, not the user's.
//
//   zentor-screens <output folder>
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/MainWnd.h"
#include "app/MainWndMessages.h"
#include "app/RegisteredMessages.h"
#include "app/SimulatedDevices.h"
#include "pages/PageClasses.h"
#include "platform/Paths.h"
#include "ui/DeviceOptionUI.h"
#include "ui/RegisterCustomControls.h"
#include "uilib/PrivateFonts.h"
#include "uilib/ResourceManager.h"
#include "uilib/UiApplication.h"
#include "uilib/UiTestDriver.h"

namespace {

namespace fs = std::filesystem;

bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        DuiLib::CUiTestDriver::ProcessEvents(10);
    }
    return done();
}

bool Render(DuiLib::CPaintManagerUI& pm, const fs::path& file) {
    if (!pm.RenderToPng(file.string())) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        return false;
    }
    std::printf("%s\n", file.c_str());
    return true;
}

// A folder of this run for the settings store and the user data.
fs::path ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "zentor-screens-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    return made != nullptr ? fs::path(made) : fs::path();
}

bool RenderSettingsWindow(app::CMainWnd& wnd, const fs::path& out) {
    bool written = false;
    uilib::CUiApplication::RunLater(400, [&] {
        if (DuiLib::CPaintManagerUI* pm = DuiLib::CUiTestDriver::FindShownWindow("SetWnd")) {
            written = Render(*pm, out / "settings_window.png");
            DuiLib::CUiTestDriver(*pm).Click("closebtn");
        }
    });
    // Returns once the modal window has closed.
    wnd.SendMessage(app::kMsgOpenSettings);
    return written;
}

bool RenderSkinPalette(app::CMainWnd& wnd, const fs::path& out) {
    DuiLib::CUiTestDriver main(wnd.GetPaintManager());
    if (!main.Click("skinbtn") ||
        !WaitFor([] { return DuiLib::CUiTestDriver::FindShownWindow("UISkinFrame"); }, 3000)) {
        std::fprintf(stderr, "the skin palette did not open\n");
        return false;
    }
    DuiLib::CPaintManagerUI* pm = DuiLib::CUiTestDriver::FindShownWindow("UISkinFrame");
    DuiLib::CUiTestDriver palette(*pm);
    bool ok = Render(*pm, out / "skin_palette.png");
    palette.Click("skin_color");
    DuiLib::CUiTestDriver::ProcessEvents(100);
    ok = Render(*pm, out / "skin_palette_colours.png") && ok;
    wnd.Aux().CloseAll();
    return ok;
}

int Run(const fs::path& out) {
    auto& resources = DuiLib::CResourceManager::GetInstance();
    DuiLib::CPaintManagerUI::SetInstancePath(platform::ProgramFolder().string() + "/");
    DuiLib::CPaintManagerUI::SetResourcePath(platform::SkinFolder().string() + "/");
    resources.LoadResource("res.xml");
    ui::RegisterCustomControls();
    pages::RegisterPageClasses();
    app::RegisterAllMessages();
    app::SimulatedDevices devices;
    if (!devices.Install("keyboard,mouse")) {
        return 1;
    }
    app::CMainWnd::SetTrayMode(app::CMainWnd::TrayMode::kAvailable);
    app::CMainWnd wnd;
    wnd.Create({}, app::kAppTitle, 0x96CA0000 & ~DuiLib::WS_VISIBLE, 0, 0, 0, 800, 572);
    auto shown = [&wnd](int i) {
        return wnd.Strip().Option(i) != nullptr && wnd.Strip().Option(i)->IsShown();
    };
    if (!WaitFor([&] { return wnd.IsWindowVisible() && shown(0) && shown(1); }, 10000)) {
        std::fprintf(stderr, "the simulated devices did not show up\n");
        return 1;
    }
    DuiLib::CUiTestDriver::ProcessEvents(500);
    bool ok = true;
    const auto languages = wnd.Aux().Language().Entries();
    for (size_t i = 0; i < languages.size(); ++i) {
        wnd.SendMessage(app::kMsgLanguageChanged, i);
        DuiLib::CUiTestDriver::ProcessEvents(300);
        ok = Render(wnd.GetPaintManager(), out / ("main_window_" + languages[i].name + ".png")) &&
             ok;
    }
    ok = RenderSettingsWindow(wnd, out) && ok;
    ok = RenderSkinPalette(wnd, out) && ok;
    wnd.DestroyNow();
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zentor-screens <output folder>\n");
        return 2;
    }
    const fs::path scratch = ScratchFolder();
    setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);
    setenv("XDG_DATA_HOME", scratch.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int code = 1;
    {
        QApplication application(argc, argv);
        DuiLib::CPrivateFonts fonts;
        for (const char* file : {"Simplified_Chinese.ttf", "Predator-Regular.otf",
                                 "NotoSansThai-Regular.ttf", "NotoSansCJKtc-Regular.otf"}) {
            fonts.Load((platform::FontFolder() / file).string());
        }
        fs::create_directories(argv[1]);
        code = Run(argv[1]);
        DuiLib::CResourceManager::GetInstance().Release();
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return code;
}
