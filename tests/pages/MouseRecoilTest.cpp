// The mouse's recoil patterns: the four-record image with its sizes worked
// out by hand, the write to a simulated mouse by cable and through its
// receiver (device information, Begin, 56-byte pieces from offset 0, End;
// nothing more once the mouse is away), and the recoil editor on the mouse
// page's shipped layout.
#include <gtest/gtest.h>

#include "PageTestSupport.h"
#include "devices/MouseRecoil.h"
#include "firmware/SimBackend.h"
#include "macro/ShootControlUI.h"
#include "pages/VexmoorMouseDevice.h"
#include "profile/JsonFile.h"
#include "support/MacroImageDecoder.h"
#include "support/TempFolder.h"
#include "uilib/OptionUI.h"
#include "uilib/ResourceManager.h"
#include "uilib/TabLayoutUI.h"
#include "uilib/UiTestDriver.h"

namespace {

using macro::Bullet;
using testing_support::DecodedMacroEvent;
using testing_support::TempFolder;

constexpr char kLayout[] = "XML/DeviceXml/mousedevice.xml";

// A pattern file of `bullets` bullets, bullet b moving b + 1 to the right and
// 2b downwards with a pause of 10b.
void WritePattern(const std::filesystem::path& folder, int gun, int bullets) {
    // The pattern document is an object whose Events array is filled bullet by bullet.
    Json::Value document(Json::objectValue);
    document["Events"] = Json::Value(Json::arrayValue);
    for (int b = 0; b < bullets; ++b) {
        macro::StoreBullet(document, b, Bullet{b + 1, false, 2 * b, false, 10 * b});
    }
    // An ASSERT in a void helper ends only the helper, so a failed write shows here and the caller
    // goes on.
    ASSERT_TRUE(profile::TryWriteJsonFile(document, devices::RecoilPatternPath(folder, gun)));
}

TEST(RecoilImageTest, FourRecordsOneForEachGunWithTheirSizesWorkedOutByHand) {
    struct Case {
        const char* name;
        std::array<int, 4> bullets;
        std::size_t size;  // 16 header + 4 x 2 offsets + 4 x 4 record heads + 4 per event
    };
    // Each bullet gives 6 events of 4 bytes: thirty bullets add 720 bytes to a gun, so the uneven
    // case's 37 bullets add 888 to the fixed 40.
    const std::vector<Case> cases = {
        {"four full guns", {30, 30, 30, 30}, 16 + 8 + 16 + 4 * 720},  // 2920
        {"empty guns", {0, 0, 0, 0}, 40},
        {"one bullet each but the last", {1, 1, 1, 0}, 40 + 4 * 18},  // 112
        {"uneven", {2, 0, 5, 30}, 40 + 4 * 6 * 37},                   // 928
    };
    for (const Case& c : cases) {
        TempFolder folder;
        for (int gun = 0; gun < 4; ++gun) {
            WritePattern(folder.Path(), gun, c.bullets[static_cast<size_t>(gun)]);
        }
        std::vector<uint8_t> image;
        // Building must succeed for empty guns too: each still has its file with an empty event
        // list.
        ASSERT_TRUE(devices::BuildRecoilImage(folder.Path(), image)) << c.name;
        EXPECT_EQ(image.size(), c.size) << c.name;
        std::vector<testing_support::DecodedMacro> guns;
        std::string error;
        ASSERT_TRUE(testing_support::DecodeMacroImage(image, guns, error)) << c.name << error;
        ASSERT_EQ(guns.size(), 4u) << c.name;
        for (int gun = 0; gun < 4; ++gun) {
            // The decoder must find the same 6 events per bullet that the image sizes above count.
            EXPECT_EQ(guns[gun].size(), 6u * c.bullets[static_cast<size_t>(gun)]) << c.name;
        }
    }
}

TEST(RecoilImageTest, EventsAreEncodedWithTheirDirectionAndHeldInTheirBytes) {
    TempFolder folder;
    // Guns 1 to 3 get empty patterns, so the image's events all come from gun 0's hand-written
    // file.
    for (int gun = 1; gun < 4; ++gun) {
        WritePattern(folder.Path(), gun, 0);
    }
    // A file edited by hand: distances and pauses out of range, a direction
    // in capitals, a pause written as text.
    folder.Write("ShootData_0.Shoot", R"({"Events": [
        {"Action": "down", "Type": 1, "Button": 1, "Delay": 10},
        {"Action": "up", "Type": 1, "Button": 1, "Delay": 0},
        {"Action": "DOWN", "Type": 4, "Button": 300, "Delay": 5},
        {"Action": "up", "Type": 5, "Button": -5, "Delay": 70000},
        {"Action": "down", "Type": 4, "Button": 0, "Delay": "300"},
        {"Action": "up", "Type": 5, "Button": 0, "Delay": 0}]})");
    std::vector<uint8_t> image;
    ASSERT_TRUE(devices::BuildRecoilImage(folder.Path(), image));
    std::vector<testing_support::DecodedMacro> guns;
    std::string error;
    ASSERT_TRUE(testing_support::DecodeMacroImage(image, guns, error)) << error;
    // Down events set the high bit over the Type (0x81, 0x84, whatever the case of the word) and
    // up events keep the Type alone; Button is held to 0..255 (300 to 255, -5 to 0), Delay to
    // 0..65535 (70000 to 65535), and the text "300" is read as 300.
    EXPECT_EQ(guns[0], (testing_support::DecodedMacro{{10, 0x81, 1},
                                                      {0, 0x01, 1},
                                                      {5, 0x84, 255},
                                                      {65535, 0x05, 0},
                                                      {300, 0x84, 0},
                                                      {0, 0x05, 0}}));
}

