// zentor-screens: draws the pictures of the program's windows in doc/screens
// again, offscreen, from the program's own windows with simulated devices, so
// that a change to the look can be seen and the pictures never go stale.
//
// Usage: zentor-screens OUTDIR [NAME...]   (no names: every picture)
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/MainWnd.h"
#include "app/MainWndMessages.h"
#include "app/RegisteredMessages.h"
#include "app/SimulatedDevices.h"
#include "device/DeviceTables.h"
#include "firmware/SimControl.h"
#include "lighting/ColorSelectWnd.h"
#include "pages/PageClasses.h"
#include "platform/InputCapture.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "support/MacroStoreFiles.h"
#include "ui/AboutWnd.h"
#include "ui/LanguageList.h"
#include "ui/MsgWnd.h"
#include "ui/RegisterCustomControls.h"
#include "uilib/DialogBuilder.h"
#include "uilib/FileDialog.h"
#include "uilib/ListUI.h"
#include "uilib/MenuWnd.h"
#include "uilib/OptionUI.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ProgramLook.h"
#include "uilib/ResourceManager.h"
#include "uilib/UiApplication.h"
#include "uilib/UiTestDriver.h"
#include "uilib/WindowImplBase.h"

namespace {

namespace fs = std::filesystem;

fs::path g_out;

void Pump(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        DuiLib::CUiTestDriver::ProcessEvents(5);
    }
}

