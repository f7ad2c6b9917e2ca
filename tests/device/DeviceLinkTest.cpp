/*
 * Drives a DeviceLink over the simulated HID backend of the SimulatedLinkTest fixture and checks
 * three things: the exact 64-byte packets it sends, the bytes that end up in the simulated
 * keyboard's memory, and the result codes it returns. Each test calls Connect with a path and link
 * mode before any command, then reads back Sent() and the keyboard model. Fault hooks on the
 * keyboard and backend drive the failure paths: error statuses, an unreachable receiver and an
 * unplug after some writes. A Watchdog bounds the tests whose failure would be a hang.
 */
#include "device/DeviceLink.h"

#include <gtest/gtest.h>

#include <chrono>

#include "SimulatedLinkFixture.h"
#include "firmware/SimBackend.h"
#include "platform/Trace.h"
#include "support/Watchdog.h"

namespace {

using device::DeviceLink;
using device_test::Packet;
using device_test::Pattern;
using sim::FirmwareModel;
using sim::SimPath;
using testing_support::Watchdog;

// The link's framing, chunking and commands against a well-behaved device.
class DeviceLinkTest : public device_test::SimulatedLinkTest {};

// Bytes 1-2 hold 1, the same value as the only non-zero byte after them, the command; all other
// bytes of the 64 stay zero.
TEST_F(DeviceLinkTest, BeginIsOneFramedPacketWithChecksumOne) {
    Connect(SimPath::kCable, device::LINK_MODE_WIRED);
    // Started after Connect, so the six lines counted below come from Begin alone.
    platform::ScopedTraceCapture trace;
    ASSERT_EQ(m_link.Begin(), device::kResultSuccess);
    std::vector<Packet> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // Begin: report ID, checksum low/high, command, length, offset low/high, status
    const Packet expected = [] {
        Packet p(64, 0);
        p[0] = 0x04;
        p[1] = 0x01;
        p[3] = 0x01;
        return p;
    }();
    EXPECT_EQ(sent[0], expected);
    EXPECT_FALSE(m_link.IsBusy());

    const std::vector<std::string> lines = trace.Lines();
    // Six lines: a header for the request, its 64 bytes as two 32-byte hex lines (from offset 0
    // and offset 32), then a header for the reply and its own two hex lines.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "命令");
    EXPECT_EQ(lines[1], platform::FormatHexLine(expected.data()));
    // Hex lines group four bytes with three spaces between groups, so 30 characters cover the
    // first nine bytes: 11 + 3 + 11 + 3 + 2.
    EXPECT_EQ(lines[1].substr(0, 30), "04 01 00 01   00 00 00 00   00");
    EXPECT_EQ(lines[2], platform::FormatHexLine(expected.data() + 32));
    EXPECT_EQ(lines[3], "返回");
    // The reply keeps report ID 0x04 and command 1 in bytes 0 and 3, while its bytes 1-2 read
    // zero.
    EXPECT_EQ(lines[4].substr(0, 11), "04 00 00 01") << "the echoed reply";
}

// Expected (length, offset) of each packet that the 57-byte parameter write is split into for one
// path and mode.
struct ChunkCase {
    const char* name;
    SimPath path;
    int mode;
    std::vector<std::pair<uint8_t, uint16_t>> chunks;  // length, offset
};

TEST_F(DeviceLinkTest, ChunkedWriteSplitsByModeAndKeepsChecksumsRight) {
    const ChunkCase cases[] = {
        {"wired", SimPath::kCable, device::LINK_MODE_WIRED, {{56, 100}, {1, 156}}},
        {"2.4G", SimPath::kReceiver, device::LINK_MODE_24G, {{24, 100}, {24, 124}, {9, 148}}},
    };
    for (const ChunkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new keyboard per case keeps the first case's checksum error count and parameter memory
        // out of the second.
        m_keyboard = m_backend->AddDevice(sim::SimKind::kKeyboard);
        Connect(c.path, c.mode);
        const std::vector<uint8_t> block = Pattern(57, 3);
        ASSERT_EQ(m_link.WriteParam(block.data(), 57, 100), device::kResultSuccess);
        std::vector<Packet> sent = Sent();
        ASSERT_EQ(sent.size(), c.chunks.size());
        for (std::size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i][3], device::CMD_WRITE_PARAM);
            EXPECT_EQ(sent[i][4], c.chunks[i].first);
            // The offset is little-endian in bytes 5-6; << binds tighter than |, so this reads low
            // | (high << 8).
            EXPECT_EQ(sent[i][5] | sent[i][6] << 8, c.chunks[i].second);
        }
        // The simulated device checks each chunk's checksum, so zero errors means every chunk's
        // checksum matched its bytes.
        EXPECT_EQ(m_keyboard->ChecksumErrors(), 0);
        EXPECT_TRUE(std::equal(block.begin(), block.end(), m_keyboard->Params().begin() + 100));
    }
}

