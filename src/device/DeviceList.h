// The device list: the supported-interface table the program works from. It is
// read from "DeviceList.txt" in the shipped default data (the built-in rows
// when that file is missing or damaged), and the user's own "DeviceList.txt"
// in the user data folder adds rows after the shipped ones and changes the
// product ID of shipped rows (DeviceListLine.h has the lines).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "device/DeviceTables.h"

namespace device {

constexpr char kDeviceListFileName[] = "DeviceList.txt";

// Most rows a list may hold: partner indexes and discovery's scan stay small.
constexpr std::size_t kMaxDeviceListRows = 1024;

using InterfaceTable = std::vector<DeviceIdentity>;

struct DeviceListLoad {
    InterfaceTable rows;
    // The number of rows that came from the shipped list (or the built-in
    // table); the user's rows follow them.
    std::size_t shippedRows = 0;
    // The shipped list was missing or damaged: the built-in rows are used.
    bool builtIn = false;
    // One line per line left out ("FILE:LINE: reason; ..."), and one for a
    // shipped list that could not be used.
    std::vector<std::string> messages;
};

// The built-in rows (SupportedInterfaceTable) as a table.
InterfaceTable BuiltInInterfaceTable();

// Reads the shipped list, which must be valid as a whole, then applies the
// user's list line by line: a bad line is left out with a message, the others
// still count. A missing user list is no fault. Every message is traced.
DeviceListLoad LoadDeviceList(const std::filesystem::path& shipped,
                              const std::filesystem::path& user);

// Where the program keeps the two lists.
std::filesystem::path ShippedDeviceListPath();
std::filesystem::path UserDeviceListPath();

// The program's device list; its messages also go to stderr.
InterfaceTable LoadProgramDeviceList();

}  // namespace device
