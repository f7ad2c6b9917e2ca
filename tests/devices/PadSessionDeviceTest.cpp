// A mouse pad's session against a simulated pad, without a window: first
// contact, the lighting block of the active slot read and slot 0 written
// (every field, the firmware's own bytes given back), a change made on the
// pad read back after its notification, the profile reset and the charger's
// status.
#include <gtest/gtest.h>

#include <mutex>
#include <optional>

#include "SimSessionFixture.h"
#include "devices/PadSession.h"
#include "devices/PadSettings.h"

namespace {

using devices::CommandOutcome;
using devices::DeviceResult;
using devices::PadSession;
using simsession::WaitUntil;

constexpr uint8_t kBegin = 0x01;
constexpr uint8_t kEnd = 0x02;
constexpr uint8_t kReadInfo = 0x03;
constexpr uint8_t kReadParam = 0x05;
constexpr uint8_t kWriteParam = 0x06;
constexpr int kPadModelIndex = 2;
constexpr int kPadLeds = 15;

// Keeps the last status block it was told.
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

// The offset and data of a parameter request (command 0x05 or 0x06).
struct ParamRequest {
    uint16_t offset = 0;
    std::vector<uint8_t> data;
};

std::vector<ParamRequest> ParamRequests(const sim::FirmwareModel& device, uint8_t command) {
    std::vector<ParamRequest> found;
    for (const auto& r : device.Requests()) {
        if (r[3] == command) {
            ParamRequest p;
            p.offset = static_cast<uint16_t>(r[5] | r[6] << 8);
            p.data.assign(r.begin() + 8, r.begin() + 8 + r[4]);
            found.push_back(p);
        }
    }
    return found;
}

class PadSessionDeviceTest : public simsession::SimSessionTest {
public:
    void SetUp() override {
        SimSessionTest::SetUp();
        m_firmware = m_backend->AddDevice(sim::SimKind::kMousePad);
    }
    void TearDown() override {
        for (auto& session : m_sessions) {
            session->SetObserver(nullptr);
        }
        SimSessionTest::TearDown();
    }

    // A pad session as the page host sets it up, its link open on the
    // simulated pad (not yet contacted).
    PadSession& Make() {
        return SimSessionTest::Make<PadSession>("MousePad", kPadModelIndex, kPadLeds);
    }
    PadSession& Connected() {
        PadSession& pad = Make();
        m_port = Connect(pad, m_firmware);
        pad.SetObserver(&m_observer);
        return pad;
    }
    // In first contact, its lighting worker stopped again.
    PadSession& Contact() {
        PadSession& pad = Connected();
        const CommandOutcome outcome = pad.FirstContact().Wait();
        EXPECT_TRUE(outcome.Done()) << devices::ResultName(outcome.result);
        EXPECT_TRUE(pad.IsLightWorkerRunning());
        pad.StopLightWorker();
        return pad;
    }
    // The lighting the profile file holds, as a new session loads it.
    profile::LightInfo SavedLighting(const PadSession& pad) {
        PadSession& other = Make();
        other.SetProfileName(pad.ProfileName());
        other.LoadProfile();
        return other.Lighting();
    }
    uint8_t* Slot(int slot) { return m_firmware->Params().data() + slot * 25; }

