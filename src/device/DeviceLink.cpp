/*
 * Builds 64-byte requests and exchanges each for one 64-byte reply. Byte 0 holds the report id,
 * bytes 1-2 the checksum, 3 the command, 4 the length, 5-6 the offset, and data starts at 8. Most
 * operations go through Transfer, which chunks the data and holds the command or light lock for
 * each packet. Exchange counts itself busy and picks the cable or receiver slot, WriteThenRead
 * holds the I/O lock across the write and the read, and ReadEcho matches the command byte. Light
 * frames use ExchangeShort and give way while any exchange is busy.
 */
#include "device/DeviceLink.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/Trace.h"

namespace device {
namespace {

// Values of a reply's byte 7 that StatusCode turns into kResultStatusFF and kResultStatusFE; any
// other value counts as success.
constexpr uint8_t kStatusFF = 0xFF;
constexpr uint8_t kStatusFE = 0xFE;
// On the receiver slot, a reply carrying this command byte instead of the echo makes ReadEcho
// return kResultUnreachable.
constexpr uint8_t kUnreachable = 0xAA;
// The device needs a moment after the last transfer before it takes End.
constexpr int kEndDelayMs = 10;

// Looks only at byte 7, just before the data field, so reply must be a full packet.
int StatusCode(const uint8_t* reply) {
    if (reply[7] == kStatusFF) {
        return kResultStatusFF;
    }
    if (reply[7] == kStatusFE) {
        return kResultStatusFE;
    }
    return kResultSuccess;
}

// Whether the last failed exchange of this thread ran out of time.
thread_local bool t_lastFailureTimedOut = false;

// An exchange reads at most this many reports for the echo of its command.
constexpr int kReadsPerExchange = 2;
// A hidraw file queues at most 64 reports; no more can be stale.
constexpr int kMaxStaleReplies = 64;

// Counts an exchange in progress on every way out of Exchange.
struct BusyScope {
    // The count rises before Exchange checks the open flag, so even an exchange refused at once
    // counts as busy until it returns; SendLightFrame reads this count to give way.
    explicit BusyScope(std::atomic<int>& count) : m_count(count) { m_count.fetch_add(1); }
    ~BusyScope() { m_count.fetch_sub(1); }
    std::atomic<int>& m_count;
};

const char* OutcomeText(platform::HidIoResult outcome) {
    switch (outcome) {
        case platform::HidIoResult::kOk:
            return "完成";
        case platform::HidIoResult::kTimeout:
            return "超时";
        case platform::HidIoResult::kStopped:
            return "被停止";
        case platform::HidIoResult::kError:
            return "失败";
    }
    return "";
}

// The caller's request padded to a full packet.
void Pad(const uint8_t* request, uint32_t requestLength, uint8_t* packet) {
    // Zeroing first means a short or null request still goes out as 64 bytes with trailing zeros;
    // a longer one is cut at 64.
    std::memset(packet, 0, DeviceLink::kPacketSize);
    if (request != nullptr) {
        std::memcpy(packet, request, std::min<std::size_t>(requestLength, DeviceLink::kPacketSize));
    }
}

}  // namespace

// Order matters: clearing the open flag makes new exchanges fail at once, and Interrupt ends any
// wait in progress. Only then can the I/O lock be taken to close both slots.
DeviceLink::~DeviceLink() {
    m_open.store(false);
    InterruptSlots();
    std::lock_guard<std::recursive_mutex> lock(m_ioLock);
    m_wired.Close();
    m_wireless.Close();
}

void DeviceLink::InterruptSlots() {
    m_wired.Interrupt();
    m_wireless.Interrupt();
}

void DeviceLink::SetMode(int mode) {
    // The receiver link carries 24 data bytes per chunk and the cable 56 (kMaxChunk); operations
    // that pass ChunkSize() follow this, but WriteShoot always uses 56.
    if (mode == LINK_MODE_24G) {
        m_wireless24G.store(true);
        m_chunkSize.store(24);
    } else {
        m_wireless24G.store(false);
        m_chunkSize.store(static_cast<uint8_t>(kMaxChunk));
    }
}

void DeviceLink::SetTimeouts(int wiredMs, int wirelessMs) {
    m_wiredTimeoutMs.store(wiredMs);
    m_wirelessTimeoutMs.store(wirelessMs);
}

bool DeviceLink::SetDataSize(uint16_t n) {
    // Above 512 the call fails and keeps the previous size; ReadKeyMap, WriteKeyMap and
    // ReadLedIndex size their transfers from it.
    if (n > kMaxDataSize) {
        return false;
    }
    m_dataSize.store(n);
    return true;
}

bool DeviceLink::DevicePresent() {
    std::lock_guard<std::recursive_mutex> lock(m_ioLock);
    const HidInterface& slot = m_wireless24G.load() ? m_wireless : m_wired;
    // A slot that was never opened on a path has nothing to look at.
    return slot.Path().empty() || HidInterface::PathPresent(slot.Path());
}

bool DeviceLink::LastFailureTimedOut() {
    return t_lastFailureTimedOut;
}

uint16_t DeviceLink::Checksum(const uint8_t* packet) {
    uint32_t sum = 0;
    for (std::size_t i = 3; i < kPacketSize; ++i) {
        sum += packet[i];
    }
    return static_cast<uint16_t>(sum & 0xFFFF);
}

// Stored little-endian: a sum of 0x1234 puts 0x34 in byte 1 and 0x12 in byte 2. Call it after
// every other byte is set.
void DeviceLink::Finish(uint8_t* packet) {
    uint16_t sum = Checksum(packet);
    packet[1] = static_cast<uint8_t>(sum & 0xFF);
    packet[2] = static_cast<uint8_t>(sum >> 8);
}

int DeviceLink::Exchange(const uint8_t* request, uint32_t requestLength, uint8_t* reply,
                         uint32_t replyLength, uint32_t& received) {
    BusyScope busy(m_busy);
    received = 0;
    if (!m_open.load()) {
        return kResultFailed;
    }
    uint8_t packet[kPacketSize];
    Pad(request, requestLength, packet);
    const bool traced = platform::TraceEnabled();
    if (traced) {
        platform::Trace("命令");
        platform::TraceHexPacket(packet, kPacketSize);
    }
    // The slot and its time-out are picked for each exchange from the current mode, so SetMode
    // takes effect on the next exchange.
    const bool wireless = m_wireless24G.load();
    HidInterface& slot = wireless ? m_wireless : m_wired;
    const int timeout = wireless ? m_wirelessTimeoutMs.load() : m_wiredTimeoutMs.load();
    uint8_t answer[kPacketSize] = {};
    const int result = WriteThenRead(slot, packet, answer, timeout, ReplyRule::kEcho, received);
    if (result == kResultWriteFailed) {
        return result;
    }
    // Only an answer reaches the caller, never another exchange's reply.
    if (reply != nullptr) {
        // An unreachable report is passed on so the caller can see it. Any other failure gives a
        // zeroed reply of the requested length, capped at 64.
        const bool answered = result == kResultSuccess || result == kResultUnreachable;
        const std::size_t n = std::min<std::size_t>(replyLength, kPacketSize);
        if (answered) {
            std::memcpy(reply, answer, n);
        } else {
            std::memset(reply, 0, n);
        }
    }
    if (traced) {
        platform::Trace("返回");
        platform::TraceHexPacket(answer, kPacketSize);
    }
    return result;
}

// Unlike Exchange, it always uses the cable slot, is not counted as busy, and drops no stale
// replies. It takes the first report read without checking its command byte and copies the answer
// buffer, zeros where nothing was read, even when the read failed.
int DeviceLink::ExchangeShort(const uint8_t* request, uint32_t requestLength, uint8_t* reply,
                              uint32_t replyLength, uint32_t& received) {
    received = 0;
    if (!m_open.load()) {
        return kResultFailed;
    }
    uint8_t packet[kPacketSize];
    Pad(request, requestLength, packet);
    uint8_t answer[kPacketSize] = {};
    const int result = WriteThenRead(m_wired, packet, answer, m_wiredTimeoutMs.load(),
                                     ReplyRule::kAnyOne, received);
    if (reply != nullptr && result != kResultWriteFailed) {
        std::memcpy(reply, answer, std::min<std::size_t>(replyLength, kPacketSize));
    }
    return result;
}

// The I/O lock spans the write and the read of one exchange. Two exchanges
// under the command and light locks would otherwise interleave in the reply
// pipe, and one reading past a reply that is not its echo would take the
// other's answer away.
int DeviceLink::WriteThenRead(HidInterface& slot, const uint8_t* packet, uint8_t* answer,
                              int timeoutMs, ReplyRule rule, uint32_t& received) {
    // The lock is recursive because SendLightFrame already holds it when it calls ExchangeShort.
    std::lock_guard<std::recursive_mutex> lock(m_ioLock);
    if (rule == ReplyRule::kEcho) {
        // Without this, anything queued before the write would be read as this command's answer.
        DropStaleReplies(slot);
    }
    uint32_t written = 0;
    platform::HidIoResult outcome = platform::HidIoResult::kError;
    if (!slot.WriteReport(packet, kPacketSize, written, timeoutMs, &outcome)) {
        if (rule == ReplyRule::kEcho) {
            platform::TraceF("写入命令失败：%s", OutcomeText(outcome));
        }
        return kResultWriteFailed;
    }
    if (rule == ReplyRule::kEcho) {
        return ReadEcho(slot, packet[3], answer, timeoutMs, received);
    }
    return slot.ReadReport(answer, kPacketSize, received, timeoutMs) ? kResultSuccess
                                                                     : kResultFailed;
}

// Reads at most twice: a reply that is not the echo of the command belongs to
// something else, and a read that timed out may still be followed by a late
// answer. Without an echo the exchange has failed.
int DeviceLink::ReadEcho(HidInterface& slot, uint8_t command, uint8_t* answer, int timeoutMs,
                         uint32_t& received) {
    const bool wireless = m_wireless24G.load();
    const char* why = "读取超时";
    bool timedOut = true;
    for (int attempt = 0; attempt < kReadsPerExchange; ++attempt) {
        uint32_t n = 0;
        platform::HidIoResult outcome = platform::HidIoResult::kError;
        if (!slot.ReadReport(answer, kPacketSize, n, timeoutMs, &outcome)) {
            // A timed-out read uses up one attempt, but the loop goes on because an answer may
            // still arrive late; a refused or stopped read ends the loop.
            if (outcome == platform::HidIoResult::kTimeout) {
                why = "读取超时";
                timedOut = true;
                continue;
            }
            why = outcome == platform::HidIoResult::kStopped ? "读取被停止" : "读取失败";
            timedOut = false;
            break;
        }
        if (answer[3] == command) {
            received = n;
            return kResultSuccess;
        }
        // This applies only on the receiver. When 0xAA was itself the command, the check above has
        // already taken the report as the echo.
        if (wireless && answer[3] == kUnreachable && command != kUnreachable) {
            received = n;
            return kResultUnreachable;
        }
        // A foreign reply also uses up an attempt. A stale reply followed by a time-out fails as
        // timed out; the reverse order fails as not timed out.
        why = "回复不是命令的回应";
        timedOut = false;
    }
    platform::TraceF("没有收到命令的回应：%s", why);
    // Set only on failure, from the last attempt and for this thread only, so LastFailureTimedOut
    // reports this thread's most recent failed exchange.
    t_lastFailureTimedOut = timedOut;
    return kResultFailed;
}

void DeviceLink::DropStaleReplies(HidInterface& slot) {
    uint8_t stale[kPacketSize];
    // A zero time-out reads only what is already queued, and the first empty read ends the loop.
    for (int i = 0; i < kMaxStaleReplies; ++i) {
        uint32_t n = 0;
        if (!slot.ReadReport(stale, kPacketSize, n, 0)) {
            return;
        }
        if (platform::TraceEnabled()) {
            platform::Trace("丢弃过期回复");
            platform::TraceHexPacket(stale, n);
        }
    }
}

int DeviceLink::Transfer(uint8_t command, Direction dir, uint8_t* readDst, const uint8_t* writeSrc,
                         uint32_t n, uint32_t baseOffset, uint32_t chunkSize, LockKind lock) {
    // A data transfer of zero bytes sends nothing. A command without data (kNone) still sends one
    // packet, because the do-while runs once.
    if (dir != Direction::kNone && n == 0) {
        return kResultSuccess;
    }
    uint32_t p = 0;
    do {
        uint8_t request[kPacketSize] = {};
        request[0] = kReportId;
        request[3] = command;
        uint32_t length = 0;
        if (dir != Direction::kNone) {
            // For example, n = 100 with chunkSize 56 sends 56 bytes at base+0, then 44 bytes at
            // base+56.
            length = std::min(chunkSize, n - p);
            // Only 16 bits of offset fit in bytes 5-6, so it wraps: base 0xFFF0 plus 0x20 goes out
            // as 0x0010.
            const uint32_t offset = (baseOffset + p) & 0xFFFF;
            request[4] = static_cast<uint8_t>(length);
            request[5] = static_cast<uint8_t>(offset & 0xFF);
            request[6] = static_cast<uint8_t>(offset >> 8);
            if (dir == Direction::kWrite) {
                std::memcpy(request + kDataOffset, writeSrc + p, length);
            }
        }
        Finish(request);

        uint8_t reply[kPacketSize] = {};
        uint32_t received = 0;
        int result;
        // The lock is held for one packet only, so other threads' commands can interleave between
        // the chunks of a long transfer.
        if (lock == LockKind::kCommand) {
            std::lock_guard<std::mutex> guard(m_commandLock);
            result = Exchange(request, kPacketSize, reply, kPacketSize, received);
        } else if (lock == LockKind::kLight) {
            std::lock_guard<std::mutex> guard(m_lightLock);
            result = Exchange(request, kPacketSize, reply, kPacketSize, received);
        } else {
            result = Exchange(request, kPacketSize, reply, kPacketSize, received);
        }
        // The first failing chunk ends the transfer. Chunks already written stay written, and a
        // read buffer is filled only up to that chunk.
        if (result != kResultSuccess) {
            return result;
        }
        // A device status in byte 7 fails the transfer even when the exchange itself succeeded.
        if (int status = StatusCode(reply); status != kResultSuccess) {
            return status;
        }
        if (dir == Direction::kRead) {
            std::memcpy(readDst + p, reply + kDataOffset, length);
        }
        // Advances by the full chunk size; after the last, shorter chunk, p reaches or passes n
        // and the loop ends.
        p += chunkSize;
    } while (p < n);
    return kResultSuccess;
}

int DeviceLink::Begin() {
    return Transfer(CMD_BEGIN, Direction::kNone, nullptr, nullptr, 0, 0, 0, LockKind::kCommand);
}

int DeviceLink::End() {
    std::this_thread::sleep_for(std::chrono::milliseconds(kEndDelayMs));
    return Transfer(CMD_END, Direction::kNone, nullptr, nullptr, 0, 0, 0, LockKind::kCommand);
}

// info must hold kInfoSize (34) bytes, which arrive in chunks of the current size.
int DeviceLink::ReadInfo(uint8_t* info) {
    return Transfer(CMD_READ_INFO, Direction::kRead, info, nullptr, kInfoSize, 0, ChunkSize(),
                    LockKind::kCommand);
}

int DeviceLink::ReadParam(uint8_t* destination, uint32_t n, uint16_t offset) {
    return Transfer(CMD_READ_PARAM, Direction::kRead, destination, nullptr, n, offset, ChunkSize(),
                    LockKind::kCommand);
}

int DeviceLink::WriteParam(const uint8_t* source, uint32_t n, uint16_t offset) {
    return Transfer(CMD_WRITE_PARAM, Direction::kWrite, nullptr, source, n, offset, ChunkSize(),
                    LockKind::kCommand);
}

int DeviceLink::ReadKeyMap(uint8_t* destination) {
    return Transfer(CMD_READ_KEYMAP, Direction::kRead, destination, nullptr, DataSize(), 0,
                    ChunkSize(), LockKind::kCommand);
}

int DeviceLink::WriteKeyMap(const uint8_t* source, int page) {
    // Any page but 0 returns kResultBadPage without any I/O.
    if (page != 0) {
        return kResultBadPage;
    }
    return Transfer(CMD_WRITE_KEYMAP, Direction::kWrite, nullptr, source, DataSize(), 0,
                    ChunkSize(), LockKind::kCommand);
}

int DeviceLink::WriteCustomLight(const uint8_t* source, uint32_t n, int page, int stride) {
    // The device offset is page times stride; for example, page 2 with stride 300 starts at 600.
    // It runs under the light lock, so it queues behind light frames rather than commands.
    const uint32_t base = static_cast<uint32_t>(page) * static_cast<uint32_t>(stride);
    return Transfer(CMD_WRITE_CUSTOM_LIGHT, Direction::kWrite, nullptr, source, n, base,
                    ChunkSize(), LockKind::kLight);
}

int DeviceLink::WriteMacro(const uint8_t* source, uint32_t n) {
    return Transfer(CMD_WRITE_MACRO, Direction::kWrite, nullptr, source, n, 0, ChunkSize(),
                    LockKind::kCommand);
}

int DeviceLink::WriteShoot(const uint8_t* source, uint32_t n) {
    // Uses 56-byte chunks in every mode and takes neither the command nor the light lock; the busy
    // count and the I/O lock in Exchange still apply.
    return Transfer(CMD_WRITE_SHOOT, Direction::kWrite, nullptr, source, n, 0, kMaxChunk,
                    LockKind::kNone);
}

int DeviceLink::ReadStatus(uint8_t* destination, uint8_t n, uint16_t offset) {
    // One packet only: a block longer than the data field cannot come back.
    if (n > kMaxChunk) {
        return kResultFailed;
    }
    uint8_t reply[kPacketSize] = {};
    const int result = SinglePacket(CMD_READ_STATUS, n, offset, reply);
    if (result != kResultSuccess) {
        return result;
    }
    if (int status = StatusCode(reply); status != kResultSuccess) {
        return status;
    }
    std::memcpy(destination, reply + kDataOffset, n);
    return kResultSuccess;
}

// For requests that fit one packet. The reply's status byte is left for the caller to check.
int DeviceLink::SinglePacket(uint8_t command, uint8_t n, uint16_t offset, uint8_t* reply) {
    uint8_t request[kPacketSize] = {};
    request[0] = kReportId;
    request[3] = command;
    request[4] = n;
    request[5] = static_cast<uint8_t>(offset & 0xFF);
    request[6] = static_cast<uint8_t>(offset >> 8);
    Finish(request);
    uint32_t received = 0;
    std::lock_guard<std::mutex> guard(m_commandLock);
    return Exchange(request, kPacketSize, reply, kPacketSize, received);
}

int DeviceLink::ReadLedIndex(uint8_t* destination) {
    // Reads a third of the data size, for example 512 / 3 = 170 bytes with the default.
    return Transfer(CMD_READ_LED_INDEX, Direction::kRead, destination, nullptr, DataSize() / 3, 0,
                    ChunkSize(), LockKind::kCommand);
}

int DeviceLink::HostLight() {
    return Transfer(CMD_HOST_LIGHT, Direction::kNone, nullptr, nullptr, 0, 0, 0,
                    LockKind::kCommand);
}

bool DeviceLink::QueryWireless() {
    // On the cable the device counts as reachable without any I/O.
    if (!m_wireless24G.load()) {
        return true;
    }
    uint8_t reply[kPacketSize] = {};
    const int result = SinglePacket(CMD_WIRELESS_QUERY, 0, 0, reply);
    // Byte 8 is the first data byte; the device must report 0xFF there as well as a clean status.
    return result == kResultSuccess && StatusCode(reply) == kResultSuccess && reply[8] == 0xFF;
}

int DeviceLink::SendLightFrame(const uint8_t* source, uint32_t n) {
    const uint32_t chunk = ChunkSize();
    for (uint32_t p = 0; p < n; p += chunk) {
        // A configuration exchange owns the reply pipe right now; taking a
        // reply from under it would break both, so this part of the frame goes.
        if (m_busy.load() != 0) {
            platform::Trace("放弃灯光数据");
            ++m_droppedFrameParts;
            continue;
        }
        // On the receiver link no chunk is sent, and the call still ends with kResultSuccess.
        if (m_wireless24G.load()) {
            continue;
        }
        const uint32_t length = std::min(chunk, n - p);
        uint8_t request[kPacketSize] = {};
        request[0] = kReportId;
        request[3] = CMD_LIGHT_FRAME;
        request[4] = static_cast<uint8_t>(length);
        // The offset is the position within this frame, with no base, cut to 16 bits.
        request[5] = static_cast<uint8_t>(p & 0xFF);
        request[6] = static_cast<uint8_t>((p >> 8) & 0xFF);
        std::memcpy(request + kDataOffset, source + p, length);
        Finish(request);
        uint8_t reply[kPacketSize] = {};
        uint32_t received = 0;
        int result;
        {
            std::lock_guard<std::mutex> guard(m_lightLock);
            // The busy count is looked at again under the I/O lock: an
            // exchange that started after the first look waits for this lock
            // and goes first.
            std::lock_guard<std::recursive_mutex> io(m_ioLock);
            if (m_busy.load() != 0) {
                platform::Trace("放弃灯光数据");
                ++m_droppedFrameParts;
                continue;
            }
            result = ExchangeShort(request, kPacketSize, reply, kPacketSize, received);
        }
        // A failing chunk ends the frame; chunks dropped earlier for a busy link do not count as
        // failures.
        if (result != kResultSuccess) {
            return result;
        }
        if (int status = StatusCode(reply); status != kResultSuccess) {
            return status;
        }
    }
    return kResultSuccess;
}

}  // namespace device
