#include "app/UpdateEntries.h"

#include "device/DeviceTables.h"
#include "devices/KeyboardSession.h"
#include "devices/MouseSession.h"
#include "devices/PadSession.h"

namespace app {
namespace {

template <class Info>
uint32_t VersionOf(const Info& info) {
    return static_cast<uint32_t>(info[1] | info[2] << 8);
}

// The firmware version the device told; 0 while it has not.
uint32_t FirmwareVersion(devices::DeviceSession& session) {
    if (auto* keyboard = dynamic_cast<devices::KeyboardSession*>(&session)) {
        return VersionOf(keyboard->Tables().info);
    }
    if (auto* mouse = dynamic_cast<devices::MouseSession*>(&session)) {
        return VersionOf(mouse->Tables().info);
    }
    if (auto* pad = dynamic_cast<devices::PadSession*>(&session)) {
        return VersionOf(pad->DeviceInfo());
    }
    return 0;
}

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
