// CDeviceOptionUI: one entry of the device selector strip. It shows the
// device kind's picture and name, switches the page tab and the power status
// tab when chosen, and runs its device's periodic work on its own timers: the
// first contact with a newly found device, the lighting frames, the status
// polling and, behind a 2.4 GHz receiver, the presence check that hides and
// shows the entry (message 3331 to the main window). The device's session
// does the transfers on its own thread; the entry acts on their outcomes.
#pragma once

#include <string>

#include "pages/PageTypes.h"
#include "uilib/HorizontalLayoutUI.h"

namespace DuiLib {
class COptionUI;
}
namespace pages {
class CVexmoorUSBDevice;
}

namespace ui {

class CDeviceOptionUI : public DuiLib::CHorizontalLayoutUI, public pages::IPageFrameView {
public:
    static constexpr DuiLib::UINT kTimerFrame = 1000;
    static constexpr DuiLib::UINT kTimerFirstContact = 1001;
    static constexpr DuiLib::UINT kTimerStatus = 1005;
    static constexpr DuiLib::UINT kTimerPresence = 1007;
    static constexpr DuiLib::UINT kMsgSelectorEntry = 3331;
    // Frame timer periods. By cable the page's lighting worker tells of every
    // new frame (ShowNewFrame) and streams it itself; the timer only runs
    // until the worker does. Behind a receiver the picture follows at the
    // receiver's pace.
    static constexpr int kFirstFrameMs = 5;
    static constexpr int kFrameMs = 100;
    static constexpr int kWirelessFrameMs = 500;
    // The first contact with a newly found device waits this long.
    static constexpr int kFirstContactMs = 500;

    std::string GetClass() const override { return "DeviceOption"; }
    void* GetInterface(const std::string& name) override;
    void DoEvent(DuiLib::TEventUI& event) override;
    bool Activate() override;

    void SetKind(int kind, int role);
    int GetKind() const { return m_kind; }
    int GetRole() const { return m_role; }
    // The four pictures in use: normal, selected, synchro normal, synchro selected.
    const std::string& Picture(int which) const { return m_pictures[which]; }

    void SetSynchroVisible(bool visible);
    void SetSynchro(bool synchro);
    bool IsSynchro() const;
    void SetSelected(bool selected);
    bool IsSelected() const;
    void BindTab(const std::string& tabName, int index);
    std::string GetTabName() const;
    int GetTabIndex() const;
    void SetPowerBinding(const char* containerName, int index);
    const std::string& GetPowerContainer() const { return m_powerContainer; }
    int GetPowerIndex() const { return m_powerIndex; }
    void SetGroup(const std::string& group);
    void SetKindName(const std::string& name);
    void SetPage(pages::CVexmoorUSBDevice* page);
    pages::CVexmoorUSBDevice* GetPage() const { return m_page; }
    void SetPicture(DuiLib::CControlUI* picture) { m_picture = picture; }
    // The page's has-power-status flag (the page row's), which decides the
    // status polling.
    void SetHasPowerStatus(bool flag) { m_hasPowerStatus = flag; }

    void SetVisible(bool visible = true) override;
    bool IsShown() const { return m_shown; }
    bool IsAsleep() const { return m_asleep; }
    void StartTimers();
    void SetPresenceTimer(int ms);

    DuiLib::COptionUI* SelectButton() const;
    // The page's lighting worker has a new frame for the picture.
    void ShowNewFrame() override;

private:
    DuiLib::CControlUI* Child(const char* name) const;
    void ApplyPictures(bool synchro);
    void OnTimer(DuiLib::UINT id);
    void Arm(DuiLib::UINT id, int ms);
    void TellMainWindow(DuiLib::LPARAM shown);
    bool Wireless() const;
    bool LinkOpen() const;
    // First contact: over the receiver only once the device answers there.
    void ContactDevice();
    void AfterPresenceAtContact(bool present);
    void StartFirstContact();
    void AfterPresenceCheck(bool present);
    // A device that answered once and stops answering behind its receiver
    // keeps its entry and page, marked asleep, until it answers again.
    void SetAsleep(bool asleep);
    // Shows the page's frame on the picture (and pushes it).
    void ShowFrame(bool fromTimer);

    pages::CVexmoorUSBDevice* m_page = nullptr;
    DuiLib::CControlUI* m_picture = nullptr;
    int m_kind = 0;
    int m_role = 0;
    std::string m_pictures[4] = {
        "common/device_ico/unknow_device_normal.png",
        "common/device_ico/unknow_device_selected.png",
        "common/device_ico/unknow_device_synchro_normal.png",
        "common/device_ico/unknow_device_synchro_selected.png",
    };
    std::string m_powerContainer;
    int m_powerIndex = -1;
    bool m_shown = true;
    bool m_hasPowerStatus = false;
    bool m_pictureShown = false;
    // The device answered its first contact; it is asleep now.
    bool m_contacted = false;
    bool m_asleep = false;
    // The session's edits when it fell asleep.
    uint64_t m_editsAtSleep = 0;
    uint32_t m_nameColour = 0;
};

}  // namespace ui
