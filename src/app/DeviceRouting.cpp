/*
 * Decides, from the shared device list, what a found or lost entry means and moves a link's
 * command slot between the cable and receiver paths. Entries are addressed by index, and each
 * query checks the index against the list first; an index outside it gives -1, false or an ignore
 * value. A receiver-side row and a cable-side row are paired through partnerIndex, and DecideFound
 * and DecideLost build on whether that pairing is mutual and live. The link functions interrupt
 * the slots before taking the link's recursive I/O lock, so an exchange that is waiting gives the
 * lock up, and they close and reopen a slot while holding it.
 */
#include "app/DeviceRouting.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "platform/Trace.h"

namespace app {
namespace {

using device::DeviceIdentity;

// An index equal to the size is outside; partnerIndex values read from rows go through the same
// check before they index the list.
bool InList(const DeviceList& list, std::size_t index) {
    return index < list.size();
}

}  // namespace

bool IsReceiverKind(uint16_t kind) {
    return kind == device::kKindMouseReceiver || kind == device::kKindKeyboardReceiver;
}

bool IsCableSideKind(uint16_t kind) {
    return kind == device::kKindKeyboard || kind == device::kKindMouse;
}

bool SetsLinkMode(uint16_t kind) {
    return IsReceiverKind(kind) || IsCableSideKind(kind);
}

bool IsSupportedUsbInterface(const DeviceList& list, uint16_t vendorId, uint16_t productId,
                             int interfaceNumber) {
    for (const DeviceIdentity& row : list) {
        if (row.vendorId == vendorId && row.productId == productId &&
            static_cast<int>(row.interfaceNumber) == interfaceNumber) {
            return true;
        }
    }
    return false;
}

int CommandRowOf(const DeviceList& list, std::size_t index) {
    if (!InList(list, index)) {
        return -1;
    }
    const DeviceIdentity& entry = list[index];
    // The first command row in list order with the same vendor, product and kind wins, and that
    // may be index itself. Example: row 0 is an event row and row 1 its command row, so
    // CommandRowOf(list, 0) is 1.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].vendorId == entry.vendorId && list[i].productId == entry.productId &&
            list[i].kind == entry.kind && list[i].role == device::kRoleCommand) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int PageIdentityOf(const DeviceList& list, std::size_t index) {
    if (!InList(list, index)) {
        return -1;
    }
    const DeviceIdentity& entry = list[index];
    // A partner index outside the list makes a receiver row fall back to its own index rather than
    // fail.
    if (IsReceiverKind(entry.kind) && entry.hasPartner != 0 && InList(list, entry.partnerIndex)) {
        return entry.partnerIndex;
    }
    return static_cast<int>(index);
}

int CableSideIdentityOf(const DeviceList& list, std::size_t index) {
    if (!InList(list, index)) {
        return -1;
    }
    // A command row is used as it is; an event row is first resolved to its command row. Example:
    // event row 4, command row 3 on a receiver with partner 1, giving 1.
    int command = static_cast<int>(index);
    if (list[index].role == device::kRoleEvent) {
        command = CommandRowOf(list, index);
        if (command < 0) {
            return -1;
        }
    }
    return PageIdentityOf(list, static_cast<std::size_t>(command));
}

bool ServedThroughOtherPath(const DeviceList& list, std::size_t index) {
    if (!InList(list, index) || list[index].hasPartner == 0) {
        return false;
    }
    const std::size_t partner = list[index].partnerIndex;
    // A one-sided pairing, an absent partner or a partner without a path all count as not served
    // elsewhere.
    return InList(list, partner) && list[partner].present != 0 && !list[partner].path.empty() &&
           list[partner].partnerIndex == index;
}

bool PageOwnsEventEntry(const DeviceIdentity& pageRecord, const DeviceList& list,
                        std::size_t index) {
    if (!InList(list, index)) {
        return false;
    }
    const DeviceIdentity& entry = list[index];
    auto same = [&entry](const DeviceIdentity& device) {
        return device.vendorId == entry.vendorId && device.productId == entry.productId &&
               device.kind == entry.kind;
    };
    // Matches the page's own device, or else its partner's.
    return same(pageRecord) ||
           (pageRecord.hasPartner != 0 && InList(list, pageRecord.partnerIndex) &&
            same(list[pageRecord.partnerIndex]));
}

FoundAction DecideFound(const DeviceList& list, std::size_t index) {
    if (!InList(list, index)) {
        return FoundAction::kIgnore;
    }
    // Any role other than command is handled as an event interface.
    if (list[index].role != device::kRoleCommand) {
        return FoundAction::kAddEvent;
    }
    // With the other path already live, a cable-side arrival takes the link over, while any other
    // kind leaves the link where it is.
    if (ServedThroughOtherPath(list, index)) {
        return IsCableSideKind(list[index].kind) ? FoundAction::kSwitchToCable
                                                 : FoundAction::kNothing;
    }
    return FoundAction::kAddCommand;
}

LostAction DecideLost(const DeviceList& list, std::size_t index) {
    if (!InList(list, index)) {
        return LostAction::kIgnore;
    }
    if (list[index].role != device::kRoleCommand) {
        return LostAction::kCloseEvent;
    }
    // Mirrors DecideFound: only a cable-side loss moves the link, here back to the receiver that
    // still serves the device.
    if (ServedThroughOtherPath(list, index)) {
        return IsCableSideKind(list[index].kind) ? LostAction::kSwitchToReceiver
                                                 : LostAction::kNothing;
    }
    return LostAction::kHide;
}

bool OpenCommandSlot(device::DeviceLink& link, const DeviceList& list, std::size_t index) {
    // An open link is never reopened from under a running exchange.
    if (!InList(list, index) || link.IsOpen()) {
        return false;
    }
    const DeviceIdentity& entry = list[index];
    std::lock_guard<std::recursive_mutex> lock(link.IoLock());
    const bool receiver = IsReceiverKind(entry.kind);
    device::HidInterface& slot = receiver ? link.WirelessInterface() : link.WiredInterface();
    // The slot is closed first so that it starts from a closed state even if it still held an
    // earlier path.
    slot.Close();
    if (!slot.Open(entry.path, true, true, true, false)) {
        platform::TraceF("无法打开命令接口：%s", entry.path.c_str());
        return false;
    }
    platform::TraceF("打开命令接口：%s", entry.path.c_str());
    link.SetOpen(true);
    // Other kinds keep whatever mode the link already had.
    if (SetsLinkMode(entry.kind)) {
        link.SetMode(receiver ? device::LINK_MODE_24G : device::LINK_MODE_WIRED);
    }
    return true;
}

// An exchange waiting for its answer holds the I/O lock for up to its
// time-outs; interrupting the slots first ends it, so the lock comes free at
// once.
void CloseLink(device::DeviceLink& link) {
    // Clearing the flag before interrupting means no new exchange starts while the lock is being
    // waited for.
    link.SetOpen(false);
    link.InterruptSlots();
    std::lock_guard<std::recursive_mutex> lock(link.IoLock());
    link.WiredInterface().Close();
    link.WirelessInterface().Close();
}

SwitchResult SwitchLinkPath(device::DeviceLink& link, const DeviceList& list, std::size_t index) {
    if (!InList(list, index) || list[index].hasPartner == 0 ||
        !InList(list, list[index].partnerIndex)) {
        return SwitchResult::kFailed;
    }
    // The direction comes from the link's current mode, not from the entry. While wireless, the
    // wired slot opens on the entry's own path; otherwise the wireless slot opens on the partner's
    // path.
    const bool leavingReceiver = link.IsWireless();
    const DeviceIdentity& target = leavingReceiver ? list[index] : list[list[index].partnerIndex];
    bool reopened;
    // The same order as in CloseLink, so a waiting exchange frees the I/O lock before this thread
    // takes it.
    link.SetOpen(false);
    link.InterruptSlots();
    {
        std::lock_guard<std::recursive_mutex> lock(link.IoLock());
        device::HidInterface& slot =
            leavingReceiver ? link.WiredInterface() : link.WirelessInterface();
        slot.Close();
        reopened = slot.Open(target.path, true, true, true, false);
    }
    // On failure the open flag stays cleared, so callers see a closed link.
    if (!reopened) {
        platform::TraceF("无法打开命令接口：%s", target.path.c_str());
        return SwitchResult::kFailed;
    }
    platform::TraceF("打开命令接口：%s", target.path.c_str());
    link.SetOpen(true);
    link.SetMode(leavingReceiver ? device::LINK_MODE_WIRED : device::LINK_MODE_24G);
    return leavingReceiver ? SwitchResult::kNowCable : SwitchResult::kNowReceiver;
}

}  // namespace app
