// The LED frame a session streams to its device, the lighting worker that
// computes and streams it, the readers of the device's notifications and the
// transfer shapes, against simulated devices.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "SimSessionFixture.h"
#include "devices/TransferShapes.h"
#include "platform/Trace.h"
#include "support/Watchdog.h"

namespace {

using devices::DeviceSession;
using devices::LedColor;
using testing_support::DrainTransfers;
using testing_support::Watchdog;
using namespace std::chrono_literals;

// FramesSent counts a request as an LED frame only when its byte 3 equals this value; no other
// byte of the request is checked for that.
constexpr uint8_t kLightFrame = 0x12;

// The frame requests a device got.
std::vector<std::vector<uint8_t>> FramesSent(const sim::FirmwareModel& device) {
    std::vector<std::vector<uint8_t>> frames;
    for (const auto& request : device.Requests()) {
        // Requests of three bytes or fewer are skipped before byte 3 is read, so a short request
        // is never indexed past its end. Matching requests are kept in the device's own order.
        if (request.size() > 3 && request[3] == kLightFrame) {
            frames.push_back(request);
        }
    }
    return frames;
}

class SessionStreamingTest : public simsession::SimSessionTest {
public:
    // A mouse pad's session with a frame of leds LEDs, its link open on a
    // simulated pad on path. A pad gets every frame of every mode.
    DeviceSession& Pad(int leds, sim::SimPath path = sim::SimPath::kCable) {
        // Each call adds a new simulated pad and replaces m_device. A test that calls Pad once per
        // case therefore always inspects the device of its own case.
        m_device = m_backend->AddDevice(sim::SimKind::kMousePad);
        // The leds argument becomes the session's LED count, which sets how many three-byte
        // entries a frame carries.
        DeviceSession& pad = Make<DeviceSession>("MousePad", 2, leds, devices::kDeviceMousePad);
        Connect(pad, m_device, path);
        return pad;
    }