TEST_F(DeviceLinkTest, ReadsReturnTheDeviceMemory) {
    Connect(SimPath::kCable, device::LINK_MODE_WIRED);
    uint8_t info[34] = {};
    ASSERT_EQ(m_link.ReadInfo(info), device::kResultSuccess);
    EXPECT_TRUE(std::equal(info, info + 34, m_keyboard->Info().begin()));

    // Byte 5 of the info block serves as the key count: the key map is read as three bytes per key
    // and the LED index as one byte per key, with SetDataSize given the key map size first.
    const uint16_t keys = info[5];
    ASSERT_TRUE(m_link.SetDataSize(keys * 3));
    std::vector<uint8_t> table(keys * 3);
    ASSERT_EQ(m_link.ReadKeyMap(table.data()), device::kResultSuccess);
    EXPECT_EQ(table, m_keyboard->DefaultKeyTable());
    std::vector<uint8_t> leds(keys);
    ASSERT_EQ(m_link.ReadLedIndex(leds.data()), device::kResultSuccess);
    EXPECT_EQ(leds, m_keyboard->LedTable());

    m_keyboard->Status() = {85, 1, 0, 0, 0, 2};
    uint8_t status[6] = {};
    ASSERT_EQ(m_link.ReadStatus(status, 6, 0), device::kResultSuccess);
    EXPECT_EQ(std::vector<uint8_t>(status, status + 6), std::vector<uint8_t>({85, 1, 0, 0, 0, 2}));
    EXPECT_EQ(Sent().back()[4], 6) << "one packet carrying the length";
}

TEST_F(DeviceLinkTest, WritesLandInTheirAreas) {
    Connect(SimPath::kCable, device::LINK_MODE_WIRED);
    const std::vector<uint8_t> colours = Pattern(100, 9);
    // Area 2 of 512 bytes: the colours land at 2 × 512 = 1024.
    ASSERT_EQ(m_link.WriteCustomLight(colours.data(), 100, 2, 512), device::kResultSuccess);
    EXPECT_TRUE(
        std::equal(colours.begin(), colours.end(), m_keyboard->CustomLight().begin() + 1024));

    const std::vector<uint8_t> shoot = Pattern(100, 1);
    ASSERT_EQ(m_link.WriteShoot(shoot.data(), 100), device::kResultSuccess);
    std::vector<Packet> sent = Sent();
    ASSERT_GE(sent.size(), 2u);
    // 100 bytes go out as 56 then 44; the last packet's offset low byte is 56, where the first
    // chunk ended.
    EXPECT_EQ(sent[sent.size() - 2][4], 56);
    EXPECT_EQ(sent.back()[4], 44);
    EXPECT_EQ(sent.back()[5], 56);
    EXPECT_TRUE(std::equal(shoot.begin(), shoot.end(), m_keyboard->Recoil().begin()));

    ASSERT_TRUE(m_link.SetDataSize(366));
    const std::vector<uint8_t> keymap = Pattern(366, 5);
    ASSERT_EQ(m_link.WriteKeyMap(keymap.data(), 0), device::kResultSuccess);
    EXPECT_TRUE(std::equal(keymap.begin(), keymap.end(), m_keyboard->KeyMap().begin()));

    ASSERT_EQ(m_link.HostLight(), device::kResultSuccess);
    EXPECT_TRUE(m_keyboard->HostLighting());
}

