#include "pages/PageEventReaders.h"

#include "device/DeviceLink.h"
#include "platform/Trace.h"

namespace pages {
namespace {

constexpr int kCodeSettingsChanged = 0x0401;
constexpr int kCodeDeviceReset = 0x0402;
// After its interface refused a read, a reader waits this long for its stop
// (a closing page interrupts the interface first, then sets the stop).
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

PageEventReaders::PageEventReaders(std::shared_ptr<DuiLib::CWindowChannel> channel)
    : m_channel(std::move(channel)) {}

PageEventReaders::~PageEventReaders() {
    CloseAll();
}

const PageEventReaders::Slot* PageEventReaders::SlotAt(int slot) const {
    return slot >= 0 && slot < kSlots ? m_slots[slot].get() : nullptr;
}

bool PageEventReaders::Open(int slot, const std::string& path) {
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
platform::WorkerThread::StopOutcome PageEventReaders::Close(int slot) {
    if (SlotAt(slot) == nullptr) {
        return platform::WorkerThread::StopOutcome::kNotRunning;
    }
    m_slots[slot]->iface.Interrupt();
    auto outcome = m_slots[slot]->reader.Stop(kStopMs);
    m_slots[slot]->iface.Close();
    return outcome;
}

void PageEventReaders::CloseAll() {
    for (int slot = 0; slot < kSlots; ++slot) {
        Close(slot);
    }
}

bool PageEventReaders::IsReaderRunning(int slot) const {
    const Slot* events = SlotAt(slot);
    return events != nullptr && events->reader.Running();
}

int PageEventReaders::LastCode(int slot) const {
    const Slot* events = SlotAt(slot);
    return events != nullptr ? events->lastCode.load() : 0;
}

void PageEventReaders::ReaderBody(Slot& events, int index, platform::Event& stop) {
    uint8_t report[device::DeviceLink::kPacketSize + 1] = {};
    while (!stop.IsSet()) {
        if (!events.iface.IsOpen()) {
            // Nothing to read until the page opens the slot again, which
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
        if (code == kCodeSettingsChanged || code == kCodeDeviceReset) {
            DuiLib::PostMessage(m_channel, kMsgSyncRequest, 0, 0);
        } else if (code > kCodeDeviceReset) {
            DuiLib::PostMessage(m_channel, kMsgDeviceCode, static_cast<DuiLib::WPARAM>(index),
                                code);
        }
    }
    platform::Trace("事件线程设定退出");
}

}  // namespace pages