TEST(RecoilImageTest, AGunWithoutItsFileIsNeverSentEmpty) {
    TempFolder folder;
    for (int gun = 0; gun < 3; ++gun) {
        WritePattern(folder.Path(), gun, 30);
    }
    std::vector<uint8_t> image;
    // Three guns with files are not enough: every gun needs its own file.
    EXPECT_FALSE(devices::BuildRecoilImage(folder.Path(), image)) << "gun 3 has no file";
    folder.Write("ShootData_3.Shoot", "{\"Events\": 5}");
    // A file whose Events is not an array fails as a missing file does.
    EXPECT_FALSE(devices::BuildRecoilImage(folder.Path(), image)) << "gun 3 has no event list";
    // The failed builds leave the image empty, so nothing half-built can be written.
    EXPECT_TRUE(image.empty());
}

// A simulated mouse and a link to it, by cable or through the receiver.
class RecoilWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = std::make_shared<sim::SimBackend>();
        platform::InstallHidBackend(backend);
        mouse = backend->AddDevice(sim::SimKind::kMouse);
    }
    void TearDown() override { platform::InstallHidBackend(nullptr); }

    void Connect(sim::SimPath path) {
        port = backend->Plug(mouse, path);
        const bool receiver = path == sim::SimPath::kReceiver;
        // The receiver path opens the link's wireless interface and the cable path its wired one,
        // under the link's I/O lock.
        device::HidInterface& slot = receiver ? link.WirelessInterface() : link.WiredInterface();
        std::lock_guard<std::recursive_mutex> lock(link.IoLock());
        ASSERT_TRUE(slot.Open(backend->PathOf(port, 0xFF1C, 0x92), true, true, true, false));
        // The link is marked open and given the mode of its path only once the interface opened.
        link.SetOpen(true);
        link.SetMode(receiver ? device::LINK_MODE_24G : device::LINK_MODE_WIRED);
    }
    // Command, length and offset of each request.
    std::vector<std::array<int, 3>> Requests() {
        std::vector<std::array<int, 3>> requests;
        for (const auto& r : mouse->Requests()) {
            // Byte 3 is the command, byte 4 the length, and bytes 5 and 6 the offset, low byte
            // first.
            requests.push_back({r[3], r[4], r[5] | r[6] << 8});
        }
        // Clearing makes each call return only the requests since the call before.
        mouse->ClearRequests();
        return requests;
    }

    std::shared_ptr<sim::SimBackend> backend;
    std::shared_ptr<sim::FirmwareModel> mouse;
    device::DeviceLink link;
    int port = 0;
};

