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
    explicit KeyedSession(int kind) : DeviceSession(kind) {}

    void TakeSwitchedProfile() override;
    // The status is read only when not held and when the receiver reports
    // the device present (always by cable).
    bool PollsStatusNow() override;
    CommandOutcome RunWriteProfile() override;

    // The kind's part, on the transfer thread. The device information (its
    // macro capacity) read again; the macro image and the key table written
    // in the kind's shapes (link result codes).
    virtual int ReadInfoNow() = 0;
    virtual int MacroCapacity() = 0;
    virtual int WriteMacroImageNow(const std::vector<uint8_t>& image) = 0;
    // The key table of the keys as the device takes it, built with the
    // device's tables; false (nothing to write) before they were read.
    virtual bool BuildKeyTableNow(const KeyList& keys, int macroCount,
                                  std::vector<uint8_t>& table) = 0;
    virtual int WriteTableNow(const std::vector<uint8_t>& table, int slot) = 0;
    // The macro references of the keys through the kind's key map.
    virtual std::vector<int> MacroRefsOf(const KeyList& keys, int macroCount) = 0;

    // WriteMacros: 0 written or nothing to write, > 0 too large by that many
    // events minus one, -1 out of memory, kMacroStoreUnreadable,
    // kMacrosNotTaken.
    int WriteMacrosNow(const std::vector<int>& refs);
    // The key table of slot from the list; a link result, or kMacroStoreUnreadable.
    int WriteKeyTableNow(int slot, const KeyList& keys);
    CommandOutcome WriteKeysNow(bool tellKeyFailure);

    KeyList m_keys;
};

}  // namespace devices