// WriteParam used 24-byte chunks over the receiver, but WriteShoot keeps the 56 + 44 split there
// too.
TEST_F(DeviceLinkTest, WriteShootUsesFullChunksInWirelessModeToo) {
    Connect(SimPath::kReceiver, device::LINK_MODE_24G);
    const std::vector<uint8_t> shoot = Pattern(100, 1);
    ASSERT_EQ(m_link.WriteShoot(shoot.data(), 100), device::kResultSuccess);
    std::vector<Packet> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0][4], 56);
    EXPECT_EQ(sent[1][4], 44);
}

TEST_F(DeviceLinkTest, RequestsThatSendNothing) {
    Connect(SimPath::kCable, device::LINK_MODE_WIRED);
    uint8_t buffer[512] = {};
    // A zero-length write succeeds, page 1 of the key map is refused with kResultBadPage, and a
    // wired link answers QueryWireless with true, all without sending a packet.
    EXPECT_EQ(m_link.WriteParam(buffer, 0, 0), device::kResultSuccess);
    EXPECT_EQ(m_link.WriteKeyMap(buffer, 1), device::kResultBadPage);
    EXPECT_TRUE(m_link.QueryWireless()) << "wired links are always reachable";
    EXPECT_TRUE(Sent().empty());

    // 513 is refused and leaves the size as it was: 512 here, before any successful call, and 30
    // after SetDataSize(30).
    EXPECT_FALSE(m_link.SetDataSize(513));
    EXPECT_EQ(m_link.DataSize(), 512);
    EXPECT_TRUE(m_link.SetDataSize(512));
    EXPECT_TRUE(m_link.SetDataSize(30));
    EXPECT_FALSE(m_link.SetDataSize(513));
    EXPECT_EQ(m_link.DataSize(), 30);
}

TEST_F(DeviceLinkTest, ClosedLinkRefusesEverythingWithoutIo) {
    Connect(SimPath::kCable, device::LINK_MODE_WIRED);
    // Every command then returns kResultFailed without sending anything, and IsBusy stays false.
    m_link.SetOpen(false);
    uint8_t buffer[512] = {};
    EXPECT_EQ(m_link.Begin(), device::kResultFailed);
    EXPECT_EQ(m_link.ReadInfo(buffer), device::kResultFailed);
    EXPECT_EQ(m_link.WriteParam(buffer, 10, 0), device::kResultFailed);
    EXPECT_EQ(m_link.ReadStatus(buffer, 6, 0), device::kResultFailed);
    EXPECT_EQ(m_link.SendLightFrame(buffer, 100), device::kResultFailed);
    EXPECT_EQ(m_link.End(), device::kResultFailed);
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(m_link.IsBusy());
}

struct StatusCase {
    uint8_t status;
    int expected;
};

TEST_F(DeviceLinkTest, ErrorStatusEndsTheTransferAtThatChunk) {
    Connect(SimPath::kCable, device::LINK_MODE_WIRED);
    for (const StatusCase& c :
         {StatusCase{0xFF, device::kResultStatusFF}, StatusCase{0xFE, device::kResultStatusFE}}) {
        SCOPED_TRACE(c.status);
        // With afterPackets at 1 the transfer ends after two packets, though the 200-byte macro
        // takes four wired chunks of 56, 56, 56 and 32.
        m_keyboard->Faults().status = c.status;
        m_keyboard->Faults().afterPackets = 1;
        const std::vector<uint8_t> macro = Pattern(200, 2);
        EXPECT_EQ(m_link.WriteMacro(macro.data(), 200), c.expected);
        EXPECT_EQ(Sent().size(), 2u) << "the echo matched, yet no chunk follows the error";
        m_keyboard->Faults() = {};
    }
    // The light frame path turns 0xFE into the same result as the chunked writes.
    uint8_t frame[60] = {};
    m_keyboard->Faults().status = 0xFE;
    EXPECT_EQ(m_link.SendLightFrame(frame, 60), device::kResultStatusFE);
}

