// Every layout of the program, built as a user meets it, in both languages at
// 96 and 144 DPI: the main window on every page of every simulated device
// kind with each of its function tabs (the lighting tab in each mode, the
// macro tab with a macro's events shown), the profile operations, the
// settings, about and skin windows, a message box, the colour palette and
// the menus. No text may be wider or taller than the control that shows it,
// no control may reach outside its parent, and no two laid-out siblings may
// overlap; every window opened over the main window is drawn at its DPI.
#include <gtest/gtest.h>

#include <QTimer>
#include <functional>

#include "app/MainWndMessages.h"
#include "app/MainWndTestSupport.h"
#include "app/SimulatedDevices.h"
#include "device/DeviceTables.h"
#include "lighting/ColorSelectWnd.h"
#include "lighting/LightControlUI.h"
#include "pages/FunctionTabs.h"
#include "pages/VexmoorUSBDevice.h"
#include "platform/Paths.h"
#include "support/MacroStoreFiles.h"
#include "support/Watchdog.h"
#include "ui/DeviceOptionUI.h"
#include "ui/LanguageList.h"
#include "ui/MsgWnd.h"
#include "uilib/ComboUI.h"
#include "uilib/LayoutCheck.h"
#include "uilib/MenuWnd.h"
#include "uilib/UiApplication.h"

namespace {

using namespace std::chrono_literals;
using apptest::MainWndHarness;
using apptest::WaitUntil;

constexpr int kWaitMs = 8000;

struct Setting {
    const char* language;
    uint32_t languageId;
    int dpi;
};

const Setting kSettings[] = {
    {"en", ui::kLanguageIdEnglish, 96},
    {"en", ui::kLanguageIdEnglish, 144},
    {"cn", ui::kLanguageIdChinese, 96},
    {"cn", ui::kLanguageIdChinese, 144},
};

class LayoutFitTest : public ::testing::Test {
protected:
    void TearDown() override {
        h.reset();
        devices.reset();
    }

    // Every device kind the simulator offers, each with a macro whose
    // events fill the macro editor's list.
    void Start() {
        devices = std::make_unique<app::SimulatedDevices>();
        ASSERT_TRUE(devices->Install("keyboard,mouse:receiver,pad,headset"));
        h = std::make_unique<MainWndHarness>(
            app::CMainWnd::TrayMode::kAvailable, std::filesystem::path{},
            [](const std::filesystem::path&) {
                for (const char* kind : {"keyboard", "mouse"}) {
                    testing_support::WriteMacroStore(platform::DeviceDataFolder(kind),
                                                     {{"Reload", 6}, {"Jump", 2}});
                }
            });
        ASSERT_TRUE(h->WaitShown());
        ASSERT_TRUE(WaitUntil([&] { return ShownDevices() == 4; }, kWaitMs))
            << ShownDevices() << " devices shown";
        ASSERT_TRUE(h->Settle(kWaitMs));
    }

    int ShownDevices() {
        int first = 0;
        int count = 0;
        h->wnd->Strip().FirstShown(first, count);
        return count;
    }

    void Use(const Setting& setting) {
        now = setting;
        const int index =
            ui::LanguageIndexOf(h->wnd->Aux().Language().Entries(), setting.languageId);
        DuiLib::SendMessage(h->hwnd, app::kMsgLanguageChanged, static_cast<DuiLib::WPARAM>(index));
        DuiLib::SendMessage(h->hwnd, DuiLib::WM_DPICHANGED,
                            static_cast<DuiLib::WPARAM>(setting.dpi), 0);
        DuiLib::CUiTestDriver::ProcessEvents(20);
    }

    // The window's tree as it is laid out now; what: the layout's place in
    // the program.
    void Check(DuiLib::CPaintManagerUI& pm, const std::string& what) {
        pm.UpdateLayout();
        const std::string where =
            std::string("[") + now.language + " " + std::to_string(now.dpi) + " dpi] " + what;
        if (pm.GetDPI() != now.dpi) {
            faults += where + ": drawn at " + std::to_string(pm.GetDPI()) + " dpi\n";
        }
        const auto found = DuiLib::CheckLayout(pm.GetRoot());
        if (!found.empty()) {
            faults += where + ":\n" + DuiLib::DescribeFaults(found);
        }
    }

