// What zentor-probe --list says about HID collections that look like a Zentor
// device but fit no row of the device list: the line that adds each to the
// user's "DeviceList.txt", one per kind the device may be (the probe cannot
// tell a mouse from a mouse pad; the user chooses).
//
// A collection looks like ours when it is the vendor collection of the
// command interface (usage page 0xFF1C, usage 0x92, any vendor), or a
// consumer collection (0x000C, 0x01) beside such a vendor collection on the
// same USB interface, or one laid out as a row of the list in all but its
// product ID (our vendor IDs). Other collections of our vendors (a boot
// keyboard, a pointer) have nothing a row could match.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/DeviceList.h"
#include "platform/hid/HidBackend.h"

struct DeviceListAdvice {
    uint16_t kind = 0;
    std::string line;  // the line to add, without a comment
};

// The lines for collection `index` of `entries`; empty when it fits a row or
// does not look like ours. A product line when shipped rows differ from it
// only in the product ID (one line then covers the device's command and
// event collections and keeps its pairing with its receiver), a row line
// otherwise (of the command role for a vendor collection, of the event role
// for a consumer collection).
std::vector<DeviceListAdvice> AdviceFor(const std::vector<platform::HidDeviceEntry>& entries,
                                        std::size_t index, const device::DeviceListLoad& list);

// What a kind is, for the user choosing a line: "a mouse on its cable".
const char* KindDescription(uint16_t kind);