    std::shared_ptr<sim::FirmwareModel> m_device;
};

TEST_F(SessionStreamingTest, AShownFrameIsStreamedByCableScaledByIntensityWhileStreaming) {
    struct Case {
        const char* name;
        sim::SimPath path;
        int streaming;
        bool sent;
    };
    // Only a pad reached by cable with streaming on expects a frame. Streaming off, or a pad
    // behind the receiver, must send none.
    const Case cases[] = {
        {"by cable", sim::SimPath::kCable, 1, true},
        {"streaming off", sim::SimPath::kCable, 0, false},
        {"through the receiver", sim::SimPath::kReceiver, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh pad per case; m_sessions.clear() at the end of the loop drops it before the next
        // case makes its own.
        DeviceSession& pad = Pad(3, c.path);
        pad.SetStreaming(c.streaming);
        // The fourth value scales the other three: 200 × 128 >> 8 = 100, 100 × 128 >> 8 = 50 and
        // 50 × 128 >> 8 = 25. The third LED's 0 turns all its bytes to 0.
        pad.SetLedColor(0, {200, 100, 50, 128});
        pad.SetLedColor(1, {255, 255, 255, 255});
        pad.SetLedColor(2, {10, 20, 30, 0});
        // Requests are cleared before FrameShown, so the count that follows holds only what this
        // one call caused.
        m_device->ClearRequests();
        pad.FrameShown();
        // DrainTransfers lets the queued transfers finish before the device's requests are read;
        // without it the frame might not have been sent yet.
        DrainTransfers(pad);
        const auto frames = FramesSent(*m_device);
        ASSERT_EQ(frames.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            // Byte 4 of a frame request carries its payload length; the tests below sum it to
            // count the bytes sent.
            EXPECT_EQ(frames[0][4], 9) << "three bytes per LED";
            // value * A >> 8: full intensity keeps 254 of 255.
            const std::vector<uint8_t> expected = {100, 50, 25, 254, 254, 254, 0, 0, 0};
            const auto& frame = m_device->LastFrame();
            EXPECT_EQ(std::vector<uint8_t>(frame.begin(), frame.begin() + 9), expected);
        }
        m_sessions.clear();
    }
}

TEST_F(SessionStreamingTest, EntryOneSeventyIsNeverStreamed) {
    // A frame of 171 entries, one more than the count that is streamed.
    DeviceSession& pad = Pad(171);
    pad.SetLedColor(169, {255, 0, 0, 255});
    pad.SetLedColor(170, {0, 255, 0, 255});
    EXPECT_EQ(pad.GetLedColor(170), (LedColor{0, 255, 0, 255})) << "the frame holds it";
    pad.FrameShown();
    DrainTransfers(pad);
    const auto& frame = m_device->LastFrame();
    ASSERT_GE(frame.size(), 510u);
    // Entry 169 starts at byte 169 × 3 = 507; its red of 255 at full intensity gives 255 × 255 >>
    // 8 = 254.
    EXPECT_EQ(frame[507], 254);
    // The frame stops at 170 LEDs: nothing of entry 170 goes beyond them.
    uint32_t sent = 0;
    // The payload lengths of all frame requests add up to 510 = 170 × 3, so entry 170 contributes
    // no bytes although GetLedColor still returns it.
    for (const auto& request : FramesSent(*m_device)) {
        sent += request[4];
    }
    EXPECT_EQ(sent, 510u);
}

TEST_F(SessionStreamingTest, AFrameTheDeviceHasIsNotSentAgain) {
    DeviceSession& pad = Pad(3);
    pad.SetLedColor(0, {9, 8, 7, 255});
    pad.FrameShown();
    DrainTransfers(pad);
    ASSERT_EQ(FramesSent(*m_device).size(), 1u);
    // Nothing changed since the frame the device holds, so no request follows.
    pad.FrameShown();
    DrainTransfers(pad);
    EXPECT_EQ(FramesSent(*m_device).size(), 1u);
    pad.SetLedColor(0, {9, 8, 7, 255});
    pad.FrameShown();
    DrainTransfers(pad);
    EXPECT_EQ(FramesSent(*m_device).size(), 1u) << "the same colour again changes nothing";
    // Changing a different entry does produce a new frame, which raises the count to two.
    pad.SetLedColor(1, {1, 2, 3, 4});
    pad.FrameShown();
    DrainTransfers(pad);
    EXPECT_EQ(FramesSent(*m_device).size(), 2u);
}

TEST_F(SessionStreamingTest, LedsOutsideTheFrameReadZeroAndAreNotStored) {
    DeviceSession& pad = Make<DeviceSession>("MousePad", 2, 4, devices::kDeviceMousePad);
    for (int i = 0; i < 4; ++i) {
        pad.SetLedColor(i, {static_cast<uint8_t>(10 + i), 20, 30, 40});
    }
    // With four LEDs, -1, 4 and 1000 all lie outside the frame. A write there must leave entries 0
    // to 3 untouched, as the loop after checks.
    for (int outside : {-1, 4, 1000}) {
        pad.SetLedColor(outside, {9, 9, 9, 9});
        EXPECT_EQ(pad.GetLedColor(outside), LedColor{}) << outside;
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pad.GetLedColor(i), (LedColor{static_cast<uint8_t>(10 + i), 20, 30, 40}));
    }
    // A new LED count starts every entry dark; no frame holds more than 171.
    pad.SetLedCount(2);
    // After shrinking to two, entry 0 is dark again, and entry 2, now outside the frame, reads
    // zero as well.
    EXPECT_EQ(pad.GetLedColor(0), LedColor{});
    EXPECT_EQ(pad.GetLedColor(2), LedColor{});
    // A count above the limit is clamped rather than refused.
    pad.SetLedCount(500);
    EXPECT_EQ(pad.LedCount(), devices::kMaxLedCount + 1);
}

// The lighting of a mouse: mode 3 is the static colour at the brightness
// level's intensity, mode 1 the spectrum (at top speed one step every 7
// ticks of two passes, 71 a second).
profile::LightInfo MouseLight(uint8_t mode, uint8_t speed) {
    profile::LightInfo info;
    info.selectItem = mode;
    info.light = 4;
    info.speed = speed;
    info.red = 10;
    info.green = 20;
    info.blue = 30;
    return info;
}

class SessionWorkerTest : public simsession::SimSessionTest {
public:
    void SetUp() override {
        SimSessionTest::SetUp();
        // One simulated mouse per test. Mouse() does not connect it, so a test can start the
        // worker while the link is still closed.
        m_device = m_backend->AddDevice(sim::SimKind::kMouse);
    }
    // A mouse's session of the plain kind (it streams every frame of every
    // mode) with three LEDs, its lighting as given.
    DeviceSession& Mouse(const profile::LightInfo& light) {
        DeviceSession& mouse = Make<DeviceSession>("mouse", 1, 3, devices::kDeviceMouse);
        // The profile is loaded first, so the lighting given next replaces whatever the profile
        // set.
        mouse.LoadProfile();
        mouse.SetLighting(light);
        return mouse;
    }
    // Counts frame requests since the device's last ClearRequests, so callers clear first when
    // they want a window.
    int FramesStreamed() { return static_cast<int>(FramesSent(*m_device).size()); }

