/*
 * Works out which device-list lines to suggest for a HID collection no row fits. Seen turns an
 * entry into an identity whose interface and collection numbers are parsed from its path, the
 * comparisons tell a full fit from a fit in all but the product ID, and AdviceFor tries product
 * lines from the shipped rows before row lines chosen by role. KindDescription words each kind for
 * the user choosing among the lines.
 */
#include "DeviceListAdvice.h"

#include <algorithm>

#include "device/DeviceListLine.h"
#include "device/HidInterface.h"

namespace {

using device::DeviceIdentity;

// A collection as discovery sees it: the interface and collection numbers
// come from its path.
DeviceIdentity Seen(const platform::HidDeviceEntry& entry) {
    // Kind and role stay at their defaults; only what a collection can show is filled.
    DeviceIdentity seen;
    seen.vendorId = entry.vendorId;
    seen.productId = entry.productId;
    seen.interfaceNumber = device::HidInterface::ParseInterfaceNumber(entry.path);
    seen.collection = device::HidInterface::ParseCollection(entry.path);
    seen.usagePage = entry.usagePage;
    seen.usage = entry.usage;
    return seen;
}

bool IsVendorCollection(const DeviceIdentity& seen) {
    return seen.usagePage == 0xFF1C && seen.usage == 0x92;
}

bool IsConsumerCollection(const DeviceIdentity& seen) {
    return seen.usagePage == 0x000C && seen.usage == 0x01;
}

// Equal on everything but the product ID.
bool LaidOutAs(const DeviceIdentity& row, const DeviceIdentity& seen) {
    // Kind and role are not compared either, so one collection can be laid out as several rows of
    // different kinds.
    return row.vendorId == seen.vendorId && row.interfaceNumber == seen.interfaceNumber &&
           row.collection == seen.collection && row.usagePage == seen.usagePage &&
           row.usage == seen.usage;
}

bool Fits(const DeviceIdentity& row, const DeviceIdentity& seen) {
    return LaidOutAs(row, seen) && row.productId == seen.productId;
}

bool BesideVendorCollection(const std::vector<platform::HidDeviceEntry>& entries,
                            const DeviceIdentity& seen) {
    // The collection number is not compared, so any vendor collection on the same vendor, product
    // and interface counts.
    return std::any_of(entries.begin(), entries.end(), [&seen](const auto& entry) {
        const DeviceIdentity other = Seen(entry);
        return other.vendorId == seen.vendorId && other.productId == seen.productId &&
               other.interfaceNumber == seen.interfaceNumber && IsVendorCollection(other);
    });
}

bool HasKind(const std::vector<DeviceListAdvice>& advice, uint16_t kind) {
    return std::any_of(advice.begin(), advice.end(),
                       [kind](const DeviceListAdvice& a) { return a.kind == kind; });
}

}  // namespace

std::vector<DeviceListAdvice> AdviceFor(const std::vector<platform::HidDeviceEntry>& entries,
                                        std::size_t index, const device::DeviceListLoad& list) {
    // Any fitting row, shipped or the user's, means nothing is to be added.
    const DeviceIdentity seen = Seen(entries[index]);
    for (const DeviceIdentity& row : list.rows) {
        if (Fits(row, seen)) {
            return {};
        }
    }
    std::vector<DeviceListAdvice> advice;
    // Only the first shippedRows rows offer product lines, one per kind: a shipped keyboard row
    // differing only in product ID yields a keyboard product line carrying the seen product ID.
    for (std::size_t i = 0; i < list.shippedRows && i < list.rows.size(); ++i) {
        const DeviceIdentity& row = list.rows[i];
        if (LaidOutAs(row, seen) && !HasKind(advice, row.kind)) {
            advice.push_back({row.kind, device::FormatProductLine(row.kind, seen.productId)});
        }
    }
    // Product lines win; without them only a vendor collection, or a consumer collection sharing
    // an interface with one, goes on to row lines, and any other collection gets an empty result.
    if (!advice.empty() || !(IsVendorCollection(seen) || (IsConsumerCollection(seen) &&
                                                          BesideVendorCollection(entries, seen)))) {
        return advice;
    }
    // The vendor collection is a device's command interface, the consumer
    // collection beside it its event interface.
    const uint16_t role = IsVendorCollection(seen) ? device::kRoleCommand : device::kRoleEvent;
    // Every row, the user's too, is matched by usage page, usage and role alone; each line is the
    // seen identity relabelled with that row's kind and role.
    for (const DeviceIdentity& row : list.rows) {
        if (row.usagePage == seen.usagePage && row.usage == seen.usage && row.role == role &&
            !HasKind(advice, row.kind)) {
            DeviceIdentity added = seen;
            added.kind = row.kind;
            added.role = row.role;
            advice.push_back({row.kind, device::FormatRowLine(added)});
        }
    }
    return advice;
}

const char* KindDescription(uint16_t kind) {
    switch (kind) {
        case device::kKindKeyboard:
            return "a keyboard on its cable";
        case device::kKindKeyboardReceiver:
            return "a keyboard's 2.4 GHz receiver";
        case device::kKindMouse:
            return "a mouse on its cable";
        case device::kKindMouseReceiver:
            return "a mouse's 2.4 GHz receiver";
        case device::kKindMousePad:
            return "a mouse pad";
        case device::kKindHeadset:
            return "a headset";
        // Unknown kinds still get words, so the printed # comment is never empty.
        default:
            return "another device";
    }
}
