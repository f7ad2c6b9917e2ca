// CVexmoorUSBDevice: the device page base. A page is at once the device's
// container in the main window (built from the device's layout, with the
// picture whose key and light buttons it binds) and the owner of the device's
// command channel, its lighting frame and its worker threads. The main window,
// discovery and the selector entry drive every page through the virtual
// operations below without knowing its kind; most device operations are empty
// here and filled in by the four page classes.
#pragma once

#include <json/json.h>

#include <array>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "device/DeviceLink.h"
#include "device/DeviceTables.h"
#include "pages/DevicePageOperations.h"
#include "pages/PageEventReaders.h"
#include "pages/PageFolders.h"
#include "pages/PagePicture.h"
#include "pages/PageState.h"
#include "pages/PageTypes.h"
#include "profile/ProfileRecords.h"
#include "uilib/HorizontalLayoutUI.h"

namespace DuiLib {
class CTabLayoutUI;
class CContainerUI;
}  // namespace DuiLib

namespace pages {

class CVexmoorUSBDevice : public DuiLib::CHorizontalLayoutUI,
                          public DuiLib::INotifyUI,
                          public DevicePageOperations {
public:
    using LightSettings = profile::LightInfo;

    static constexpr int kLightWorkerStopMs = 1000;
    CVexmoorUSBDevice();
    ~CVexmoorUSBDevice() override;

    std::string GetClass() const override { return "VexmoorUSBDevice"; }
    void* GetInterface(const std::string& name) override;
    void Notify(DuiLib::TNotifyUI&) override {}

    // Set-up, in the order discovery calls them (see Setup()).
    void AttachManager(DuiLib::CPaintManagerUI* manager);
    void SetPageXml(const std::string& file) { m_pageXml = file; }
    void SetMainWindow(DuiLib::HWND wnd) { m_mainWnd = std::move(wnd); }
    void SetKeyButtonCount(int count);
    void SetLedCount(int count);
    void SetDeviceTableIndex(int index) { m_deviceTableIndex = index; }
    void SetHasPowerStatus(int flag);
    void SetCurrentProfileName(const std::string& name) { m_profileName = name; }
    const std::string& GetCurrentProfileName() const { return m_profileName; }
    void SetDeviceFolderName(const std::string& name) { m_folders.SetDeviceFolder(name); }
    void SetPowerControl(DuiLib::CControlUI* control);
    DuiLib::CControlUI* GetPowerControl() const { return m_powerControl; }
    void SetDeviceRecord(const device::DeviceIdentity& record);
    const device::DeviceIdentity& GetDeviceRecord() const { return m_deviceRecord; }
    void SetLightConfigName(const std::string& name) { m_lightConfigName = name; }

    // While set (by the main window), the keyboard and mouse do not poll
    // their status.
    void SetStatusHold(int flag) { m_statusHold = flag; }
    int GetStatusHold() const { return m_statusHold; }

    void SetStreaming(int flag);
    int GetStreaming() const { return m_frame.streaming; }
    void SetWindowActive(int flag) { m_frame.windowActive = flag; }
    int GetWindowActive() const { return m_frame.windowActive; }
    // True when the last PushFrame found the frame and the picture's lights as
    // they were (or streaming was off): nothing new to show or to stream.
    bool FrameStill() const { return m_frame.still; }
    void SetSelectorEntry(DuiLib::CControlUI* entry) { m_selectorEntry = entry; }
    DuiLib::CControlUI* GetSelectorEntry() const { return m_selectorEntry; }
    int GetDeviceKind() const { return m_deviceKind; }
    int GetDeviceTableIndex() const { return m_deviceTableIndex; }
    // The picture's key and light buttons, and the names the editors list.
    const PagePicture& Picture() const { return m_picture; }
    const PageNames& Names() const { return m_names; }
    device::DeviceLink& Link() { return m_link; }
    const LightSettings& GetLightSettingsRecord() const { return m_lightSettings; }

    // Data folders and files of the page. The folders are the program's
    // unless other roots are given (tools and tests run without them).
    void SetDataRoots(const std::filesystem::path& defaultData,
                      const std::filesystem::path& userData);
    const PageFolders& Folders() const { return m_folders; }
    // The current profile's file and the light configuration, in the user's
    // folder for the device.
    std::filesystem::path ProfilePath() const;
    std::filesystem::path LightConfigPath() const;

    // The lighting worker and the device event readers.
    void StartLightWorker();
    platform::WorkerThread::StopOutcome StopLightWorker();
    bool IsLightWorkerRunning() const { return m_workers.light.Running(); }
    // Opens the event interface of a slot on path and (re)starts its reader.
    bool OpenEventInterface(int slot, const std::string& path);
    platform::WorkerThread::StopOutcome CloseEventInterface(int slot);
    const PageEventReaders& EventReaders() const { return m_events; }

    // The operations of every page that need the base's state (the others are
    // in DevicePageOperations).
    virtual void InitPage();
    virtual void FrameBreathe();
    virtual void FrameBreathePalette();
    virtual void FrameStatic();
    virtual void FrameSpectrum();
    virtual void FrameBlink();
    virtual void FrameBlinkPalette();
    virtual void FrameOff();
    virtual void PushFrame();
    virtual void SetLedColor(int index, LedColor color);
    virtual LedColor GetLedColor(int index);
    virtual void LoadNameLists();
    virtual void SetSpareMap(const std::map<int, int>& map) { m_spareMap = map; }
    virtual void DecayKey(int key, int kind);
    virtual void ClearKeyState();
    virtual void SelectFunctionPanel(int code);
    virtual int GetFunctionPanel() { return m_functionPanel; }
    virtual void SetModelIndex(int index) { m_modelIndex = index; }
    virtual int GetModelIndex() { return m_modelIndex; }
    virtual void SetLightSettings(uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4);
    virtual void SetAudioLight(int a, int b, int c);
    virtual void GetAudioLight(int& a, int& b, int& c);
    virtual void SelectKey(int index) { m_currentKey = index; }

    // Key state kept for the keyboard's reactive effects.
    uint8_t KeyIntensity(int key) const;
    void SetKeyIntensity(int key, uint8_t value);

protected:
    // Forgets the picture and the frame of its LEDs.
    void ClearPicture();
    // Stops the lighting worker, then the event readers. Every page class
    // calls it from its own destructor, while its overrides still exist.
    void StopWorkers();
    // One pass of the lighting worker: computes the next frame when due and
    // returns the number of ticks until the following one.
    virtual int LightPass(uint32_t& passes);
    // Called on the UI thread with a device event code above 0x0402.
    virtual void OnDeviceCode(int, int) {}
    void RequestSyncFromDevice();
    // Reads the device's 6-byte status block and hands it to the power
    // control, byte 3 replaced by the link's wireless flag (1 on the receiver).
    void ReadPowerStatus();
    // The keyboard's and mouse's forms: the status is read only when not held
    // and when the receiver reports the device present (always by cable).
    void PollStatusWhenPresent();
    int WirelessDeviceOnline();

    // The frame lock: the worker's generators and every reader of the frame hold it.
    std::unique_lock<std::mutex> LockFrame() { return std::unique_lock<std::mutex>(m_frame.lock); }
    // With the frame lock held, once PushFrame has read the frame and set the
    // picture's lights: notes whether anything changed since the last push.
    void NoteFramePushed(bool lightsChanged);

    device::DeviceLink m_link;
    DuiLib::CControlUI* m_lightEditor = nullptr;
    DuiLib::CControlUI* m_selectorEntry = nullptr;
    DuiLib::CControlUI* m_powerControl = nullptr;
    DuiLib::CTabLayoutUI* m_functionTab = nullptr;
    DuiLib::CTabLayoutUI* m_keyFunctionTab = nullptr;
    std::string m_pageXml;
    DuiLib::HWND m_mainWnd;
    std::string m_profileName;
    std::string m_lightConfigName;
    int m_deviceKind = 0;
    int m_secondKind = 0;
    int m_deviceTableIndex = -1;
    int m_currentKey = -1;
    int m_functionPanel = 1;
    PagePicture m_picture;
    std::map<int, int> m_spareMap;
    PageFrame m_frame;
    EffectState m_effect;
    PageNames m_names;
    LightSettings m_lightSettings{};
    int m_statusHold = 0;
    int m_hasPowerStatus = 0;
    device::DeviceIdentity m_deviceRecord;
    int m_modelIndex = 0;
    int m_audioLight[3] = {0, 0, 0};

private:
    DuiLib::LRESULT OnPageMessage(DuiLib::UINT msg, DuiLib::WPARAM wParam, DuiLib::LPARAM lParam);

    PageWorkers m_workers;
    PageEventReaders m_events{m_workers.channel};
    PageFolders m_folders;
};

}  // namespace pages
