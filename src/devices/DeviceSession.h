// DeviceSession: one device as the program drives it, with no window. It owns
// the device's link, its LED frame and the lighting worker that computes and
// streams it, the readers of the device's notifications, the device's profile
// data and the queue of its configuration transfers. The page in the main
// window is a view over it; the features that span devices reach it through
// the session registry.
//
// Threads. The caller's thread (the UI thread in the program) changes the
// session's state and its profile file, and posts device operations; it never
// waits for the device. The operations run in order on the session's transfer
// thread, which reads the state under the state lock, talks to the device
// without holding it, and takes what the device answered under it again.
// Locks are taken state first, then frame (SessionLighting::lock), then the
// link's locks; the state and frame locks are never held during a transfer.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "device/DeviceLink.h"
#include "device/DeviceTables.h"
#include "devices/DeviceEventReaders.h"
#include "devices/DeviceFolders.h"
#include "devices/DeviceResult.h"
#include "devices/SessionObserver.h"
#include "devices/SessionState.h"
#include "devices/TransferQueue.h"
#include "profile/CBasicProfiledata.h"

namespace devices {

class DeviceSession {
public:
    static constexpr int kLightWorkerStopMs = 1000;
    static constexpr int kStatusBytes = 6;
    using Status = std::array<uint8_t, kStatusBytes>;

    // A session of the kind's class: keyboard, mouse, mouse pad, headset, or
    // the plain session of another kind.
    static std::unique_ptr<DeviceSession> Create(int kind);
    explicit DeviceSession(int kind);
    virtual ~DeviceSession();
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    // Set-up, before the device is first contacted.
    int Kind() const { return m_kind; }
    void SetDeviceRecord(const device::DeviceIdentity& record);
    device::DeviceIdentity DeviceRecord() const;
    void SetDeviceTableIndex(int index) { m_tableIndex = index; }
    int DeviceTableIndex() const { return m_tableIndex; }
    void SetDeviceFolderName(const std::string& name);
    // Other roots than the program's folders (tools and tests run without them).
    void SetDataRoots(const std::filesystem::path& defaultData,
                      const std::filesystem::path& userData);
    const DeviceFolders& Folders() const { return m_folders; }
    void SetLightConfigName(const std::string& name);
    // Selects the model's entry in the light mode definitions.
    virtual void SetModelIndex(int index);
    int ModelIndex() const { return m_modelIndex; }
    void SetLedCount(int count);
    int LedCount();
    void SetHasPowerStatus(bool flag) { m_hasPowerStatus = flag; }
    bool HasPowerStatus() const { return m_hasPowerStatus; }
    // The current profile's identifier (its file's base name).
    void SetProfileName(const std::string& name);
    std::string ProfileName() const;
    std::filesystem::path ProfilePath() const;
    std::filesystem::path LightConfigPath() const;
    // The screen size in pixels, measured at start (the mouse's block carries it).
    virtual void SetScreenSize(int, int) {}

    device::DeviceLink& Link() { return m_link; }
    bool IsOpen() const { return m_link.IsOpen(); }
    bool IsWireless() const { return m_link.IsWireless(); }

    // Who is told of changes (nullptr: nobody). Returns once no call to the
    // previous observer runs any more.
    void SetObserver(ISessionObserver* observer);

    // The profile and the names the editors list, on the caller's thread.
    // LoadProfile takes the current profile's file into the session (made
    // from the default profile when missing); ResetProfile gives it the
    // default content and saves it. Save writes the profile file (false when
    // it could not be written; the file then stays as it was, and the user
    // is told through platform/FileNotices.h). ProfileUsable is false while
    // the profile file is there but cannot be read (nothing is kept then).
    virtual void LoadProfile();
    virtual void ResetProfile();
    bool Save();
    bool ProfileUsable() const;
    void LoadNameLists();
    SessionNames Names() const;

    // Lighting. SetLighting is the user's lighting: kept in the profile
    // document (saved by Save), run by the engine and written by Commit.
    // PreviewLighting only shows (a slider being dragged). A temporary
    // lighting (game events, lighting in step, music) runs and is written
    // instead of the user's until cleared, and never reaches the profile.
    profile::LightInfo Lighting() const;
    virtual void SetLighting(const profile::LightInfo& light);
    void PreviewLighting(const profile::LightInfo& light);
    void SetTemporaryLighting(const profile::LightInfo& light);
    void ClearTemporaryLighting();
    bool HasTemporaryLighting() const;
    profile::AudioLightInfo AudioLighting() const;
    virtual void SetAudioLighting(const profile::AudioLightInfo& audio);
    // How many changes the user made to the settings the device holds. A
    // read of the device's settings that began before one of them does not
    // take the device's values over it: the change is written after the read.
    uint64_t Edits() const { return m_edits.load(); }
    // While set, the lighting in step writes the frame; the worker computes none.
    void SetSync(bool sync);
    bool IsSync() const { return m_lighting.sync.load(); }
    // While set, another lighting program gives the frame (SetFrame): the
    // worker computes none and streams what it is given, the keyboard's too.
    void SetHostFrame(bool on);
    bool IsHostFrame() const { return m_lighting.hostFrame.load(); }

