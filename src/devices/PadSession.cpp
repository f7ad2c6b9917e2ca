#include "devices/PadSession.h"

#include "devices/DeviceEventReaders.h"
#include "devices/PadTransfers.h"
#include "platform/Trace.h"

namespace devices {
namespace {

// Only profile slot 0 of a device is written.
constexpr int kWrittenSlot = 0;

}  // namespace

PadSession::PadSession() : PadSession(kDeviceMousePad) {}

PadSession::PadSession(int kind) : DeviceSession(kind) {}

PadSession::~PadSession() {
    StopWorkers();
}

PadSession::Info PadSession::DeviceInfo() const {
    auto lock = StateLock();
    return m_info;
}

int PadSession::ActiveSlot() const {
    auto lock = StateLock();
    return m_activeSlot;
}

PadTail PadSession::Tail() const {
    auto lock = StateLock();
    return m_tail;
}

// The pad tells only of its own changes; a reset code means nothing to it.
bool PadSession::SyncsOnCode(int code) const {
    return code == DeviceEventReaders::kCodeSettingsChanged;
}

CommandOutcome PadSession::RunFirstContact(platform::Event& stop, uint64_t edits) {
    const CommandOutcome open = DeviceSession::RunFirstContact(stop, edits);
    if (!open.Done()) {
        return open;
    }
    Info info{};
    const int read = ReadPadInfo(m_link, info);
    if (read == device::kResultSuccess) {
        auto lock = StateLock();
        m_info = info;
    }
    const int settings = TakeProfileAndSettings(edits);
    return {ResultOfLink(read != device::kResultSuccess ? read : settings, m_link), {}, 0};
}

CommandOutcome PadSession::RunSync(platform::Event& stop, uint64_t edits) {
    const CommandOutcome waited = DeviceSession::RunSync(stop, edits);
    if (!waited.Done()) {
        return waited;
    }
    if (!m_link.IsOpen()) {
        return {DeviceResult::kNotOpen, {}, 0};
    }
    const int result = ReadSettings(edits);
    Tell([](ISessionObserver& o) { o.OnSessionRefresh(); });
    return {ResultOfLink(result, m_link), {}, 0};
}

int PadSession::ReadSettings(uint64_t edits) {
    SetSync(false);
    uint8_t slot = 0;
    PadBlockRead block{};
    const int result = ReadPadBlock(m_link, slot, block);
    if (result != device::kResultSuccess) {
        platform::TraceF("鼠标垫设置读取失败：%d", result);
        return result;
    }
    auto lock = StateLock();
    profile::LightInfo read = Lighting();
    const uint8_t before = read.selectItem;
    DecodePadBlock(block, Names().deviceModeCodes, read, m_tail);
    m_activeSlot = slot;
    // What the user changed while the pad was read is newer than what the
    // pad holds; it is written next.
    if (EditedSince(edits)) {
        platform::Trace("鼠标垫设置读取时用户已修改，保留用户的设置");
        return result;
    }
    read.selectItem = ListedMode(read.selectItem, before);
    // While a temporary lighting runs, the pad shows that one.
    if (!HasTemporaryLighting()) {
        TakeLighting(read, true);
        if (read.selectItem != before) {
            PrepareMode();
        }
        Save();
    }
    return result;
}

CommandOutcome PadSession::RunCommit() {
    const bool wasOpen = m_link.IsOpen();
    if (!wasOpen) {
        return {DeviceResult::kNotOpen, {}, 0};
    }
    PadBlock block{};
    {
        auto lock = StateLock();
        block = EncodePadBlock(ShownLighting(), m_tail, Names().deviceModeCodes, kWrittenSlot);
    }
    const int result = WritePadBlock(m_link, kWrittenSlot, block);
    if (result == device::kResultSuccess) {
        // Byte 0 of slot 0 is the active slot: the pad now shows the slot written.
        auto lock = StateLock();
        m_activeSlot = kWrittenSlot;
    }
    const DeviceResult outcome = ResultOfLink(result, m_link, wasOpen);
    return {outcome, SettingsFailureText(outcome), 0};
}

}  // namespace devices