TEST_F(DeviceLinkTest, ReceiverThatCannotReachTheDevice) {
    int port = Connect(SimPath::kReceiver, device::LINK_MODE_24G);
    EXPECT_TRUE(m_link.QueryWireless());
    // Once the receiver loses the device, QueryWireless turns false, and both ReadInfo and Begin
    // return kResultUnreachable.
    m_backend->SetReachable(port, false);
    EXPECT_FALSE(m_link.QueryWireless());
    uint8_t info[34] = {};
    EXPECT_EQ(m_link.ReadInfo(info), device::kResultUnreachable);
    EXPECT_EQ(m_link.Begin(), device::kResultUnreachable);

    // A frame in 2.4G mode is never sent and counts as done.
    m_keyboard->ClearRequests();
    uint8_t frame[510] = {};
    EXPECT_EQ(m_link.SendLightFrame(frame, 510), device::kResultSuccess);
    // No frame chunk reached the device; ClearRequests above limits the count to this frame.
    EXPECT_EQ(m_keyboard->FrameChunks(), 0);

    // Reachability is not remembered: the next read succeeds as soon as the device is back.
    m_backend->SetReachable(port, true);
    EXPECT_EQ(m_link.ReadInfo(info), device::kResultSuccess);
}

TEST_F(DeviceLinkTest, UnreachableAnswerIsNoEchoInWiredMode) {
    // The receiver's answer on a link that believes it is wired: not -101,
    // just a reply that never echoes.
    int port = m_backend->Plug(m_keyboard, SimPath::kReceiver);
    m_backend->SetReachable(port, false);
    Reopen(port, device::LINK_MODE_WIRED);
    // Bounds Begin to ten seconds on a link opened as wired over a receiver port whose device is
    // unreachable.
    Watchdog watchdog(std::chrono::seconds(10), "wired read of 0xAA");
    EXPECT_EQ(m_link.Begin(), device::kResultFailed);
}

TEST_F(DeviceLinkTest, UnplugDuringChunkedWriteFailsAndRecoversAfterReplug) {
    int port = Connect(SimPath::kCable, device::LINK_MODE_WIRED);
    // The device goes away after two writes, so the 300-byte macro gets 2 × 56 = 112 bytes in
    // before WriteMacro returns kResultWriteFailed.
    m_backend->UnplugAfterWrites(port, 2);
    Watchdog watchdog(std::chrono::seconds(10), "unplug in a transfer");
    const std::vector<uint8_t> macro = Pattern(300, 4);
    platform::ScopedTraceCapture trace;
    EXPECT_EQ(m_link.WriteMacro(macro.data(), 300), device::kResultWriteFailed);
    EXPECT_TRUE(trace.Contains("写入命令失败：失败"));
    EXPECT_EQ(Sent().size(), 2u) << "two chunks reached the device before it went";
    EXPECT_TRUE(std::equal(macro.begin(), macro.begin() + 112, m_keyboard->Macros().begin()));
    EXPECT_EQ(m_link.Begin(), device::kResultWriteFailed) << "the slot's device is gone";

    // Replugging gives a new port, so the link is reopened on it; the whole 300 bytes then land.
    int again = m_backend->Plug(m_keyboard, SimPath::kCable);
    Reopen(again, device::LINK_MODE_WIRED);
    EXPECT_EQ(m_link.WriteMacro(macro.data(), 300), device::kResultSuccess);
    EXPECT_TRUE(std::equal(macro.begin(), macro.end(), m_keyboard->Macros().begin()));
}

}  // namespace