TEST_F(RecoilWriteTest, FourFullGunsGoInFiftySixBytePiecesFromOffsetZero) {
    for (sim::SimPath path : {sim::SimPath::kCable, sim::SimPath::kReceiver}) {
        SCOPED_TRACE(path == sim::SimPath::kCable ? "cable" : "receiver");
        TempFolder folder;
        for (int gun = 0; gun < 4; ++gun) {
            WritePattern(folder.Path(), gun, 30);
        }
        std::vector<uint8_t> image;
        ASSERT_TRUE(devices::BuildRecoilImage(folder.Path(), image));
        ASSERT_EQ(image.size(), 2920u);
        Connect(path);
        // The recoil area is zeroed first, so the comparison below proves the image was written.
        mouse->Recoil().assign(mouse->Recoil().size(), 0);
        // Drops the requests made while connecting, so only the write's requests are compared.
        Requests();
        ASSERT_EQ(devices::WriteRecoilImage(link, image), device::kResultSuccess);

        // 2920 = 52 x 56 + 8, in pieces of 56 over the receiver too.
        std::vector<std::array<int, 3>> expected;
        const bool receiver = path == sim::SimPath::kReceiver;
        // Over the receiver, a request of command 0xAA comes before each step of the write; over
        // the cable there is none.
        auto presence = [&] {
            if (receiver) {
                expected.push_back({0xAA, 0, 0});
            }
        };
        presence();
        if (receiver) {  // the device information in the receiver's 24-byte pieces
            // The receiver carries the 34 bytes of device information as a piece of 24 and a piece
            // of 10 at offset 24.
            expected.push_back({0x03, 24, 0});
            expected.push_back({0x03, 10, 24});
        } else {
            expected.push_back({0x03, 34, 0});
        }
        presence();
        expected.push_back({0x01, 0, 0});
        presence();
        for (int offset = 0; offset < 2920; offset += 56) {
            // Gives 52 pieces of 56 and a last piece of 8 at offset 2912.
            expected.push_back({0x17, std::min(56, 2920 - offset), offset});
        }
        presence();
        expected.push_back({0x02, 0, 0});
        const auto sent = Requests();
        EXPECT_EQ(sent, expected);
        EXPECT_TRUE(std::equal(image.begin(), image.end(), mouse->Recoil().begin()))
            << "the whole image in the recoil area";
        // Unplugged and closed so the next path starts from a fresh port and a closed link.
        backend->Unplug(port);
        link.SetOpen(false);
    }
}

TEST_F(RecoilWriteTest, AMouseAwayFromItsReceiverGetsNothing) {
    TempFolder folder;
    for (int gun = 0; gun < 4; ++gun) {
        WritePattern(folder.Path(), gun, 2);
    }
    std::vector<uint8_t> image;
    ASSERT_TRUE(devices::BuildRecoilImage(folder.Path(), image));
    Connect(sim::SimPath::kReceiver);
    // The receiver stays plugged but the mouse behind it cannot be reached.
    backend->SetReachable(port, false);
    Requests();
    // The write fails with no request reaching the mouse and its recoil area left all zero.
    EXPECT_EQ(devices::WriteRecoilImage(link, image), device::kResultFailed);
    const auto sent = Requests();
    ASSERT_EQ(sent.size(), 0u) << "the receiver answered for the mouse; the mouse saw nothing";
    EXPECT_TRUE(std::all_of(mouse->Recoil().begin(), mouse->Recoil().end(),
                            [](uint8_t b) { return b == 0; }));

    // With the link closed as well, the write must also fail.
    link.SetOpen(false);
    EXPECT_EQ(devices::WriteRecoilImage(link, image), device::kResultFailed) << "a closed link";
}

}  // namespace