    std::shared_ptr<sim::FirmwareModel> m_device;
};

TEST_F(SessionWorkerTest, LightWorkerAnimatesAndStopsWithinItsTimeOut) {
    // The watchdog bounds the test's run time, in case the worker hangs.
    Watchdog watchdog(10s, "light worker");
    DeviceSession& mouse = Mouse(MouseLight(3, 4));
    Connect(mouse, m_device);
    // The capture starts before the worker does, so it also holds the lines written while the
    // worker stops.
    platform::ScopedTraceCapture traces;
    mouse.StartLightWorker();
    EXPECT_TRUE(mouse.IsLightWorkerRunning());
    // Mode 3 paints the static colour, so the third LED reaching it with full alpha shows that the
    // worker has computed at least one frame.
    EXPECT_TRUE(simsession::WaitUntil(
        [&] {
            return mouse.GetLedColor(2) == LedColor{10, 20, 30, 255};
        },
        3s));
    EXPECT_EQ(mouse.StopLightWorker(), platform::WorkerThread::StopOutcome::kStopped);
    EXPECT_FALSE(mouse.IsLightWorkerRunning());
    // Both trace lines must appear after a stop that returned kStopped.
    EXPECT_TRUE(traces.Contains("灯光线程设定退出"));
    EXPECT_TRUE(traces.Contains("线程退出：：对象处于激发状态"));
}

TEST_F(SessionWorkerTest, TheWorkerStreamsEveryNewFrameWhileNobodyLooks) {
    Watchdog watchdog(20s, "streaming worker");
    DeviceSession& mouse = Mouse(MouseLight(1, 4));
    Connect(mouse, m_device);
    // With the picture hidden and the window inactive, no FrameShown call sends anything; every
    // streamed frame comes from the worker itself.
    mouse.SetPictureShown(false);
    mouse.SetWindowActive(false);
    m_device->ClearRequests();
    mouse.StartLightWorker();
    std::this_thread::sleep_for(1s);
    const int streamed = FramesStreamed();
    const devices::LightCounters counters = mouse.LightStats();
    mouse.StopLightWorker();
    // Nobody showed a frame: the worker sent them, each frame once (about 71).
    EXPECT_GE(streamed, 40);
    EXPECT_LE(streamed, 80);
    EXPECT_LE(static_cast<int>(counters.frames), 80);
    // The wake-up bounds use the same one-second window as the frame count.
    EXPECT_LE(counters.wakeUps, 220u) << "at most one wake-up every 5 ms";
    EXPECT_GE(counters.wakeUps, 40u);
    EXPECT_FALSE(counters.pictureShown);
}

TEST_F(SessionWorkerTest, AStillFrameOrAClosedLinkLetsTheWorkerSleepUntilAChange) {
    Watchdog watchdog(20s, "idle worker");
    DeviceSession& mouse = Mouse(MouseLight(3, 4));
    // The worker starts before Connect, so this first second is spent on a closed link.
    mouse.StartLightWorker();
    std::this_thread::sleep_for(1s);
    const uint64_t closed = mouse.LightStats().wakeUps;
    Connect(mouse, m_device);
    // Started again once the link is open.
    mouse.StartLightWorker();  // as after first contact
    // 300 ms lets the first frame reach the device before the requests are cleared, so it is not
    // counted as a resend.
    std::this_thread::sleep_for(300ms);
    m_device->ClearRequests();
    const uint64_t before = mouse.LightStats().wakeUps;
    std::this_thread::sleep_for(1s);
    // Wake-ups over one second of an unchanged static frame.
    const uint64_t still = mouse.LightStats().wakeUps - before;
    const int streamedWhileStill = FramesStreamed();
    // A transfer that dropped no part of a frame sends nothing again.
    mouse.PollStatus().Wait();
    std::this_thread::sleep_for(300ms);
    const int streamedAfterTransfer = FramesStreamed();
    // A new colour wakes the sleeping worker at once.
    profile::LightInfo green = MouseLight(3, 4);
    green.green = 90;
    mouse.SetLighting(green);
    // Byte 4 is the second LED's green: 90 × 255 >> 8 = 89.
    EXPECT_TRUE(simsession::WaitUntil([&] { return m_device->LastFrame()[4] == 89; }, 3s));
    mouse.StopLightWorker();
    EXPECT_LE(closed, 2u) << "a closed link: no looks while nothing changes";
    EXPECT_LE(still, 2u) << "a still frame: no looks while nothing changes";
    EXPECT_EQ(streamedWhileStill, 0) << "a frame the device has is not sent again by itself";
    EXPECT_EQ(streamedAfterTransfer, 0) << "nor after a transfer that left it alone";
}

// A transfer waits for its answer while the worker streams a new frame: the
// parts of the frame are dropped, and the whole frame reaches the device once
// the transfer is over, though nothing changes any more.
TEST_F(SessionWorkerTest, AFrameAWaitingTransferDroppedReachesTheDeviceAfterIt) {
    Watchdog watchdog(30s, "dropped frame");
    DeviceSession& mouse = Mouse(MouseLight(3, 4));
    const int port = Connect(mouse, m_device);
    // Long timeouts keep the held poll waiting instead of failing while its reply is held back.
    mouse.Link().SetTimeouts(120000, 120000);
    mouse.StartLightWorker();
    ASSERT_TRUE(simsession::WaitUntil([&] { return FramesStreamed() >= 1; }, 3s));
    m_backend->HoldReplies(port, true);
    devices::Ticket poll = mouse.PollStatus();
    // Exactly one held reply means the poll is now waiting for its answer.
    ASSERT_TRUE(simsession::WaitUntil([&] { return m_backend->HeldReplies(port) == 1; }, 3s));
    // Captured only from here, so the trace that is looked for comes from the frame streamed
    // during the wait.
    platform::ScopedTraceCapture trace;
    profile::LightInfo green = MouseLight(3, 4);
    green.green = 90;
    mouse.SetLighting(green);
    EXPECT_TRUE(simsession::WaitUntil([&] { return trace.Contains("放弃灯光数据"); }, 3s));
    EXPECT_NE(m_device->LastFrame()[4], 89) << "no part of the new frame reached the device";
    // Holding is switched off before the held reply is released, so later replies pass straight
    // through.
    m_backend->HoldReplies(port, false);
    ASSERT_TRUE(m_backend->ReleaseHeldReply(port));
    poll.Wait();
    // No lighting change follows, yet the dropped frame must still arrive whole once the poll has
    // finished.
    EXPECT_TRUE(simsession::WaitUntil([&] { return m_device->LastFrame()[4] == 89; }, 3s));
    mouse.StopLightWorker();
}

TEST_F(SessionWorkerTest, AFrameWrittenFromOutsideReachesTheDeviceThroughTheWorker) {
    Watchdog watchdog(20s, "written frame");
    DeviceSession& mouse = Mouse(MouseLight(1, 4));
    Connect(mouse, m_device);
    mouse.SetSync(true);  // the lighting in step writes the frame
    EXPECT_TRUE(mouse.IsSync());
    mouse.StartLightWorker();
    std::this_thread::sleep_for(100ms);
    // Written directly, not computed by the worker; byte 8 is the third LED's blue, 200 × 255 >> 8
    // = 199.
    mouse.SetLedColor(2, {0, 0, 200, 255});
    EXPECT_TRUE(simsession::WaitUntil([&] { return m_device->LastFrame()[8] == 199; }, 3s));
    EXPECT_EQ(mouse.GetLedColor(2), (LedColor{0, 0, 200, 255})) << "the worker computed none";
    mouse.StopLightWorker();
}

// A session that records the readings its device asks for and the codes
// handed on to its kind.
class RecordingSession : public DeviceSession {
public:
    RecordingSession() : DeviceSession(devices::kDeviceMousePad) {}
    // The workers are stopped here, so they no longer run while this object's members are
    // destroyed.
    ~RecordingSession() override { StopWorkers(); }

