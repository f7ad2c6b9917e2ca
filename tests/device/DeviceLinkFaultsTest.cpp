// The link against devices that misbehave as real ones do: replies that are
// not answers, answers that come late or twice, a device that holds its
// answer back while the link is closed, and exchanges, frames and custom
// lights that overlap.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <numeric>
#include <thread>

#include "SimulatedLinkFixture.h"
#include "device/DeviceLink.h"
#include "firmware/SimBackend.h"
#include "platform/Trace.h"
#include "support/Watchdog.h"

namespace {

using namespace std::chrono_literals;
using device::DeviceLink;
using device_test::Pattern;
using sim::FirmwareModel;
using sim::SimPath;
using testing_support::Watchdog;

class DeviceLinkFaultsTest : public device_test::SimulatedLinkTest {
protected:
    // Waits (watched by the test's watchdog) until pred holds.
    static void WaitUntil(const std::function<bool()>& pred) {
        while (!pred()) {
            std::this_thread::sleep_for(1ms);
        }
    }
    bool InfoIsTheDevices(const uint8_t* info) {
        return std::equal(info, info + FirmwareModel::kInfoSize, m_keyboard->Info().begin());
    }
};

TEST_F(DeviceLinkFaultsTest, OnlyAReplyThatEchoesTheCommandAnswersIt) {
    Watchdog watchdog(60s, "replies that are no answers");
    Connect(SimPath::kCable, device::LINK_MODE_WIRED);
    struct Case {
        const char* name;
        sim::FirmwareFaults faults;
        int expected;
    };
    const Case cases[] = {
        {"one unrelated reply first", {.otherRepliesFirst = 1}, device::kResultSuccess},
        {"two unrelated replies first", {.otherRepliesFirst = 2}, device::kResultFailed},
        {"a reply with another command byte only", {.wrongEcho = true}, device::kResultFailed},
        {"no reply", {.noReply = true}, device::kResultFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_keyboard->Faults() = c.faults;
        platform::ScopedTraceCapture trace;
        uint8_t info[FirmwareModel::kInfoSize] = {};
        EXPECT_EQ(m_link.ReadInfo(info), c.expected);
        EXPECT_EQ(Sent().size(), 1u) << "one request, never repeated by the link";
        if (c.expected == device::kResultSuccess) {
            EXPECT_TRUE(InfoIsTheDevices(info));
        } else {
            // Nothing of another exchange's reply reaches the caller.
            EXPECT_EQ(std::count(info, info + sizeof info, FirmwareModel::kOtherReplyData), 0);
            EXPECT_TRUE(trace.Contains("没有收到命令的回应")) << "the trace says why";
        }
        EXPECT_FALSE(m_link.IsBusy());

        // Whatever the fault left queued, the next exchange gets its own answer.
        m_keyboard->Faults() = {};
        std::fill(std::begin(info), std::end(info), 0);
        EXPECT_EQ(m_link.ReadInfo(info), device::kResultSuccess);
        EXPECT_TRUE(InfoIsTheDevices(info));
        Sent();
    }
}

TEST_F(DeviceLinkFaultsTest, TheSecondReadTakesAnAnswerThatCameAfterTheFirstTimedOut) {
    Watchdog watchdog(60s, "late answer");
    Connect(SimPath::kCable, device::LINK_MODE_WIRED);
    // The answer comes half-way through the second read.
    m_link.SetTimeouts(2000, 2000);
    m_keyboard->Faults().replyDelayMs = 3000;
    uint8_t info[FirmwareModel::kInfoSize] = {};
    EXPECT_EQ(m_link.ReadInfo(info), device::kResultSuccess);
    EXPECT_TRUE(InfoIsTheDevices(info));
}

TEST_F(DeviceLinkFaultsTest, AnswersQueuedBeforeARequestAreDroppedAndTraced) {
    Watchdog watchdog(60s, "stale answers");
    const int port = Connect(SimPath::kCable, device::LINK_MODE_WIRED);

    // The device answers Begin, then on its own once more with status 0xFE:
    // that second answer must not become the answer to the next Begin.
    m_keyboard->Faults().extraStatusFE = true;
    EXPECT_EQ(m_link.Begin(), device::kResultSuccess);
    m_keyboard->Faults() = {};
    {
        platform::ScopedTraceCapture trace;
        EXPECT_EQ(m_link.Begin(), device::kResultSuccess);
        EXPECT_TRUE(trace.Contains("丢弃过期回复"));
    }

    // An answer (status 0xFE) that comes only after both reads gave up.
    m_link.SetTimeouts(100, 100);
    m_backend->HoldReplies(port, true);
    m_keyboard->Faults().status = 0xFE;
    EXPECT_EQ(m_link.Begin(), device::kResultFailed);
    m_keyboard->Faults() = {};
    m_backend->HoldReplies(port, false);
    ASSERT_TRUE(m_backend->ReleaseHeldReply(port));
    m_link.SetTimeouts(DeviceLink::kWiredTimeoutMs, DeviceLink::kWirelessTimeoutMs);
    platform::ScopedTraceCapture trace;
    EXPECT_EQ(m_link.Begin(), device::kResultSuccess);
    EXPECT_TRUE(trace.Contains("丢弃过期回复"));
}

TEST_F(DeviceLinkFaultsTest, ClosingTheSlotEndsAnExchangeWhoseAnswerIsHeldBack) {
    Watchdog watchdog(30s, "exchange after close");
    const int port = Connect(SimPath::kReceiver, device::LINK_MODE_24G);
    // Far longer than the watchdog: only the close can end the wait.
    m_link.SetTimeouts(120000, 120000);
    m_backend->HoldReplies(port, true);
    auto pending = std::async(std::launch::async, [&] { return m_link.Begin(); });
    WaitUntil([&] { return m_backend->HeldReplies(port) == 1; });
    m_link.SetOpen(false);
    m_link.WirelessInterface().Close();
    EXPECT_EQ(pending.get(), device::kResultFailed);
    EXPECT_FALSE(m_link.IsBusy());
}

TEST_F(DeviceLinkFaultsTest, InterruptingTheSlotsEndsAWaitSoTheIoLockIsFree) {
    Watchdog watchdog(30s, "interrupt, then the I/O lock");
    const int port = Connect(SimPath::kReceiver, device::LINK_MODE_24G);
    m_link.SetTimeouts(120000, 120000);
    m_backend->HoldReplies(port, true);
    auto pending = std::async(std::launch::async, [&] { return m_link.Begin(); });
    WaitUntil([&] { return m_backend->HeldReplies(port) == 1; });
    // As the main window closes a link: flag, interrupt, then the lock.
    m_link.SetOpen(false);
    m_link.InterruptSlots();
    {
        std::lock_guard<std::recursive_mutex> lock(m_link.IoLock());
        m_link.WirelessInterface().Close();
    }
    EXPECT_EQ(pending.get(), device::kResultFailed);

    // A reopened slot works again.
    m_backend->HoldReplies(port, false);
    m_link.SetTimeouts(DeviceLink::kWiredTimeoutMs, DeviceLink::kWirelessTimeoutMs);
    Reopen(port, device::LINK_MODE_24G);
    EXPECT_EQ(m_link.Begin(), device::kResultSuccess);
}

TEST_F(DeviceLinkFaultsTest, LightFrameChunksAreDroppedWhileAnExchangeWaits) {
    Watchdog watchdog(30s, "frame during exchange");
    const int port = Connect(SimPath::kCable, device::LINK_MODE_WIRED);
    uint8_t frame[510];
    std::iota(frame, frame + 510, 0);
    ASSERT_EQ(m_link.SendLightFrame(frame, 510), device::kResultSuccess);
    EXPECT_EQ(m_keyboard->FrameChunks(), 10) << "510 bytes in 56-byte chunks";
    EXPECT_TRUE(std::equal(frame, frame + 510, m_keyboard->LastFrame().begin()));
    EXPECT_EQ(m_link.DroppedFrameParts(), 0u);

    m_link.SetTimeouts(120000, 120000);
    m_backend->HoldReplies(port, true);
    platform::ScopedTraceCapture trace;
    auto exchange = std::async(std::launch::async, [&] {
        uint8_t info[FirmwareModel::kInfoSize];
        return m_link.ReadInfo(info);
    });
    WaitUntil([&] { return m_backend->HeldReplies(port) == 1; });
    // Returns without waiting for the exchange, which still waits.
    EXPECT_EQ(m_link.SendLightFrame(frame, 510), device::kResultSuccess);
    EXPECT_TRUE(trace.Contains("放弃灯光数据"));
    EXPECT_EQ(m_keyboard->FrameChunks(), 10) << "no chunk reached the device";
    EXPECT_EQ(m_link.DroppedFrameParts(), 10u) << "each chunk counted as dropped";
    ASSERT_TRUE(m_backend->ReleaseHeldReply(port));
    EXPECT_EQ(exchange.get(), device::kResultSuccess);
}

// A recoil write ends while a configuration read still waits: frames must
// keep away from the reply pipe until the last exchange has ended, not the
// first.
TEST_F(DeviceLinkFaultsTest, FramesStayAwayUntilTheLastOfOverlappingExchangesEnds) {
    Watchdog watchdog(60s, "overlapping exchanges");
    const int port = Connect(SimPath::kCable, device::LINK_MODE_WIRED);
    m_link.SetTimeouts(120000, 120000);
    m_backend->HoldReplies(port, true);
    platform::ScopedTraceCapture trace;
    const std::vector<uint8_t> recoil = Pattern(40, 3);
    auto shoot =
        std::async(std::launch::async, [&] { return m_link.WriteShoot(recoil.data(), 40); });
    WaitUntil([&] { return m_backend->HeldReplies(port) == 1; });
    // The read enters its exchange and waits for the I/O lock the recoil
    // write holds while it waits for its answer.
    auto read = std::async(std::launch::async, [&] {
        uint8_t info[FirmwareModel::kInfoSize];
        return m_link.ReadInfo(info);
    });
    WaitUntil([&] {
        const auto lines = trace.Lines();
        return std::count(lines.begin(), lines.end(), "命令") == 2;
    });
    ASSERT_TRUE(m_backend->ReleaseHeldReply(port));
    EXPECT_EQ(shoot.get(), device::kResultSuccess);
    WaitUntil([&] { return m_backend->HeldReplies(port) == 1; });

    // The read still waits for its answer.
    const std::vector<uint8_t> colours = Pattern(60, 9);
    uint8_t frame[510] = {};
    EXPECT_EQ(m_link.SendLightFrame(frame, 510), device::kResultSuccess);
    EXPECT_EQ(m_keyboard->FrameChunks(), 0) << "no chunk went while the read waited";
    ASSERT_TRUE(m_backend->ReleaseHeldReply(port));
    EXPECT_EQ(read.get(), device::kResultSuccess);
    EXPECT_FALSE(m_link.IsBusy());

    // With every exchange ended, frames go again.
    m_backend->HoldReplies(port, false);
    EXPECT_EQ(m_link.SendLightFrame(frame, 510), device::kResultSuccess);
    EXPECT_EQ(m_keyboard->FrameChunks(), 10);
    EXPECT_EQ(m_link.WriteCustomLight(colours.data(), 60, 1, 512), device::kResultSuccess);
    EXPECT_TRUE(
        std::equal(colours.begin(), colours.end(), m_keyboard->CustomLight().begin() + 512));
}

TEST_F(DeviceLinkFaultsTest, ConcurrentTransfersAndFramesNeitherDeadlockNorMixReplies) {
    Connect(SimPath::kCable, device::LINK_MODE_WIRED);
    Watchdog watchdog(60s, "concurrent link use");
    const std::vector<uint8_t> block = Pattern(300, 8);
    auto writer = std::async(std::launch::async, [&] {
        int failures = 0;
        for (int i = 0; i < 50; ++i) {
            failures += m_link.WriteParam(block.data(), 300, 0) != device::kResultSuccess;
        }
        return failures;
    });
    auto reader = std::async(std::launch::async, [&] {
        int wrong = 0;
        for (int i = 0; i < 50; ++i) {
            uint8_t info[34] = {};
            wrong += m_link.ReadInfo(info) != device::kResultSuccess || info[5] != 114;
        }
        return wrong;
    });
    auto lights = std::async(std::launch::async, [&] {
        const std::vector<uint8_t> colours = Pattern(120, 1);
        int failures = 0;
        for (int i = 0; i < 50; ++i) {
            failures +=
                m_link.WriteCustomLight(colours.data(), 120, i % 4, 512) != device::kResultSuccess;
        }
        return failures;
    });
    uint8_t frame[510] = {};
    for (int i = 0; i < 50; ++i) {
        int result = m_link.SendLightFrame(frame, 510);
        EXPECT_TRUE(result == device::kResultSuccess || result == device::kResultFailed);
    }
    EXPECT_EQ(writer.get(), 0);
    EXPECT_EQ(reader.get(), 0);
    EXPECT_EQ(lights.get(), 0);
    EXPECT_EQ(m_keyboard->ChecksumErrors(), 0);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), m_keyboard->Params().begin()));
}