    // The LED frame. Readers of LEDs() hold FrameLock().
    std::unique_lock<std::mutex> FrameLock() {
        return std::unique_lock<std::mutex>(m_lighting.lock);
    }
    const std::vector<LedColor>& LEDs() const { return m_lighting.leds; }
    void SetLedColor(int index, LedColor color);
    // Every LED of the frame in one colour, under one lock (the lighting in
    // step); the worker is woken to stream it when the frame changed.
    void FillFrame(LedColor color);
    // The frame's first LEDs in the colours given, under one lock; the
    // worker streams the newest frame it finds, so frames given faster than
    // the device takes them are skipped, never queued.
    void SetFrame(const std::vector<LedColor>& colours);
    LedColor GetLedColor(int index);
    // The picture's part: whether it is on screen (only then the observer
    // hears of frames), whether the window is active, and that it took the
    // frame it was told of.
    void SetPictureShown(bool shown);
    bool PictureShown() const { return m_lighting.pictureShown.load(); }
    void SetWindowActive(bool active);
    bool WindowActive() const { return m_lighting.windowActive.load() != 0; }
    void FrameTaken() { m_lighting.frameTold = false; }
    // After the picture showed the frame: a frame the device has not got
    // goes out (from the worker, or queued while none runs).
    void FrameShown();
    // While 0, nothing is streamed (the program does not drive the lighting,
    // or the system sleeps). A keyboard whose streaming comes back on is told
    // that the host drives its lights again.
    void SetStreaming(int flag);
    int Streaming() const { return m_lighting.streaming.load(); }
    void OnAudioSpectrum(const int* levels, int n);
    void SetAudioGroups(const int* values, int n);
    LightCounters LightStats();

    // Workers: the lighting worker and the readers of the notification
    // interfaces (slot 0 the cable's, 1 the receiver's).
    void StartLightWorker();
    platform::WorkerThread::StopOutcome StopLightWorker();
    bool IsLightWorkerRunning() const { return m_lighting.worker.Running(); }
    bool OpenEventInterface(int slot, const std::string& path);
    platform::WorkerThread::StopOutcome CloseEventInterface(int slot);
    const DeviceEventReaders& EventReaders() const { return m_events; }
    // Ends the session's threads: transfers, lighting worker, readers.
    void StopWorkers();

    // Device operations, queued. Each returns at once; done (optional) gets
    // the outcome on the transfer thread.
    //   FirstContact: over the receiver, whether the device answers
    //     (kUnreachable when not); then the device's tables, the profile and
    //     the settings, and the lighting worker starts.
    //   Sync: the device said it changed: its settings read again.
    //   PollStatus: the status block (to the observer); nothing while held.
    //   CheckPresence: kDone when the receiver reaches the device.
    //   Commit: the settings as they are now (the lighting shown, the
    //     device's own settings) written to the device.
    //   SwitchProfile: profileName becomes the current profile at once
    //     (loaded, shown); its settings, macros and keys are then written.
    //   AwaitReceiver: asks the receiver until it reaches the device (at
    //     most 26 times, 50 ms apart), then first contact.
    Ticket FirstContact(DoneCallback done = {});
    Ticket Sync(DoneCallback done = {});
    Ticket PollStatus(DoneCallback done = {});
    Ticket CheckPresence(DoneCallback done = {});
    Ticket Commit(DoneCallback done = {});
    Ticket SwitchProfile(const std::string& profileName, DoneCallback done = {});
    Ticket AwaitReceiver(DoneCallback done = {});
    // Whether the last first contact with the device succeeded (and it did
    // not go away since): its tables, profile and settings are known.
    bool Contacted() const { return m_contacted.load(); }
    // The device went away: every operation still waiting ends with kGone.
    void DeviceGone();
    // Whether operations the user waits for are queued or running.
    bool Busy() const { return m_queue.Busy(); }
    TransferQueue& Queue() { return m_queue; }
    // The status block last read (battery, power state, wireless); false
    // before the first read.
    bool LastStatus(Status* status) const;
    // While set, the keyboard and mouse do not poll their status.
    void SetStatusHold(bool hold) { m_statusHold = hold; }
    bool StatusHold() const { return m_statusHold.load(); }

protected:
    void NoteEdit() { ++m_edits; }
    bool EditedSince(uint64_t edits) const { return m_edits.load() != edits; }

    // Each kind's profile data, created by its constructor.
    void SetProfileData(std::unique_ptr<profile::CBasicProfiledata> data);
    profile::CBasicProfiledata& ProfileData() { return *m_profileData; }

    // The state lock: the profile data, the names and each kind's settings.
    std::unique_lock<std::recursive_mutex> StateLock() const {
        return std::unique_lock<std::recursive_mutex>(m_stateMutex);
    }

