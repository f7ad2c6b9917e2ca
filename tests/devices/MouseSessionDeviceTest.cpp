// A mouse's session against a simulated mouse, without a window: the button
// map of a mouse with fewer buttons, and the presence query before every
// transfer through the receiver.
#include <gtest/gtest.h>

#include "SimSessionFixture.h"
#include "devices/MouseSession.h"

namespace {

using devices::CommandOutcome;
using devices::DeviceResult;
using devices::MouseSession;

constexpr uint8_t kPresence = 0xAA;
constexpr uint8_t kBegin = 0x01;
constexpr uint8_t kEnd = 0x02;
constexpr uint8_t kWriteParam = 0x06;

class MouseSessionDeviceTest : public simsession::SimSessionTest {
public:
    void SetUp() override {
        SimSessionTest::SetUp();
        m_firmware = m_backend->AddDevice(sim::SimKind::kMouse);
    }

    // A mouse session as the page host sets it up, in first contact with the
    // simulated mouse on path; its lighting worker stopped again.
    MouseSession& Contact(sim::SimPath path = sim::SimPath::kCable) {
        MouseSession& mouse = Make<MouseSession>("mouse", 1, 15);
        mouse.SetScreenSize(1920, 1080);
        m_port = Connect(mouse, m_firmware, path);
        const CommandOutcome outcome = mouse.FirstContact().Wait();
        EXPECT_TRUE(outcome.Done()) << devices::ResultName(outcome.result);
        mouse.StopLightWorker();
        return mouse;
    }
    // Slot 0's settings block in the mouse.
    uint8_t* Block() { return m_firmware->Params().data(); }
    // Stage i's X value in slot 0's block.
    int StageX(int i) { return Block()[14 + 9 * i + 2] | Block()[14 + 9 * i + 3] << 8; }

    std::shared_ptr<sim::FirmwareModel> m_firmware;
    int m_port = 0;
};

// A mouse with five device keys, listed in another order than the buttons:
// the buttons it lacks get no key and never reach the key table.
TEST_F(MouseSessionDeviceTest, AMouseWithFewerButtonsLeavesTheOthersWithoutAKey) {
    std::vector<uint8_t>& keys = m_firmware->DefaultKeyTable();
    // back, forward, middle, right, left
    keys = {0x10, 0x08, 0x00, 0x10, 0x10, 0x00, 0x10, 0x04,
            0x00, 0x10, 0x02, 0x00, 0x10, 0x01, 0x00};
    m_firmware->Info()[5] = 5;
    MouseSession& mouse = Contact();
    const std::array<uint8_t, 11> kMap = {4, 3, 2, 1, 0, 170, 170, 170, 170, 170, 170};
    EXPECT_EQ(mouse.Tables().buttonMap, kMap);

    MouseSession::KeyList list = mouse.Keys();
    ASSERT_EQ(list.size(), 11u);
    list[1].code = {0x10, 0x04, 0x00};  // right button gives middle
    list[7].code = {0x10, 0x02, 0x00};  // DPI cycle, which this mouse has not
    mouse.ReplaceKeys(list);
    const CommandOutcome written = mouse.WriteKeys().Wait();
    ASSERT_TRUE(written.Done()) << devices::ResultName(written.result) << written.messageKey;
    const std::vector<uint8_t> kWritten = {0x10, 0x08, 0x00, 0x10, 0x10, 0x00, 0x10, 0x04,
                                           0x00, 0x10, 0x04, 0x00, 0x10, 0x01, 0x00};
    EXPECT_TRUE(std::equal(kWritten.begin(), kWritten.end(), m_firmware->KeyMap().begin()));
}

// A mouse on another slot: the session reads that slot's block (the report
// rate set on the mouse included), and a commit writes slot 0 with byte 0 =
// 0, which makes it the slot the mouse uses.
TEST_F(MouseSessionDeviceTest, TheSlotReadIsTheMousesAndTheSlotWrittenBecomesIt) {
    MouseSession& mouse = Contact();
    uint8_t* slot1 = Block() + 128;
    std::copy(Block() + 1, Block() + 71, slot1 + 1);
    Block()[0] = 1;
    slot1[2] = 1;   // brightness
    slot1[11] = 2;  // report rate option
    ASSERT_TRUE(mouse.Sync().Wait().Done());
    EXPECT_EQ(mouse.Lighting().light, 1);
    EXPECT_EQ(mouse.System().reportRate, 2) << "the rate the mouse runs at";

    profile::LightInfo light = mouse.Lighting();
    light.light = 3;
    mouse.SetLighting(light);
    ASSERT_TRUE(mouse.Commit().Wait().Done());
    EXPECT_EQ(Block()[0], 0) << "the mouse uses the slot written";
    EXPECT_EQ(Block()[2], 3);
    EXPECT_EQ(Block()[11], 2) << "the report rate read is written back, not the old one";
}

TEST_F(MouseSessionDeviceTest, ThroughTheReceiverEveryTransferAsksWhetherTheMouseIsThere) {
    MouseSession& mouse = Contact(sim::SimPath::kReceiver);
    m_firmware->ClearRequests();
    const CommandOutcome written = mouse.Commit().Wait();
    ASSERT_TRUE(written.Done()) << devices::ResultName(written.result);
    // 66 bytes go in chunks of 24 through the receiver.
    const std::vector<uint8_t> kWrite = {kPresence,   kBegin,    kWriteParam, kWriteParam,
                                         kWriteParam, kPresence, kEnd};
    EXPECT_EQ(simsession::Commands(*m_firmware), kWrite);
    EXPECT_EQ(Block()[59], 1);
    EXPECT_EQ(Block()[60] | Block()[61] << 8, 1920);
    EXPECT_EQ(Block()[62] | Block()[63] << 8, 1080);

    // Asleep, the mouse gets nothing, and the write and the reading say why.
    m_backend->SetReachable(m_port, false);
    m_firmware->ClearRequests();
    ASSERT_TRUE(mouse.SetStageUnits(0, 23));
    const CommandOutcome asleep = mouse.Commit().Wait();
    EXPECT_EQ(asleep.result, DeviceResult::kUnreachable);
    EXPECT_EQ(asleep.messageKey, "device_unreachable_text");
    EXPECT_EQ(mouse.Sync().Wait().result, DeviceResult::kUnreachable);
    EXPECT_TRUE(simsession::Commands(*m_firmware).empty());
    EXPECT_EQ(StageX(0), 7);
    EXPECT_EQ(mouse.Stages()[0].stageDPIX, 23) << "the session keeps the new stage";
}

}  // namespace
