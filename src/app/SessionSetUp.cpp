/*
 * Builds a device session from a kind row. KindRowOf finds the row index by matching kind and
 * role. CreateDeviceSession then reads both the kind table and the page table at that same index,
 * so it relies on the two tables listing kinds in the same row order.
 */
#include "app/SessionSetUp.h"

#include "devices/HeadsetSession.h"
#include "headset/ConfLibBinding.h"

namespace app {

int KindRowOf(const device::DeviceIdentity& row) {
    const auto& kinds = device::DeviceKindTable();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (kinds[i].kind == row.kind && kinds[i].role == row.role) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::unique_ptr<devices::DeviceSession> CreateDeviceSession(std::size_t kindRow,
                                                            const device::DeviceIdentity& record) {
    // kindRow must index both tables; the -1 of KindRowOf has to be dropped by the caller before
    // this.
    const device::DeviceKindRow& kind = device::DeviceKindTable()[kindRow];
    const device::DevicePageRow& pageRow = device::DevicePageTable()[kindRow];
    // The session class comes from the record's kind, not from the row.
    std::unique_ptr<devices::DeviceSession> session = devices::DeviceSession::Create(record.kind);
    // Only headset sessions get the audio library binding; other kinds skip this step.
    if (auto* headset = dynamic_cast<devices::HeadsetSession*>(session.get())) {
        headset->SetAudioLibrary(&headset::ConfLibBinding::Instance());
    }
    session->SetDeviceTableIndex(static_cast<int>(kindRow));
    session->SetHasPowerStatus(pageRow.hasPower != 0);
    session->SetDeviceFolderName(kind.kindName);
    session->SetDeviceRecord(record);
    session->SetModelIndex(kind.defaultLightIndex);
    session->SetLightConfigName(pageRow.lightConfiguration);
    return session;
}

}  // namespace app
