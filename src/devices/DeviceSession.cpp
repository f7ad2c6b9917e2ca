/*
 * Holds one device's session: profile data, lighting, name lists and folders, guarded by the state
 * lock, plus the lighting frame that is shared through the frame lock and the wake event. Device
 * work is posted as named jobs through PostJob, and each job body gets the queue's stop event. The
 * event readers call OnEvent on their own threads, and OnEvent turns a settings or reset code into
 * a Sync job. Observers hear of changes through Tell. The Run* bodies here are what a plain
 * session does for a kind without its own class.
 */
#include "devices/DeviceSession.h"

#include <algorithm>

#include "devices/HeadsetSession.h"
#include "devices/KeyboardMacros.h"
#include "devices/KeyboardSession.h"
#include "devices/KeyboardSettings.h"
#include "devices/MouseSession.h"
#include "devices/PadSession.h"
#include "devices/TransferShapes.h"
#include "platform/FileNotices.h"
#include "platform/Trace.h"
#include "profile/JsonAccess.h"
#include "profile/JsonFile.h"

namespace devices {
namespace {

// The profile used while no profile list names one.
constexpr const char* kFallbackProfileName = "profile1";
// The device's news that it changed is read after this pause, in which
// further news of the same change is taken along.
constexpr int kSyncDelayMs = 50;

// Collects the "LightName" of each element of a JSON array, in array order.
std::vector<std::string> NamesOf(const Json::Value& array) {
    std::vector<std::string> names;
    for (Json::ArrayIndex i = 0; i < array.size(); ++i) {
        names.push_back(profile::StringOf(profile::MemberOf(array[i], "LightName")));
    }
    return names;
}

// The profile keeps lighting as four words, so the settings are packed by ToWords before they are
// written.
void StoreLightInfo(profile::CBasicProfiledata& data, const profile::LightInfo& light) {
    const profile::LightWords words = profile::ToWords(light);
    data.WriteLightInfo(words.w1, words.w2, words.w3, words.w4);
}

}  // namespace

// A kind without its own session class gets a plain DeviceSession, which keeps the kind number it
// was given.
std::unique_ptr<DeviceSession> DeviceSession::Create(int kind) {
    switch (kind) {
        case kDeviceKeyboard:
            return std::make_unique<KeyboardSession>();
        case kDeviceMouse:
            return std::make_unique<MouseSession>();
        case kDeviceMousePad:
            return std::make_unique<PadSession>();
        case kDeviceHeadset:
            return std::make_unique<HeadsetSession>();
        default:
            return std::make_unique<DeviceSession>(kind);
    }
}

DeviceSession::DeviceSession(int kind)
    : m_kind(kind),
      m_profileData(std::make_unique<profile::CBasicProfiledata>()),
      m_events([this](int slot, int code) { OnEvent(slot, code); }) {
    m_lighting.engine.SetKind(kind);
    // The busy flag is ignored; observers only hear that the busy state changed and read it
    // themselves.
    m_queue.SetBusyListener([this](bool) { Tell([](ISessionObserver& o) { o.OnBusyChanged(); }); });
}

DeviceSession::~DeviceSession() {
    StopWorkers();
}

// A transfer waiting for the device ends at once: the session is ending.
void DeviceSession::StopWorkers() {
    // Slots are interrupted first so that a transfer waiting on the device returns; the queue and
    // the workers can then be stopped without waiting out a read or write.
    m_link.InterruptSlots();
    m_queue.Stop();
    StopLightWorker();
    m_events.CloseAll();
}

void DeviceSession::SetProfileData(std::unique_ptr<profile::CBasicProfiledata> data) {
    auto lock = StateLock();
    m_profileData = std::move(data);
}

void DeviceSession::SetDeviceRecord(const device::DeviceIdentity& record) {
    auto lock = StateLock();
    m_record = record;
    m_kind = record.kind;
}

device::DeviceIdentity DeviceSession::DeviceRecord() const {
    auto lock = StateLock();
    return m_record;
}

void DeviceSession::SetDeviceFolderName(const std::string& name) {
    auto lock = StateLock();
    m_folders.SetDeviceFolder(name);
}

void DeviceSession::SetDataRoots(const std::filesystem::path& defaultData,
                                 const std::filesystem::path& userData) {
    auto lock = StateLock();
    m_folders.SetRoots(defaultData, userData);
}

void DeviceSession::SetLightConfigName(const std::string& name) {
    auto lock = StateLock();
    m_lightConfigName = name;
}

void DeviceSession::SetModelIndex(int index) {
    auto lock = StateLock();
    m_modelIndex = index;
}

void DeviceSession::SetLedCount(int count) {
    auto frame = FrameLock();
    // The count is clamped to 0..kMaxLedCount+1, so a count of -3 gives no LEDs. Each LED is reset
    // to the default colour, and the generation is bumped so the light worker sees a new frame.
    m_lighting.leds.assign(static_cast<std::size_t>(std::clamp(count, 0, kMaxLedCount + 1)),
                           LedColor{});
    ++m_lighting.generation;
}

int DeviceSession::LedCount() {
    auto frame = FrameLock();
    return static_cast<int>(m_lighting.leds.size());
}

void DeviceSession::SetProfileName(const std::string& name) {
    auto lock = StateLock();
    m_profileName = name;
}

std::string DeviceSession::ProfileName() const {
    auto lock = StateLock();
    return m_profileName;
}

std::filesystem::path DeviceSession::ProfilePath() const {
    auto lock = StateLock();
    // The profile file is "<profile name>.Json" in the user folder for the device.
    return m_folders.UserDataFolder() / (m_profileName + ".Json");
}

std::filesystem::path DeviceSession::LightConfigPath() const {
    auto lock = StateLock();
    return m_folders.UserDataFolder() / (m_lightConfigName + ".config");
}

void DeviceSession::SetObserver(ISessionObserver* observer) {
    std::lock_guard<std::mutex> lock(m_observerMutex);
    m_observer = observer;
}

void DeviceSession::LoadProfile() {
    auto lock = StateLock();
    // An empty name becomes "profile1", so the paths below always name a file.
    if (m_profileName.empty()) {
        m_profileName = kFallbackProfileName;
    }
    profile::CBasicProfiledata& data = *m_profileData;
    // All three paths are set before the document loads. ProfilePath and LightConfigPath take the
    // state lock again while this call still holds it.
    data.SetDefaultPath(m_folders.DefaultProfilePath());
    data.SetProfilePath(ProfilePath());
    data.SetLightConfigPath(LightConfigPath());
    data.LoadDocument(data.GetProfilePath());
    ApplyProfile();
}

void DeviceSession::ResetProfile() {
    {
        auto lock = StateLock();
        profile::CBasicProfiledata& data = *m_profileData;
        // The defaults replace the current document, are applied to the lighting, and are saved,
        // all under one hold of the state lock. Observers are told only after the lock is
        // released.
        data.LoadDefaultDocument(data.GetDefaultPath());
        data.TakeDefaultDocument();
        ApplyProfile();
        data.Save();
    }
    Tell([](ISessionObserver& o) { o.OnSessionRefresh(); });
}

bool DeviceSession::Save() {
    auto lock = StateLock();
    if (m_profileData->Save()) {
        return true;
    }
    // What the user changed (and the device holds) did not reach the file.
    platform::ReportNotSaved(m_profileData->GetProfilePath(), m_profileData->SaveProblem());
    return false;
}

bool DeviceSession::ProfileUsable() const {
    auto lock = StateLock();
    return m_profileData->ProfileUsable();
}

void DeviceSession::ApplyProfile() {
    profile::CBasicProfiledata& data = *m_profileData;
    profile::LightInfo light = data.ReadLightInfo();
    // Level and speed from the file are capped at kMaxLevel before they reach the lighting.
    light.light = std::min(light.light, kMaxLevel);
    light.speed = std::min(light.speed, kMaxLevel);
    HoldLighting(light);
    // This is the mode on show before the file's settings are taken. When the mode is unchanged,
    // PrepareMode is skipped.
    const profile::LightInfo before = ShownLighting();
    TakeLighting(light);
    // The areas' own lighting and the user's effect sequence.
    m_lighting.engine.Regions().Load(data.ReadLightList());
    data.LoadLightConfig(LightConfigPath());
    m_lighting.engine.Sequence().Load(data.LoadCustomEffect());
    if (ModeRestarts(before, ShownLighting())) {
        PrepareMode();
    }
    // The areas and the sequence may change the frame of a still mode.
    m_lighting.wake.Set();
}

// Only a change of selected mode counts; colour, level or speed alone do not prepare the mode
// again.
bool DeviceSession::ModeRestarts(const profile::LightInfo& before, const profile::LightInfo& now) {
    return before.selectItem != now.selectItem;
}

void DeviceSession::PrepareMode() {
    // Preparing rebuilds the LED frame for the running mode. The generation is bumped so the
    // worker sends the new frame.
    auto frame = FrameLock();
    m_lighting.engine.SetKind(m_kind);
    m_lighting.engine.Prepare(m_lighting.running.selectItem, m_lighting.leds);
    ++m_lighting.generation;
    m_lighting.wake.Set();
}

// Picks a mode that the visible list allows. For example, with visible {false, true, true}, mode 0
// and fallback 2 give 2, and mode 0 with fallback 0 gives 1, the first visible mode. With an empty
// list, or no visible mode at all, the mode is returned unchanged.
uint8_t DeviceSession::ListedMode(uint8_t mode, uint8_t fallback) const {
    const std::vector<bool>& visible = m_names.lightModeVisible;
    if (visible.empty()) {
        return mode;
    }
    auto listed = [&](uint8_t m) { return m < visible.size() && visible[m]; };
    if (listed(mode)) {
        return mode;
    }
    if (listed(fallback)) {
        return fallback;
    }
    const auto first = std::find(visible.begin(), visible.end(), true);
    return first != visible.end() ? static_cast<uint8_t>(first - visible.begin()) : mode;
}

void DeviceSession::LoadNameLists() {
    auto lock = StateLock();
    std::vector<MacroStoreEntry> macros;
    ReadMacroStore(m_folders.MacroStorePath(), macros);
    // The macro names are always rebuilt, so a missing or empty store leaves the list empty.
    m_names.macros.clear();
    for (const MacroStoreEntry& macro : macros) {
        m_names.macros.push_back(macro.name);
    }

    const Json::Value definitions = profile::ReadJsonFile(m_folders.LightDefinitionsPath());
    const Json::Value& modes =
        profile::ElementOf(profile::MemberOf(definitions, "DefaultLightName"), m_modelIndex);
    // The three mode lists are parallel, one entry per mode. They are replaced only when the
    // model's entry is an array; otherwise the lists already held stay.
    if (modes.isArray()) {
        m_names.lightModes.clear();
        m_names.lightModeVisible.clear();
        m_names.deviceModeCodes.clear();
        for (Json::ArrayIndex i = 0; i < modes.size(); ++i) {
            m_names.lightModes.push_back(
                profile::StringOf(profile::MemberOf(modes[i], "LightName")));
            m_names.lightModeVisible.push_back(
                profile::FlagOf(profile::MemberOf(modes[i], "visible")));
            m_names.deviceModeCodes.push_back(
                static_cast<int>(profile::IntegerOf(profile::MemberOf(modes[i], "value"))));
        }
    }
    const Json::Value& areas =
        profile::ElementOf(profile::MemberOf(definitions, "AreaLightName"), m_modelIndex);
    if (areas.isArray()) {
        m_names.areaLights = NamesOf(areas);
    }

    const Json::Value presets = profile::ReadJsonFile(m_folders.UserPresetsPath());
    const Json::Value& userPresets =
        profile::ElementOf(profile::MemberOf(presets, "LightInfo"), m_modelIndex);
    if (userPresets.isArray()) {
        m_names.userPresets = NamesOf(userPresets);
    }
}

SessionNames DeviceSession::Names() const {
    auto lock = StateLock();
    return m_names;
}

profile::LightInfo DeviceSession::Lighting() const {
    auto lock = StateLock();
    return m_light;
}

profile::LightInfo DeviceSession::ShownLighting() const {
    auto lock = StateLock();
    // While a temporary lighting is set it is what shows; m_light keeps the user's saved settings
    // underneath.
    return m_temporary ? m_temporaryLight : m_light;
}

void DeviceSession::TakeLighting(const profile::LightInfo& light, bool intoProfile) {
    auto lock = StateLock();
    m_light = light;
    if (intoProfile) {
        StoreLightInfo(*m_profileData, light);
    }
    // With a temporary lighting on show, the saved settings are stored but not run;
    // ClearTemporaryLighting runs them later.
    if (!m_temporary) {
        RunLighting(light);
    }
}

// New settings give a new frame: the device gets it even when the lights
// come out the same (a mode the device now takes from the host).
void DeviceSession::RunLighting(const profile::LightInfo& light) {
    {
        // The frame lock is held only to change the running settings. The wake is set after
        // release, so the worker never wakes into a lock held here.
        auto frame = FrameLock();
        m_lighting.running = light;
        ++m_lighting.generation;
    }
    m_lighting.wake.Set();
}

void DeviceSession::SetLighting(const profile::LightInfo& light) {
    auto lock = StateLock();
    // The edit is noted before the profile is applied, so a job that snapshotted Edits() earlier
    // can tell the profile changed since.
    NoteEdit();
    StoreLightInfo(*m_profileData, light);
    ApplyProfile();
}

void DeviceSession::PreviewLighting(const profile::LightInfo& light) {
    RunLighting(light);
}

void DeviceSession::SetTemporaryLighting(const profile::LightInfo& light) {
    auto lock = StateLock();
    // The mode compared is the one on show, which may itself be temporary.
    const uint8_t before = ShownLighting().selectItem;
    m_temporary = true;
    m_temporaryLight = light;
    RunLighting(light);
    if (light.selectItem != before) {
        PrepareMode();
    }
}

void DeviceSession::ClearTemporaryLighting() {
    auto lock = StateLock();
    if (!m_temporary) {
        return;
    }
    // This is the temporary mode, compared with the saved one to decide whether the mode must be
    // prepared again.
    const uint8_t before = m_temporaryLight.selectItem;
    m_temporary = false;
    // m_temporary is cleared first, so TakeLighting runs the saved settings again.
    TakeLighting(m_light);
    if (m_light.selectItem != before) {
        PrepareMode();
    }
}

bool DeviceSession::HasTemporaryLighting() const {
    auto lock = StateLock();
    return m_temporary;
}

profile::AudioLightInfo DeviceSession::AudioLighting() const {
    auto lock = StateLock();
    return m_audio;
}

void DeviceSession::SetAudioLighting(const profile::AudioLightInfo& audio) {
    auto lock = StateLock();
    m_audio = audio;
    {
        auto frame = FrameLock();
        m_lighting.audio = audio;
    }
    m_lighting.wake.Set();
}

void DeviceSession::SetSync(bool sync) {
    // Set without the state lock; the wake lets the light worker take the new flag.
    m_lighting.sync = sync;
    m_lighting.wake.Set();
}

bool DeviceSession::OpenEventInterface(int slot, const std::string& path) {
    return m_events.Open(slot, path);
}

platform::WorkerThread::StopOutcome DeviceSession::CloseEventInterface(int slot) {
    return m_events.Close(slot);
}

void DeviceSession::OnEvent(int slot, int code) {
    // The settings-changed code (0x0401) and the reset code (0x0402) queue a Sync. A code above
    // 0x0402, such as 0x0403, goes to OnDeviceCode, and lower codes, 0 among them, are dropped.
    if (SyncsOnCode(code)) {
        Sync();
    } else if (code > DeviceEventReaders::kCodeDeviceReset) {
        OnDeviceCode(slot, code);
    }
}

bool DeviceSession::SyncsOnCode(int code) const {
    return code == DeviceEventReaders::kCodeSettingsChanged ||
           code == DeviceEventReaders::kCodeDeviceReset;
}

int DeviceSession::SyncDelayMs() const {
    return kSyncDelayMs;
}

Ticket DeviceSession::PostJob(const std::string& name,
                              std::function<CommandOutcome(platform::Event&)> run,
                              DoneCallback done, bool shown, bool merge) {
    TransferJob job;
    job.name = name;
    job.run = std::move(run);
    job.mergeKey = merge ? name : std::string();
    job.shown = shown;
    return m_queue.Post(std::move(job), std::move(done));
}

Ticket DeviceSession::FirstContact(DoneCallback done) {
    return PostJob(
        "first contact",
        [this, edits = Edits()](platform::Event& stop) {
            CommandOutcome outcome = RunFirstContact(stop, edits);
            // Written on the queue's thread; DeviceGone clears it again.
            m_contacted = outcome.Done();
            return outcome;
        },
        std::move(done), true);
}

Ticket DeviceSession::Sync(DoneCallback done) {
    return PostJob(
        "read settings again",
        [this, edits = Edits()](platform::Event& stop) { return RunSync(stop, edits); },
        std::move(done), false);
}

Ticket DeviceSession::PollStatus(DoneCallback done) {
    return PostJob(
        "status", [this](platform::Event&) { return RunStatusPoll(); }, std::move(done), false);
}

Ticket DeviceSession::CheckPresence(DoneCallback done) {
    return PostJob(
        "presence",
        [this](platform::Event&) {
            if (!m_link.IsOpen()) {
                return CommandOutcome{DeviceResult::kNotOpen, {}, 0};
            }
            const bool present = m_link.IsWireless() && m_link.QueryWireless();
            return CommandOutcome{
                present ? DeviceResult::kDone : DeviceResult::kUnreachable, {}, 0};
        },
        std::move(done), false);
}

Ticket DeviceSession::Commit(DoneCallback done) {
    return PostJob(
        "write settings", [this](platform::Event&) { return RunCommit(); }, std::move(done), true);
}

Ticket DeviceSession::SwitchProfile(const std::string& profileName, DoneCallback done) {
    // The edit is noted before the new profile loads, so a job posted earlier does not reload over
    // it. The profile is loaded on the caller's thread, and only the device write is queued.
    NoteEdit();
    SetProfileName(profileName);
    TakeSwitchedProfile();
    Tell([](ISessionObserver& o) {
        o.OnFollowSelectedKey();
        o.OnSessionRefresh();
    });
    return PostJob(
        "write profile", [this](platform::Event&) { return RunWriteProfile(); }, std::move(done),
        true, false);
}

void DeviceSession::TakeSwitchedProfile() {
    LoadProfile();
}

Ticket DeviceSession::AwaitReceiver(DoneCallback done) {
    return PostJob(
        "await receiver",
        [this, edits = Edits()](platform::Event& stop) {
            // This waits through the stop event, so stopping the queue ends the wait at once, and
            // the job then reports kGone without a first contact.
            QueryWirelessUntilConfirmed(m_link, [&stop](int ms) { stop.Wait(ms); });
            if (stop.IsSet()) {
                return CommandOutcome{DeviceResult::kGone, {}, 0};
            }
            return RunFirstContact(stop, edits);
        },
        std::move(done), true);
}

void DeviceSession::DeviceGone() {
    m_contacted = false;
    // Queued jobs still waiting end with kGone.
    m_queue.EndWaiting(DeviceResult::kGone);
}

CommandOutcome DeviceSession::RunFirstContact(platform::Event&, uint64_t) {
    if (!m_link.IsOpen()) {
        return {DeviceResult::kNotOpen, {}, 0};
    }
    if (m_link.IsWireless() && !m_link.QueryWireless()) {
        return {DeviceResult::kUnreachable, {}, 0};
    }
    // An empty outcome is kDone: the link is open and, if wireless, the device answered.
    return {};
}

int DeviceSession::TakeProfileAndSettings(uint64_t edits) {
    {
        auto lock = StateLock();
        // The profile is read from its file only when no edit was made since the snapshot, so
        // edits made meanwhile are not overwritten. The name lists are always reloaded.
        if (!EditedSince(edits)) {
            LoadProfile();
        }
        LoadNameLists();
    }
    // Device reads and observer calls happen after the state lock is released; the light worker
    // starts only once settings are read.
    const int settings = ReadSettings(edits);
    Tell([](ISessionObserver& o) { o.OnSessionRefresh(); });
    StartLightWorker();
    return settings;
}

CommandOutcome DeviceSession::RunSync(platform::Event& stop, uint64_t) {
    // A signal during the 50 ms pause means the session is stopping, and the job ends with kGone.
    if (stop.Wait(SyncDelayMs()) == platform::WaitResult::kSignaled) {
        return {DeviceResult::kGone, {}, 0};
    }
    platform::TraceF("重读设备：种类 %d", m_kind);
    return {};
}

CommandOutcome DeviceSession::RunCommit() {
    return {};
}

CommandOutcome DeviceSession::RunWriteProfile() {
    return RunCommit();
}

bool DeviceSession::PollsStatusNow() {
    return m_link.IsOpen();
}

CommandOutcome DeviceSession::RunStatusPoll() {
    const bool wasOpen = m_link.IsOpen();
    if (!wasOpen) {
        return {DeviceResult::kNotOpen, {}, 0};
    }
    if (!PollsStatusNow()) {
        return {};
    }
    Status status{};
    const int result = m_link.ReadStatus(status.data(), kStatusBytes, 0);
    if (result != device::kResultSuccess) {
        // ResultOfLink gets wasOpen so that a link closed during the read gives kGone rather than
        // kNotOpen.
        return {ResultOfLink(result, m_link, wasOpen), {}, 0};
    }
    // Byte 3 of the status is replaced by the link's wireless flag before the status is stored.
    status[3] = m_link.IsWireless() ? 1 : 0;
    {
        std::lock_guard<std::mutex> lock(m_statusMutex);
        m_lastStatus = status;
        m_hasStatus = true;
    }
    // Observers are told after the status lock is released.
    Tell([&status](ISessionObserver& o) { o.OnStatus(status); });
    return {};
}

bool DeviceSession::LastStatus(Status* status) const {
    std::lock_guard<std::mutex> lock(m_statusMutex);
    // With a null status, only whether any status has been read is returned.
    if (m_hasStatus && status != nullptr) {
        *status = m_lastStatus;
    }
    return m_hasStatus;
}

}  // namespace devices
