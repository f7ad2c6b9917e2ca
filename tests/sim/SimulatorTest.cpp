/*
 * Drives the firmware simulator through the same HidInterface and DeviceLink classes the
 * application uses. A fresh SimBackend is installed as the HID backend for each test; devices are
 * created with AddDevice, attached with Plug on a cable or receiver path, and reached by
 * enumerating or by PathOf with a usage page and usage. The tests check that the enumerated
 * collections match the supported interface table, the key and LED tables, the mouse's information
 * bytes and DPI stages, how requests are refused, and what unplugging does. SimKeyboardTest opens
 * a keyboard's notification collection and command channel, then checks that slot keys, setting
 * changes and factory resets each send a notification code and change parameter memory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "device/DeviceLink.h"
#include "device/DeviceTables.h"
#include "device/HidInterface.h"
#include "firmware/SimBackend.h"

namespace {

using device::HidInterface;
using sim::SimKind;
using sim::SimPath;

class SimulatorTest : public ::testing::Test {
protected:
    // A new backend per test keeps devices and ports from carrying over; installing it makes every
    // HidInterface created afterwards enumerate and open through it.
    void SetUp() override {
        m_backend = std::make_shared<sim::SimBackend>();
        platform::InstallHidBackend(m_backend);
    }
    void TearDown() override { platform::InstallHidBackend(nullptr); }
    std::shared_ptr<sim::SimBackend> m_backend;
};

// True when an enumerated collection has exactly the identity of the row.
bool Fits(const platform::HidDeviceEntry& entry, const device::DeviceIdentity& row) {
    // The identity is checked twice, from the entry's fields and again parsed from its path, so a
    // path string that disagrees with the fields also fails.
    return entry.vendorId == row.vendorId && entry.productId == row.productId &&
           HidInterface::ParseVid(entry.path) == row.vendorId &&
           HidInterface::ParsePid(entry.path) == row.productId &&
           HidInterface::ParseInterfaceNumber(entry.path) == row.interfaceNumber &&
           HidInterface::ParseCollection(entry.path) == row.collection &&
           entry.usagePage == row.usagePage && entry.usage == row.usage;
}

TEST_F(SimulatorTest, EveryPathShowsTheCollectionsOfItsTableRows) {
    struct Case {
        const char* name;
        SimKind kind;
        SimPath path;
        std::vector<int> rows;
    };
    // Row numbers index SupportedInterfaceTable; for example the keyboard on its cable must show
    // exactly the collections of rows 0 and 1.
    const Case cases[] = {
        {"keyboard cable", SimKind::kKeyboard, SimPath::kCable, {0, 1}},
        {"keyboard receiver", SimKind::kKeyboard, SimPath::kReceiver, {2, 3}},
        {"mouse cable", SimKind::kMouse, SimPath::kCable, {4, 5}},
        {"mouse receiver", SimKind::kMouse, SimPath::kReceiver, {6, 7}},
        {"mouse pad", SimKind::kMousePad, SimPath::kCable, {8, 9}},
        {"headset", SimKind::kHeadset, SimPath::kCable, {10}},
    };
    const auto& table = device::SupportedInterfaceTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The device is unplugged at the end of each case, so enumeration only sees the current
        // case's collections.
        const int port = m_backend->Plug(m_backend->AddDevice(c.kind), c.path);
        HidInterface hid;
        ASSERT_TRUE(hid.Enumerate());
        for (int row : c.rows) {
            SCOPED_TRACE(row);
            // Exactly one entry must fit: zero means the collection is missing, two means it is
            // duplicated.
            const auto fits = std::count_if(
                hid.Entries().begin(), hid.Entries().end(),
                [&](const platform::HidDeviceEntry& entry) { return Fits(entry, table[row]); });
            EXPECT_EQ(fits, 1);
            // Opening it yields the same identity from the descriptor.
            HidInterface opened;
            std::string path;
            // The loop keeps the last fitting path; with the count at one it is the only one, and
            // if none fitted the empty path makes Open fail the assertion.
            for (const auto& entry : hid.Entries()) {
                if (Fits(entry, table[row])) {
                    path = entry.path;
                }
            }
            ASSERT_TRUE(opened.Open(path, true, true, true, false));
            EXPECT_EQ(opened.UsagePage(), table[row].usagePage);
            EXPECT_EQ(opened.Usage(), table[row].usage);
            EXPECT_EQ(opened.Attributes().productId, table[row].productId);
        }
        m_backend->Unplug(port);
    }
}

TEST_F(SimulatorTest, KeyboardTablesFollowTheKeyPositions) {
    auto keyboard = m_backend->AddDevice(SimKind::kKeyboard);
    // Three bytes per key, so entry k lies at bytes 3k to 3k+2.
    const std::vector<uint8_t>& keys = keyboard->DefaultKeyTable();
    // An ISO keyboard: positions 0-125 without the four empty ones and the
    // eight keys of Japanese, Korean and Brazilian keyboards.
    ASSERT_EQ(keys.size(), 114u * 3);
    EXPECT_EQ(keyboard->KeyCount(), 114);
    // For example at(16) copies bytes 48, 49 and 50.
    auto at = [&](int k) {
        return std::vector<uint8_t>(keys.begin() + k * 3, keys.begin() + k * 3 + 3);
    };
    EXPECT_EQ(at(0), std::vector<uint8_t>({0x20, 0x00, 0x29})) << "Esc";
    EXPECT_EQ(at(16), std::vector<uint8_t>({0xA0, 0x1B, 0x00}));
    EXPECT_EQ(at(18), std::vector<uint8_t>({0x20, 0x00, 0x35})) << "grave accent after the gap";
    // A set of triples: 114 distinct members means no two keys share an entry.
    std::set<std::vector<uint8_t>> distinct;
    for (int k = 0; k < 114; ++k) {
        distinct.insert(at(k));
    }
    EXPECT_EQ(distinct.size(), 114u) << "every device key identifies one physical key";
    EXPECT_TRUE(distinct.count({0x20, 0x00, 0x64})) << "Non-US backslash";
    EXPECT_FALSE(distinct.count({0x20, 0x00, 0x89})) << "no Yen key";
    EXPECT_TRUE(distinct.count({0xA0, 0x01, 0x00})) << "Fn";
    EXPECT_TRUE(distinct.count({0x20, 0x80, 0x00})) << "right GUI";
    EXPECT_TRUE(distinct.count({0xD0, 0xA2, 0x05}));

    std::vector<uint8_t> leds = keyboard->LedTable();
    // Once sorted, leds[k] == k for every k from 0 to 113 holds only if each LED number appears
    // exactly once.
    std::sort(leds.begin(), leds.end());
    for (int k = 0; k < 114; ++k) {
        EXPECT_EQ(leds[k], k) << "the LED table is a permutation of the LEDs";
    }
    // The macro area is 128 bytes per unit counted in Info byte 6; a value of 4 there would mean
    // 512 bytes of macros.
    EXPECT_EQ(keyboard->Info()[6] * 128u, keyboard->Macros().size());
}

TEST_F(SimulatorTest, MouseHoldsItsButtonsAndSensorData) {
    auto mouse = m_backend->AddDevice(SimKind::kMouse);
    // Thirty-three bytes, eleven entries of three, matching the count that info[5] must hold.
    const std::vector<uint8_t> expected = {0x10, 0x01, 0x00, 0x10, 0x02, 0x00, 0x10, 0x04, 0x00,
                                           0x10, 0x10, 0x00, 0x10, 0x08, 0x00, 0x13, 0x01, 0x00,
                                           0x13, 0x02, 0x00, 0x13, 0x03, 0x00, 0xA0, 0x1B, 0x00,
                                           0x16, 0x90, 0x01, 0x14, 0x78, 0x02};
    EXPECT_EQ(mouse->DefaultKeyTable(), expected);
    const auto& info = mouse->Info();
    EXPECT_EQ(info[5], 11);
    // Bytes 9 and 10 read as one little-endian value, with the low byte at 9.
    EXPECT_EQ(info[9] | info[10] << 8, 13093);
    EXPECT_GT(info[11], 0);
    EXPECT_GT(info[12] | info[13] << 8, 0);
    // Slot 1's block at offset 128 holds five enabled DPI stages.
    const auto& params = mouse->Params();
    for (int stage = 0; stage < 5; ++stage) {
        // Stage enable bytes sit 9 apart from byte 14 of the block, so slot 1's are at 142, 151,
        // 160, 169 and 178.
        EXPECT_EQ(params[128 + 14 + stage * 9], 1);
    }
}

TEST_F(SimulatorTest, TheMouseSensorIsSetInItsDeviceInformation) {
    auto mouse = m_backend->AddDevice(SimKind::kMouse);
    // The four arguments land at Info bytes 9 to 15 in order: 3389 = 0x0D3D as 0x3D, 0x0D; 100 as
    // one byte; 0x0104 as 0x04, 0x01; 0x0032 as 0x32, 0x00.
    ASSERT_TRUE(mouse->SetSensor(3389, 100, 0x0104, 0x0032));
    const std::vector<uint8_t> kSensor = {0x3D, 0x0D, 100, 0x04, 0x01, 0x32, 0x00};
    EXPECT_TRUE(std::equal(kSensor.begin(), kSensor.end(), mouse->Info().begin() + 9));
    // A keyboard refuses a sensor and returns false.
    EXPECT_FALSE(m_backend->AddDevice(SimKind::kKeyboard)->SetSensor(3389, 100, 1, 1));
}

TEST_F(SimulatorTest, TheMouseDpiButtonStepsThroughTheEnabledStagesAndNotifies) {
    auto mouse = m_backend->AddDevice(SimKind::kMouse);
    const int port = m_backend->Plug(mouse, SimPath::kCable);
    HidInterface events;
    // PathOf picks a plugged device's collection by usage page and usage; notifications arrive on
    // this one.
    ASSERT_TRUE(events.Open(m_backend->PathOf(port, 0x000C, 0x01), true, true, true, false));
    auto& params = mouse->Params();
    // The active slot is 1; its stage 3 is off, the current stage is 1.
    params[0] = 1;
    uint8_t* slot = params.data() + 128;
    slot[14 + 3 * 9] = 0;
    slot[12] = 1;
    // Traced from stage 1 with stage 3 off: 1 to 2, 2 to 4 skipping 3, 4 wraps to 0, then 1, then
    // 2.
    const int expected[] = {2, 4, 0, 1, 2};
    for (int stage : expected) {
        ASSERT_TRUE(m_backend->PressDpiButton(port));
        EXPECT_EQ(slot[12], stage);
        uint8_t report[64] = {};
        uint32_t n = 0;
        ASSERT_TRUE(events.ReadReport(report, sizeof report, n, 1000));
        ASSERT_TRUE(events.UnpackInputReport(report, n));
        // Every press sends one input report whose first usage is 0x0401.
        EXPECT_EQ(events.Tables().Of(device::HidReportType::kInput).items[0].Usages[0], 0x0401);
    }
    // params[12] is slot 0's current stage, so the presses only moved the active slot.
    EXPECT_EQ(params[12], 1) << "slot 0 keeps its stage";
    const int keyboardPort =
        m_backend->Plug(m_backend->AddDevice(SimKind::kKeyboard), SimPath::kCable);
    // A keyboard has no DPI button, so the press is refused.
    EXPECT_FALSE(m_backend->PressDpiButton(keyboardPort));
}

TEST_F(SimulatorTest, OutOfRangeAndBadChecksumRequestsAreRejected) {
    auto pad = m_backend->AddDevice(SimKind::kMousePad);
    // Builds a request: 0x04 at byte 0, the command at 3, the length at 4, the offset
    // little-endian at 5 and 6, and the 16-bit sum of bytes 3 to 63 at 1 and 2; request(0x05, 6,
    // 0) sums to 11, giving 0x0B, 0x00.
    auto request = [](uint8_t command, uint8_t length, uint16_t offset) {
        std::vector<uint8_t> packet(64, 0);
        packet[0] = 0x04;
        packet[3] = command;
        packet[4] = length;
        packet[5] = offset & 0xFF;
        packet[6] = offset >> 8;
        unsigned sum = 0;
        for (int i = 3; i < 64; ++i) {
            sum += packet[i];
        }
        packet[1] = sum & 0xFF;
        packet[2] = (sum >> 8) & 0xFF;
        return packet;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> packet;
        uint8_t status;
    };
    std::vector<uint8_t> corrupt = request(0x05, 6, 0);
    // Flipping the checksum's low bit leaves the rest of the request valid, so only the checksum
    // can be refused.
    corrupt[1] ^= 1;
    // Each case gets one reply that echoes the command at byte 3 and puts the status at byte 7:
    // 0x00 accepted, 0xFF refused. Six bytes fit the status block from offset 0 but not from 1,
    // and 8 bytes from 1020 run past the parameter memory.
    const Case cases[] = {
        {"status block", request(0x1A, 6, 0), 0x00},
        {"past the status block", request(0x1A, 6, 1), 0xFF},
        {"past the parameter memory", request(0x05, 8, 1020), 0xFF},
        {"bad checksum", corrupt, 0xFF},
        {"unknown command", request(0x7E, 0, 0), 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto replies = pad->Handle(c.packet.data(), c.packet.size());
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0][3], c.packet[3]);
        EXPECT_EQ(replies[0][7], c.status);
    }
    // Only the corrupted packet counts; refusals for range or unknown command leave the counter
    // alone.
    EXPECT_EQ(pad->ChecksumErrors(), 1);
}

TEST_F(SimulatorTest, UnpluggedDeviceDisappearsAndItsHandlesFail) {
    const int port = m_backend->Plug(m_backend->AddDevice(SimKind::kKeyboard), SimPath::kCable);
    const std::string path = m_backend->PathOf(port, 0xFF1C, 0x92);
    HidInterface hid;
    ASSERT_TRUE(hid.Open(path, true, true, true, false));
    EXPECT_TRUE(HidInterface::PathPresent(path));
    // After Unplug the path is gone, handles opened before fail on write and read, a new Open
    // fails, and enumeration finds nothing, since this was the only device.
    m_backend->Unplug(port);
    EXPECT_FALSE(HidInterface::PathPresent(path));
    uint8_t packet[64] = {0x04};
    uint32_t n = 0;
    EXPECT_FALSE(hid.WriteReport(packet, 64, n, 1000));
    EXPECT_FALSE(hid.ReadReport(packet, 64, n, -1)) << "no wait on a device that is gone";
    HidInterface again;
    EXPECT_FALSE(again.Open(path, true, true, true, false));
    ASSERT_TRUE(again.Enumerate());
    EXPECT_TRUE(again.Entries().empty());
}

// A keyboard with its notification interface and its command channel open.
class SimKeyboardTest : public SimulatorTest {
protected:
    // The base SetUp must run first so the keyboard is added to the installed backend. The link's
    // wired interface is opened on the command collection, then marked open and wired before any
    // test calls ReadParam or WriteParam.
    void SetUp() override {
        SimulatorTest::SetUp();
        m_keyboard = m_backend->AddDevice(SimKind::kKeyboard);
        m_port = m_backend->Plug(m_keyboard, SimPath::kCable);
        ASSERT_TRUE(
            m_events.Open(m_backend->PathOf(m_port, 0x000C, 0x01), true, true, true, false));
        ASSERT_TRUE(m_link.WiredInterface().Open(m_backend->PathOf(m_port, 0xFF1C, 0x92), true,
                                                 true, true, false));
        m_link.SetOpen(true);
        m_link.SetMode(device::LINK_MODE_WIRED);
    }
    // The next notification code, or -1.
    int NextCode() {
        uint8_t report[64] = {};
        uint32_t n = 0;
        // Returns -1 when no report arrives within 1000 ms or it cannot be unpacked; tests use
        // this to prove nothing was sent.
        if (!m_events.ReadReport(report, sizeof report, n, 1000) ||
            !m_events.UnpackInputReport(report, n)) {
            return -1;
        }
        return m_events.Tables().Of(device::HidReportType::kInput).items[0].Usages[0];
    }
    // Bytes of the settings area as the page reads them.
    std::vector<uint8_t> Read(uint16_t offset, uint32_t n) {
        // The 0xEE fill makes bytes the read did not set stand out in a failure message.
        std::vector<uint8_t> bytes(n, 0xEE);
        EXPECT_EQ(m_link.ReadParam(bytes.data(), n, offset), device::kResultSuccess);
        return bytes;
    }

    // Shared with the backend, so the test can inspect the keyboard's tables directly, even after
    // a reset.
    std::shared_ptr<sim::FirmwareModel> m_keyboard;
    int m_port = 0;
    HidInterface m_events;
    device::DeviceLink m_link;
};

TEST_F(SimKeyboardTest, SlotKeysOnTheDeviceNotifyAndChangeTheActiveSlot) {
    // Slot key 2 sends 0x1002 and makes byte 0, the active slot, equal to 2.
    m_backend->PressSlotKey(m_port, 2);
    EXPECT_EQ(NextCode(), 0x1002);
    EXPECT_EQ(Read(0, 1)[0], 2);
    m_backend->PressSlotKey(m_port, 3, 2);
    EXPECT_EQ(NextCode(), 0x1123);
    EXPECT_EQ(Read(0, 1)[0], 3);
    // Slot 3's block starts at 3 × 25 = 75, so its byte 17 is at 92.
    EXPECT_EQ(Read(3 * 25 + 17, 1)[0], 2) << "the sub-mode in the slot's byte 17";
}

TEST_F(SimKeyboardTest, SettingsChangedOnTheDeviceAreInTheActiveSlotsBlock) {
    struct Case {
        sim::SimSetting setting;
        int value;
        int offset;  // in the block
        int stored;
    };
    // With slot 1 active its block starts at 25, so each case is read at 25 + offset; speed 1 is
    // stored as 4 − 1 = 3.
    const Case cases[] = {
        {sim::SimSetting::kMode, 6, 1, 6},     {sim::SimSetting::kBrightness, 2, 2, 2},
        {sim::SimSetting::kSpeed, 1, 3, 3},  // the block keeps 4 - speed
        {sim::SimSetting::kWinLock, 1, 21, 1}, {sim::SimSetting::kWLock, 1, 19, 1},
        {sim::SimSetting::kSixKey, 1, 20, 1},  {sim::SimSetting::kPolling, 2, 22, 2},
    };
    m_backend->PressSlotKey(m_port, 1);
    ASSERT_EQ(NextCode(), 0x1001);
    for (const Case& c : cases) {
        SCOPED_TRACE(sim::SimSettingName(c.setting));
        ASSERT_TRUE(m_backend->ChangeSetting(m_port, c.setting, c.value));
        EXPECT_EQ(NextCode(), 0x0401);
        EXPECT_EQ(Read(static_cast<uint16_t>(25 + c.offset), 1)[0], c.stored);
    }
    EXPECT_EQ(Read(0, 1)[0], 1) << "slot 0's block is untouched";
    // Brightness 5 and polling 4 are refused with false.
    EXPECT_FALSE(m_backend->ChangeSetting(m_port, sim::SimSetting::kBrightness, 5));
    EXPECT_FALSE(m_backend->ChangeSetting(m_port, sim::SimSetting::kPolling, 4));
    EXPECT_EQ(NextCode(), -1) << "a refused change sends nothing";

    // A reset brings back the memory of a new keyboard and says so.
    const std::vector<uint8_t> fresh = sim::FirmwareModel(SimKind::kKeyboard).Params();
    m_backend->FactoryReset(m_port);
    EXPECT_EQ(NextCode(), 0x0402);
    EXPECT_EQ(Read(0, 56), std::vector<uint8_t>(fresh.begin(), fresh.begin() + 56));
    EXPECT_EQ(m_keyboard->KeyCount(), 114);
    EXPECT_EQ(m_keyboard->DefaultKeyTable().size(), 114u * 3);
}

// Settings slots are 26 bytes, 25 apart: the last byte of one slot is the
// first of the next, and both names reach the same byte.
TEST_F(SimKeyboardTest, NeighbouringSlotsShareAByte) {
    // Writing slot 0's byte 25 changes byte 0 of slot 1, which starts at offset 25.
    const uint8_t group[1] = {4};
    ASSERT_EQ(m_link.WriteParam(group, 1, 25), device::kResultSuccess);  // slot 0's byte 25
    EXPECT_EQ(Read(25, 26)[0], 4) << "byte 0 of slot 1";
    EXPECT_EQ(Read(0, 26)[25], 4);
}

}  // namespace
