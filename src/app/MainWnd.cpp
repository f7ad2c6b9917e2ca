/*
 * The main window. Its constructor wires the page host, the selector strip and each feature object
 * to the shared paint manager, sessions and worker pool, then builds two routing tables: one for
 * library notifications by type and control name, and one for registered window messages. Notify
 * and HandleCustomMessage dispatch through those tables first; internal messages, timers and
 * window events then fall through a chain of switch methods. The window starts hidden, and a
 * discovery scan's end or a found device decides whether it shows or goes to the tray. Shutdown
 * runs once and stops workers and sessions before the application quits.
 */
#include "app/MainWnd.h"

#include "app/MainControls.h"
#include "app/MainWndMessages.h"
#include "app/RegisteredMessages.h"
#include "app/WorkToolQuery.h"
#include "device/DeviceList.h"
#include "device/DeviceTables.h"
#include "lighting/KeySetControlUI.h"
#include "lighting/LightControlUI.h"
#include "macro/MacroControlUI.h"
#include "macro/ShootControlUI.h"
#include "pages/KeyedDevicePage.h"
#include "pages/PageClasses.h"
#include "pages/VexmoorUSBDevice.h"
#include "platform/Trace.h"
#include "ui/DeviceOptionUI.h"
#include "ui/MpDevicePowerUI.h"
#include "ui/MsgWnd.h"
#include "ui/NamedLayout.h"
#include "ui/SkinFrame.h"
#include "ui/WindowDpi.h"
#include "uilib/ButtonUI.h"
#include "uilib/ContainerUI.h"
#include "uilib/ControlFactory.h"
#include "uilib/DialogBuilder.h"
#include "uilib/MenuWnd.h"
#include "uilib/MonitorInfo.h"
#include "uilib/OptionUI.h"
#include "uilib/ProgressUI.h"
#include "uilib/ResourceManager.h"
#include "uilib/UiApplication.h"