    std::shared_ptr<sim::FirmwareModel> m_firmware;
    StatusObserver m_observer;
    int m_port = 0;
};

bool SameLighting(const profile::LightInfo& a, const profile::LightInfo& b) {
    return a.selectItem == b.selectItem && a.light == b.light && a.speed == b.speed &&
           a.fx == b.fx && a.multiColor == b.multiColor && a.red == b.red && a.green == b.green &&
           a.blue == b.blue;
}

// First contact reads the device information and the active slot's block in
// their own transfers; the pad's lighting (speed kept reversed) becomes the
// profile's and is saved.
TEST_F(PadSessionDeviceTest, FirstContactReadsTheInformationAndTheActiveSlotIntoTheProfile) {
    Slot(0)[1] = 7;  // comet
    Slot(0)[2] = 3;
    Slot(0)[3] = 1;  // speed level 3
    Slot(0)[4] = 1;
    Slot(0)[5] = 0;
    Slot(0)[6] = 0x12;
    Slot(0)[7] = 0x34;
    Slot(0)[8] = 0x56;
    PadSession& pad = Contact();

    const std::vector<uint8_t> kOrder = {kBegin,     kReadInfo,  kEnd, kBegin,
                                         kReadParam, kReadParam, kEnd};
    // The lighting worker may have streamed a frame (0x12) after them.
    const std::vector<uint8_t> commands = simsession::Commands(*m_firmware);
    ASSERT_GE(commands.size(), kOrder.size());
    EXPECT_EQ(std::vector<uint8_t>(commands.begin(), commands.begin() + kOrder.size()), kOrder);
    EXPECT_EQ(pad.DeviceInfo()[0], 0x03);
    EXPECT_EQ(pad.DeviceInfo()[1], 0x07);

    const profile::LightInfo light = pad.Lighting();
    EXPECT_EQ(light.selectItem, 7);
    EXPECT_EQ(light.light, 3);
    EXPECT_EQ(light.speed, 3);
    EXPECT_EQ(light.fx, 1);
    EXPECT_EQ(light.multiColor, 0);
    EXPECT_EQ(light.red, 0x12);
    EXPECT_EQ(light.green, 0x34);
    EXPECT_EQ(light.blue, 0x56);
    EXPECT_TRUE(SameLighting(SavedLighting(pad), light));
}

// A mode the pad's mode list hides (the custom effect) never becomes the
// page's mode: the page keeps the one it showed. A code the list does not
// know, beyond its length, is the first mode.
TEST_F(PadSessionDeviceTest, AHiddenOrUnknownModeOnThePadIsNotShown) {
    Slot(0)[1] = 3;  // static
    PadSession& pad = Contact();
    ASSERT_EQ(pad.Lighting().selectItem, 3);
    struct Case {
        uint8_t code;
        uint8_t mode;
    };
    uint8_t level = 0;
    for (const Case c : {Case{5, 3}, Case{200, 0}}) {
        SCOPED_TRACE(int(c.code));
        Slot(0)[1] = c.code;
        Slot(0)[2] = ++level;
        ASSERT_TRUE(pad.Sync().Wait().Done());
        EXPECT_EQ(pad.Lighting().selectItem, c.mode);
        EXPECT_EQ(pad.Lighting().light, level);  // the rest of the block is taken
    }
}

// A pad on slot 2 is read at offset 50; a write goes to slot 0 with byte 0
// = 0, so the pad shows the slot written and a later read finds the user's
// lighting there. The firmware's bytes 9-20 go back as they were read.
TEST_F(PadSessionDeviceTest, TheSlotReadIsThePadsAndTheSlotWrittenBecomesIt) {
    Slot(0)[0] = 2;
    Slot(2)[2] = 1;
    PadSession& pad = Contact();
    const std::vector<ParamRequest> reads = ParamRequests(*m_firmware, kReadParam);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[1].offset, 50);
    EXPECT_EQ(reads[1].data.size(), 26u);
    EXPECT_EQ(pad.ActiveSlot(), 2);
    EXPECT_EQ(pad.Lighting().light, 1);

    const std::vector<uint8_t> tail(Slot(2) + 9, Slot(2) + 21);
    profile::LightInfo light = pad.Lighting();
    light.light = 2;
    pad.SetLighting(light);
    m_firmware->ClearRequests();
    ASSERT_TRUE(pad.Commit().Wait().Done());
    const std::vector<ParamRequest> writes = ParamRequests(*m_firmware, kWriteParam);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].offset, 0);
    EXPECT_EQ(writes[0].data.size(), 21u);
    EXPECT_EQ(Slot(0)[0], 0);
    EXPECT_EQ(Slot(0)[2], 2);
    EXPECT_EQ(std::vector<uint8_t>(Slot(0) + 9, Slot(0) + 21), tail);
    // Slot 1 begins at byte 25: the write ends before it.
    EXPECT_EQ(Slot(1)[1], 0);
    EXPECT_EQ(Slot(1)[6], 0xFF);

    m_firmware->ClearRequests();
    ASSERT_TRUE(pad.Sync().Wait().Done());
    EXPECT_EQ(ParamRequests(*m_firmware, kReadParam).back().offset, 0);
    EXPECT_EQ(pad.ActiveSlot(), 0);
    EXPECT_EQ(pad.Lighting().light, 2);
}

