// The command channel of one device: framed, checksummed 64-byte requests with
// one 64-byte reply each, chunked transfers, over the cable or the receiver
// slot. Every operation returns a result code (kResult*). An exchange succeeds
// only with a reply that echoes its command; replies queued before a request
// are dropped as stale.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "device/HidInterface.h"

namespace device {

enum : int {
    kResultSuccess = 1,
    kResultFailed = 0,  // not open, or the reply could not be read
    kResultWriteFailed = -1,
    kResultUnreachable = -101,
    kResultStatusFF = -102,
    kResultStatusFE = -103,
    kResultBadPage = -201,
};

enum : uint8_t {
    CMD_BEGIN = 0x01,
    CMD_END = 0x02,
    CMD_READ_INFO = 0x03,
    CMD_READ_PARAM = 0x05,
    CMD_WRITE_PARAM = 0x06,
    CMD_READ_KEYMAP = 0x07,
    CMD_WRITE_KEYMAP = 0x09,
    CMD_WRITE_CUSTOM_LIGHT = 0x0B,
    CMD_LIGHT_FRAME = 0x12,
    CMD_WRITE_MACRO = 0x15,
    CMD_WRITE_SHOOT = 0x17,
    CMD_READ_STATUS = 0x1A,
    CMD_READ_LED_INDEX = 0x1B,
    CMD_HOST_LIGHT = 0x1C,
    CMD_WIRELESS_QUERY = 0xAA,
};

constexpr int LINK_MODE_WIRED = 1;
constexpr int LINK_MODE_24G = 2;

class DeviceLink {
public:
    static constexpr std::size_t kPacketSize = 64;
    static constexpr std::size_t kDataOffset = 8;
    static constexpr std::size_t kMaxChunk = 56;
    static constexpr uint16_t kMaxDataSize = 512;
    static constexpr std::size_t kInfoSize = 34;
    static constexpr uint8_t kReportId = 0x04;
    static constexpr int kWiredTimeoutMs = 1000;
    static constexpr int kWirelessTimeoutMs = 5000;

    DeviceLink() = default;
    ~DeviceLink();
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    void SetMode(int mode);
    bool SetDataSize(uint16_t n);
    // The time-outs of each write and read (kWiredTimeoutMs, kWirelessTimeoutMs
    // unless changed); tests lengthen them to tell a wait that ends from one
    // that runs out.
    void SetTimeouts(int wiredMs, int wirelessMs);

    int Exchange(const uint8_t* request, uint32_t requestLength, uint8_t* reply,
                 uint32_t replyLength, uint32_t& received);
    int ExchangeShort(const uint8_t* request, uint32_t requestLength, uint8_t* reply,
                      uint32_t replyLength, uint32_t& received);

    int Begin();
    int End();
    int ReadInfo(uint8_t* info34);
    int ReadParam(uint8_t* destination, uint32_t n, uint16_t offset);
    int WriteParam(const uint8_t* source, uint32_t n, uint16_t offset);
    int ReadKeyMap(uint8_t* destination);
    int WriteKeyMap(const uint8_t* source, int page);
    int WriteCustomLight(const uint8_t* source, uint32_t n, int page, int stride);
    int SendLightFrame(const uint8_t* source, uint32_t n);
    int WriteMacro(const uint8_t* source, uint32_t n);
    int WriteShoot(const uint8_t* source, uint32_t n);
    int ReadStatus(uint8_t* destination, uint8_t n, uint16_t offset);
    int ReadLedIndex(uint8_t* destination);
    int HostLight();
    bool QueryWireless();

    // Whether the last exchange of the calling thread that failed with
    // kResultFailed did so because no answer came in time (a silent device),
    // rather than because the read was refused or stopped (a device gone).
    static bool LastFailureTimedOut();

    // The 16-bit byte sum of bytes 3..63 of a finished request.
    static uint16_t Checksum(const uint8_t* packet64);

    HidInterface& WiredInterface() { return m_wired; }
    HidInterface& WirelessInterface() { return m_wireless; }
    // Held by whoever closes and reopens a slot.
    std::recursive_mutex& IoLock() { return m_ioLock; }
    // Ends an exchange waiting on either slot at once (it fails) and refuses
    // further transfers on them until a slot is opened again. Whoever closes
    // or reopens a slot calls it first, then takes the I/O lock, which the
    // waiting exchange has let go by then.
    void InterruptSlots();

    bool IsOpen() const { return m_open.load(); }
    // Whether the device behind the slot in use is still there (a check that
    // opens nothing; true for a slot without a path): an exchange that failed
    // with a device no longer there failed because the device went away.
    bool DevicePresent();
    void SetOpen(bool open) { m_open.store(open); }
    bool IsWireless() const { return m_wireless24G.load(); }
    // True while any Exchange runs (several may overlap under different locks).
    bool IsBusy() const { return m_busy.load() != 0; }
    // How many parts of light frames were dropped so far because an
    // exchange had the link.
    uint64_t DroppedFrameParts() const { return m_droppedFrameParts.load(); }
    uint8_t ChunkSize() const { return m_chunkSize.load(); }
    uint16_t DataSize() const { return m_dataSize.load(); }

private:
    enum class LockKind { kCommand, kLight, kNone };
    enum class Direction { kNone, kRead, kWrite };
    // How the answer to a request is read: a standard exchange drops stale
    // replies first and reads up to twice for the echo of its command; a
    // lighting chunk takes the one reply that comes.
    enum class ReplyRule { kEcho, kAnyOne };

    // One command through the standard template: chunks of chunkSize over n
    // bytes at base offset (one packet when n is 0 and dir is kNone).
    int Transfer(uint8_t command, Direction dir, uint8_t* readDst, const uint8_t* writeSrc,
                 uint32_t n, uint32_t baseOffset, uint32_t chunkSize, LockKind lock);
    static void Finish(uint8_t* packet64);
    // One request packet of command with length n at offset, exchanged under
    // the command lock; reply receives the answer.
    int SinglePacket(uint8_t command, uint8_t n, uint16_t offset, uint8_t* reply);

    // The request goes out and its answer is read under the I/O lock: one
    // 64-byte packet each way. A kResult* code; answer holds the last report
    // read.
    int WriteThenRead(HidInterface& slot, const uint8_t* packet, uint8_t* answer, int timeoutMs,
                      ReplyRule rule, uint32_t& received);
    int ReadEcho(HidInterface& slot, uint8_t command, uint8_t* answer, int timeoutMs,
                 uint32_t& received);
    void DropStaleReplies(HidInterface& slot);

    std::atomic<uint16_t> m_dataSize{kMaxDataSize};
    // Exchanges in progress.
    std::atomic<int> m_busy{0};
    std::atomic<uint64_t> m_droppedFrameParts{0};
    std::atomic<bool> m_open{false};
    HidInterface m_wired;
    HidInterface m_wireless;
    std::recursive_mutex m_ioLock;
    std::mutex m_commandLock;
    std::mutex m_lightLock;
    std::atomic<bool> m_wireless24G{false};
    std::atomic<uint8_t> m_chunkSize{24};
    std::atomic<int> m_wiredTimeoutMs{kWiredTimeoutMs};
    std::atomic<int> m_wirelessTimeoutMs{kWirelessTimeoutMs};
};

}  // namespace device