namespace app {
namespace {

using DuiLib::CControlUI;

// Process-wide settings read when the window starts: the tray mode chosen by SetTrayMode, and a
// desktop-input provider that is used in place of the program's own when set.
CMainWnd::TrayMode g_trayMode = CMainWnd::TrayMode::kAuto;
CMainWnd::DesktopProvider g_desktopProvider;

// The window size set while the DPI is 96, before the monitor's DPI is applied in
// FitWindowToMonitor.
constexpr int kMainWidth = 1000;
constexpr int kMainHeight = 640;
// The status control's two texts, chosen by whether m_lightControl is non-zero.
constexpr char kLightControlOnText[] = "控制灯光";
constexpr char kLightControlOffText[] = "不控制灯光";

}  // namespace

void CMainWnd::SetTrayMode(TrayMode mode) {
    g_trayMode = mode;
}

void CMainWnd::SetDesktopProvider(DesktopProvider provider) {
    g_desktopProvider = std::move(provider);
}

// The lambdas capture this and run only after construction, so SetTimer, GetWindowRect and m_dpi
// are read when they are called, not now. This means a DPI change reaches every feature that holds
// one of these callbacks.
CMainWnd::CMainWnd()
    : m_discovery(
          std::make_unique<DeviceDiscovery>(m_discoveryMessages, device::LoadProgramDeviceList())),
      m_strip(m_pm, m_pageHost, [this] { m_aux.CloseAll(); }),
      m_pageHost(m_pm, m_strip, *m_discovery, m_sessions,
                 [this](const std::string& file) { return BuildLayout(file); }),
      m_aux(*this, m_sessions),
      m_teller(m_pm),
      m_fileNotices(m_pm),
      m_keySet(m_pm, m_strip, m_teller, [this] { return m_dpi; }),
      m_light(m_pm, m_strip, m_teller),
      m_lightAudio(m_pm, m_strip),
      m_lightSync(m_pm, m_strip, m_pageHost, m_sessions, m_workers, m_teller),
      m_game(m_pm, m_strip, m_pageHost, [this](UINT id, int ms) { SetTimer(id, ms); }),
      m_sdk(
          m_sessions, [this](UINT id, int ms) { SetTimer(id, ms); },
          [this](const std::string& text) {
              ui::ShowMessage(GetHWND(), {}, text, m_dpi, false, ui::kMsgConfirmOnly);
          }),
      m_macros(
          m_pm, m_strip, m_keySet.Hook(), m_teller, [this] { return GetWindowRect(); },
          [this] { return m_dpi; }),
      m_recoil(m_pm, m_strip, m_teller, [this] { return m_dpi; }),
      m_headset(m_pm, m_strip, [this] { return m_dpi; }),
      m_mouse(m_pm, m_strip, m_aux, m_teller, m_desktop),
      m_profiles(m_pm, m_strip, m_teller, [this](UINT id, int ms) { SetTimer(id, ms); }),
      m_pageActions(m_pm, m_strip, m_pageHost, m_mouse, m_teller, m_desktop),
      m_music(m_pm, m_sessions, m_workers,
              [this](const std::string& name, int64_t wParam, int64_t lParam,
                     const std::vector<uint8_t>& data) { Broadcast(name, wParam, lParam, data); }) {
    // Routes are built last, once every feature that registers into them exists.
    m_pageHost.SetPageSetUp([this](pages::CVexmoorUSBDevice& page) { m_desktop.ShowOn(page); });
    m_profiles.SetAfterReset([this] { m_music.ResetAudioFile(); });
    BuildRoutes();
    BuildMessageRoutes();
}

CMainWnd::~CMainWnd() {
    // DestroyNow comes first so the window goes while every member still lives. The text query is
    // cleared because InitWindow registered this object with the resource manager.
    DestroyNow();
    m_workers.Shutdown();
    DuiLib::CResourceManager::GetInstance().SetTextQueryInterface(nullptr);
}

std::string CMainWnd::GetSkinFile() {
    return ui::NamedLayout("XML_MAIN", "XML/MainWnd.xml");
}

void CMainWnd::SetMonitorProvider(std::function<DuiLib::UiRect()> provider) {
    m_monitorProvider = std::move(provider);
}

void CMainWnd::DestroyNow() {
    // A null widget means no window exists, so a repeated call, or a call on a window that was
    // never made, does nothing.
    if (GetWidget() != nullptr) {
        DestroyWindow();
    }
}

void CMainWnd::Observe(const std::string& handlerName) const {
    if (m_observer) {
        m_observer(handlerName);
    }
}

void CMainWnd::InitWindow() {
    platform::Trace("InitWindow");
    auto& resources = DuiLib::CResourceManager::GetInstance();
    // This window answers text queries until the destructor clears it, and the language file is
    // loaded before the skin and tray read any texts.
    resources.SetTextQueryInterface(this);
    resources.LoadLanguage("lan_cn.xml");
    // What start-up found wrong with the user's files is told once the
    // window's loop runs.
    m_fileNotices.Start(GetHWND());
    m_aux.RestoreSkin();
    SetIcon(kAppIconResource);
    CreateTray();
}

void CMainWnd::CreateTray() {
    // The mode decides whether a tray counts. kAuto trusts whether the icon was created, and the
    // other two modes override that result.
    bool shown = m_tray.CreateTrayIcon(GetHWND(), kAppIconResource, kAppTitle, kMsgTray);
    switch (g_trayMode) {
        case TrayMode::kAuto:
            m_hasTray = shown;
            break;
        case TrayMode::kAvailable:
            m_hasTray = true;
            break;
        case TrayMode::kUnavailable:
            m_hasTray = false;
            break;
    }
    // Without a notification area the window must stay reachable: the title
    // bar's menu button then offers what the tray menu would.
    if (CControlUI* menu = m_pm.FindControl("menubtn")) {
        menu->SetVisible(!m_hasTray);
    }
    platform::TraceF("托盘图标：%s", m_hasTray ? "可用" : "不可用，关闭按钮改为最小化");
    RefreshTrayMenu();
}

// Some notification areas (StatusNotifierItem hosts) show only menus they
// build themselves, so the icon carries the items of "menu.xml" as its own
// menu, in the current language.
void CMainWnd::RefreshTrayMenu() {
    std::vector<DuiLib::CTrayIcon::MenuItem> items;
    // A private paint manager builds the menu layout only to read it. Every control with the
    // MenuElement interface gives its name and text, and the callback returns false so the whole
    // tree is visited. The root is detached and deleted before pm leaves scope. If the layout
    // fails to build, the icon gets an empty list.
    DuiLib::CPaintManagerUI pm;
    DuiLib::CDialogBuilder builder;
    if (CControlUI* root = builder.Create("menu.xml", {}, nullptr, &pm)) {
        pm.AttachDialog(root);
        root->FindControl(
            [&items](CControlUI* control) {
                if (control->GetInterface("MenuElement") != nullptr) {
                    items.push_back({control->GetName(), control->GetText()});
                }
                return false;
            },
            DuiLib::UIFIND_ALL);
        pm.DetachAndDeleteRoot();
    }
    m_tray.SetMenuItems(items);
}

void CMainWnd::OnWindowInit(TNotifyUI&, const ControlName&) {
    // The start-up announcement uses the same name as SetLightControl's, with lParam 1 for light
    // control on.
    Broadcast(kLightControlAnnounceGuid, 1, 1);
    ApplyLanguage(m_aux.StartLanguage(), false);
    m_pageHost.SetMainWindow(GetHWND());
    // The provider, when set, replaces the real monitor rectangle; only its width and height reach
    // the page host.
    const DuiLib::UiRect monitor =
        m_monitorProvider ? m_monitorProvider() : DuiLib::GetMonitorRect(*this);
    m_pageHost.SetScreenSize(monitor.Width(), monitor.Height());
    m_desktop.Use(g_desktopProvider ? g_desktopProvider()
                                    : platform::DesktopInput::ForThisProgram());
    // The pages of the mouse and the keyboard come with the first device
    // found, or once the window has first painted (MakeFirstPages).
    // Hidden until the first discovery scan has ended.
    ShowWindow(false);
    DuiLib::HWND wnd = GetHWND();
    // The discovery worker runs in its slot until stop is signalled and posts to wnd. The end of
    // its first scan arrives as the broadcast message with lParam 0.
    m_workers.Start(WorkerSlots::kDiscoverySlot, [this, wnd](platform::Event& stop) {
        m_discoveryMessages.Run(*m_discovery, stop, wnd);
    });
    m_lightSync.StartWorker();
    m_music.Start(wnd);
    m_sdk.Apply(platform::ReadLightingServerSetting());
    // The first fit waits 100 ms; the root's first windowsize notification also fits the window,
    // once.
    SetTimer(kTimerFitWindow, 100);
}

void CMainWnd::Notify(TNotifyUI& msg) {
    // A notification without a sender is routed with an empty name. Every type except timer is
    // traced together with its sender.
    std::string sender = msg.pSender != nullptr ? msg.pSender->GetName() : std::string();
    if (msg.sType != "timer") {
        platform::Trace(msg.sType);
        platform::Trace(sender);
    }
    ControlName name = SplitControlName(sender);
    if (const CNotifyRouter::Route* route = m_router.Find(msg.sType, name)) {
        Observe(route->handlerName);
        route->handler(msg, name);
    }
    // These two types end here after routing and never reach the library's default handling, while
    // the other wp click types do.
    if (msg.sType == "click_wpremove" || msg.sType == "click_wpedit") {
        return;
    }
    WindowImplBase::Notify(msg);
}

CControlUI* CMainWnd::CreateControl(const std::string& className) {
    return CreateMainControl(className,
                             [this](const std::string& file) { return BuildLayout(file); });
}

CControlUI* CMainWnd::BuildLayout(const std::string& file) {
    DuiLib::CDialogBuilder builder;
    return builder.Create(file, {}, this, &m_pm);
}

// Every text of the window comes from the language files; the window adds
// none of its own.
std::string CMainWnd::QueryControlText(const std::string&, const std::string&) {
    return {};
}

void CMainWnd::ShowAndRaise() {
    // Showing the window on request ends the start-hidden state, so later discoveries show the
    // window instead of sending it to the tray.
    m_startHidden = false;
    m_strip.UpdateNoDeviceNotice();
    m_pageActions.WindowShown(true);
    // The window is restored before it is shown, so a minimised window comes back in its normal
    // state.
    SendMessage(DuiLib::WM_SYSCOMMAND, DuiLib::SC_RESTORE);
    ShowWindow(true);
    // On top of the others for 10 ms, without holding the window's paint
    // back meanwhile.
    SetTopMost(true);
    SetTimer(kTimerEndTopMost, 10);
    // Pages made since the last activation learn the window's state too.
    GivePagesWindowFlags();
}

// The first scan's end and each device found show the window, unless the
// program started hidden and the user has not brought the window up since.
void CMainWnd::ShowForDiscovery() {
    // If the user has opened the window since start (visible and not minimised), the start-hidden
    // state ends. Otherwise, without a tray, a hidden window is shown first so that HideToTray can
    // minimise it into the taskbar.
    if (m_startHidden && IsWindowVisible() && !IsMinimized()) {
        m_startHidden = false;
    }
    if (!m_startHidden) {
        ShowAndRaise();
        return;
    }
    m_strip.UpdateNoDeviceNotice();
    if (!m_hasTray && !IsWindowVisible()) {
        ShowWindow(true);
    }
    HideToTray();
}

void CMainWnd::HideToTray() {
    if (m_hasTray) {
        // Without a tray the window is minimised instead of hidden, so its taskbar entry remains.
        ShowWindow(false);
    } else {
        SendMessage(DuiLib::WM_SYSCOMMAND, DuiLib::SC_MINIMIZE);
    }
    // A hidden window is neither active nor under the mouse, whether or not
    // the desktop says so: its pictures need no animation.
    m_active = false;
    m_mouseInside = false;
    GivePagesWindowFlags();
    m_pageActions.WindowShown(false);
}

// The window keeps its state: shown, minimised (in the taskbar, where there
// is no tray) or hidden.
void CMainWnd::FitWindowToMonitor() {
    // Visibility and the minimised state are read before any restore. Example: a visible,
    // minimised window is restored, resized, centred, shown again and then minimised again, while
    // a hidden window stays hidden.
    const bool wasVisible = IsWindowVisible();
    const bool wasMinimized = wasVisible && IsMinimized();
    if (IsMinimized()) {
        SendMessage(DuiLib::WM_SYSCOMMAND, DuiLib::SC_RESTORE);
    }
    DuiLib::UiRect monitor =
        m_monitorProvider ? m_monitorProvider() : DuiLib::GetMonitorRect(*this);
    // The window is sized to 1000 by 640 while every paint manager is at 96 DPI, and the DPI
    // chosen for the monitor's size is applied only afterwards.
    m_dpi = ui::MainWindowDpi(monitor.Width(), monitor.Height());
    DuiLib::CPaintManagerUI::SetAllDPI(96);
    SetWindowPos(0, 0, kMainWidth, kMainHeight);
    DuiLib::CPaintManagerUI::SetAllDPI(m_dpi);
    CenterWindow();
    ShowWindow(wasVisible);
    if (wasMinimized) {
        SendMessage(DuiLib::WM_SYSCOMMAND, DuiLib::SC_MINIMIZE);
    }
}

void CMainWnd::OnTrayLeftClick() {
    m_strip.UpdateNoDeviceNotice();
    m_aux.CloseAll();
    // A left click toggles the window. A shown window goes to the tray, and a hidden or minimised
    // one is shown, fitted to the monitor again and raised.
    if (IsWindowVisible() && !IsMinimized()) {
        HideToTray();
        return;
    }
    ShowWindow(true);
    FitWindowToMonitor();
    ShowAndRaise();
    m_pm.NeedUpdate();
}

void CMainWnd::OpenTrayMenu() {
    int x = 0;
    int y = 0;
    DuiLib::CMenuWnd::GetCursorPos(x, y);
    DuiLib::CMenuWnd::CreateMenu(GetHWND(), "menu.xml", x, y, this);
}

void CMainWnd::OnMenuCommand(const std::string& item) {
    if (item == "exit") {
        m_aux.CloseAll();
        Close(DuiLib::IDOK);
    } else if (item == "about_menu") {
        // The about box shows the version text of the model table's last row.
        m_aux.OpenAbout(device::DeviceModelTable().back().versionText);
    } else if (item == "setwnd_menu") {
        m_aux.OpenSettings(true);
    } else if (!m_macros.OnMenuItem(item)) {
        platform::Trace("menu item without an action: " + item);
    }
}

void CMainWnd::SetLightControl(int flag, bool broadcast) {
    // Any non-zero flag counts as 1. Requests that arrive through the lightControlRequest message
    // pass broadcast false, so they are not announced back.
    m_lightControl = flag != 0 ? 1 : 0;
    if (broadcast) {
        Broadcast(kLightControlAnnounceGuid, 1, m_lightControl);
    }
    if (CControlUI* status = m_pm.FindControl("control_light_status")) {
        status->SetText(m_lightControl != 0 ? kLightControlOnText : kLightControlOffText);
    }
    m_pageActions.GiveLightControl(m_lightControl);
}

void CMainWnd::SetPowerState(bool on) {
    m_powerOn = on;
    m_pageActions.SetPowerState(on);
}

void CMainWnd::Broadcast(const std::string& name, int64_t wParam, int64_t lParam,
                         const std::vector<uint8_t>& data) {
    // With no broadcaster set, nothing is sent.
    if (m_broadcaster) {
        m_broadcaster(name, wParam, lParam, data);
    }
}

void CMainWnd::AnswerWorkToolQuery() {
    Broadcast(kWorkToolName, 0, kWorkToolDataKind, BuildWorkToolBlock());
}

CMainWnd::LRESULT CMainWnd::OnDestroy(UINT, WPARAM, LPARAM, bool& handled) {
    platform::Trace("退出测试");
    Shutdown();
    handled = true;
    return 0;
}

void CMainWnd::Shutdown() {
    // m_shutDown makes this run only once, whichever path reaches it first.
    if (m_shutDown) {
        return;
    }
    m_shutDown = true;
    m_fileNotices.Stop();
    // The window is hidden and the workers are stopped before the recorder, the devices and the
    // tray icon, and the application loop quits last.
    ShowWindow(false);
    m_workers.Shutdown();
    m_music.DisconnectRecorder();
    // Devices other programs drove get their own lighting back first.
    m_sdk.Stop();
    // The devices' transfers and lighting end before the pages that show
    // them go with the window.
    m_sessions.StopAll();
    m_tray.DeleteTrayIcon();
    uilib::CUiApplication::Quit(0);
}

// Routed window-level operations.

void CMainWnd::OnRootWindowSize(TNotifyUI&, const ControlName&) {
    // Only the root's first size notification fits the window; later resizes do not refit it.
    if (m_firstRootSize) {
        m_firstRootSize = false;
        FitWindowToMonitor();
    }
}

void CMainWnd::OnCloseButton(TNotifyUI&, const ControlName&) {
    m_aux.CloseAll();
    HideToTray();
}

void CMainWnd::OnNoDeviceOk(TNotifyUI&, const ControlName&) {
    HideToTray();
}

void CMainWnd::OnLightControlToggle(TNotifyUI&, const ControlName&) {
    SetLightControl(m_lightControl != 0 ? 0 : 1, true);
}

void CMainWnd::OnMinimizeButton(TNotifyUI&, const ControlName&) {
    SendMessage(DuiLib::WM_SYSCOMMAND, DuiLib::SC_MINIMIZE);
}

void CMainWnd::OnMaximizeButton(TNotifyUI&, const ControlName&) {
    SendMessage(DuiLib::WM_SYSCOMMAND, DuiLib::SC_MAXIMIZE);
}

void CMainWnd::OnRestoreButton(TNotifyUI&, const ControlName&) {
    SendMessage(DuiLib::WM_SYSCOMMAND, DuiLib::SC_RESTORE);
}

void CMainWnd::OnMenuButton(TNotifyUI& msg, const ControlName&) {
    int x = 0;
    int y = 0;
    DuiLib::CMenuWnd::GetCursorPos(x, y);
    if (msg.pSender != nullptr && GetWidget() != nullptr) {
        DuiLib::UiRect window = GetWindowRect();
        const DuiLib::UiRect& button = msg.pSender->GetPos();
        // When a sender exists, the menu opens at the button's bottom-left corner: button
        // coordinates pass through ScaleValue and are added to the window's origin. Example: with
        // a window at (200,100), a button left of 900 and bottom of 30, and a scale of 1.5, the
        // menu opens at (1550,145).
        x = window.left + m_pm.ScaleValue(button.left);
        y = window.top + m_pm.ScaleValue(button.bottom);
    }
    DuiLib::CMenuWnd::CreateMenu(GetHWND(), "menu.xml", x, y, this);
}

void CMainWnd::OnSkinButton(TNotifyUI&, const ControlName&) {
    m_aux.OpenSkinFrame();
}

void CMainWnd::OnSettingsButton(TNotifyUI&, const ControlName&) {
    m_aux.OpenSettings(false);
}

void CMainWnd::OnAudioColorSlider(TNotifyUI& msg, const ControlName& name) {
    auto* slider = dynamic_cast<DuiLib::CProgressUI*>(msg.pSender);
    if (slider == nullptr || name.full.empty()) {
        return;
    }
    // The slider name's first letter picks the channel: R is 0, G is 1 and any other letter is 2.
    // The label updated is that letter plus _light_label, so G_light_slider at 128 sets
    // G_light_label to "G 128".
    char channel = name.full[0];
    m_music.SendSliderLevel(channel == 'R' ? 0 : channel == 'G' ? 1 : 2, slider->GetValue());
    std::string label = std::string(1, channel) + "_light_label";
    if (CControlUI* text = m_pm.FindControl(label)) {
        text->SetText(std::string(1, channel) + " " + std::to_string(slider->GetValue()));
    }
}

void CMainWnd::OnNoAction(TNotifyUI&, const ControlName&) {}

// The window's own controls; every feature registers its own.
void CMainWnd::Route(const std::string& type, CNotifyRouter::Match match,
                     const std::vector<std::string>& keys, const std::string& handlerName,
                     Handler handler) {
    // The member pointer is wrapped in a lambda bound to this and registered under each of the
    // keys.
    m_router.AddAll(
        type, match, keys, handlerName,
        [this, handler](TNotifyUI& msg, const ControlName& name) { (this->*handler)(msg, name); });
}

// #handler turns the member's name into the handler name that Observe reports.
#define ROUTE(handler, type, match, ...) \
    Route(type, match, {__VA_ARGS__}, #handler, &CMainWnd::handler)

void CMainWnd::BuildRoutes() {
    using Match = CNotifyRouter::Match;
    ROUTE(OnWindowInit, "windowinit", Match::kAnySender, "");
    ROUTE(OnRootWindowSize, "windowsize", Match::kName, "root");
    ROUTE(OnNoAction, "itemclick", Match::kAnySender, "");
    ROUTE(OnNoAction, "textchanged", Match::kAnySender, "");
    // These no-op routes give all four wp click types a route, and Notify still passes click_wpadd
    // and click_wpselect on to the library.
    for (const char* type : {"click_wpremove", "click_wpedit", "click_wpadd", "click_wpselect"}) {
        ROUTE(OnNoAction, type, Match::kAnySender, "");
    }
    ROUTE(OnCloseButton, "click", Match::kName, "closebtn");
    ROUTE(OnNoDeviceOk, "click", Match::kName, "nodevice_ok_btn");
    ROUTE(OnLightControlToggle, "click", Match::kName, "control_light_status");
    ROUTE(OnMinimizeButton, "click", Match::kName, "minbtn");
    ROUTE(OnMaximizeButton, "click", Match::kName, "maxbtn");
    ROUTE(OnRestoreButton, "click", Match::kName, "restorebtn");
    ROUTE(OnSkinButton, "click", Match::kName, "skinbtn");
    ROUTE(OnSettingsButton, "click", Match::kName, "setbtn");
    ROUTE(OnMenuButton, "click", Match::kName, "menubtn");
    ROUTE(OnDeviceSelectorScroll, "click", Match::kName, "device_select_prev",
          "device_select_next");
    ROUTE(OnDeviceSelected, "selectchanged", Match::kName, "device_select");
    ROUTE(OnDeviceNameClicked, "click", Match::kName, "device_select_name");
    ROUTE(OnAudioColorSlider, "valuechanged", Match::kName, "R_light_slider", "G_light_slider",
          "B_light_slider");
    // The features register after the window's own routes, into both the notification table and
    // the message table.
    for (IWindowFeature* feature : std::initializer_list<IWindowFeature*>{
             &m_keySet, &m_light, &m_lightAudio, &m_lightSync, &m_game, &m_sdk, &m_macros,
             &m_recoil, &m_headset, &m_mouse, &m_profiles, &m_pageActions, &m_music}) {
        feature->RegisterRoutes(m_router, m_messages);
    }
}

#undef ROUTE

// Messages of the window itself; the features' come with their routes.
void CMainWnd::BuildMessageRoutes() {
    const RegisteredMessages& numbers = Messages();
    // lParam 0: the discovery worker's first scan ended; 1: a second start.
    m_messages.Add(numbers.broadcast, "ShowAndRaise", [this](WPARAM, LPARAM l) {
        if (l == 0) {
            ShowForDiscovery();
            // The mouse's and the keyboard's pages, unless a device found
            // made them: once a window that is seen has painted, at once
            // otherwise.
            if (IsWindowVisible() && !IsMinimized()) {
                m_pm.AfterNextPaint([this] { MakeFirstPages(); });
            } else {
                MakeFirstPages();
            }
        } else {
            ShowAndRaise();
        }
    });
    m_messages.Add(numbers.lightControlRequest, "SetLightControl", [this](WPARAM w, LPARAM l) {
        // Only w equal to 1 with l equal to 0 or 1 is accepted; any other request is ignored.
        if (w == 1 && (l == 0 || l == 1)) {
            SetLightControl(static_cast<int>(l), false);
        }
    });
    m_messages.Add(numbers.workToolQuery, "AnswerWorkToolQuery",
                   [this](WPARAM, LPARAM) { AnswerWorkToolQuery(); });
}

bool CMainWnd::HandleRegisteredMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    const MessageRoute* route = m_messages.Find(msg);
    if (route == nullptr) {
        return false;
    }
    if (msg == Messages().hookKeyMsMacro) {
        platform::Trace("WM_HOOK_KEY_MSMACRO");
    }
    Observe(route->handlerName);
    route->handler(wParam, lParam);
    return true;
}

CMainWnd::LRESULT CMainWnd::HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam,
                                                bool& handled) {
    handled = false;
    // Power events are handled whatever the current power state, and they always return 1.
    if (msg == WM_POWERBROADCAST) {
        if (wParam == PBT_APMRESUMEAUTOMATIC) {
            platform::Trace("系统恢复");
            SetPowerState(true);
        } else if (wParam == PBT_APMSUSPEND) {
            platform::Trace("系统挂起");
            SetPowerState(false);
        }
        handled = true;
        return 1;
    }
    // While the system sleeps, hook, game and internal messages are dropped;
    // closing and destroying the window still reach the library.
    if (!m_powerOn) {
        // WM_MENUCOMMAND's wParam is taken as a heap MenuCmd and freed here, dropping the command.
        // Every other message stays unhandled so the library sees it.
        if (msg == DuiLib::WM_MENUCOMMAND) {
            delete reinterpret_cast<DuiLib::MenuCmd*>(wParam);
            handled = true;
        }
        return 0;
    }
    // Registered messages are tried before the internal ones.
    if (HandleRegisteredMessage(msg, wParam, lParam)) {
        handled = true;
        return 0;
    }
    return HandleInternalMessage(msg, wParam, lParam, handled);
}