    // A modal window the action opens, checked once it shows, then closed.
    void CheckModal(const std::string& windowClass, const std::function<void()>& open) {
        bool seen = false;
        std::function<void(int)> look = [&](int tries) {
            if (DuiLib::CPaintManagerUI* pm = DuiLib::CUiTestDriver::FindShownWindow(windowClass)) {
                seen = true;
                Check(*pm, windowClass);
                DuiLib::PostMessage(pm->GetPaintWindow(), DuiLib::WM_CLOSE, DuiLib::IDCANCEL, 0);
            } else if (tries > 0) {
                uilib::CUiApplication::RunLater(50, [&look, tries] { look(tries - 1); });
            }
        };
        uilib::CUiApplication::RunLater(50, [&look] { look(40); });
        open();
        EXPECT_TRUE(seen) << windowClass << " did not show";
    }

    void CheckMenu(const std::string& file) {
        DuiLib::CMenuWnd* menu = DuiLib::CMenuWnd::CreateMenu(h->hwnd, file, 0, 0);
        ASSERT_NE(menu, nullptr) << file;
        DuiLib::CUiTestDriver::ProcessEvents(20);
        Check(menu->GetPaintManager(), "menu " + file);
        menu->Close(DuiLib::IDCANCEL);
        DuiLib::CUiTestDriver::ProcessEvents(20);
    }

    // Each mode of the page's lighting editor in turn, then the mode it had.
    void CheckModes(const std::string& page) {
        auto* editor = h->Driver().Find<lighting::CLightControlUI>("LightControlItem");
        auto* modes = h->Driver().Find<DuiLib::CComboUI>("light_combo_modeSelect");
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(modes, nullptr);
        const int was = editor->GetModeIndex();
        for (int mode = 0; mode < modes->GetCount(); ++mode) {
            if (modes->GetItemAt(mode)->IsVisible()) {
                editor->SelectMode(mode);
                Check(h->wnd->GetPaintManager(), page + ", lighting mode " + std::to_string(mode));
            }
        }
        editor->SelectMode(was);
    }

    void CheckTabs(const std::string& page) {
        for (int code = 1; code <= pages::kFunctionTabCount; ++code) {
            const std::string tab = pages::FunctionTabName(code);
            DuiLib::CControlUI* option = h->Driver().Find(tab);
            if (option == nullptr || !option->IsVisible()) {
                continue;
            }
            ASSERT_TRUE(h->Driver().Click(tab)) << page << " " << tab;
            if (tab == "macro_Op_tab") {
                // A macro's key events, a mouse move and a mouse button.
                EXPECT_TRUE(h->Driver().SelectItem("macro_name_list", 0)) << page;
                EXPECT_TRUE(h->Driver().Click("macro_inset_moveleftkey_btn"))
                    << page << ": the mouse move cannot be inserted";
            }
            if (tab == "deng_Op_tab") {
                CheckModes(page);
            } else {
                Check(h->wnd->GetPaintManager(), page + ", tab " + tab);
            }
        }
    }

    void CheckPages() {
        for (int i = 0; h->wnd->Strip().Option(i) != nullptr; ++i) {
            ui::CDeviceOptionUI* option = h->wnd->Strip().Option(i);
            if (option->GetPage() == nullptr) {
                continue;
            }
            h->wnd->Strip().ShowOption(i, true, true);
            DuiLib::CUiTestDriver::ProcessEvents(20);
            const std::string page = option->GetPage()->GetPageXml();
            CheckTabs(page);
            ASSERT_TRUE(h->Driver().Click("profile_fun_spread_btn")) << page;
            Check(h->wnd->GetPaintManager(), page + ", profile operations");
            ASSERT_TRUE(h->Driver().Click("profile_fun_spread_btn")) << page;
        }
    }

