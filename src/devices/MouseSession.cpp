/*
 * The mouse's KeyedSession owns its profile data. Under the state lock it keeps copies of the DPI
 * stages, the current stage, the system settings and the tables read from the mouse. Device reads
 * run the link outside the lock and take the lock only to store a successful result; RunCommit
 * builds the settings block under the lock and writes it after releasing it. Each stage and system
 * setter calls NoteEdit first, even when it then refuses the change, so that a ReadSettings still
 * under way keeps the user's values.
 */
#include "devices/MouseSession.h"

#include <algorithm>

#include "devices/MouseRecoil.h"
#include "devices/MouseTransfers.h"
#include "platform/Trace.h"

namespace devices {
namespace {

// The write's value and flag bytes of the block, as the program passes them.
constexpr uint8_t kBlockValue = 0;
constexpr uint8_t kBlockFlag = 1;

}  // namespace

// m_data is taken from the object before SetProfileData takes it over, because the unique pointer
// is empty after the move.
MouseSession::MouseSession() : KeyedSession(kDeviceMouse) {
    auto data = std::make_unique<profile::CMouseProfiledata>();
    m_data = data.get();
    SetProfileData(std::move(data));
}

// Workers stop before the members are destroyed, since queued jobs such as the recoil write use
// this session.
MouseSession::~MouseSession() {
    StopWorkers();
}

// Clamped to 0..65535 so the 16-bit casts in RunCommit keep the value.
void MouseSession::SetScreenSize(int width, int height) {
    auto lock = StateLock();
    m_screenWidth = std::clamp(width, 0, 0xFFFF);
    m_screenHeight = std::clamp(height, 0, 0xFFFF);
}

MouseTables MouseSession::Tables() {
    auto lock = StateLock();
    return m_tables;
}

std::vector<profile::DpiStage> MouseSession::Stages() const {
    auto lock = StateLock();
    return m_stages;
}

int MouseSession::CurrentStage() const {
    auto lock = StateLock();
    return m_currentStage;
}

MouseSystem MouseSession::System() const {
    auto lock = StateLock();
    return m_system;
}

// Works on a copy outside the lock. The copy replaces m_tables only on success, and only then are
// observers told to fit the picture.
int MouseSession::ReadTables() {
    MouseTables tables = Tables();
    const int result = ReadMouseTables(m_link, tables);
    if (result != device::kResultSuccess) {
        // The controls keep the range they had.
        platform::TraceF("鼠标表读取失败：%d", result);
        return result;
    }
    {
        auto lock = StateLock();
        m_tables = tables;
    }
    Tell([](ISessionObserver& o) { o.OnFitPicture(); });
    return result;
}

// The block is read without the lock. If an edit has been noted since the caller's edits value,
// the read is discarded; otherwise the decoded lighting, stage and report rate go into the profile
// data and are saved.
int MouseSession::ReadSettings(uint64_t edits) {
    SetSync(false);
    uint8_t slot = 0;
    MouseBlockRead block{};
    const int result = ReadMouseBlock(m_link, slot, block);
    if (result != device::kResultSuccess) {
        platform::TraceF("鼠标设置读取失败：%d", result);
        return result;
    }
    auto lock = StateLock();
    // What the user changed while the mouse was read is newer than what the
    // mouse holds; it is written next.
    if (EditedSince(edits)) {
        platform::Trace("鼠标设置读取时用户已修改，保留用户的设置");
        return result;
    }
    // The content starts from the current lighting, report rate and stage, so any field that
    // DecodeMouseBlock leaves alone keeps its present value.
    MouseBlockContent read;
    read.light = Lighting();
    read.reportRate = m_system.reportRate;
    read.currentStage = m_currentStage;
    // before holds the mode shown now; ListedMode is given both modes, and PrepareMode runs only
    // when the resulting mode differs from it.
    const uint8_t before = read.light.selectItem;
    DecodeMouseBlock(block, Names().deviceModeCodes, read);
    read.light.selectItem = ListedMode(read.light.selectItem, before);
    // While a temporary lighting runs, the mouse shows that one.
    if (!HasTemporaryLighting()) {
        TakeLighting(read.light, true);
        if (read.light.selectItem != before) {
            PrepareMode();
        }
    }
    // The stage and report rate are taken even while a temporary lighting runs.
    m_currentStage = read.currentStage;
    Data().WriteActiveStage(read.currentStage);
    m_system.reportRate = static_cast<uint16_t>(read.reportRate);
    const profile::SystemWords words = m_system.ToWords();
    Data().WriteMouseSystem(words.a, words.b, words.c);
    Save();
    return result;
}

// The block is built from the profile data, not from the cached stages and system, while holding
// the lock; the link write follows after the lock is released.
CommandOutcome MouseSession::RunCommit() {
    const bool wasOpen = m_link.IsOpen();
    if (!wasOpen) {
        return {DeviceResult::kNotOpen, {}, 0};
    }
    MouseBlock block{};
    {
        auto lock = StateLock();
        MouseBlockContent content;
        content.light = ShownLighting();
        content.reportRate = MouseSystem::FromWords(Data().ReadMouseSystem()).reportRate;
        content.stages = Data().ReadDPIStages();
        content.currentStage = Data().GetActiveStage();
        content.screenWidth = static_cast<uint16_t>(m_screenWidth);
        content.screenHeight = static_cast<uint16_t>(m_screenHeight);
        TakeCorrection(Data().ReadCorrectInfo(), content);
        block = EncodeMouseBlock(content, Names().deviceModeCodes, kBlockValue, kBlockFlag);
    }
    const int result = WriteMouseBlock(m_link, 0, block);
    const DeviceResult outcome = ResultOfLink(result, m_link, wasOpen);
    return {outcome, SettingsFailureText(outcome), 0};
}

// The base apply runs first under the same lock, then the cached stages, current stage (through
// StageIndex) and system are reloaded from the profile data.
void MouseSession::ApplyProfile() {
    auto lock = StateLock();
    KeyedSession::ApplyProfile();
    m_stages = Data().ReadDPIStages();
    m_currentStage = StageIndex(Data().GetActiveStage());
    m_system = MouseSystem::FromWords(Data().ReadMouseSystem());
}

// A stage must lie below kDpiStageCount and exist in the cached list.
bool MouseSession::HasStage(int stage) const {
    return stage >= 0 && stage < kDpiStageCount && stage < static_cast<int>(m_stages.size());
}

void MouseSession::StoreStages() {
    Data().WriteDPIStages(m_stages);
    Data().WriteActiveStage(m_currentStage);
}

// The slider and the edit show X; without separate values Y follows it.
bool MouseSession::SetStageUnits(int stage, int units) {
    auto lock = StateLock();
    NoteEdit();
    if (!HasStage(stage)) {
        return false;
    }
    profile::DpiStage& s = m_stages[static_cast<std::size_t>(stage)];
    // Returns false with nothing stored when X already equals units and Y is either separate or
    // already equal. With stageXY 0 and both values at 30, units 30 returns false and units 31
    // sets both to 31.
    if (s.stageDPIX == units && (s.stageXY != 0 || s.stageDPIY == units)) {
        return false;
    }
    s.stageDPIX = static_cast<uint16_t>(units);
    if (s.stageXY == 0) {
        s.stageDPIY = static_cast<uint16_t>(units);
    }
    StoreStages();
    return true;
}

bool MouseSession::SetStageEnabled(int stage, bool enabled) {
    auto lock = StateLock();
    NoteEdit();
    if (!HasStage(stage)) {
        return false;
    }
    int count = 0;
    for (int i = 0; i < static_cast<int>(m_stages.size()) && i < kDpiStageCount; ++i) {
        // count is the number of enabled stages after the change. Enabling is always accepted.
        // With stages 0 and 1 enabled and stage 0 current, disabling 1 leaves count 1 and is
        // accepted, while disabling 0 is refused because it is current.
        count += (i == stage ? enabled : m_stages[static_cast<std::size_t>(i)].stageActive != 0);
    }
    if (!enabled && (stage == m_currentStage || count == 0)) {
        return false;
    }
    m_stages[static_cast<std::size_t>(stage)].stageActive = enabled ? 1 : 0;
    StoreStages();
    return true;
}

bool MouseSession::SelectStage(int stage) {
    auto lock = StateLock();
    NoteEdit();
    // Only an enabled stage can become current.
    if (!HasStage(stage) || m_stages[static_cast<std::size_t>(stage)].stageActive == 0) {
        return false;
    }
    m_currentStage = stage;
    StoreStages();
    return true;
}

bool MouseSession::SetStageColour(int stage, uint8_t red, uint8_t green, uint8_t blue) {
    auto lock = StateLock();
    NoteEdit();
    if (!HasStage(stage)) {
        return false;
    }
    profile::DpiStage& s = m_stages[static_cast<std::size_t>(stage)];
    s.stageColorR = red;
    s.stageColorG = green;
    s.stageColorB = blue;
    StoreStages();
    return true;
}

// Unlike the stage setters, this does not check anything and always stores through the system
// words.
void MouseSession::SetSystem(const MouseSystem& system) {
    auto lock = StateLock();
    NoteEdit();
    m_system = system;
    const profile::SystemWords words = m_system.ToWords();
    Data().WriteMouseSystem(words.a, words.b, words.c);
}

// Runs as a posted job. The image is built inside the job, and a file that fails to read returns
// kFailed with the "shoot_save_failed_text" key without touching the link.
Ticket MouseSession::WriteRecoilPatterns(DoneCallback done) {
    return PostJob(
        "write recoil patterns",
        [this](platform::Event&) {
            const bool wasOpen = m_link.IsOpen();
            std::vector<uint8_t> image;
            if (!BuildRecoilImage(Folders().UserDataFolder(), image)) {
                return CommandOutcome{DeviceResult::kFailed, "shoot_save_failed_text", 0};
            }
            const DeviceResult result =
                ResultOfLink(WriteRecoilImage(m_link, image), m_link, wasOpen);
            return CommandOutcome{result,
                                  result == DeviceResult::kDone ? "" : "shoot_save_failed_text", 0};
        },
        std::move(done), true);
}

// capacity is computed from the local copy whether the read succeeded or not; m_tables.info is
// replaced only on success.
int MouseSession::ReadMacroCapacity(int& capacity) {
    MouseTables tables = Tables();
    const int result = ReadMouseInfo(m_link, tables);
    if (result == device::kResultSuccess) {
        auto lock = StateLock();
        m_tables.info = tables.info;
    }
    capacity = tables.MacroCapacity();
    return result;
}

int MouseSession::WriteMacroImageNow(const std::vector<uint8_t>& image) {
    return WriteMouseMacroImage(m_link, image);
}

KeyedSession::DeviceKeys MouseSession::KeysOfDevice() {
    const MouseTables tables = Tables();
    return {tables.read, tables.keyTable,
            std::vector<uint8_t>(tables.buttonMap.begin(), tables.buttonMap.end()), kNoMouseKey};
}

// Preparing the key table is a refresh of the device information; the capacity found is not used
// here.
int MouseSession::PrepareKeyTable() {
    int capacity = 0;
    return ReadMacroCapacity(capacity);
}

int MouseSession::WriteTableNow(const std::vector<uint8_t>& table, int slot) {
    return WriteMouseKeyTable(m_link, table, slot);
}

}  // namespace devices