CMainWnd::LRESULT CMainWnd::HandleInternalMessage(UINT msg, WPARAM wParam, LPARAM lParam,
                                                  bool& handled) {
    handled = true;
    switch (msg) {
        case kMsgTray:
            // Left button up toggles the window. Right button up opens the menu from a 10 ms timer
            // rather than inside the tray message.
            if (lParam == static_cast<LPARAM>(DuiLib::WM_LBUTTONUP)) {
                Observe("OnTrayLeftClick");
                OnTrayLeftClick();
            } else if (lParam == static_cast<LPARAM>(DuiLib::WM_RBUTTONUP) &&
                       !m_tray.HasOwnMenu()) {
                // An icon with its own menu has shown it already.
                SetTimer(kTimerTrayMenu, 10);
            }
            return 0;
        case kMsgHookControl:
            if (wParam == 0 || wParam == 1) {
                m_keySet.SetCapture(wParam == 1, GetHWND());
            }
            return 0;
        case kMsgMenuCommand: {
            // The unique_ptr takes the MenuCmd from wParam and frees it on every path; a null
            // pointer is skipped.
            std::unique_ptr<DuiLib::MenuCmd> command(reinterpret_cast<DuiLib::MenuCmd*>(wParam));
            if (command) {
                Observe("menu:" + command->szName);
                OnMenuCommand(command->szName);
            }
            return 0;
        }
        case kMsgDpiTrace:
            platform::Trace("界面 DPI 1发生变化");
            return 0;
        case kMsgShowSettingProgress:
            if (DuiLib::CControlUI* progress = m_pm.FindControl("setting_progress")) {
                progress->SetVisible(true);
            }
            return 0;
        case kMsgLanguageChanged:
            ApplyLanguage(static_cast<int>(wParam), true);
            return 0;
        case ui::kMsgChooseSkinImage:
            m_aux.ChooseSkinImage();
            return 0;
        case kMsgDeviceFound:
            HandleDeviceFound(wParam);
            return 0;
        case kMsgDeviceLost:
            HandleDeviceLost(wParam);
            return 0;
        case kMsgAccessNotice:
            ShowAccessNotice();
            return 0;
        case kMsgFileNotice:
            m_fileNotices.ShowPending();
            return 0;
        case kMsgOpenSettings:
            m_aux.OpenSettings(true);
            return 0;
        case kMsgNothingToUpdate:
            if (DuiLib::CControlUI* button = m_pm.FindControl("setbtn")) {
                // An empty foreground image clears the settings button's image.
                button->SetForeImage("");
            }
            return 0;
        case kMsgIgnored3330:
            return 0;
        case kMsgSelectorEntry:
            // A non-zero lParam becomes true.
            m_strip.OnSelectorEntry(static_cast<int>(wParam), lParam != 0);
            return 0;
        case DuiLib::WM_TIMER:
            OnTimer(static_cast<UINT>(wParam));
            return 0;
        default:
            // Any message not listed here goes on to the window events, which set handled back to
            // false for anything they do not know.
            return HandleWindowEvent(msg, wParam, lParam, handled);
    }
}