// Every field the user changes reaches its byte of slot 0; a second write of
// the same settings sends the same block (the mode's code, not its index
// made a code twice).
TEST_F(PadSessionDeviceTest, EveryFieldIsWrittenAndASecondWriteSendsTheSameBlock) {
    PadSession& pad = Contact();
    struct Case {
        const char* what;
        void (*change)(profile::LightInfo&);
        int byte;
        uint8_t value;
    };
    const Case cases[] = {
        {"mode", [](profile::LightInfo& l) { l.selectItem = 6; }, 1, 6},
        {"brightness", [](profile::LightInfo& l) { l.light = 1; }, 2, 1},
        {"speed fastest", [](profile::LightInfo& l) { l.speed = 4; }, 3, 0},
        {"speed slowest", [](profile::LightInfo& l) { l.speed = 0; }, 3, 4},
        {"direction", [](profile::LightInfo& l) { l.fx = 1; }, 4, 1},
        {"single colour", [](profile::LightInfo& l) { l.multiColor = 0; }, 5, 0},
        {"red", [](profile::LightInfo& l) { l.red = 0x11; }, 6, 0x11},
        {"green", [](profile::LightInfo& l) { l.green = 0x22; }, 7, 0x22},
        {"blue", [](profile::LightInfo& l) { l.blue = 0x33; }, 8, 0x33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        profile::LightInfo light = pad.Lighting();
        c.change(light);
        pad.SetLighting(light);
        ASSERT_TRUE(pad.Save());
        m_firmware->ClearRequests();
        ASSERT_TRUE(pad.Commit().Wait().Done());
        ASSERT_TRUE(pad.Commit().Wait().Done());
        EXPECT_EQ(Slot(0)[c.byte], c.value);
        const std::vector<ParamRequest> writes = ParamRequests(*m_firmware, kWriteParam);
        ASSERT_EQ(writes.size(), 2u);
        EXPECT_EQ(writes[0].data, writes[1].data);
        EXPECT_TRUE(SameLighting(SavedLighting(pad), light));
    }
}

// The pad's lighting button changes its active slot and tells 0x0401: the
// block is read again and shown (and kept in the profile). A reset code
// means nothing to the pad.
TEST_F(PadSessionDeviceTest, AChangeOnThePadIsReadBackAfterItsNotification) {
    PadSession& pad = Contact();
    ASSERT_TRUE(pad.OpenEventInterface(0, m_backend->PathOf(m_port, 0x000C, 0x0001)));
    ASSERT_TRUE(WaitUntil([&] { return pad.EventReaders().IsReaderRunning(0); }));

    ASSERT_TRUE(m_backend->ChangeSetting(m_port, sim::SimSetting::kBrightness, 1));
    ASSERT_TRUE(WaitUntil([&] { return pad.Lighting().light == 1; }));
    ASSERT_TRUE(m_backend->ChangeSetting(m_port, sim::SimSetting::kSpeed, 4));
    ASSERT_TRUE(WaitUntil([&] { return pad.Lighting().speed == 4; }));
    EXPECT_EQ(Slot(0)[3], 0);
    EXPECT_TRUE(SameLighting(SavedLighting(pad), pad.Lighting()));

    // Well past the pause after which a notification is read: the reset
    // code made no read.
    const std::size_t reads = ParamRequests(*m_firmware, kReadParam).size();
    Slot(0)[2] = 0;
    m_backend->Notify(m_port, 0x0402);
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * PadSession::kPadSyncDelayMs));
    EXPECT_EQ(ParamRequests(*m_firmware, kReadParam).size(), reads);
    EXPECT_EQ(pad.Lighting().light, 1);
}

