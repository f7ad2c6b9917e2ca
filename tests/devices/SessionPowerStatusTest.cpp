// The status poll of the sessions and the receiver's presence answer, against
// simulated devices: what the observer is told, and when nothing is read.
#include <gtest/gtest.h>

#include <mutex>
#include <optional>

#include "SimSessionFixture.h"
#include "devices/MouseSession.h"

namespace {

using devices::DeviceResult;
using devices::DeviceSession;

constexpr uint8_t kPresence = 0xAA;

// An observer that keeps the last status block it was told.
class StatusObserver : public devices::ISessionObserver {
public:
    void OnStatus(const std::array<uint8_t, 6>& status) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_status = status;
    }
    std::optional<std::array<uint8_t, 6>> Status() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_status;
    }
    void Reset() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_status.reset();
    }

private:
    mutable std::mutex m_mutex;
    std::optional<std::array<uint8_t, 6>> m_status;
};

class SessionPowerStatusTest : public simsession::SimSessionTest {
public:
    void TearDown() override {
        for (auto& session : m_sessions) {
            session->SetObserver(nullptr);
        }
        SimSessionTest::TearDown();
    }
    // The session the page host makes for kind, observed, its link open on
    // a simulated device of the same kind on path; the port.
    int Connect(DeviceSession& session, sim::SimKind kind, sim::SimPath path) {
        m_device = m_backend->AddDevice(kind);
        const int port = m_backend->Plug(m_device, path);
        // The headset takes its commands on its consumer collection.
        const bool headset = kind == sim::SimKind::kHeadset;
        EXPECT_TRUE(testing_support::OpenSimLink(session.Link(), *m_backend, port, path,
                                                 headset ? 0x000C : 0xFF1C, headset ? 0x01 : 0x92));
        session.SetObserver(&m_observer);
        return port;
    }

    StatusObserver m_observer;
    std::shared_ptr<sim::FirmwareModel> m_device;
};

TEST_F(SessionPowerStatusTest, AWirelessMouseTellsItsBatteryAndChargingWithTheWirelessFlag) {
    auto& mouse = Make<devices::MouseSession>("mouse", 1, 15);
    const int port = Connect(mouse, sim::SimKind::kMouse, sim::SimPath::kReceiver);
    m_backend->SetPowerStatus(port, 85, 1);
    EXPECT_EQ(mouse.CheckPresence().Wait().result, DeviceResult::kDone);
    EXPECT_TRUE(mouse.PollStatus().Wait().Done());
    const auto status = m_observer.Status();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ((*status)[0], 85);
    EXPECT_EQ((*status)[1], 1);
    EXPECT_EQ((*status)[3], 1) << "on the receiver";

    // The receiver loses the mouse: nothing is read, and the mouse is not there.
    m_observer.Reset();
    m_backend->SetReachable(port, false);
    EXPECT_EQ(mouse.CheckPresence().Wait().result, DeviceResult::kUnreachable);
    EXPECT_TRUE(mouse.PollStatus().Wait().Done()) << "a poll that waits for the mouse";
    EXPECT_FALSE(m_observer.Status().has_value());
}

TEST_F(SessionPowerStatusTest, ByCableTheWirelessFlagIsClearedAndTheMouseIsNotAskedAbout) {
    auto& mouse = Make<devices::MouseSession>("mouse", 1, 15);
    const int port = Connect(mouse, sim::SimKind::kMouse, sim::SimPath::kCable);
    m_backend->SetPowerStatus(port, 40, 2);
    EXPECT_EQ(mouse.CheckPresence().Wait().result, DeviceResult::kUnreachable)
        << "no receiver reaches a mouse by cable";
    EXPECT_TRUE(mouse.PollStatus().Wait().Done());
    const auto status = m_observer.Status();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ((*status)[0], 40);
    EXPECT_EQ((*status)[1], 2);
    EXPECT_EQ((*status)[3], 0);
    EXPECT_EQ(simsession::Count(*m_device, kPresence), 0);
}

TEST_F(SessionPowerStatusTest, HeldOrClosedLinksAreNotPolledExceptThePadsAndHeadsetsHold) {
    // The keyboard and mouse respect the hold; the pad and headset do not
    // know it. A closed link is never polled.
    struct Case {
        const char* what;
        int kind;
        sim::SimKind simKind;
        bool hold;
        bool open;
        bool polled;
    };
    const Case cases[] = {
        {"keyboard", devices::kDeviceKeyboard, sim::SimKind::kKeyboard, false, true, true},
        {"keyboard held", devices::kDeviceKeyboard, sim::SimKind::kKeyboard, true, true, false},
        {"mouse held", devices::kDeviceMouse, sim::SimKind::kMouse, true, true, false},
        {"mouse closed", devices::kDeviceMouse, sim::SimKind::kMouse, false, false, false},
        {"pad held", devices::kDeviceMousePad, sim::SimKind::kMousePad, true, true, true},
        {"pad closed", devices::kDeviceMousePad, sim::SimKind::kMousePad, false, false, false},
        {"headset held", devices::kDeviceHeadset, sim::SimKind::kHeadset, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_sessions.push_back(DeviceSession::Create(c.kind));
        DeviceSession& session = *m_sessions.back();
        Connect(session, c.simKind, sim::SimPath::kCable);
        session.SetStatusHold(c.hold);
        session.Link().SetOpen(c.open);
        m_observer.Reset();
        const devices::CommandOutcome outcome = session.PollStatus().Wait();
        EXPECT_EQ(outcome.result, c.open ? DeviceResult::kDone : DeviceResult::kNotOpen);
        EXPECT_EQ(m_observer.Status().has_value(), c.polled);
        session.SetObserver(nullptr);
    }
}

}  // namespace