    // The tell-the-observer helper: runs call with the observer, if any.
    template <typename Call>
    void Tell(Call call) {
        std::lock_guard<std::mutex> lock(m_observerMutex);
        if (m_observer != nullptr) {
            call(*m_observer);
        }
    }

    // The profile's lighting and what goes with it into the running state
    // (state lock held): the user's lighting, the regions and the effect
    // sequence; each kind adds its own settings.
    virtual void ApplyProfile();
    // A new mode starts its effect from the beginning (state lock held).
    virtual void PrepareMode();
    // Whether the lighting taken from the profile restarts its mode.
    virtual bool ModeRestarts(const profile::LightInfo& before, const profile::LightInfo& now);
    // The lighting the device runs and is written: the temporary one, if set.
    profile::LightInfo ShownLighting() const;
    // Sets the user's lighting (state lock held); with intoProfile, the
    // profile document takes it too.
    void TakeLighting(const profile::LightInfo& light, bool intoProfile = false);
    // The lighting the engine runs and the device is written, a new frame.
    void RunLighting(const profile::LightInfo& light);
    // A kind's own limits on the lighting a profile gives.
    virtual void HoldLighting(profile::LightInfo&) {}
    // A mode the page can show (state lock held): mode when the mode list
    // shows it, otherwise fallback when the list shows that, otherwise the
    // first mode it shows. A device may run an effect of its own that the
    // list hides; the page never shows a mode the user cannot pick.
    uint8_t ListedMode(uint8_t mode, uint8_t fallback) const;

    // The operations' bodies, on the transfer thread.
    // edits: Edits() when the operation was asked for; what the user changed
    // after that is newer than what the device answers.
    virtual CommandOutcome RunFirstContact(platform::Event& stop, uint64_t edits);
    virtual CommandOutcome RunSync(platform::Event& stop, uint64_t edits);
    // The device's settings into the state and the profile (saved), unless
    // the user changed them since edits; a link result code. Kinds that
    // read settings give their own.
    virtual int ReadSettings(uint64_t) { return device::kResultSuccess; }
    // The end of a first contact: the profile (unless the user changed it
    // since edits: then it is the newest there is), the mode list the
    // settings are decoded with, the settings read; the observer told and
    // the lighting worker started. The settings read's result.
    int TakeProfileAndSettings(uint64_t edits);
    virtual CommandOutcome RunCommit();
    virtual CommandOutcome RunWriteProfile();
    CommandOutcome RunStatusPoll();
    // The status is read only when not held and when the receiver reports
    // the device present (always by cable); the pad and headset read it always.
    virtual bool PollsStatusNow();
    // The profile's local part of a switch (caller's thread).
    virtual void TakeSwitchedProfile();

    // The lighting worker's pass over the engine (frame lock held): returns
    // the milliseconds until it is due again.
    virtual int LightPass(int passes, uint64_t nowMs);
    // Whether the device gets the frame, and the frame as it gets it; both
    // with the frame lock held.
    virtual bool WantsStream();
    virtual int FillStreamBuffer(std::array<uint8_t, 512>& buffer);
    // A notification code above 0x0402, on the reader's thread.
    virtual void OnDeviceCode(int /*slot*/, int /*code*/) {}
    // Whether a notification code means the device changed its settings
    // (0x0401 and 0x0402 unless a kind says otherwise), and how long after
    // it they are read again (further news of the same change is taken
    // along meanwhile).
    virtual bool SyncsOnCode(int code) const;
    virtual int SyncDelayMs() const;

    // Posts a job to the queue with the trace name and merge key given.
    Ticket PostJob(const std::string& name, std::function<CommandOutcome(platform::Event&)> run,
                   DoneCallback done, bool shown, bool merge = true);

    device::DeviceLink m_link;
    SessionLighting m_lighting;
    int m_kind = 0;

private:
    friend class SessionLightLoop;
    void OnEvent(int slot, int code);
    // The stream of a frame the device has not got, without a worker.
    void StreamFromQueue();

    mutable std::recursive_mutex m_stateMutex;
    std::mutex m_observerMutex;
    ISessionObserver* m_observer = nullptr;
    std::unique_ptr<profile::CBasicProfiledata> m_profileData;
    device::DeviceIdentity m_record;
    int m_tableIndex = -1;
    int m_modelIndex = 0;
    bool m_hasPowerStatus = false;
    std::atomic<bool> m_statusHold{false};
    mutable std::mutex m_statusMutex;
    bool m_hasStatus = false;
    Status m_lastStatus{};
    std::atomic<uint64_t> m_edits{0};
    std::atomic<bool> m_contacted{false};
    std::string m_profileName;
    std::string m_lightConfigName;
    DeviceFolders m_folders;
    SessionNames m_names;
    profile::LightInfo m_light{};
    profile::AudioLightInfo m_audio{};
    bool m_temporary = false;
    profile::LightInfo m_temporaryLight{};
    DeviceEventReaders m_events;
    TransferQueue m_queue;
};

}  // namespace devices