    int Syncs() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_syncs;
    }
    bool SyncedOnQueue() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_onQueue;
    }
    std::vector<int> Codes() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_codes;
    }

protected:
    // Counts each reading and notes whether it runs on the transfer queue's thread. The lock is
    // released before the base class does the reading itself.
    devices::CommandOutcome RunSync(platform::Event& stop, uint64_t edits) override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_syncs;
            m_onQueue = Queue().OnQueueThread();
        }
        return DeviceSession::RunSync(stop, edits);
    }
    void OnDeviceCode(int slot, int code) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Slot and code are appended as a pair, so the list reads slot, code, slot, code.
        m_codes.push_back(slot);
        m_codes.push_back(code);
    }

private:
    mutable std::mutex m_mutex;
    int m_syncs = 0;
    bool m_onQueue = false;
    std::vector<int> m_codes;
};

using SessionEventReaderTest = simsession::SimSessionTest;

TEST_F(SessionEventReaderTest, SettingsCodesQueueAReadingAndOtherCodesGoToTheKind) {
    Watchdog watchdog(10s, "event reader");
    RecordingSession& session = Make<RecordingSession>("MousePad", 2, 15);
    const int port =
        m_backend->Plug(m_backend->AddDevice(sim::SimKind::kMousePad), sim::SimPath::kCable);
    ASSERT_TRUE(session.OpenEventInterface(0, m_backend->PathOf(port, 0x000C, 0x0001)));
    ASSERT_TRUE(session.EventReaders().IsReaderRunning(0));

    // Three notifications: one that should queue a reading, one for the kind, and one that is
    // neither.
    m_backend->Notify(port, 0x0402);
    m_backend->Notify(port, 0x1123);
    m_backend->Notify(port, 0x0300);
    ASSERT_TRUE(
        simsession::WaitUntil([&] { return session.EventReaders().LastCode(0) == 0x0300; }));
    // The reading is queued as a transfer, so it is drained before it is counted.
    DrainTransfers(session);
    EXPECT_EQ(session.Syncs(), 1);
    EXPECT_TRUE(session.SyncedOnQueue()) << "the reading runs on the transfer thread";
    EXPECT_EQ(session.Codes(), (std::vector<int>{0, 0x1123})) << "0x0300 is no code of the kind";

    platform::ScopedTraceCapture traces;
    EXPECT_EQ(session.CloseEventInterface(0), platform::WorkerThread::StopOutcome::kStopped);
    EXPECT_FALSE(session.EventReaders().IsReaderRunning(0));
    EXPECT_TRUE(traces.Contains("事件线程设定退出"));
}

