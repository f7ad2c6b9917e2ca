// CMusicLighting: the keyboard's music lighting, the main window's side of
// it. It starts the capture companion "AudioRecord" and watches it (worker
// slot 1), starting it again within about a second and a half when it ended;
// greets it when it announces itself (commands 0, 3, 1, then the chosen
// group's levels) and says goodbye at the end (2, 4, 5); takes its spectrum
// and group blocks into the first keyboard's session on the UI thread; keeps
// the four music groups of "AudioFile.json" and the music window that edits
// them. Everything it says to the companion is a bus broadcast, which never
// waits for the companion.
#pragma once

#include <json/json.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/MessageRouter.h"
#include "app/MusicBands.h"
#include "app/SessionRegistry.h"
#include "app/WorkerSlots.h"
#include "platform/BusFrame.h"
#include "profile/AudioGroups.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/WindowChannel.h"

namespace app {

class CMusicLighting : public IWindowFeature {
public:
    using Broadcaster = std::function<void(const std::string& name, int64_t wParam, int64_t lParam,
                                           const std::vector<uint8_t>& data)>;

    static constexpr int kRecorderSlot = 1;
    // A companion that ended is looked for and started again this often.
    static constexpr int kWatchPeriodMs = 1000;

    // The companion program and its arguments. Unset (the default, as in
    // tests of other features), no companion is started.
    struct Recorder {
        std::filesystem::path program;
        std::vector<std::string> arguments;
    };
    static void SetRecorder(Recorder recorder);
    static Recorder ProgramRecorder();  // "AudioRecord" beside the program

    CMusicLighting(DuiLib::CPaintManagerUI& pm, SessionRegistry& sessions, WorkerSlots& workers,
                   Broadcaster broadcaster);

    void RegisterRoutes(CNotifyRouter& notify, CMessageRouter& messages) override;

    // The main window's initialisation: the music groups, then the watch.
    void Start(const DuiLib::HWND& window);
    // The program's end, once the workers stopped: the goodbye commands.
    void DisconnectRecorder();

    // A bus message of the companion, on the UI thread; false when it is not
    // one.
    bool HandleBusMessage(const platform::BusMessage& message);

    // "R_light_slider", "G_light_slider", "B_light_slider" (channel 0..2).
    void SendSliderLevel(int channel, int value);
    // A profile reset: the default groups replace the user's file, and the
    // companion hears their levels.
    void ResetAudioFile();
    // "music_setting_btn": the music window, modal; confirmed, its groups
    // are kept, written and sent.
    void OpenMusicWindow();

    bool RecorderKnown() const { return m_known; }
    const profile::AudioGroups& Groups() const { return m_groups; }
    const MusicBands& Bands() const { return m_bands; }

private:
    void LoadAudioFile();
    void LoadAudioGroups();
    void SaveAudioGroups();
    void WriteAudioFile();
    void SendGroupLevels();
    void ConnectRecorder();
    void OnRecorderFailed(const std::string& problem);
    void TakeSpectrum(const std::vector<uint8_t>& data);
    void TakeGroups(const std::vector<uint8_t>& data);
    devices::DeviceSession* Keyboard();
    void Command(int64_t command, int64_t argument = 0);

    DuiLib::CPaintManagerUI& m_pm;
    SessionRegistry& m_sessions;
    WorkerSlots& m_workers;
    Broadcaster m_broadcast;
    DuiLib::HWND m_window;
    Json::Value m_document;  // the "Device" member of the user's file
    profile::AudioGroups m_groups;
    MusicBands m_bands;
    devices::DeviceSession* m_keyboard = nullptr;
    bool m_known = false;
    bool m_failureTold = false;
    bool m_musicWindowOpen = false;
};

}  // namespace app