bool Written(DuiLib::CPaintManagerUI& pm, const std::string& name) {
    const std::string path = (g_out / (name + ".png")).string();
    if (!pm.RenderToPng(path)) {
        std::fprintf(stderr, "zentor-screens: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

// The main window on a monitor of the given size, with the simulated devices
// (none for an empty list) and the zentor-sim commands applied once it shows.
class MainWindowScene {
public:
    MainWindowScene(const std::string& kinds, int monitorWidth, int monitorHeight) {
        m_devices = std::make_unique<app::SimulatedDevices>();
        // An empty simulation keeps the machine's own devices out of the picture.
        m_devices->Install(kinds.empty() ? "keyboard" : kinds);
        if (kinds.empty()) {
            Sim("unplug keyboard");
        }
        m_wnd = std::make_unique<app::CMainWnd>();
        m_wnd->SetMonitorProvider([monitorWidth, monitorHeight] {
            return DuiLib::UiRect{0, 0, monitorWidth, monitorHeight};
        });
        m_wnd->Create({}, app::kAppTitle, 0x96CA0000, 0, 0, 0, 800, 572);
        Pump(1500);
    }
    ~MainWindowScene() {
        m_wnd.reset();
        m_devices.reset();
    }

    void Sim(const std::string& line) {
        std::vector<std::string> words;
        std::istringstream in(line);
        for (std::string word; in >> word;) {
            words.push_back(word);
        }
        sim::SimControlCommand command;
        std::string error;
        if (!sim::ParseSimControl(words, command, error) || !m_devices->Apply(command)) {
            std::fprintf(stderr, "zentor-screens: \"%s\" did not apply %s\n", line.c_str(),
                         error.c_str());
        }
    }
    DuiLib::CPaintManagerUI& Pm() { return m_wnd->GetPaintManager(); }
    // The window in English, laid out again for the texts' new widths.
    void English() {
        DuiLib::CResourceManager::GetInstance().LoadLanguage("lan_en.xml");
        Pm().Redraw();
        Pump(50);
    }
    DuiLib::HWND Hwnd() { return m_wnd->GetHWND(); }
    app::CMainWnd& Wnd() { return *m_wnd; }

private:
    std::unique_ptr<app::SimulatedDevices> m_devices;
    std::unique_ptr<app::CMainWnd> m_wnd;
};

bool MainWindow96() {
    MainWindowScene scene("", 1366, 768);
    return Written(scene.Pm(), "main_window_96dpi") && Written(scene.Pm(), "no_device");
}

bool MainWindow144() {
    MainWindowScene scene("", 1920, 1080);
    return Written(scene.Pm(), "main_window_144dpi");
}

bool StripTwoDevices() {
    MainWindowScene scene("keyboard,mouse", 1366, 768);
    return Written(scene.Pm(), "strip_two_devices");
}

// The keyboard's page with its system options, as a click on the system tab
// shows it once the keyboard has been read.
bool KeyboardOptions(int monitorWidth, int monitorHeight, const std::string& name) {
    MainWindowScene scene("keyboard", monitorWidth, monitorHeight);
    DuiLib::CUiTestDriver driver(scene.Pm());
    if (!driver.Click("system_Op_tab")) {
        std::fprintf(stderr, "zentor-screens: no system tab to click\n");
        return false;
    }
    Pump(200);
    return Written(scene.Pm(), name);
}

// A key pressed on the keyboard while the program has the focus, as the
// window system hands it to the window (Linux key code + 8).
void PressKeyIn(DuiLib::CPaintManagerUI& pm, int qtKey, int linuxCode) {
    QWindow* window = pm.GetHost() != nullptr ? pm.GetHost()->windowHandle() : nullptr;
    if (window == nullptr) {
        return;
    }
    const auto native = static_cast<quint32>(linuxCode + 8);
    QKeyEvent down(QEvent::KeyPress, qtKey, Qt::NoModifier, native, 0, 0);
    QCoreApplication::sendEvent(window, &down);
    QKeyEvent up(QEvent::KeyRelease, qtKey, Qt::NoModifier, native, 0, 0);
    QCoreApplication::sendEvent(window, &up);
}

// The key assignment editor on the keyboard's keys panel with the A key
// chosen on the picture, in English; fill gives the key its new function.
bool KeyAssignment(
    const std::string& name,
    const std::function<bool(DuiLib::CUiTestDriver&, DuiLib::CPaintManagerUI&)>& fill) {
    MainWindowScene scene("keyboard", 1366, 768);
    scene.English();
    DuiLib::CUiTestDriver driver(scene.Pm());
    if (!driver.Click("key_Op_tab") || !driver.Click("key_64") || !fill(driver, scene.Pm())) {
        std::fprintf(stderr, "zentor-screens: the key assignment of %s did not go through\n",
                     name.c_str());
        return false;
    }
    Pump(200);
    return Written(scene.Pm(), name);
}

// Left Ctrl and B pressed in the key field.
bool KeyAssignmentKeyboardKey() {
    return KeyAssignment("key_assignment_keyboard_key",
                         [](DuiLib::CUiTestDriver& driver, DuiLib::CPaintManagerUI& pm) {
                             if (!driver.SelectItem("keyset_function_combo", 6) ||
                                 !driver.Click("keyset_keyboard_text_edit")) {
                                 return false;
                             }
                             PressKeyIn(pm, Qt::Key_Control, 29);
                             PressKeyIn(pm, Qt::Key_B, 48);
                             return driver.Focus("keyset_function_combo");
                         });
}

// The lighting editor on the keyboard's lighting panel, in English, after
// set picks the mode and its settings.
bool LightEditor(const std::string& name, const std::function<bool(DuiLib::CUiTestDriver&)>& set) {
    MainWindowScene scene("keyboard", 1366, 768);
    scene.English();
    DuiLib::CUiTestDriver driver(scene.Pm());
    if (!set(driver)) {
        std::fprintf(stderr, "zentor-screens: the lighting of %s did not go through\n",
                     name.c_str());
        return false;
    }
    Pump(300);
    return Written(scene.Pm(), name);
}

// Static orange at full brightness.
bool LightEditorStatic() {
    return LightEditor("light_editor_static", [](DuiLib::CUiTestDriver& driver) {
        return driver.SelectItem("light_combo_modeSelect", 6) && driver.Click("color_option_1");
    });
}

// The wave, right to left.
bool LightEditorWave() {
    return LightEditor("light_editor_wave", [](DuiLib::CUiTestDriver& driver) {
        return driver.SelectItem("light_combo_modeSelect", 1) && driver.Click("deng_FXL_check");
    });
}

// Custom colours: group 2 cleared, the letter block dragged over in cyan, the
// number row in magenta, then Esc and the arrows clicked in yellow.
bool LightEditorCustom() {
    return LightEditor("light_editor_custom", [](DuiLib::CUiTestDriver& driver) {
        auto drag = [&driver](DuiLib::UiPoint from, DuiLib::UiPoint to) {
            const std::string panel = "keyboard_device_key_light";
            if (!driver.Press(panel, from)) {
                return false;
            }
            driver.MoveTo(panel, DuiLib::UiPoint{(from.x + to.x) / 2, (from.y + to.y) / 2});
            driver.MoveTo(panel, to);
            driver.Release();
            return true;
        };
        return driver.SelectItem("light_combo_modeSelect", 20) &&
               driver.SelectItem("light_combo_custommodeSelect", 1) &&
               driver.Click("custom_off_color_btn") && driver.Click("color_option_4") &&
               drag({106, 106}, {430, 212}) && driver.Click("color_option_6") &&
               drag({106, 62}, {466, 106}) && driver.Click("color_option_2") &&
               driver.Click("key_0") && driver.Click("key_96") && driver.Click("key_113") &&
               driver.Click("key_114") && driver.Click("key_115");
    });
}

// The macro "Reload" of the keyboard's store, played five times.
bool KeyAssignmentMacro() {
    testing_support::WriteMacroStore(platform::DeviceDataFolder("keyboard"),
                                     {{"Reload", 24}, {"Jump", 6}});
    return KeyAssignment("key_assignment_macro",
                         [](DuiLib::CUiTestDriver& driver, DuiLib::CPaintManagerUI&) {
                             if (!driver.SelectItem("keyset_function_combo", 9) ||
                                 !driver.SelectItem("keyset_macro_combo", 0) ||
                                 !driver.SelectItem("keyset_macro_over_combo", 4)) {
                                 return false;
                             }
                             driver.Find("keyset_macro_cycle_edit")->SetText("");
                             return driver.TypeText("keyset_macro_cycle_edit", "5") &&
                                    driver.Focus("keyset_macro_combo");
                         });
}

// The macro editor on the keyboard's macro panel in English, with the store's
// first macro selected; act does the rest.
bool MacroEditor(const std::string& name, const std::vector<testing_support::MacroFile>& macros,
                 const std::function<bool(DuiLib::CUiTestDriver&)>& act) {
    testing_support::WriteMacroStore(platform::DeviceDataFolder("keyboard"), macros);
    MainWindowScene scene("keyboard", 1366, 768);
    scene.English();
    DuiLib::CUiTestDriver driver(scene.Pm());
    if (!driver.Click("macro_Op_tab") || !driver.SelectItem("macro_name_list", 0) || !act(driver)) {
        std::fprintf(stderr, "zentor-screens: the macro editor of %s did not go through\n",
                     name.c_str());
        return false;
    }
    Pump(200);
    return Written(scene.Pm(), name);
}

// A recording after the third event with measured pauses: A and right Shift
// typed and the left button clicked, the stop button showing.
bool MacroEditorRecording() {
    auto source = std::make_shared<platform::FakeInputSource>();
    platform::InstallInputSource(source);
    const bool written =
        MacroEditor("macro_editor_recording", {{"Reload", 6}, {"Jump", 2}},
                    [&source](DuiLib::CUiTestDriver& driver) {
                        driver.Find<DuiLib::CListUI>("macro_action_list")->SelectItem(2);
                        if (!driver.Click("macro_btn_starredio")) {
                            return false;
                        }
                        for (uint16_t key : {30, 54}) {
                            Pump(120);
                            source->PressKey(key);
                            Pump(80);
                            source->ReleaseKey(key);
                        }
                        source->MouseButton(0x201, 5, 5);
                        Pump(60);
                        source->MouseButton(0x202, 5, 5);
                        return true;
                    });
    platform::InstallInputSource(nullptr);
    return written;
}

// A macro of 600 events, scrolled to the 300th.
bool MacroEditorLongMacro() {
    return MacroEditor("macro_editor_long_macro", {{"Combo", 600}, {"Jump", 2}},
                       [](DuiLib::CUiTestDriver& driver) {
                           auto* list = driver.Find<DuiLib::CListUI>("macro_action_list");
                           if (list == nullptr || list->GetCount() != 600) {
                               return false;
                           }
                           list->SelectItem(300);
                           Pump(100);  // laid out first
                           list->EnsureVisible(300);
                           return true;
                       });
}

// The recoil editor of a mouse in English: gun 2, its shipped pattern with
// a few bullets pulled left, bullet 12 chosen, the chart of the path beside.
bool RecoilEditor() {
    MainWindowScene scene("mouse", 1366, 768);
    scene.English();
    DuiLib::CUiTestDriver driver(scene.Pm());
    bool done = driver.Click("magic_Op_tab") && driver.Click("shoot_gun_op_1");
    for (int bullet = 14; done && bullet < 22; ++bullet) {
        done = driver.Click("bullet_op_" + std::to_string(bullet));
        if (done && !driver.Find<DuiLib::COptionUI>("bullet_x_check")->IsSelected()) {
            done = driver.Click("bullet_x_check");
        }
        driver.Find("bullet_x_eidt")->SetText("");
        done = done && driver.TypeText("bullet_x_eidt", std::to_string(bullet - 10)) &&
               driver.Focus("bullet_y_eidt");
    }
    done = done && driver.Click("bullet_op_11");
    if (!done) {
        std::fprintf(stderr, "zentor-screens: the recoil editor did not go through\n");
        return false;
    }
    Pump(200);
    return Written(scene.Pm(), "recoil_editor");
}

// The keyboard's profile selector with two profiles: the function tabs, then
// the profile operations the manage button opens in their place.
bool ProfileSelector() {
    MainWindowScene scene("keyboard", 1366, 768);
    DuiLib::CUiTestDriver driver(scene.Pm());
    if (!driver.Click("profile_fun_spread_btn") || !driver.Click("device_add_btn") ||
        !driver.Click("profile_fun_spread_btn")) {
        std::fprintf(stderr, "zentor-screens: the profile operations cannot be reached\n");
        return false;
    }
    Pump(200);
    if (!Written(scene.Pm(), "profile_selector") || !driver.Click("profile_fun_spread_btn")) {
        return false;
    }
    Pump(200);
    return Written(scene.Pm(), "profile_operations");
}

// The mouse on its receiver reports 85 % while charging; the power control
// polls every five seconds.
bool WirelessMouseCharging() {
    MainWindowScene scene("mouse:receiver", 1366, 768);
    scene.Sim("power mouse 85 1");
    Pump(6000);
    return Written(scene.Pm(), "wireless_mouse_charging");
}

// The mouse on its receiver with its DPI stages on the pointer tab: the third
// stage current, the fifth switched off; then the desktop's pointer settings
// on its system tab.
bool MouseDpi() {
    MainWindowScene scene("mouse:receiver", 1366, 768);
    DuiLib::CUiTestDriver driver(scene.Pm());
    if (!driver.Click("cursor_Op_tab") || !driver.Click("DPI_select_check_2") ||
        !driver.Click("DPI_enable_check_4")) {
        std::fprintf(stderr, "zentor-screens: the DPI stages cannot be reached\n");
        return false;
    }
    // A DPI typed between two of the sensor's steps: the hint says what it
    // was set to.
    driver.Find("DPI_edit_1")->SetText("");
    if (!driver.TypeText("DPI_edit_1", "2420") || !driver.Focus("DPI_select_check_2")) {
        std::fprintf(stderr, "zentor-screens: the DPI stages cannot be reached\n");
        return false;
    }
    Pump(300);
    if (!Written(scene.Pm(), "mouse_dpi") || !driver.Click("system_Op_tab")) {
        return false;
    }
    Pump(300);
    return Written(scene.Pm(), "mouse_pointer");
}

// The mouse's lighting tab and its keys tab with the right button chosen.
bool MouseLightingAndKeys() {
    MainWindowScene scene("mouse:receiver", 1366, 768);
    DuiLib::CUiTestDriver driver(scene.Pm());
    Pump(300);
    if (!Written(scene.Pm(), "mouse_lighting") || !driver.Click("key_Op_tab") ||
        !driver.Click("key_1")) {
        return false;
    }
    Pump(300);
    return Written(scene.Pm(), "mouse_keys");
}

// The power status block of the window's status bar at 144 DPI, with the
// mouse on its receiver at a battery level, on battery.
bool PowerStatus(int level, const std::string& name) {
    MainWindowScene scene("mouse:receiver", 1920, 1080);
    scene.Sim("power mouse " + std::to_string(level) + " 0");
    Pump(6000);
    const std::string whole = (g_out / (name + ".png")).string();
    if (!scene.Pm().RenderToPng(whole)) {
        return false;
    }
    QImage image(QString::fromStdString(whole));
    const bool saved = image.copy(980, 840, 520, 120).save(QString::fromStdString(whole));
    std::printf("%s\n", whole.c_str());
    return saved;
}

// The dialogs are shown in English, in the skin's own faces; the main window
// loads its own language and sets the fonts in its face.
void UseEnglish() {
    auto& resources = DuiLib::CResourceManager::GetInstance();
    resources.LoadResource("res.xml");
    resources.LoadLanguage("lan_en.xml");
}

bool AboutWindow() {
    UseEnglish();
    ui::CAboutWnd about(device::DeviceModelTable().back().versionText);
    about.Create({}, "  ", DuiLib::WS_POPUP | DuiLib::WS_VISIBLE, DuiLib::WS_EX_TOOLWINDOW, 0, 0,
                 800, 572);
    Pump(300);
    const bool written = Written(about.GetPaintManager(), "about_window");
    about.Close(DuiLib::IDCANCEL);
    Pump(100);
    return written;
}

// A message box as the program shows one: drawn just before its modal loop
// starts, then answered.
bool MessageBox() {
    UseEnglish();
    bool written = false;
    ui::CMsgWnd::SetShowObserver([&written](ui::CMsgWnd& box) {
        uilib::CUiApplication::RunLater(300, [&written, &box] {
            written = Written(box.GetPaintManager(), "message_box");
            box.Close(DuiLib::IDOK);
        });
    });
    ui::ShowMessage({}, {}, "Delete the profile \"Office\"? This cannot be undone.", 96, false,
                    ui::kMsgConfirmCancel);
    ui::CMsgWnd::SetShowObserver(nullptr);
    return written;
}

bool TrayMenu() {
    UseEnglish();
    DuiLib::CMenuWnd* menu = DuiLib::CMenuWnd::CreateMenu({}, "menu.xml", 0, 0);
    if (menu == nullptr) {
        return false;
    }
    Pump(300);
    const bool written = Written(menu->GetPaintManager(), "tray_menu");
    menu->Close(DuiLib::IDCANCEL);
    Pump(100);
    return written;
}

// Every control type of the UI library, from the skin's sample layout.
class SampleWindow : public DuiLib::WindowImplBase {
public:
    std::string GetWindowClassName() const override { return "SampleWnd"; }
    std::string GetSkinFile() override { return "XML/sample.xml"; }
};

bool Sample() {
    UseEnglish();
    SampleWindow wnd;
    wnd.Create({}, "sample", DuiLib::WS_POPUP | DuiLib::WS_VISIBLE, 0, 0, 0, 1000, 640);
    Pump(300);
    const bool written = Written(wnd.GetPaintManager(), "sample_window");
    wnd.Close(DuiLib::IDCANCEL);
    Pump(100);
    return written;
}

// The main window with a keyboard and mouse in a language of the list, as the
// settings window switches it.
bool MainWindowIn(uint32_t languageId, const char* name) {
    MainWindowScene scene("keyboard,mouse", 1366, 768);
    const int index = ui::LanguageIndexOf(scene.Wnd().Aux().Language().Entries(), languageId);
    DuiLib::SendMessage(scene.Hwnd(), app::kMsgLanguageChanged, static_cast<DuiLib::WPARAM>(index));
    Pump(300);
    return Written(scene.Pm(), name);
}

// The mouse pad's page, its lighting running on the picture and its
// charger's status below, in both languages on a monitor of each size.
bool PadLighting() {
    struct Shot {
        int width;
        int height;
        uint32_t language;
        const char* name;
    };
    const Shot shots[] = {
        {1366, 768, ui::kLanguageIdChinese, "pad_lighting"},
        {1920, 1080, ui::kLanguageIdChinese, "pad_lighting_144"},
        {1366, 768, ui::kLanguageIdEnglish, "pad_lighting_en"},
        {1920, 1080, ui::kLanguageIdEnglish, "pad_lighting_144_en"},
    };
    bool ok = true;
    for (const Shot& shot : shots) {
        MainWindowScene scene("pad", shot.width, shot.height);
        const int index =
            ui::LanguageIndexOf(scene.Wnd().Aux().Language().Entries(), shot.language);
        DuiLib::SendMessage(scene.Hwnd(), app::kMsgLanguageChanged,
                            static_cast<DuiLib::WPARAM>(index));
        Pump(6000);
        ok = Written(scene.Pm(), shot.name) && ok;
    }
    return ok;
}

// A game's lighting on the mouse pad ("Game_Start" 0 7, as zentor-send
// delivers it): the pad runs the game's mode, and five seconds later its own.
bool GameLighting() {
    MainWindowScene scene("pad", 1366, 768);
    Pump(1500);
    DuiLib::SendMessage(scene.Hwnd(), app::Messages().gameStart, 0, 7);
    Pump(1500);
    const bool during = Written(scene.Pm(), "game_lighting_start");
    Pump(app::CGameLighting::kDurationMs);
    return Written(scene.Pm(), "game_lighting_end") && during;
}

// The headset's four tabs (lighting, audio, voice effects, 7.1 surround) in
// both languages, its audio through the shipped library's simulated headset.
bool HeadsetTabs() {
    const std::pair<uint32_t, const char*> languages[] = {
        {ui::kLanguageIdChinese, ""},
        {ui::kLanguageIdEnglish, "_en"},
    };
    const std::pair<const char*, const char*> tabs[] = {
        {"deng_Op_tab", "headset_lighting"},
        {"6533_voice_Op_tab", "headset_audio"},
        {"magic_Op_tab", "headset_voice_effects"},
        {"Virtual7.1_Op_tab", "headset_surround"},
    };
    bool ok = true;
    for (const auto& [language, suffix] : languages) {
        MainWindowScene scene("headset", 1366, 768);
        const int index = ui::LanguageIndexOf(scene.Wnd().Aux().Language().Entries(), language);
        DuiLib::SendMessage(scene.Hwnd(), app::kMsgLanguageChanged,
                            static_cast<DuiLib::WPARAM>(index));
        Pump(1500);
        DuiLib::CUiTestDriver driver(scene.Pm());
        for (const auto& [tab, name] : tabs) {
            if (!driver.Click(tab)) {
                std::fprintf(stderr, "zentor-screens: the headset's tab %s cannot be reached\n",
                             tab);
                return false;
            }
            Pump(300);
            ok = Written(scene.Pm(), std::string(name) + suffix) && ok;
        }
    }
    return ok;
}

bool MainWindowChinese() {
    return MainWindowIn(ui::kLanguageIdChinese, "main_window_cn");
}

bool MainWindowEnglish() {
    return MainWindowIn(ui::kLanguageIdEnglish, "main_window_en");
}

// The settings window as the settings button opens it, over the main window.
bool SettingsWindow() {
    MainWindowScene scene("keyboard,mouse", 1366, 768);
    bool written = false;
    uilib::CUiApplication::RunLater(400, [&written] {
        if (DuiLib::CPaintManagerUI* pm = DuiLib::CUiTestDriver::FindShownWindow("SetWnd")) {
            written = Written(*pm, "settings_window");
            DuiLib::CUiTestDriver(*pm).Click("closebtn");
        }
    });
    // Returns once the modal window has closed.
    DuiLib::CUiTestDriver(scene.Pm()).Click("setbtn");
    return written;
}

// Both pages of the skin palette below the skin button.
bool SkinPalette() {
    MainWindowScene scene("keyboard,mouse", 1366, 768);
    DuiLib::CUiTestDriver(scene.Pm()).Click("skinbtn");
    Pump(200);
    DuiLib::CPaintManagerUI* pm = DuiLib::CUiTestDriver::FindShownWindow("UISkinFrame");
    if (pm == nullptr) {
        std::fprintf(stderr, "zentor-screens: the skin palette did not open\n");
        return false;
    }
    bool written = Written(*pm, "skin_palette");
    DuiLib::CUiTestDriver(*pm).Click("skin_color");
    Pump(100);
    written = Written(*pm, "skin_palette_colours") && written;
    scene.Wnd().Aux().CloseAll();
    return written;
}

// The colour palette dialog over the main window as a DPI stage's colour
// button opens it (owned, at the window's DPI, seven colours not offered), a
// swatch picked and kept in a collected slot.
bool PaletteDialog() {
    MainWindowScene scene("mouse", 1366, 768);
    lighting::CColorSelectWnd dialog;
    if (!dialog.Create(scene.Hwnd(), "PalletDialog", DuiLib::WS_POPUP, DuiLib::WS_EX_TOOLWINDOW, 0,
                       0, 800, 572)) {
        return false;
    }
    dialog.SetDpi(scene.Pm().GetDPI());
    dialog.SetColor(0xFF18C8FF);
    dialog.SetSevenColorAvailable(0);
    dialog.CenterWindow();
    bool written = false;
    uilib::CUiApplication::RunLater(300, [&] {
        DuiLib::CUiTestDriver driver(dialog.GetPaintManager());
        driver.Click("collect_color_option_0");
        driver.Click("color_option_13");
        driver.Click("collect_color_option_1");
        driver.Click("color_option_10");
        driver.MoveTo("color_option_4");
        Pump(100);
        written = Written(dialog.GetPaintManager(), "palette_dialog");
        driver.Click("laterbtn");
    });
    dialog.ShowModal();
    return written;
}

// The music mode of the keyboard: its background and foreground colours.
bool LightEditorMusic() {
    return LightEditor("light_editor_music", [](DuiLib::CUiTestDriver& driver) {
        return driver.SelectItem("light_combo_modeSelect", 29);
    });
}

// Custom colours: every key white, the legends clear of the keys' edges;
// then a drag over the letters, drawn while the button is still down.
bool LightEditorCustomWhite() {
    return LightEditor("light_editor_custom_white", [](DuiLib::CUiTestDriver& driver) {
        const std::string panel = "keyboard_device_key_light";
        if (!driver.SelectItem("light_combo_modeSelect", 20) ||
            !driver.SelectItem("light_combo_custommodeSelect", 3) ||
            !driver.Click("color_option_7") || !driver.Click("custom_bright_color_btn") ||
            !driver.Press(panel, DuiLib::UiPoint{106, 106})) {
            return false;
        }
        driver.MoveTo(panel, DuiLib::UiPoint{300, 160});
        return driver.MoveTo(panel, DuiLib::UiPoint{430, 212});
    });
}

// The mouse's macro tab: a macro's events, a mouse move inserted from the
// panel of mouse moves.
bool MouseMacros() {
    testing_support::WriteMacroStore(platform::DeviceDataFolder("mouse"),
                                     {{"Reload", 6}, {"Jump", 2}});
    MainWindowScene scene("mouse:receiver", 1366, 768);
    scene.English();
    DuiLib::CUiTestDriver driver(scene.Pm());
    if (!driver.Click("macro_Op_tab") || !driver.SelectItem("macro_name_list", 0) ||
        !driver.Click("macro_inset_moveleftkey_btn")) {
        std::fprintf(stderr, "zentor-screens: the mouse's macro tab did not go through\n");
        return false;
    }
    Pump(200);
    return Written(scene.Pm(), "mouse_macros");
}

// One device: the window buttons keep to the caption's right edge.
bool StripOneDevice() {
    MainWindowScene scene("keyboard", 1366, 768);
    return Written(scene.Pm(), "strip_one_device");
}

// The about window and the tray menu over a main window at 144 DPI: both
// drawn at its scale.
bool AboutAndMenuAt144() {
    MainWindowScene scene("keyboard", 1920, 1080);
    UseEnglish();
    ui::CAboutWnd about(device::DeviceModelTable().back().versionText);
    about.Create(scene.Hwnd(), "  ", DuiLib::WS_POPUP | DuiLib::WS_VISIBLE,
                 DuiLib::WS_EX_TOOLWINDOW, 0, 0, 800, 572);
    Pump(300);
    bool written = Written(about.GetPaintManager(), "about_window_144dpi");
    about.Close(DuiLib::IDCANCEL);
    Pump(100);
    DuiLib::CMenuWnd* menu = DuiLib::CMenuWnd::CreateMenu(scene.Hwnd(), "menu.xml", 0, 0);
    if (menu == nullptr) {
        return false;
    }
    Pump(300);
    written = Written(menu->GetPaintManager(), "tray_menu_144dpi") && written;
    menu->Close(DuiLib::IDCANCEL);
    Pump(100);
    return written;
}

// The tooltip of the keyboard's G2 key, drawn over the window where it shows.
bool TooltipG2() {
    MainWindowScene scene("keyboard", 1366, 768);
    scene.English();
    DuiLib::CUiTestDriver driver(scene.Pm());
    if (!driver.MoveTo("key_121")) {
        return false;
    }
    // Taken as soon as it shows: offscreen, no pointer keeps it up.
    QWidget* tip = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible()) {
            tip = widget;
        }
    }
    const std::string path = (g_out / "tooltip_g2.png").string();
    if (tip == nullptr || !scene.Pm().RenderToPng(path)) {
        std::fprintf(stderr, "zentor-screens: no tooltip over G2\n");
        return false;
    }
    QImage image(QString::fromStdString(path));
    const DuiLib::UiRect& key = driver.Find("key_121")->GetPos();
    const double scale = scene.Pm().GetScale();
    {
        QPainter painter(&image);
        painter.drawPixmap(QPoint(static_cast<int>((key.right + 4) * scale),
                                  static_cast<int>((key.bottom + 4) * scale)),
                           tip->grab());
    }
    std::printf("%s\n", path.c_str());
    return image.save(QString::fromStdString(path));
}

// A file dialog as the macro editor's import opens it: drawn once it shows,
// then cancelled. The search stops when the dialog has gone.
struct DialogShot {
    bool written = false;
    bool over = false;
};

void ShootDialog(const std::shared_ptr<DialogShot>& shot, int tries) {
    if (shot->over) {
        return;
    }
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
        if (tries > 0) {
            uilib::CUiApplication::RunLater(100, [shot, tries] { ShootDialog(shot, tries - 1); });
        }
        return;
    }
    const std::string path = (g_out / "file_dialog.png").string();
    shot->written = dialog->grab().save(QString::fromStdString(path));
    std::printf("%s\n", path.c_str());
    dialog->reject();
}

