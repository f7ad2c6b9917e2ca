// CVexmoorUSBDevice: the device page base. A page is the device's container
// in the main window, built from the device's layout, with the picture whose
// key and light buttons it binds and the editors it carries; it is a view
// over the device's session (devices/DeviceSession), which owns everything
// about the device itself. The page shows the session's state, forwards
// what the user edits to it, and hears of the session's changes on any of
// its threads, handing them to the UI thread.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "devices/DeviceSession.h"
#include "pages/PagePicture.h"
#include "pages/PageTypes.h"
#include "uilib/HorizontalLayoutUI.h"
#include "uilib/WindowChannel.h"

namespace DuiLib {
class CTabLayoutUI;
}  // namespace DuiLib

namespace pages {

class CVexmoorUSBDevice : public DuiLib::CHorizontalLayoutUI,
                          public DuiLib::INotifyUI,
                          public devices::ISessionObserver {
public:
    // The notification a page raises when its device becomes busy or idle.
    static constexpr const char* kBusyNotification = "devicebusy";

    CVexmoorUSBDevice();
    ~CVexmoorUSBDevice() override;

    std::string GetClass() const override { return "VexmoorUSBDevice"; }
    void* GetInterface(const std::string& name) override;
    void Notify(DuiLib::TNotifyUI&) override {}

    // Set-up, in the order discovery calls them: the manager, the layout
    // file, the main window, the picture's counts, the session the page
    // shows, the power control, then InitPage.
    void AttachManager(DuiLib::CPaintManagerUI* manager);
    void SetPageXml(const std::string& file) { m_pageXml = file; }
    const std::string& GetPageXml() const { return m_pageXml; }
    void SetMainWindow(DuiLib::HWND wnd) { m_mainWnd = std::move(wnd); }
    void SetKeyButtonCount(int count);
    void SetLedCount(int count);
    // The session lives longer than the page; the page observes it.
    void AttachSession(devices::DeviceSession& session);
    devices::DeviceSession& Session() { return *m_session; }
    const devices::DeviceSession& Session() const { return *m_session; }
    bool HasSession() const { return m_session != nullptr; }
    void SetPowerControl(DuiLib::CControlUI* control);
    DuiLib::CControlUI* GetPowerControl() const { return m_powerControl; }
    void SetSelectorEntry(DuiLib::CControlUI* entry) { m_selectorEntry = entry; }
    DuiLib::CControlUI* GetSelectorEntry() const { return m_selectorEntry; }

    // The session's kind and table row (0 and -1 without a session).
    int GetDeviceKind() const;
    int GetDeviceTableIndex() const;
    // The picture's key and light buttons.
    const PagePicture& Picture() const { return m_picture; }
    // The last PushFrame found the picture's lights as they were (or did nothing).
    bool FrameStill() const { return m_still; }
    // Runs done on the UI thread with the outcome of a device operation of
    // the session (the outcome arrives on the session's transfer thread).
    devices::DoneCallback OnUi(std::function<void(const devices::CommandOutcome&)> done);
    // Runs call on the UI thread, after what waits there now.
    void RunOnUi(std::function<void()> call);

    // A wireless device that stopped answering (asleep or out of reach): the
    // page stays, shown read-only under a veil that says why, until it
    // answers again. Whatever the user was typing is taken first.
    void SetAsleep(bool asleep);
    bool Asleep() const { return m_veil != nullptr && m_veil->IsVisible(); }
    void SetPos(const DuiLib::UiRect& rc, bool needInvalidate = true) override;

    // Binds the picture and the editors the layout has.
    virtual void InitPage();
    // Shows the session's settings in the page's controls.
    virtual void RefreshUi() {}
    // Shows the frame on the picture's light buttons, repainting those that
    // changed; the session's lighting worker streams it.
    virtual void PushFrame();
    virtual void SelectFunctionPanel(int code);
    virtual int GetFunctionPanel() { return m_functionPanel; }
    virtual void SelectKey(int index) { m_currentKey = index; }
    int SelectedKey() const { return m_currentKey; }
    // Whether the desktop's own settings the page shows (the keyboard's key
    // repeat, the mouse's pointer) can be set where the program runs.
    virtual void ShowDesktopSettings(bool /*available*/) {}

    // devices::ISessionObserver, from any thread.
    void OnSessionRefresh() override;
    void OnFollowSelectedKey() override;
    void OnFitPicture() override;
    void OnCustomGroup(int group) override;
    void OnFrameReady() override;
    void OnStatus(const std::array<uint8_t, 6>& status) override;
    void OnBusyChanged() override;

protected:
    // Forgets the picture and the frame of its LEDs.
    void ClearPicture();
    // On the UI thread: the picture fits the device's layout; a new key list
    // is followed by the key editor.
    virtual void FitPicture() {}
    virtual void FollowSelectedKey() {}
    // Sets the picture's lights from the session's frame (frame lock held),
    // repainting those that changed while the picture is shown; true when
    // any changed.
    virtual bool ShowLights();
    // The lighting editor's sections follow the device's kind and modes.
    void SetUpLightEditor(DuiLib::CControlUI* editor);

    devices::DeviceSession* m_session = nullptr;
    DuiLib::CControlUI* m_lightEditor = nullptr;
    DuiLib::CControlUI* m_selectorEntry = nullptr;
    DuiLib::CControlUI* m_powerControl = nullptr;
    DuiLib::CTabLayoutUI* m_functionTab = nullptr;
    DuiLib::CTabLayoutUI* m_keyFunctionTab = nullptr;
    std::string m_pageXml;
    DuiLib::HWND m_mainWnd;
    int m_currentKey = -1;
    int m_functionPanel = 1;
    PagePicture m_picture;
    // The veil over an asleep device's page (a child of the page).
    DuiLib::CControlUI* m_veil = nullptr;

private:
    struct UiCalls {
        std::mutex mutex;
        std::deque<std::function<void()>> calls;
    };
    void DrainUiCalls();
    // Runs call on the UI thread once while a call of the same flag waits.
    void RunOnUiOnce(std::atomic<bool>& waiting, std::function<void()> call);

    std::shared_ptr<DuiLib::CWindowChannel> m_channel = std::make_shared<DuiLib::CWindowChannel>();
    std::shared_ptr<UiCalls> m_uiCalls = std::make_shared<UiCalls>();
    std::atomic<bool> m_refreshWaiting{false};
    std::atomic<bool> m_followWaiting{false};
    std::atomic<bool> m_fitWaiting{false};
    // The frame of the previous push, to tell whether anything changed.
    std::array<devices::LedColor, devices::kMaxLedCount + 1> m_pushed{};
    bool m_still = false;
};

}  // namespace pages
