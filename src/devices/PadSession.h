// PadSession: a lighted mouse pad with a phone charger. It reads the pad's
// device information, keeps the lighting in the profile, writes it as the
// lighting block of the pad's profile slot 0 (keeping the firmware's own
// bytes of the block as last read), reads the active slot's block again
// when the pad reports a change of its own, and polls the status block
// (battery, charging state, the phone on the charger).
#pragma once

#include <array>

#include "devices/DeviceSession.h"
#include "devices/PadSettings.h"

namespace devices {

class PadSession : public DeviceSession {
public:
    // The pad's news that it changed is read after this pause.
    static constexpr int kPadSyncDelayMs = 500;
    using Info = std::array<uint8_t, device::DeviceLink::kInfoSize>;

    PadSession();
    ~PadSession() override;
    // The headset, whose lighting and status go the pad's way.
    explicit PadSession(int kind);

    // The device information read at first contact (zeros before).
    Info DeviceInfo() const;
    // The slot the pad showed when its block was last read.
    int ActiveSlot() const;
    // The firmware's bytes 9-20 of the block, as last read.
    PadTail Tail() const;

protected:
    CommandOutcome RunFirstContact(platform::Event& stop, uint64_t edits) override;
    CommandOutcome RunSync(platform::Event& stop, uint64_t edits) override;
    CommandOutcome RunCommit() override;
    int SyncDelayMs() const override { return kPadSyncDelayMs; }
    bool SyncsOnCode(int code) const override;

    // The active slot's block into the lighting (and the profile, which is
    // saved), unless the user changed the settings since edits.
    int ReadSettings(uint64_t edits) override;

private:
    Info m_info{};
    int m_activeSlot = 0;
    PadTail m_tail{};
};

}  // namespace devices
