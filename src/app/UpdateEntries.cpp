/*
 * Builds the update list from the connected sessions and the device model table. Each connected
 * session whose table index names a device row gets that row's fields and its firmware version.
 * Sessions without a usable index or version are left out. The table's last row always follows,
 * carrying the program's own version text.
 */
#include "app/UpdateEntries.h"

#include "app/FirmwareVersion.h"
#include "device/DeviceTables.h"

namespace app {
namespace {

update::UpdateEntry EntryOf(const device::DeviceModelRow& row) {
    update::UpdateEntry entry;
    entry.kindFlag = static_cast<int>(row.kindFlag);
    entry.secondNumber = static_cast<int>(row.secondNumber);
    entry.brand = row.brand;
    entry.modelCode = row.modelCode;
    entry.displayName = row.displayName;
    entry.shortName = row.shortName;
    return entry;
}

}  // namespace

std::vector<update::UpdateEntry> UpdateEntries(const SessionRegistry& sessions) {
    const auto& models = device::DeviceModelTable();
    std::vector<update::UpdateEntry> entries;
    sessions.ForEachConnected([&](devices::DeviceSession& session) {
        const int index = session.DeviceTableIndex();
        // The model table's last row is the program's.
        if (index < 0 || static_cast<std::size_t>(index) + 1 >= models.size()) {
            return;
        }
        update::UpdateEntry entry = EntryOf(models[static_cast<std::size_t>(index)]);
        entry.version = FirmwareVersion(session);
        // A version of 0 leaves the device off the list.
        if (entry.version != 0) {
            entries.push_back(std::move(entry));
        }
    });
    update::UpdateEntry program = EntryOf(models.back());
    program.versionText = update::ProgramVersion();
    entries.push_back(std::move(program));
    return entries;
}

}  // namespace app
