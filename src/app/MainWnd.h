// CMainWnd: the program's main window and the hub of its UI. It hosts the
// main layout, creates the program's controls by class name, routes every
// notification of its layout and every registered message to the feature
// that registered it, handles the program's internal messages, keeps the
// tray icon, the worker slots and the session registry, and closes to the
// tray. Each feature (the lighting editor, the key editor, the macro editor,
// the mouse page, ...) is a class of its own that registers its routes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AuxWindows.h"
#include "app/DesktopSettings.h"
#include "app/DeviceDiscovery.h"
#include "app/DiscoveryMessages.h"
#include "app/FileNoticeTeller.h"
#include "app/GameLighting.h"
#include "app/HeadsetActions.h"
#include "app/KeySetActions.h"
#include "app/LightActions.h"
#include "app/LightAudioActions.h"
#include "app/LightSync.h"
#include "app/MacroActions.h"
#include "app/MainWndMessages.h"
#include "app/MessageRouter.h"
#include "app/MouseActions.h"
#include "app/MusicLighting.h"
#include "app/NotifyRouter.h"
#include "app/OutcomeTeller.h"
#include "app/PageActions.h"
#include "app/PageHost.h"
#include "app/ProfileActions.h"
#include "app/RecoilActions.h"
#include "app/SdkServer.h"
#include "app/SelectorStrip.h"
#include "app/SessionRegistry.h"
#include "app/WorkerSlots.h"
#include "uilib/TrayIcon.h"
#include "uilib/WindowImplBase.h"

namespace app {

class CMainWnd : public DuiLib::WindowImplBase, public DuiLib::IQueryControlText {
public:
    using LRESULT = DuiLib::LRESULT;
    using UINT = DuiLib::UINT;
    using WPARAM = DuiLib::WPARAM;
    using LPARAM = DuiLib::LPARAM;
    using TNotifyUI = DuiLib::TNotifyUI;
    // Sends a registered message to the companion programs (the bus broadcast).
    using Broadcaster = std::function<void(const std::string& name, int64_t wParam, int64_t lParam,
                                           const std::vector<uint8_t>& data)>;
    // Tells tests which named operation a notification or message reached.
    using Observer = std::function<void(const std::string& handlerName)>;

    // Whether the window may rely on a notification area. kAuto asks the
    // system; the others stand in for a desktop with or without one.
    enum class TrayMode { kAuto, kAvailable, kUnavailable };
    static void SetTrayMode(TrayMode mode);
    // Started with the desktop session ("--hidden"): what discovery finds
    // leaves the window in the tray (minimised without one) until the user
    // brings it up.
    void SetStartHidden(bool hidden) { m_startHidden = hidden; }
    // The desktop whose key repeat and pointer windows created from now on
    // set; an empty function: the desktop the program runs on.
    using DesktopProvider = std::function<platform::DesktopInput()>;
    static void SetDesktopProvider(DesktopProvider provider);

    CMainWnd();
    ~CMainWnd() override;

