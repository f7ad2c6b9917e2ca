// One line of a device list ("DeviceList.txt"): a row of the supported-interface
// table, or a change of the product ID of shipped rows. A row line holds, in
// the table's order, separated by blanks:
//   VENDOR PRODUCT INTERFACE COLLECTION KIND ROLE USAGE-PAGE USAGE PARTNER
//   0x320F 0x5055  1         4          keyboard command 0xFF1C 0x92 2
// IDs and usages are hexadecimal with "0x", the interface, collection and
// partner decimal; the partner is "-" when the device has no other path. A
// product line names shipped rows by their number or by kind (and role):
//   product mouse 0x5056        product mouse event 0x5056        product 4 0x5056
// Text from "#" on and blank lines are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "device/DeviceTables.h"

namespace device {

enum class DeviceListLineType { kEmpty, kRow, kProduct };

// Which shipped rows a product line changes: the row numbered `row`, or
// (row -1) every row of `kind`, of `role` too unless anyRole.
struct ProductChange {
    int row = -1;
    uint16_t kind = 0;
    uint16_t role = kRoleCommand;
    bool anyRole = true;
    uint16_t productId = 0;
};

struct DeviceListLine {
    DeviceListLineType type = DeviceListLineType::kEmpty;
    DeviceIdentity row;     // kRow; its partner fields are those written
    ProductChange product;  // kProduct
};

// Parses one line. False, with the reason in `error`, when the line is neither
// empty nor a valid row or product line; `type` then still says which of the
// two the line meant to be (a line that starts with "product" is a product
// line, any other one a row).
bool ParseDeviceListLine(std::string_view text, DeviceListLine& line, std::string& error);

// The word of a kind code in a device list ("keyboard-receiver"); nullptr for
// a code the table does not use.
const char* KindWord(uint16_t kind);
// Every kind word, for messages: "keyboard, keyboard-receiver, ...".
std::string KindWords();

// A row as a row line (the partner fields as they are).
std::string FormatRowLine(const DeviceIdentity& row);
// The product line that gives the rows of a kind another product ID.
std::string FormatProductLine(uint16_t kind, uint16_t productId);

}  // namespace device