bool FileDialog() {
    auto shot = std::make_shared<DialogShot>();
    uilib::CUiApplication::RunLater(300, [shot] { ShootDialog(shot, 30); });
    std::string chosen;
    DuiLib::CFileDialog::Open("Macro Files(*.mac)", chosen);
    shot->over = true;
    if (!shot->written) {
        std::fprintf(stderr, "zentor-screens: the file dialog did not show\n");
    }
    return shot->written;
}

// A key assignment saved to the keyboard: the page says so for a while.
bool KeyAssignmentSaved() {
    return KeyAssignment("key_assignment_saved",
                         [](DuiLib::CUiTestDriver& driver, DuiLib::CPaintManagerUI&) {
                             // Play/pause of the media keys.
                             if (!driver.SelectItem("keyset_function_combo", 7) ||
                                 !driver.SelectItem("keyset_media_combo", 1)) {
                                 return false;
                             }
                             const bool clicked = driver.Click("key_butt_prosave");
                             Pump(500);
                             return clicked;
                         });
}

struct Scene {
    const char* name;
    std::function<bool()> draw;
};

const std::vector<Scene>& Scenes() {
    static const std::vector<Scene> scenes = {
        // First: after a main window has been, Qt's file dialog does not
        // show offscreen.
        {"file_dialog", FileDialog},
        {"main_window", MainWindow96},
        {"main_window_144dpi", MainWindow144},
        {"strip_two_devices", StripTwoDevices},
        {"keyboard_options_96dpi",
         [] { return KeyboardOptions(1366, 768, "keyboard_options_96dpi"); }},
        {"keyboard_options_144dpi",
         [] { return KeyboardOptions(1920, 1080, "keyboard_options_144dpi"); }},
        {"key_assignment_keyboard_key", KeyAssignmentKeyboardKey},
        {"key_assignment_macro", KeyAssignmentMacro},
        {"light_editor_static", LightEditorStatic},
        {"light_editor_wave", LightEditorWave},
        {"light_editor_custom", LightEditorCustom},
        {"macro_editor_recording", MacroEditorRecording},
        {"macro_editor_long_macro", MacroEditorLongMacro},
        {"recoil_editor", RecoilEditor},
        {"profile_selector", ProfileSelector},
        {"wireless_mouse_charging", WirelessMouseCharging},
        {"mouse_dpi", MouseDpi},
        {"mouse_lighting_and_keys", MouseLightingAndKeys},
        {"pad_lighting", PadLighting},
        {"game_lighting", GameLighting},
        {"headset_tabs", HeadsetTabs},
        {"power_status_battery", [] { return PowerStatus(62, "power_status_battery"); }},
        {"battery_10", [] { return PowerStatus(10, "battery_10"); }},
        {"battery_85", [] { return PowerStatus(85, "battery_85"); }},
        {"about_window", AboutWindow},
        {"message_box", MessageBox},
        {"tray_menu", TrayMenu},
        {"sample_window", Sample},
        {"main_window_cn", MainWindowChinese},
        {"main_window_en", MainWindowEnglish},
        {"settings_window", SettingsWindow},
        {"skin_palette", SkinPalette},
        {"palette_dialog", PaletteDialog},
        {"light_editor_music", LightEditorMusic},
        {"light_editor_custom_white", LightEditorCustomWhite},
        {"mouse_macros", MouseMacros},
        {"strip_one_device", StripOneDevice},
        {"about_and_menu_144dpi", AboutAndMenuAt144},
        {"tooltip_g2", TooltipG2},
        {"key_assignment_saved", KeyAssignmentSaved},
    };
    return scenes;
}

void LoadProgramSkin() {
    DuiLib::CPaintManagerUI::SetInstancePath(platform::ProgramFolder().string() + "/");
    DuiLib::CPaintManagerUI::SetResourcePath(platform::SkinFolder().string() + "/");
    DuiLib::CResourceManager::GetInstance().LoadResource("res.xml");
    ui::RegisterCustomControls();
    pages::RegisterPageClasses();
    app::RegisterAllMessages();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zentor-screens OUTDIR [NAME...]\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    uilib::ApplyProgramLook(application);
    g_out = argv[1];
    std::error_code error;
    fs::create_directories(g_out, error);
    std::set<std::string> wanted(argv + 2, argv + argc);
    LoadProgramSkin();
    // The main window speaks the language chosen last, else the session's:
    // the pictures are drawn in Chinese, whoever draws them.
    platform::WriteLanguageSetting(ui::kLanguageIdChinese);
    int failed = 0;
    for (const Scene& scene : Scenes()) {
        if (wanted.empty() || wanted.count(scene.name) != 0) {
            failed += scene.draw() ? 0 : 1;
        }
    }
    DuiLib::CResourceManager::GetInstance().Release();
    return failed == 0 ? 0 : 1;
}
