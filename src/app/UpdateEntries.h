// The lines of the update list: each connected device whose firmware version
// is known (from the device information it sent: bytes 1-2, little-endian),
// with its row of the model table, and last the program with the version
// of its build.
#pragma once

#include <vector>

#include "app/SessionRegistry.h"
#include "update/UpdateQuery.h"

namespace app {

std::vector<update::UpdateEntry> UpdateEntries(const SessionRegistry& sessions);

}  // namespace app