    std::string GetWindowClassName() const override { return "MainWnd"; }
    unsigned GetClassStyle() const override { return 8; }  // double clicks
    std::string GetSkinFile() override;
    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    DuiLib::CControlUI* CreateControl(const std::string& className) override;
    LRESULT HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT OnDestroy(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;
    std::string QueryControlText(const std::string& key, const std::string& type) override;

    // Destroys the window now when it still exists (the program's end after
    // a termination signal); workers are stopped as on "exit".
    void DestroyNow();

    void SetBroadcaster(Broadcaster broadcaster) { m_broadcaster = std::move(broadcaster); }
    void SetObserver(Observer observer) { m_observer = std::move(observer); }
    // The monitor the window fits itself to; the system's by default.
    void SetMonitorProvider(std::function<DuiLib::UiRect()> provider);

    const CNotifyRouter& Router() const { return m_router; }
    const CMessageRouter& MessageRoutes() const { return m_messages; }
    WorkerSlots& Workers() { return m_workers; }
    DuiLib::CTrayIcon& Tray() { return m_tray; }
    bool HasTray() const { return m_hasTray; }
    bool PowerOn() const { return m_powerOn; }
    int LightControl() const { return m_lightControl; }
    bool IsActive() const { return m_active; }
    bool IsMouseInside() const { return m_mouseInside; }
    int ChosenDpi() const { return m_dpi; }
    bool IsAboutOpen() const { return m_aux.IsAboutOpen(); }
    CAuxWindows& Aux() { return m_aux; }

    // The discovery worker and its device list (touch the list only while the
    // worker is stopped or inside the found/lost handlers).
    DeviceDiscovery& Discovery() { return *m_discovery; }
    CSelectorStrip& Strip() { return m_strip; }
    CPageHost& Pages() { return m_pageHost; }
    SessionRegistry& Sessions() { return m_sessions; }
    CLightSync& LightSync() { return m_lightSync; }
    CGameLighting& GameLighting() { return m_game; }
    CMusicLighting& Music() { return m_music; }
    CSdkServer& SdkServer() { return m_sdk; }

private:
    using Handler = void (CMainWnd::*)(TNotifyUI& msg, const ControlName& name);

    void BuildRoutes();
    void BuildMessageRoutes();
    void Route(const std::string& type, CNotifyRouter::Match match,
               const std::vector<std::string>& keys, const std::string& handlerName,
               Handler handler);
    void Observe(const std::string& handlerName) const;
    bool HandleRegisteredMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleInternalMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT HandleWindowEvent(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled);
    void OnTimer(UINT id);
    void OnMenuCommand(const std::string& item);

    // Window operations.
    void CreateTray();
    void RefreshTrayMenu();
    void ShowAndRaise();
    void ShowForDiscovery();
    void HideToTray();
    void FitWindowToMonitor();
    void OnTrayLeftClick();
    void OpenTrayMenu();
    void SetLightControl(int flag, bool broadcast);
    void SetPowerState(bool on);
    void Shutdown();
    void Broadcast(const std::string& name, int64_t wParam, int64_t lParam,
                   const std::vector<uint8_t>& data = {});
    void AnswerWorkToolQuery();
    DuiLib::CControlUI* BuildLayout(const std::string& file);
    void ApplyLanguage(int index, bool chosen);
    void MakeFirstPages();
    // A page animates its picture only while the window is active or the
    // mouse is over it; a hidden or background window costs no repaints.
    void GivePagesWindowFlags();
    void HandleDeviceFound(WPARAM index);
    void HandleDeviceLost(WPARAM index);
    void ShowAccessNotice();

    // Routed window-level operations.
    void OnWindowInit(TNotifyUI&, const ControlName&);
    void OnRootWindowSize(TNotifyUI&, const ControlName&);
    void OnCloseButton(TNotifyUI&, const ControlName&);
    void OnNoDeviceOk(TNotifyUI&, const ControlName&);
    void OnLightControlToggle(TNotifyUI&, const ControlName&);
    void OnMinimizeButton(TNotifyUI&, const ControlName&);
    void OnMaximizeButton(TNotifyUI&, const ControlName&);
    void OnRestoreButton(TNotifyUI&, const ControlName&);
    void OnMenuButton(TNotifyUI&, const ControlName&);
    void OnSkinButton(TNotifyUI&, const ControlName&);
    void OnSettingsButton(TNotifyUI&, const ControlName&);
    void OnDeviceSelectorScroll(TNotifyUI&, const ControlName&);
    void OnDeviceSelected(TNotifyUI&, const ControlName&);
    void OnDeviceNameClicked(TNotifyUI&, const ControlName&);
    void OnAudioColorSlider(TNotifyUI&, const ControlName&);
    void OnNoAction(TNotifyUI&, const ControlName&);

    // The sessions outlive the pages that show them and every feature.
    SessionRegistry m_sessions;
    CDiscoveryMessages m_discoveryMessages;
    std::unique_ptr<DeviceDiscovery> m_discovery;
    CSelectorStrip m_strip;
    CPageHost m_pageHost;
    CAuxWindows m_aux;
    COutcomeTeller m_teller;
    CDesktopSettings m_desktop;
    CFileNoticeTeller m_fileNotices;
    CKeySetActions m_keySet;
    CLightActions m_light;
    CLightAudioActions m_lightAudio;
    CLightSync m_lightSync;
    CGameLighting m_game;
    CSdkServer m_sdk;
    CMacroActions m_macros;
    CRecoilActions m_recoil;
    CHeadsetActions m_headset;
    CMouseActions m_mouse;
    CProfileActions m_profiles;
    CPageActions m_pageActions;
    CMusicLighting m_music;
    CNotifyRouter m_router;
    CMessageRouter m_messages;
    WorkerSlots m_workers;
    DuiLib::CTrayIcon m_tray;
    Broadcaster m_broadcaster;
    Observer m_observer;
    std::function<DuiLib::UiRect()> m_monitorProvider;
    bool m_hasTray = false;
    bool m_startHidden = false;
    bool m_powerOn = true;
    int m_lightControl = 1;
    bool m_active = false;
    bool m_mouseInside = false;
    bool m_firstRootSize = true;
    bool m_displayChanged = false;
    bool m_shutDown = false;
    int m_dpi = 96;
};

}  // namespace app
