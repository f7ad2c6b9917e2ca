// KeyedSession: what a keyboard's and a mouse's sessions share beyond the
// session base: the key assignment list of the profile (one entry per key
// position of the picture), the macros the keys refer to, and writing both
// to the device: the macros first, then the key table, which names them by
// the device's own macro numbers. Each kind supplies its tables and the
// shapes of its transfers.
#pragma once

#include <vector>

#include "devices/DeviceSession.h"
#include "devices/KeyAssignments.h"
#include "devices/KeyboardMacros.h"

namespace devices {

class KeyedSession : public DeviceSession {
public:
    using KeyList = std::vector<profile::KeyEntry>;

    // The profile's key list comes with it; the observer follows the key.
    void LoadProfile() override;
    void ResetProfile() override;
    // Selects the model's light definitions; the profile's device entry is
    // always the first.
    void SetModelIndex(int index) override;

    KeyList Keys() const;
    // A new entry for the key at position: into the profile document (saved
    // by Save). False for a position the list does not have.
    bool StoreKey(int position, const profile::KeyEntry& entry);
    // The whole list, into the profile document.
    void ReplaceKeys(const KeyList& keys);
    // Whether keys were changed since the profile was loaded or the keys
    // were last written (WriteKeys): changes the user applied but has not
    // saved to the device.
    bool KeysPending() const;
    // Those changes undone: the keys as loaded or last written, into the
    // profile document and its file.
    void DiscardPendingKeys();
    // The macro store changed: the names are read again and keys whose macro
    // is gone get their default code back (into the profile document).
    MacroRepair OnMacrosChanged();
    // The store indexes of the macros the keys refer to, in the device's
    // order (empty when the store cannot be read).
    std::vector<int> CollectMacroRefs();

    // Queued: the macros the keys refer to, then the key table of slot 0,
    // then the profile is saved. The table is not written when its macros
    // are not on the device. The outcome's message tells the user why.
    Ticket WriteKeys(DoneCallback done = {});

protected:
    // A copy of the device's key table with the device key of each of the
    // picture's positions, for building what goes to the device.
    struct DeviceKeys {
        bool read = false;
        std::vector<uint8_t> keyTable;
        std::vector<uint8_t> positionMap;
        uint8_t noKey = 0;
        KeyTableMap Map() const {
            return {keyTable, positionMap.data(), static_cast<int>(positionMap.size()), noKey};
        }
    };

    explicit KeyedSession(int kind) : DeviceSession(kind) {}

    void TakeSwitchedProfile() override;
    CommandOutcome RunWriteProfile() override;
    // The device's tables, the profile and the settings; the lighting worker
    // starts.
    CommandOutcome RunFirstContact(platform::Event& stop, uint64_t edits) override;
    // The settings read again (the tables too, when they never were).
    CommandOutcome RunSync(platform::Event& stop, uint64_t edits) override;
    // The status is read only when not held and when the receiver reports
    // the device present (always by cable).
    bool PollsStatusNow() override;

    // The kind's part, on the transfer thread, in the kind's shapes (link
    // result codes). The tables read (the observer told); the settings read
    // into the state and saved, only when every read succeeded and the user
    // changed nothing since edits (Edits() when the read was asked for).
    virtual int ReadTables() = 0;
    int ReadSettings(uint64_t edits) override = 0;
    // What the device said last before a read of its settings (a reset).
    virtual void BeforeSync() {}
    // The device information read again: its macro area in bytes.
    virtual int ReadMacroCapacity(int& capacity) = 0;
    virtual int WriteMacroImageNow(const std::vector<uint8_t>& image) = 0;
    virtual DeviceKeys KeysOfDevice() = 0;
    // What the kind reads before it writes its key table.
    virtual int PrepareKeyTable() { return device::kResultSuccess; }
    virtual int WriteTableNow(const std::vector<uint8_t>& table, int slot) = 0;

    // WriteMacros: 0 written or nothing to write, > 0 too large by that many
    // events minus one, -1 out of memory, kMacroStoreUnreadable,
    // kMacrosNotTaken.
    int WriteMacrosNow(const std::vector<int>& refs);
    // The key table of slot from the list; a link result, or kMacroStoreUnreadable.
    int WriteKeyTableNow(int slot, const KeyList& keys);
    CommandOutcome WriteKeysNow(bool tellKeyFailure);

    KeyList m_keys;
    // The keys as loaded or last written.
    KeyList m_keptKeys;
};

}  // namespace devices
