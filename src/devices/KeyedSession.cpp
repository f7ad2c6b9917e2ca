/*
 * Holds the key assignments shared by keyed devices and drives their reads and writes. m_keys is
 * the list being edited and m_keptKeys is the last list kept, and changes are pending exactly
 * while the two differ. Each edit writes m_keys into the profile document. First contact reads the
 * device tables before the settings, and sync reads them only while no read has succeeded. A key
 * write sends the referenced macros first, and the key table only when the macro step allows it.
 * Observers are told after the state lock is released.
 */
#include "devices/KeyedSession.h"

#include <new>

#include "platform/Trace.h"

namespace devices {

// A freshly loaded profile has nothing pending: the list read from the document also becomes the
// kept list.
void KeyedSession::LoadProfile() {
    {
        auto lock = StateLock();
        DeviceSession::LoadProfile();
        m_keys = ProfileData().ReadKeyList();
        m_keptKeys = m_keys;
    }
    Tell([](ISessionObserver& o) { o.OnFollowSelectedKey(); });
}

// The default document replaces the current one, is applied to the device state and is saved
// before observers are told to refresh.
void KeyedSession::ResetProfile() {
    {
        auto lock = StateLock();
        profile::CBasicProfiledata& data = ProfileData();
        data.LoadDefaultDocument(data.GetDefaultPath());
        data.TakeDefaultDocument();
        m_keys = data.ReadKeyList();
        m_keptKeys = m_keys;
        ApplyProfile();
        data.Save();
    }
    Tell([](ISessionObserver& o) {
        o.OnFollowSelectedKey();
        o.OnSessionRefresh();
    });
}

void KeyedSession::SetModelIndex(int index) {
    auto lock = StateLock();
    DeviceSession::SetModelIndex(index);
    // Every model change sets the profile's device index back to 0.
    ProfileData().SetDeviceIndex(0);
}

KeyedSession::KeyList KeyedSession::Keys() const {
    auto lock = StateLock();
    return m_keys;
}

bool KeyedSession::StoreKey(int position, const profile::KeyEntry& entry) {
    auto lock = StateLock();
    // A position that PutKeyEntry refuses leaves both the list and the document as they were.
    if (!PutKeyEntry(m_keys, position, entry)) {
        return false;
    }
    ProfileData().WriteKeyList(m_keys);
    return true;
}

// m_keptKeys is left as it was, so the replacement counts as pending until it is written or
// discarded.
void KeyedSession::ReplaceKeys(const KeyList& keys) {
    {
        auto lock = StateLock();
        m_keys = keys;
        ProfileData().WriteKeyList(m_keys);
    }
    Tell([](ISessionObserver& o) { o.OnFollowSelectedKey(); });
}

bool KeyedSession::KeysPending() const {
    auto lock = StateLock();
    return m_keys != m_keptKeys;
}

void KeyedSession::DiscardPendingKeys() {
    {
        auto lock = StateLock();
        m_keys = m_keptKeys;
        ProfileData().WriteKeyList(m_keys);
        // The document is saved because it was just rewritten with the kept list.
        Save();
    }
    Tell([](ISessionObserver& o) { o.OnFollowSelectedKey(); });
}

MacroRepair KeyedSession::OnMacrosChanged() {
    auto lock = StateLock();
    LoadNameLists();
    // Keys of a deleted macro are no change of the user's.
    const bool pending = m_keys != m_keptKeys;
    const MacroRepair repair = ForgetDeletedMacros(m_keys, Folders().MacroStorePath());
    if (repair == MacroRepair::kChanged) {
        if (pending) {
            ForgetDeletedMacros(m_keptKeys, Folders().MacroStorePath());
        } else {
            m_keptKeys = m_keys;
        }
    }
    switch (repair) {
        case MacroRepair::kStoreUnreadable:
            // An unreadable store returns before anything is written to the document.
            platform::Trace("宏文件无法读取");
            return repair;
        case MacroRepair::kChanged:
            ProfileData().WriteKeyList(m_keys);
            break;
        case MacroRepair::kUnchanged:
            break;
    }
    return repair;
}

std::vector<int> KeyedSession::CollectMacroRefs() {
    auto lock = StateLock();
    const int count = MacroStoreCount(Folders().MacroStorePath());
    const DeviceKeys keys = KeysOfDevice();
    // A negative store count means the store could not be read, and then no references are
    // collected.
    return count < 0 ? std::vector<int>{} : devices::CollectMacroRefs(m_keys, keys.Map(), count);
}

CommandOutcome KeyedSession::RunFirstContact(platform::Event& stop, uint64_t edits) {
    const CommandOutcome open = DeviceSession::RunFirstContact(stop, edits);
    if (!open.Done()) {
        return open;
    }
    // Tables are read before the settings, and a failure of the table read is reported ahead of
    // the settings result.
    const int tables = ReadTables();
    const int settings = TakeProfileAndSettings(edits);
    return {ResultOfLink(tables != device::kResultSuccess ? tables : settings, m_link), {}, 0};
}

CommandOutcome KeyedSession::RunSync(platform::Event& stop, uint64_t edits) {
    const CommandOutcome waited = DeviceSession::RunSync(stop, edits);
    if (!waited.Done()) {
        return waited;
    }
    if (!m_link.IsOpen()) {
        return {DeviceResult::kNotOpen, {}, 0};
    }
    BeforeSync();
    // The table read's result is not checked here: the settings are read either way.
    if (!KeysOfDevice().read) {
        ReadTables();
    }
    const int result = ReadSettings(edits);
    Tell([](ISessionObserver& o) { o.OnSessionRefresh(); });
    return {ResultOfLink(result, m_link), {}, 0};
}

void KeyedSession::TakeSwitchedProfile() {
    auto lock = StateLock();
    LoadProfile();
    OnMacrosChanged();
}

bool KeyedSession::PollsStatusNow() {
    return m_link.IsOpen() && !StatusHold() && m_link.QueryWireless();
}

Ticket KeyedSession::WriteKeys(DoneCallback done) {
    // The keys are kept whatever the device does with them.
    {
        auto lock = StateLock();
        // The kept list is updated and the document saved before the job runs, so a failed device
        // write still leaves no changes pending.
        m_keptKeys = m_keys;
    }
    Save();
    return PostJob(
        "write keys", [this](platform::Event&) { return WriteKeysNow(true); }, std::move(done),
        true);
}

int KeyedSession::WriteMacrosNow(const std::vector<int>& refs) {
    if (refs.empty()) {
        return 0;
    }
    int capacity = 0;
    if (!m_link.IsOpen() || ReadMacroCapacity(capacity) != device::kResultSuccess) {
        return kMacrosNotTaken;
    }
    std::vector<MacroStoreEntry> store;
    std::vector<std::vector<MacroEventBytes>> macros;
    const std::filesystem::path folder = Folders().UserDataFolder();
    if (ReadMacroStore(Folders().MacroStorePath(), store) != StoreRead::kRead ||
        !ReadReferencedMacros(folder, store, refs, macros)) {
        return kMacroStoreUnreadable;
    }
    const std::size_t size = MacroImageSize(macros);
    const auto bytes = static_cast<std::size_t>(capacity);
    if (size > bytes) {
        // Overflow is reported as a positive count: the excess in 4-byte units plus one. For
        // example, 10 bytes over gives (10 >> 2) + 1 = 3.
        return static_cast<int>((size - bytes) >> 2) + 1;
    }
    std::vector<uint8_t> image;
    try {
        image = BuildMacroImage(macros);
    } catch (const std::bad_alloc&) {
        // An allocation failure while the image is built gives -1, and no macros are written.
        return -1;
    }
    return WriteMacroImageNow(image) == device::kResultSuccess ? 0 : kMacrosNotTaken;
}

int KeyedSession::WriteKeyTableNow(int slot, const KeyList& keys) {
    if (!m_link.IsOpen()) {
        return device::kResultFailed;
    }
    std::vector<MacroStoreEntry> store;
    // An unreadable store stops the write, while any other read result goes on, and the store's
    // entry count is passed to BuildKeyTable.
    if (ReadMacroStore(Folders().MacroStorePath(), store) == StoreRead::kUnreadable) {
        return kMacroStoreUnreadable;
    }
    if (!KeysOfDevice().read) {
        return device::kResultFailed;
    }
    // PrepareKeyTable runs after the tables check, and the device keys are fetched again
    // afterwards for the build.
    const int prepared = PrepareKeyTable();
    if (prepared != device::kResultSuccess) {
        return prepared;
    }
    const DeviceKeys device = KeysOfDevice();
    return WriteTableNow(BuildKeyTable(keys, device.Map(), static_cast<int>(store.size())), slot);
}

// The macros the keys refer to go first; the key table only when they are on
// the device.
CommandOutcome KeyedSession::WriteKeysNow(bool tellKeyFailure) {
    const bool wasOpen = m_link.IsOpen();
    if (!wasOpen) {
        return {DeviceResult::kNotOpen, {}, 0};
    }
    const int macros = WriteMacrosNow(CollectMacroRefs());
    // A positive result is the macro overflow count, passed on as the message's number.
    if (macros > 0) {
        return {DeviceResult::kFailed, "message_text_16", macros};
    }
    if (macros == kMacroStoreUnreadable) {
        return {DeviceResult::kFailed, "macro_store_unreadable_text", 0};
    }
    if (macros == kMacrosNotTaken) {
        return {ResultOfLink(device::kResultFailed, m_link, wasOpen), "device_write_failed_text",
                0};
    }
    const int keys = WriteKeyTableNow(0, Keys());
    if (keys == kMacroStoreUnreadable) {
        return {DeviceResult::kFailed, "macro_store_unreadable_text", 0};
    }
    if (keys != device::kResultSuccess) {
        platform::TraceF("按键表写入失败：%d", keys);
        return {ResultOfLink(keys, m_link, wasOpen),
                tellKeyFailure ? "key_table_write_failed_text" : "", 0};
    }
    // A macro result of -1 that gets this far still has the key table written, and then reports
    // message_text_7.
    if (macros == -1) {
        return {DeviceResult::kDone, "message_text_7", 0};
    }
    return {};
}

// Settings, macros and keys; the first failure is what the user is told, and
// a device that went away ends the write.
CommandOutcome KeyedSession::RunWriteProfile() {
    // A failed settings commit stops the keys from being written only when the device is gone or
    // not open. Otherwise its outcome is returned only when the key write has no message to show.
    const CommandOutcome settings = RunCommit();
    if (settings.result == DeviceResult::kGone || settings.result == DeviceResult::kNotOpen) {
        return settings;
    }
    const CommandOutcome keys = WriteKeysNow(true);
    if (!settings.Done() && keys.messageKey.empty()) {
        return settings;
    }
    return keys;
}

}  // namespace devices
