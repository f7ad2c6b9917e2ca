#include "devices/DeviceEventReaders.h"

#include "device/DeviceLink.h"
#include "platform/Trace.h"

namespace devices {
namespace {

// After its interface refused a read, a reader waits this long for its stop
// (a closing session interrupts the interface first, then sets the stop).
constexpr int kRefusedWaitMs = 100;

// The first value an input report carries: the first usage of a button item or
// the raw value of a value item.
int FirstValue(const device::HidInterface& iface) {
    for (const auto& item : iface.Tables().Of(device::HidReportType::kInput).items) {
        if (!item.IsSet) {
            continue;
        }
        if (item.IsButton) {
            return item.Usages.empty() ? 0 : item.Usages.front();
        }
        return static_cast<int>(item.RawValue & 0xFFFF);
    }
    return 0;
}

}  // namespace

DeviceEventReaders::DeviceEventReaders(Handler handler) : m_handler(std::move(handler)) {}

DeviceEventReaders::~DeviceEventReaders() {
    CloseAll();
}

const DeviceEventReaders::Slot* DeviceEventReaders::SlotAt(int slot) const {
    return slot >= 0 && slot < kSlots ? m_slots[slot].get() : nullptr;
}

bool DeviceEventReaders::Open(int slot, const std::string& path) {
    if (slot < 0 || slot >= kSlots) {
        return false;
    }
    Close(slot);
    if (!m_slots[slot]) {
        m_slots[slot] = std::make_unique<Slot>();
    }
    Slot& events = *m_slots[slot];
    bool opened = events.iface.Open(path, true, true, true, false);
    platform::TraceF(opened ? "打开事件接口 %d：%s" : "无法打开事件接口 %d：%s", slot,
                     path.c_str());
    events.reader.Start(
        [this, &events, slot](platform::Event& stop) { ReaderBody(events, slot, stop); }, kStopMs);
    return opened;
}

// The reader waits in its read without a limit: the interface is interrupted
// first, which ends that read, then the reader is stopped.
platform::WorkerThread::StopOutcome DeviceEventReaders::Close(int slot) {
    if (SlotAt(slot) == nullptr) {
        return platform::WorkerThread::StopOutcome::kNotRunning;
    }
    m_slots[slot]->iface.Interrupt();
    auto outcome = m_slots[slot]->reader.Stop(kStopMs);
    m_slots[slot]->iface.Close();
    return outcome;
}

void DeviceEventReaders::CloseAll() {
    for (int slot = 0; slot < kSlots; ++slot) {
        Close(slot);
    }
}

bool DeviceEventReaders::IsReaderRunning(int slot) const {
    const Slot* events = SlotAt(slot);
    return events != nullptr && events->reader.Running();
}

int DeviceEventReaders::LastCode(int slot) const {
    const Slot* events = SlotAt(slot);
    return events != nullptr ? events->lastCode.load() : 0;
}

void DeviceEventReaders::ReaderBody(Slot& events, int index, platform::Event& stop) {
    uint8_t report[device::DeviceLink::kPacketSize + 1] = {};
    while (!stop.IsSet()) {
        if (!events.iface.IsOpen()) {
            // Nothing to read until the session opens the slot again, which
            // starts a new reader.
            stop.Wait(platform::Event::kInfinite);
            continue;
        }
        uint32_t got = 0;
        platform::HidIoResult outcome = platform::HidIoResult::kOk;
        if (!events.iface.ReadReport(report, sizeof(report), got, -1, &outcome)) {
            if (outcome != platform::HidIoResult::kTimeout) {
                stop.Wait(kRefusedWaitMs);
            }
            continue;
        }
        if (got == 0) {
            continue;
        }
        if (!events.iface.UnpackInputReport(report, got)) {
            continue;
        }
        const int code = FirstValue(events.iface);
        events.lastCode.store(code);
        platform::TraceF("设备通知 %d：0x%04x", index, static_cast<unsigned>(code));
        if (m_handler) {
            m_handler(index, code);
        }
    }
    platform::Trace("事件线程设定退出");
}

}  // namespace devices
