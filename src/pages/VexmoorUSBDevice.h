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
#include "devices/DeviceFolders.h"
#include "pages/DevicePageOperations.h"
#include "pages/PageEventReaders.h"
#include "pages/PagePicture.h"
#include "pages/PageState.h"
#include "pages/PageTypes.h"
#include "profile/ProfileRecords.h"
#include "uilib/HorizontalLayoutUI.h"

namespace DuiLib {
class CTabLayoutUI;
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

    // While set (by the main window), the keyboard and mouse do not poll.
    void SetStatusHold(int flag) { m_statusHold = flag; }
    int GetStatusHold() const { return m_statusHold; }

    void SetStreaming(int flag);
    int GetStreaming() const { return m_frame.streaming; }
    void SetWindowActive(int flag);
    int GetWindowActive() const { return m_frame.windowActive; }
    // The last PushFrame found the picture's lights as they were (or did nothing).
    bool FrameStill() const { return m_frame.still; }
    // Whether the picture is on screen (set by the selector entry): only then
    // is the UI thread told of new frames.
    void SetPictureShown(bool shown);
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
    const devices::DeviceFolders& Folders() const { return m_folders; }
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

    // Operations that need the base's state (others: DevicePageOperations).
    virtual void InitPage();
    // Shows the frame on the picture's light buttons, repainting those that
    // changed; the lighting worker streams it (PushFrame while none runs).
    virtual void PushFrame();
    virtual void SetLedColor(int index, LedColor color);
    virtual LedColor GetLedColor(int index);
    virtual void LoadNameLists();
    virtual void SetSpareMap(const std::map<int, int>& map) { m_spareMap = map; }
    virtual void SelectFunctionPanel(int code);
    virtual int GetFunctionPanel() { return m_functionPanel; }
    virtual void SetModelIndex(int index) { m_modelIndex = index; }
    virtual int GetModelIndex() { return m_modelIndex; }
    virtual void SetLightSettings(uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4);
    // Settings the worker and picture show while a slider is dragged only.
    void PreviewLightSettings(const LightSettings& settings);
    virtual void SetAudioLight(int a, int b, int c);
    virtual void GetAudioLight(int& a, int& b, int& c);
    virtual void SelectKey(int index) { m_currentKey = index; }
    // The audio capture's band levels and group values, for the audio modes.
    void OnAudioSpectrum(const int* levels, int n) override;
    void SetAudioGroups(const int* values, int n) override;
    // What the lighting engine and its worker did so far.
    LightCounters LightStats();

protected:
    // Forgets the picture and the frame of its LEDs.
    void ClearPicture();
    // Stops the lighting worker, then the event readers. Every page class
    // calls it from its own destructor, while its overrides still exist.
    void StopWorkers();
    // The lighting worker's passes since its last wake-up, with the frame lock
    // held: runs the engine; returns the milliseconds until the next wake-up.
    virtual int LightPass(int passes, uint64_t nowMs);
    // Whether the device gets the frame, and the frame as it gets it (bytes
    // in buffer); both with the frame lock held.
    virtual bool WantsStream();
    virtual int FillStreamBuffer(std::array<uint8_t, 512>& buffer);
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
    // Sets the picture's lights from the frame (frame lock held), repainting
    // those that changed while the picture is shown; true when any changed.
    virtual bool ShowLights();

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
    PageLighting m_lighting;
    PageNames m_names;
    LightSettings m_lightSettings{};
    int m_statusHold = 0;
    int m_hasPowerStatus = 0;
    device::DeviceIdentity m_deviceRecord;
    int m_modelIndex = 0;
    int m_audioLight[3] = {0, 0, 0};

private:
    DuiLib::LRESULT OnPageMessage(DuiLib::UINT msg, DuiLib::WPARAM wParam, DuiLib::LPARAM lParam);
    friend class PageLightLoop;

    PageWorkers m_workers;
    PageEventReaders m_events{m_workers.channel};
    devices::DeviceFolders m_folders;
};

}  // namespace pages