// A receiver that takes its time for every report and passes on only 24 data
// bytes per packet: the link's 2.4G chunks get everything through intact.
TEST_F(DeviceLinkFaultsTest, ASlowReceiverTakingShortPacketsGetsEveryChunk) {
    Watchdog watchdog(30s, "slow receiver");
    const int port = Connect(SimPath::kReceiver, device::LINK_MODE_24G);
    m_backend->SetPathModel(port, {.latencyMs = 4, .maxChunk = 24});
    const std::vector<uint8_t> block = Pattern(130, 4);
    ASSERT_EQ(m_link.WriteParam(block.data(), 130, 200), device::kResultSuccess);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), m_keyboard->Params().begin() + 200));
    const std::vector<uint8_t> macro = Pattern(100, 6);
    ASSERT_EQ(m_link.WriteMacro(macro.data(), 100), device::kResultSuccess);
    EXPECT_TRUE(std::equal(macro.begin(), macro.end(), m_keyboard->Macros().begin()));
    uint8_t info[FirmwareModel::kInfoSize] = {};
    ASSERT_EQ(m_link.ReadInfo(info), device::kResultSuccess);
    EXPECT_TRUE(InfoIsTheDevices(info));

    // A packet longer than the receiver takes is refused, not cut short.
    uint8_t request[64] = {0x04, 0, 0, device::CMD_WRITE_PARAM, 40};
    const uint16_t sum = DeviceLink::Checksum(request);
    request[1] = static_cast<uint8_t>(sum & 0xFF);
    request[2] = static_cast<uint8_t>(sum >> 8);
    uint8_t reply[64] = {};
    uint32_t received = 0;
    ASSERT_EQ(m_link.Exchange(request, 64, reply, 64, received), device::kResultSuccess);
    EXPECT_EQ(reply[7], FirmwareModel::kStatusRejected);
}

}  // namespace