    void CheckWindows() {
        CheckModal("SetWnd", [&] { h->Driver().Click("setbtn"); });
        CheckModal("AboutWnd",
                   [&] { h->wnd->Aux().OpenAbout(device::DeviceModelTable().back().versionText); });
        CheckModal("MsgWnd", [&] {
            ui::ShowMessage(h->hwnd, {}, "message_text_7", h->wnd->GetPaintManager().GetDPI(), true,
                            ui::kMsgConfirmCancel);
        });
        CheckModal("ColorSelectWnd", [&] {
            lighting::CColorSelectWnd dialog;
            dialog.Create(h->hwnd, "PalletDialog", DuiLib::WS_POPUP, DuiLib::WS_EX_TOOLWINDOW, 0, 0,
                          800, 572);
            dialog.SetDpi(h->wnd->GetPaintManager().GetDPI());
            dialog.ShowModal();
        });
        CheckModal("MusicWnd", [&] { h->wnd->Music().OpenMusicWindow(); });
        ASSERT_TRUE(h->Driver().Click("skinbtn"));
        DuiLib::CUiTestDriver::ProcessEvents(50);
        DuiLib::CPaintManagerUI* skin = DuiLib::CUiTestDriver::FindShownWindow("UISkinFrame");
        ASSERT_NE(skin, nullptr);
        Check(*skin, "UISkinFrame");
        h->wnd->Aux().CloseAll();
        CheckMenu("menu.xml");
        CheckMenu("XML/Menus/macro_action_menu.xml");
    }

    std::unique_ptr<app::SimulatedDevices> devices;
    std::unique_ptr<MainWndHarness> h;
    Setting now{};
    std::string faults;
};

TEST_F(LayoutFitTest, EveryLayoutFitsInBothLanguagesAtBothScales) {
    testing_support::Watchdog watchdog(120s);
    Start();
    for (const Setting& setting : kSettings) {
        Use(setting);
        Check(h->wnd->GetPaintManager(), "main window");
        CheckPages();
        CheckWindows();
    }
    EXPECT_TRUE(faults.empty()) << faults;
}

// The window buttons stay where they are, at the caption's right edge,
// whether one device is plugged in or four (each measured from the right
// edge, as the window may be sized to its screen).
TEST(CaptionButtonsTest, KeepTheirPlaceWhateverTheNumberOfDevices) {
    testing_support::Watchdog watchdog(60s);
    std::vector<std::vector<int>> places;
    for (const char* kinds :
         {"keyboard", "keyboard,mouse:receiver", "keyboard,mouse:receiver,pad,headset"}) {
        app::SimulatedDevices devices;
        ASSERT_TRUE(devices.Install(kinds));
        MainWndHarness h;
        ASSERT_TRUE(h.WaitShown());
        // The window takes its size for the monitor shortly after it starts.
        ASSERT_TRUE(WaitUntil([&] { return h.Count("FitWindowToMonitor") > 0; }, kWaitMs));
        ASSERT_TRUE(h.Settle(kWaitMs));
        h.wnd->GetPaintManager().UpdateLayout();
        DuiLib::CControlUI* caption = h.Find("caption");
        ASSERT_NE(caption, nullptr);
        std::vector<int> fromRight;
        for (const char* name : {"skinbtn", "setbtn", "minbtn", "closebtn"}) {
            DuiLib::CControlUI* button = h.Find(name);
            ASSERT_NE(button, nullptr) << name;
            ASSERT_TRUE(button->IsVisible()) << name;
            fromRight.push_back(caption->GetPos().right - button->GetPos().left);
        }
        EXPECT_EQ(fromRight.back(), 12 + 32) << kinds << ": the close button at the right edge";
        places.push_back(fromRight);
    }
    for (size_t i = 1; i < places.size(); ++i) {
        EXPECT_EQ(places[i], places[0]) << "setting " << i;
    }
}

}  // namespace