// Activation, the mouse entering and leaving, and DPI and display changes.
CMainWnd::LRESULT CMainWnd::HandleWindowEvent(UINT msg, WPARAM wParam, LPARAM lParam,
                                              bool& handled) {
    handled = true;
    switch (msg) {
        case WM_ACTIVATE:
            // Both flags follow wParam, so deactivating the window also counts the mouse as gone.
            m_active = wParam != 0;
            m_mouseInside = wParam != 0;
            GivePagesWindowFlags();
            return 0;
        case WM_MOUSEHOVER:
            platform::Trace("鼠标移入");
            m_mouseInside = true;
            GivePagesWindowFlags();
            return 0;
        case WM_MOUSELEAVE:
            platform::Trace("鼠标移出");
            m_mouseInside = false;
            GivePagesWindowFlags();
            return 0;
        case WM_DPICHANGED: {
            ui::TakeDpiChange(*this, wParam, lParam, "MAIN_WND DPI SET ERROR");
            CenterWindow();
            platform::Trace("界面 DPI 发生变化");
            return 0;
        }
        case WM_DISPLAYCHANGE:
            platform::Trace("显示器分辨率发生变化");
            m_displayChanged = true;
            FitWindowToMonitor();
            return 0;
        default:
            handled = false;
            return 0;
    }
}