TEST_F(SessionEventReaderTest, AReaderWithoutItsInterfaceStaysIdleAndStops) {
    Watchdog watchdog(10s, "idle event reader");
    DeviceSession& session = Make<DeviceSession>("MousePad", 2, 15, devices::kDeviceMousePad);
    // Opening fails on a bad path, but the reader for slot 1 still runs and waits.
    EXPECT_FALSE(session.OpenEventInterface(1, "no such path"));
    EXPECT_TRUE(session.EventReaders().IsReaderRunning(1));
    EXPECT_EQ(session.CloseEventInterface(1), platform::WorkerThread::StopOutcome::kStopped);
    // Slot 2 is refused outright; only slots 0 and 1 are used here.
    EXPECT_FALSE(session.OpenEventInterface(2, "slot out of range"));
}

TEST(TransferShapesTest, ReadStateSendsNothingMoreWhenBeginFails) {
    // A default-constructed link is not open, so the begin step fails.
    device::DeviceLink closed;
    bool readsRan = false;
    EXPECT_EQ(devices::ReadStateSequence(closed,
                                         [&] {
                                             readsRan = true;
                                             return 1;
                                         }),
              device::kResultFailed);
    // After a failed begin the reads are never attempted.
    EXPECT_FALSE(readsRan);
}

using TransferShapesDeviceTest = simsession::SimSessionTest;

TEST_F(TransferShapesDeviceTest, WriteBlockIsBeginWriteEndOnTheDevice) {
    auto pad = m_backend->AddDevice(sim::SimKind::kMousePad);
    device::DeviceLink link;
    const int port = m_backend->Plug(pad, sim::SimPath::kCable);
    ASSERT_TRUE(testing_support::OpenSimLink(link, *m_backend, port, sim::SimPath::kCable));
    const uint8_t block[2] = {7, 8};
    EXPECT_EQ(devices::WriteBlockSequence(link, [&] { return link.WriteParam(block, 2, 100); }), 1);
    // The simulated pad sees begin, write and end as commands 0x01, 0x06 and 0x02, in that order.
    EXPECT_EQ(simsession::Commands(*pad), (std::vector<uint8_t>{0x01, 0x06, 0x02}));
    // The block's two bytes land at parameter offsets 100 and 101.
    EXPECT_EQ(pad->Params()[100], 7);
    EXPECT_EQ(pad->Params()[101], 8);
}

}  // namespace