// A reset gives the profile the default content, saved, and shows it.
TEST_F(PadSessionDeviceTest, ResetGivesTheProfileTheDefaultLighting) {
    PadSession& pad = Contact();
    profile::LightInfo light = pad.Lighting();
    light.red = 1;
    light.selectItem = 3;
    pad.SetLighting(light);
    ASSERT_TRUE(pad.Save());

    pad.ResetProfile();
    profile::LightInfo expected;
    expected.selectItem = 0;
    expected.light = 4;
    expected.speed = 2;
    expected.fx = 1;
    expected.multiColor = 1;
    expected.red = 24;
    expected.green = 200;
    expected.blue = 255;
    EXPECT_TRUE(SameLighting(pad.Lighting(), expected));
    EXPECT_TRUE(SameLighting(SavedLighting(pad), expected));
}

// The status block goes to the observer with byte 3 the wireless flag (the
// pad is on its cable) and byte 5 the phone on the charger; a refused read
// tells nothing.
TEST_F(PadSessionDeviceTest, TheChargersStatusReachesTheObserverAndAFailedReadTellsNothing) {
    PadSession& pad = Connected();
    m_firmware->Status() = {40, 1, 0, 1, 0, 2};
    ASSERT_TRUE(pad.PollStatus().Wait().Done());
    const std::array<uint8_t, 6> kTold = {40, 1, 0, 0, 0, 2};
    ASSERT_TRUE(m_observer.Status().has_value());
    EXPECT_EQ(*m_observer.Status(), kTold);

    m_observer.Reset();
    m_firmware->Faults().status = sim::FirmwareModel::kStatusRejected;
    EXPECT_FALSE(pad.PollStatus().Wait().Done());
    EXPECT_FALSE(m_observer.Status().has_value());
}

// A closed link: nothing is read or written.
TEST_F(PadSessionDeviceTest, AClosedLinkIsNeitherReadNorWritten) {
    PadSession& pad = Connected();
    pad.Link().SetOpen(false);
    EXPECT_EQ(pad.FirstContact().Wait().result, DeviceResult::kNotOpen);
    EXPECT_EQ(pad.Commit().Wait().result, DeviceResult::kNotOpen);
    EXPECT_EQ(pad.Sync().Wait().result, DeviceResult::kNotOpen);
    EXPECT_TRUE(m_firmware->Requests().empty());
}

// Mode codes: a code the list names is its index, any other code the index
// itself while that lies within the list, else mode 0; an index beyond the
// list is written as itself.
TEST(PadSettingsTest, ModeCodesAndTheirIndexes) {
    const std::vector<int> codes = {10, 11, 12};
    struct Case {
        uint8_t code;
        uint8_t index;
        uint8_t written;
    };
    for (const Case c :
         {Case{11, 1, 11}, Case{12, 2, 12}, Case{1, 1, 11}, Case{7, 0, 10}, Case{255, 0, 10}}) {
        devices::PadBlockRead block{};
        block[1] = c.code;
        profile::LightInfo light;
        devices::PadTail tail{};
        devices::DecodePadBlock(block, codes, light, tail);
        EXPECT_EQ(light.selectItem, c.index) << int(c.code);
        EXPECT_EQ(devices::EncodePadBlock(light, tail, codes, 0)[1], c.written) << int(c.code);
    }
    profile::LightInfo light;
    light.selectItem = 7;
    devices::PadTail tail{};
    EXPECT_EQ(devices::EncodePadBlock(light, tail, codes, 0)[1], 7);
}

// The speed byte counts down from 4; a byte above 4 is the slowest speed
// rather than a wrapped-around one.
TEST(PadSettingsTest, SpeedByteIsHeldWithinTheLevels) {
    struct Case {
        uint8_t byte;
        uint8_t speed;
    };
    for (const Case c : {Case{0, 4}, Case{4, 0}, Case{5, 0}, Case{255, 0}}) {
        devices::PadBlockRead block{};
        block[3] = c.byte;
        profile::LightInfo light;
        devices::PadTail tail{};
        devices::DecodePadBlock(block, {}, light, tail);
        EXPECT_EQ(light.speed, c.speed) << int(c.byte);
    }
}

}  // namespace