void CMainWnd::OnTimer(UINT id) {
    // Every timer is one-shot: it is killed before dispatch. The window's own timers are matched
    // first, and any other id goes to the feature timers in the message table, called with 0, 0.
    KillTimer(id);
    switch (id) {
        case kTimerFitWindow:
            Observe("FitWindowToMonitor");
            FitWindowToMonitor();
            m_pm.NeedUpdate();
            return;
        case kTimerTrayMenu:
            OpenTrayMenu();
            return;
        case kTimerEndTopMost:
            SetTopMost(false);
            return;
        default:
            break;
    }
    if (const MessageRoute* route = m_messages.FindTimer(id)) {
        Observe(route->handlerName);
        route->handler(0, 0);
    }
}
void CMainWnd::ShowAccessNotice() {
    std::string text;
    // The box is shown only when discovery hands over a notice text.
    if (m_discovery->TakeAccessNotice(text)) {
        ui::ShowMessage(GetHWND(), {}, text, m_dpi, false, ui::kMsgConfirmOnly);
    }
}

void CMainWnd::HandleDeviceFound(WPARAM index) {
    // An index beyond the discovery's device list is ignored.
    if (index >= m_discovery->Devices().size()) {
        return;
    }
    Observe("OnDeviceFound");
    m_pageHost.OnFound(index);
    ShowForDiscovery();
}

