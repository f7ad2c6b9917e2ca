// How a session is made for a device the discovery worker found: the
// kind's session class, its folders, model, light configuration and power
// status. The main window's page host and zentor-ctl (which opens the devices
// itself while the program is not running) make their sessions so.
#pragma once

#include <cstddef>
#include <memory>

#include "device/DeviceTables.h"
#include "devices/DeviceSession.h"

namespace app {

// The kind row of a command row: same kind and role; -1 when none. The
// product IDs of the device list are the user's to extend, so a kind row's
// own IDs do not count.
int KindRowOf(const device::DeviceIdentity& row);

// A session of kind row kindRow for the device of record (its cable-side
// command interface), with its profile not yet loaded.
std::unique_ptr<devices::DeviceSession> CreateDeviceSession(std::size_t kindRow,
                                                            const device::DeviceIdentity& record);

}  // namespace app
