/*
 * Runs the keyboard's side of a keyed session. It reads the keyboard's tables and settings block
 * into a mirror and the profile, commits the shown lighting and system settings back, follows
 * device codes that change slot, and paints and writes custom colour groups. StateLock guards the
 * mirror, system settings, custom colours and profile; FrameLock guards the tables the lighting
 * worker streams from. Where both are taken, the state lock comes first. Transfers run outside
 * these locks on copies taken under them.
 */
#include "devices/KeyboardSession.h"

#include <algorithm>

#include "devices/KeyboardTransfers.h"
#include "devices/LightModes.h"
#include "devices/LightTables.h"
#include "platform/Trace.h"
#include "profile/ProfileList.h"

namespace devices {
namespace {

// Device code families (code >> 8): a slot change, and a slot change carrying a sub-mode.
constexpr int kSlotCode = 0x10;
constexpr int kSlotModeCode = 0x11;
// The byte of the block the sub-mode of a slot key goes to.
constexpr int kBlockSubMode = 17;
// Cleared after every read, so the mirror never keeps what the keyboard put there.
constexpr int kBlockReserved = 16;
// The lighting worker's time between two looks at a keyboard nobody sees.

}  // namespace

// m_data keeps a typed pointer to the profile data, whose ownership passes to the base through
// SetProfileData.
KeyboardSession::KeyboardSession() : KeyedSession(kDeviceKeyboard) {
    auto data = std::make_unique<profile::CKeyboardProfiledata>();
    m_data = data.get();
    SetProfileData(std::move(data));
}

KeyboardSession::~KeyboardSession() {
    // Workers are stopped here, before this class's members that their jobs use are destroyed.
    StopWorkers();
}

profile::CKeyboardProfiledata& KeyboardSession::Data() {
    return *m_data;
}

KeyboardTables KeyboardSession::Tables() {
    auto frame = FrameLock();
    return m_tables;
}

KeyboardMirror KeyboardSession::Mirror() const {
    auto lock = StateLock();
    return m_mirror;
}

SystemSettings KeyboardSession::System() const {
    auto lock = StateLock();
    return m_system;
}

KeyboardCustomColours KeyboardSession::CustomColours() const {
    auto lock = StateLock();
    return m_custom;
}

int KeyboardSession::ReadTables() {
    if (!m_link.IsOpen()) {
        return device::kResultFailed;
    }
    // The lighting worker streams through the LED map: the tables change
    // under the frame lock.
    KeyboardTables tables = Tables();
    const int result = ReadKeyboardTables(m_link, tables);
    {
        auto lock = StateLock();
        auto frame = FrameLock();
        m_tables = tables;
    }
    if (result != device::kResultSuccess) {
        platform::TraceF("键盘表读取失败：%d", result);
    }
    Tell([](ISessionObserver& o) { o.OnFitPicture(); });
    return result;
}

int KeyboardSession::ReadSettings(uint64_t edits) {
    SetSync(false);
    {
        auto lock = StateLock();
        // The mirror as it was is kept before anything else, even when the link is closed.
        m_mirrorBefore = m_mirror;
    }
    if (!m_link.IsOpen()) {
        return device::kResultFailed;
    }
    uint8_t slot = 0;
    SettingsBlock block{};
    const int result = ReadSettingsBlock(m_link, slot, block);
    if (result != device::kResultSuccess) {
        platform::TraceF("键盘设置读取失败：%d", result);
        return result;
    }
    auto lock = StateLock();
    // Byte 0 takes the slot the keyboard reported.
    block[0] = slot;
    block[kBlockReserved] = 0;
    m_mirror.slot = slot;
    m_mirror.block = block;
    profile::LightInfo light = Lighting();
    // The mode before decoding is kept to tell whether the read changed it.
    const uint8_t before = light.selectItem;
    SystemSettings system = m_system;
    // Decoding fills copies; the mirror takes the keyboard's lighting even when the user's edits
    // win below.
    DecodeSettingsBlock(block, Names().deviceModeCodes, light, system);
    m_mirror.Take(light);
    light.selectItem = ListedMode(light.selectItem, before);
    // What the user changed while the keyboard was read is newer than what
    // the keyboard holds; it is written next.
    if (EditedSince(edits)) {
        platform::Trace("键盘设置读取时用户已修改，保留用户的设置");
        return result;
    }
    // While a temporary lighting runs, the keyboard shows that one: its
    // lighting is not the user's.
    if (!HasTemporaryLighting()) {
        TakeLighting(light, true);
        // A changed mode, or custom colour mode at all, is prepared again so its group's colours
        // are loaded and written.
        if (light.selectItem != before || light.selectItem == kCustomColourMode) {
            PrepareMode();
        }
    }
    // System settings are stored and saved even under a temporary lighting; only a user edit made
    // during the read skips them.
    StoreSystem(system);
    Save();
    return result;
}

CommandOutcome KeyboardSession::RunCommit() {
    const bool wasOpen = m_link.IsOpen();
    if (!wasOpen) {
        return {DeviceResult::kNotOpen, {}, 0};
    }
    profile::LightInfo light;
    SettingsBlock block{};
    {
        auto lock = StateLock();
        light = ShownLighting();
        // Encoded under the state lock from the shown lighting; the write to the keyboard happens
        // after the lock is released.
        block = EncodeSettingsBlock(light, m_system, Names().deviceModeCodes, 0);
    }
    constexpr int kSlot = 0;
    const int result = WriteSettingsBlock(m_link, kSlot, block);
    if (result == device::kResultSuccess) {
        // Slot 0 with byte 0 = 0: the keyboard now uses the slot written.
        auto lock = StateLock();
        m_mirror.slot = kSlot;
        m_mirror.block = block;
        m_mirror.Take(light);
    }
    // The link result is turned into an outcome and a failure text for the caller.
    const DeviceResult outcome = ResultOfLink(result, m_link, wasOpen);
    return {outcome, SettingsFailureText(outcome), 0};
}

// The keyboard tells through the interface it is connected by; a reset on
// it gives the current profile its default content before the read.
void KeyboardSession::BeforeSync() {
    // Wireless keyboards report on reader slot 1, wired ones on slot 0.
    const int slot = m_link.IsWireless() ? 1 : 0;
    if (EventReaders().LastCode(slot) != DeviceEventReaders::kCodeDeviceReset) {
        return;
    }
    profile::ProfileList list;
    list.SetPaths(Folders().UserDataFolder(), Folders().DefaultProfilePath());
    list.Refresh();
    const std::string current = ProfileName();
    // The current profile is found by id, reset to its default content and loaded again; if it is
    // not listed, ResetProfile is used instead.
    for (int i = 0; i < list.Count(); ++i) {
        if (list.Entries()[static_cast<std::size_t>(i)].id == current) {
            list.Reset(i, Kind());
            LoadProfile();
            return;
        }
    }
    ResetProfile();
}

void KeyboardSession::OnDeviceCode(int, int code) {
    // Code 0x1123 has family 0x11: slot 3 (low nibble) and sub-mode 2 (bits 4 to 7). A code of
    // family 0x10 changes only the slot.
    const int family = code >> 8;
    if (!m_link.IsOpen() || (family != kSlotCode && family != kSlotModeCode)) {
        return;
    }
    {
        auto lock = StateLock();
        m_mirror.slot = static_cast<uint8_t>(code & 0x0F);
        m_mirror.block[0] = m_mirror.slot;
        if (family == kSlotModeCode) {
            m_mirror.block[kBlockSubMode] = static_cast<uint8_t>((code >> 4) & 0x0F);
        }
    }
    Tell([](ISessionObserver& o) { o.OnSessionRefresh(); });
}

void KeyboardSession::ApplyProfile() {
    auto lock = StateLock();
    // Base lighting first, then the keyboard's audio lighting and system settings from the same
    // profile data.
    KeyedSession::ApplyProfile();
    DeviceSession::SetAudioLighting(Data().ReadAudioLightInfo());
    m_system = SystemSettings::FromWords(Data().ReadSystemStages());
}

void KeyboardSession::SetAudioLighting(const profile::AudioLightInfo& audio) {
    auto lock = StateLock();
    DeviceSession::SetAudioLighting(audio);
    // Written to the profile as words; saving is left to a later Save.
    const profile::AudioLightWords words = profile::ToWords(audio);
    Data().WriteAudioLightInfo(words.w1, words.w2, words.colourType);
}

void KeyboardSession::SetSystem(const SystemSettings& system) {
    auto lock = StateLock();
    // Marks the edit, so a settings read in flight keeps the user's values instead of the
    // keyboard's.
    NoteEdit();
    StoreSystem(system);
}

void KeyboardSession::StoreSystem(const SystemSettings& system) {
    m_system = system;
    const profile::SystemWords words = system.ToWords();
    Data().WriteSystemStages(words.a, words.b, words.c);
}

void KeyboardSession::RestoreSystemDefaults(bool repeatOnly) {
    auto lock = StateLock();
    NoteEdit();
    // The default document is loaded from disk on every call.
    Data().LoadDefaultDocument(Data().GetDefaultPath());
    const SystemSettings defaults = SystemSettings::FromWords(
        profile::CKeyboardProfiledata::SystemStagesOf(Data().DefaultDocument()));
    // With repeatOnly, the current settings are kept and only the repeat and repeat delay take
    // their defaults; otherwise every setting takes its default.
    SystemSettings system = repeatOnly ? m_system : defaults;
    system.repeat = defaults.repeat;
    system.repeatDelay = defaults.repeatDelay;
    StoreSystem(system);
}

bool KeyboardSession::ModeRestarts(const profile::LightInfo& before,
                                   const profile::LightInfo& now) {
    // Entering or staying in custom colour mode always restarts it, so the group is loaded and
    // written again.
    return KeyedSession::ModeRestarts(before, now) || now.selectItem == kCustomColourMode;
}

// The custom colour mode shows (and gives the keyboard) the colours of its group.
void KeyboardSession::PrepareMode() {
    auto lock = StateLock();
    KeyedSession::PrepareMode();
    if (ShownLighting().selectItem == kCustomColourMode) {
        LoadCustomGroup();
    }
}

bool KeyboardSession::SetCustomGroup(int group) {
    if (group < 0 || group >= kCustomGroupCount) {
        return false;
    }
    // Observers hear of the group before the state lock is taken.
    Tell([group](ISessionObserver& o) { o.OnCustomGroup(group); });
    auto lock = StateLock();
    NoteEdit();
    Data().WriteCustomGroupIndex(group);
    profile::LightInfo light = Lighting();
    light.customGroup = static_cast<uint8_t>(group);
    TakeLighting(light, true);
    Save();
    return true;
}

void KeyboardSession::LoadCustomGroup() {
    ReloadCustomGroup();
    const int group = ShownLighting().customGroup;
    Tell([group](ISessionObserver& o) { o.OnCustomGroup(group); });
}

void KeyboardSession::ReloadCustomGroup() {
    auto lock = StateLock();
    const profile::LightInfo light = ShownLighting();
    // Outside custom colour mode, group colours are neither loaded nor shown.
    if (light.selectItem != kCustomColourMode) {
        return;
    }
    m_custom.Load(Data(), light.customGroup);
    ShowCustomColours(light);
    WriteCustomColours();
}

void KeyboardSession::FillCustomColor(bool lit, bool keep) {
    auto lock = StateLock();
    const profile::LightInfo light = ShownLighting();
    if (light.selectItem != kCustomColourMode) {
        return;
    }
    // Lit fills take the current lighting colour; unlit fills take black.
    if (lit) {
        m_custom.Fill(light.red, light.green, light.blue);
    } else {
        m_custom.Fill(0, 0, 0);
    }
    ShowCustomColours(light);
    WriteCustomColours();
    // Without keep, the fill is shown and sent to the keyboard but not stored.
    if (keep) {
        m_custom.Store(Data(), light.customGroup);
        Save();
    }
}

void KeyboardSession::PaintKeys(const std::vector<int>& positions, bool keep) {
    auto lock = StateLock();
    const profile::LightInfo light = ShownLighting();
    if (light.selectItem != kCustomColourMode) {
        return;
    }
    // Positions at or past the LED count are skipped; Paint also rejects positions the picture
    // lacks.
    const int leds = LedCount();
    bool painted = false;
    for (int p : positions) {
        if (p < leds) {
            // Paint comes first in the expression, so every position is painted even after one
            // succeeded.
            painted = m_custom.Paint(p, light.red, light.green, light.blue) || painted;
        }
    }
    // Nothing painted means no redraw, store or write.
    if (!painted) {
        return;
    }
    ShowCustomColours(light);
    if (keep) {
        m_custom.Store(Data(), light.customGroup);
        Save();
    }
    // Over the receiver the group follows with the next reload of it: a
    // group per click would keep the radio link busy while the user paints.
    if (!m_link.IsWireless()) {
        WriteCustomColours();
    }
}

void KeyboardSession::ShowCustomColours(const profile::LightInfo& light) {
    // The level is held at kMaxLevel before lookup; every LED takes that brightness as its alpha.
    const uint8_t strength = kBrightnessValues[std::min(light.light, kMaxLevel)];
    const std::vector<profile::CustomColor>& colours = m_custom.Colours();
    for (int i = 0; i < static_cast<int>(colours.size()); ++i) {
        const profile::CustomColor& c = colours[static_cast<std::size_t>(i)];
        SetLedColor(i, {c.red, c.green, c.blue, strength});
    }
}

// The colours go as they are when the write runs, on the streaming lock: a
// run of paints waiting behind a transfer is written once.
void KeyboardSession::WriteCustomColours() {
    PostJob(
        "custom colours",
        [this](platform::Event&) {
            const bool wasOpen = m_link.IsOpen();
            std::vector<uint8_t> bytes;
            int group = 0;
            {
                auto lock = StateLock();
                auto frame = FrameLock();
                // Checked when the job runs, not when it was posted: a closed link or unread
                // tables end it with kNotOpen.
                if (!wasOpen || !m_tables.read || m_tables.KeyCount() == 0) {
                    return CommandOutcome{DeviceResult::kNotOpen, {}, 0};
                }
                bytes = m_custom.DeviceBytes(m_tables);
                // The group is that of the lighting running at write time, and the bytes are taken
                // from the colours at that same moment.
                group = m_lighting.running.customGroup;
            }
            const int result = WriteCustomGroup(m_link, bytes, group);
            // Each write's result is noted in the lighting backoff.
            m_lighting.backoff.Note(result);
            return CommandOutcome{ResultOfLink(result, m_link, wasOpen), {}, 0};
        },
        {}, false);
}

bool KeyboardSession::WantsStream() {
    // The lighting in step and the frames of other lighting programs reach
    // the keyboard frame by frame, as the host renders them, like the two
    // modes the keyboard cannot render itself.
    return m_lighting.streaming != 0 && !m_link.IsWireless() && m_tables.KeyCount() > 0 &&
           (IsHostRenderedMode(m_kind, m_lighting.running.selectItem) || m_lighting.sync.load() ||
            m_lighting.hostFrame.load());
}

// The keyboard's LED of each position takes the position's colour; N LEDs.
int KeyboardSession::FillStreamBuffer(std::array<uint8_t, 512>& buffer) {
    buffer.fill(0);
    // Only positions both the frame and the LED map cover are filled.
    const int count = std::min<int>(static_cast<int>(m_lighting.leds.size()), kKeyPositions);
    const bool host = m_lighting.hostFrame.load();
    for (int i = 0; i < count; ++i) {
        const uint8_t led = m_tables.ledMap[i];
        // LEDs whose three bytes would fall past the 512-byte buffer are skipped.
        if (led != kNoKey && 3 * led + 2 < static_cast<int>(buffer.size())) {
            const LedColor c = m_lighting.leds[i];
            buffer[3 * led] = StreamedComponent(c.R, c.A, host);
            buffer[3 * led + 1] = StreamedComponent(c.G, c.A, host);
            buffer[3 * led + 2] = StreamedComponent(c.B, c.A, host);
        }
    }
    // The byte count to send: 3 per key, at most 512. With 104 keys it is 312.
    return std::min<int>(3 * m_tables.KeyCount(), static_cast<int>(buffer.size()));
}

int KeyboardSession::ReadMacroCapacity(int& capacity) {
    KeyboardTables tables = Tables();
    // The info is read into a copy and kept only on success; capacity is worked out from the copy
    // either way.
    const int result = ReadDeviceInfo(m_link, tables);
    if (result == device::kResultSuccess) {
        auto lock = StateLock();
        auto frame = FrameLock();
        m_tables.info = tables.info;
    }
    capacity = tables.MacroCapacity();
    return result;
}

int KeyboardSession::WriteMacroImageNow(const std::vector<uint8_t>& image) {
    return WriteMacroImage(m_link, image);
}

KeyedSession::DeviceKeys KeyboardSession::KeysOfDevice() {
    const KeyboardTables tables = Tables();
    // The position map is copied into a vector, so the keys stay valid after the frame lock is
    // released.
    return {tables.read, tables.keyTable,
            std::vector<uint8_t>(tables.positionMap.begin(), tables.positionMap.end()), kNoKey};
}

int KeyboardSession::WriteTableNow(const std::vector<uint8_t>& table, int slot) {
    return WriteKeyTableBytes(m_link, table, slot);
}

}  // namespace devices