void CMainWnd::HandleDeviceLost(WPARAM index) {
    if (index >= m_discovery->Devices().size()) {
        return;
    }
    Observe("OnDeviceLost");
    m_pageHost.OnLost(index);
    // The macro check runs after the page host has handled the loss.
    m_macros.AfterDeviceLost();
}

// The name beside an entry's picture chooses the entry as the picture does.
void CMainWnd::OnDeviceNameClicked(TNotifyUI& msg, const ControlName&) {
    auto* entry = dynamic_cast<ui::CDeviceOptionUI*>(msg.pSender->GetParent());
    if (DuiLib::COptionUI* picture = entry != nullptr ? entry->SelectButton() : nullptr) {
        picture->Activate();
    }
}

void CMainWnd::OnDeviceSelected(TNotifyUI&, const ControlName&) {
    m_strip.OnDeviceSelected();
    m_pageActions.ShowSelectedBusy();
}

void CMainWnd::OnDeviceSelectorScroll(TNotifyUI&, const ControlName& name) {
    // Any sender other than device_select_next scrolls backwards.
    m_strip.Scroll(name.full == "device_select_next");
}

// The pages of the mouse and the keyboard, made after the window's start
// when no device brought them: they learn the window's state as pages made
// before it would have.
void CMainWnd::MakeFirstPages() {
    // When CreateFirstPages returns false, for example because a found device already made the
    // pages, nothing else happens.
    if (!m_pageHost.CreateFirstPages()) {
        return;
    }
    m_pageActions.WindowShown(IsWindowVisible() && !IsMinimized());
    if (m_lightControl == 0) {
        m_pageActions.GiveLightControl(m_lightControl);
    }
    GivePagesWindowFlags();
}

void CMainWnd::GivePagesWindowFlags() {
    // Sessions count the window as active when it is either active or under the mouse.
    const bool active = m_active || m_mouseInside;
    m_sessions.ForEach(
        [active](devices::DeviceSession& session) { session.SetWindowActive(active); });
    m_strip.ShowFrames();
}

void CMainWnd::ApplyLanguage(int index, bool chosen) {
    // When the aux windows refuse the language, neither the tray menu nor the pages are refreshed.
    if (!m_aux.ApplyLanguage(index, chosen)) {
        return;
    }
    RefreshTrayMenu();
    // The keyboard and mouse pages set some texts themselves; a page whose
    // device has not answered yet sets them at its first contact.
    m_pageHost.ForEachPage([](pages::CVexmoorUSBDevice& page) {
        if (auto* keyed = dynamic_cast<pages::CKeyedDevicePage*>(&page)) {
            keyed->ShowTextsAgain();
        }
    });
}

}  // namespace app
