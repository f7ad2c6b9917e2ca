// The mouse's recoil patterns: the four-record image with its sizes worked
// out by hand, the write to a simulated mouse by cable and through its
// receiver (device information, Begin, 56-byte pieces from offset 0, End;
// nothing more once the mouse is away), and the write the mouse's session
// queues from the patterns in its folder.
#include <gtest/gtest.h>

#include <algorithm>

#include "SimSessionFixture.h"
#include "devices/MouseRecoil.h"
#include "devices/MouseSession.h"
#include "profile/JsonFile.h"
#include "support/MacroImageDecoder.h"
#include "support/TempFolder.h"

namespace {

using testing_support::TempFolder;

// A pattern file of `bullets` bullets as the recoil editor keeps it: six
// events each (the button down and up, the two moves with the pause after the
// bullet, both moves again at distance 0); bullet b moves b + 1 to the right
// and 2b downwards with a pause of 10b.
void WritePattern(const std::filesystem::path& folder, int gun, int bullets) {
    Json::Value events(Json::arrayValue);
    auto event = [&events](const char* action, int type, int button, int delay) {
        Json::Value e(Json::objectValue);
        e["Action"] = action;
        e["Type"] = type;
        e["Button"] = button;
        e["Delay"] = delay;
        events.append(e);
    };
    for (int b = 0; b < bullets; ++b) {
        event("down", 1, 1, 0);
        event("up", 1, 1, 0);
        event("down", 4, b + 1, 0);
        event("down", 5, 2 * b, 10 * b);
        event("up", 4, 0, 0);
        event("up", 5, 0, 0);
    }
    Json::Value document(Json::objectValue);
    document["Events"] = events;
    ASSERT_TRUE(profile::TryWriteJsonFile(document, devices::RecoilPatternPath(folder, gun)));
}

TEST(RecoilImageTest, FourRecordsOneForEachGunWithTheirSizesWorkedOutByHand) {
    struct Case {
        const char* name;
        std::array<int, 4> bullets;
        std::size_t size;  // 16 header + 4 x 2 offsets + 4 x 4 record heads + 4 per event
    };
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
        ASSERT_TRUE(devices::BuildRecoilImage(folder.Path(), image)) << c.name;
        EXPECT_EQ(image.size(), c.size) << c.name;
        std::vector<testing_support::DecodedMacro> guns;
        std::string error;
        ASSERT_TRUE(testing_support::DecodeMacroImage(image, guns, error)) << c.name << error;
        ASSERT_EQ(guns.size(), 4u) << c.name;
        for (int gun = 0; gun < 4; ++gun) {
            EXPECT_EQ(guns[gun].size(), 6u * c.bullets[static_cast<size_t>(gun)]) << c.name;
        }
    }
}

TEST(RecoilImageTest, EventsAreEncodedWithTheirDirectionAndHeldInTheirBytes) {
    TempFolder folder;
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
    EXPECT_FALSE(devices::BuildRecoilImage(folder.Path(), image)) << "gun 3 has no file";
    folder.Write("ShootData_3.Shoot", "{\"Events\": 5}");
    EXPECT_FALSE(devices::BuildRecoilImage(folder.Path(), image)) << "gun 3 has no event list";
    EXPECT_TRUE(image.empty());
}

// Command, length and offset of each request the mouse got since the last call.
std::vector<std::array<int, 3>> TakeRequests(sim::FirmwareModel& mouse) {
    std::vector<std::array<int, 3>> requests;
    for (const auto& r : mouse.Requests()) {
        requests.push_back({r[3], r[4], r[5] | r[6] << 8});
    }
    mouse.ClearRequests();
    return requests;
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
        ASSERT_TRUE(testing_support::OpenSimLink(link, *backend, port, path));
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
        mouse->Recoil().assign(mouse->Recoil().size(), 0);
        TakeRequests(*mouse);
        ASSERT_EQ(devices::WriteRecoilImage(link, image), device::kResultSuccess);

        // 2920 = 52 x 56 + 8, in pieces of 56 over the receiver too.
        std::vector<std::array<int, 3>> expected;
        const bool receiver = path == sim::SimPath::kReceiver;
        auto presence = [&] {
            if (receiver) {
                expected.push_back({0xAA, 0, 0});
            }
        };
        presence();
        if (receiver) {  // the device information in the receiver's 24-byte pieces
            expected.push_back({0x03, 24, 0});
            expected.push_back({0x03, 10, 24});
        } else {
            expected.push_back({0x03, 34, 0});
        }
        presence();
        expected.push_back({0x01, 0, 0});
        presence();
        for (int offset = 0; offset < 2920; offset += 56) {
            expected.push_back({0x17, std::min(56, 2920 - offset), offset});
        }
        presence();
        expected.push_back({0x02, 0, 0});
        EXPECT_EQ(TakeRequests(*mouse), expected);
        EXPECT_TRUE(std::equal(image.begin(), image.end(), mouse->Recoil().begin()))
            << "the whole image in the recoil area";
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
    backend->SetReachable(port, false);
    TakeRequests(*mouse);
    EXPECT_EQ(devices::WriteRecoilImage(link, image), device::kResultFailed);
    ASSERT_EQ(TakeRequests(*mouse).size(), 0u)
        << "the receiver answered for the mouse; the mouse saw nothing";
    EXPECT_TRUE(std::all_of(mouse->Recoil().begin(), mouse->Recoil().end(),
                            [](uint8_t b) { return b == 0; }));

    link.SetOpen(false);
    EXPECT_EQ(devices::WriteRecoilImage(link, image), device::kResultFailed) << "a closed link";
}

using MouseRecoilSessionTest = simsession::SimSessionTest;

// The session writes the patterns of the mouse's folder, or tells the user
// why the mouse did not get them.
TEST_F(MouseRecoilSessionTest, TheSessionWritesThePatternsOfItsFolderOrSaysWhyNot) {
    struct Case {
        const char* name;
        int guns;  // guns with a pattern file
        bool reachable;
        devices::DeviceResult result;
        const char* message;
    };
    const Case cases[] = {
        {"four guns", 4, true, devices::DeviceResult::kDone, ""},
        {"gun 3 has no pattern", 3, true, devices::DeviceResult::kFailed, "shoot_save_failed_text"},
        {"the mouse is away from its receiver", 4, false, devices::DeviceResult::kFailed,
         "shoot_save_failed_text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto firmware = m_backend->AddDevice(sim::SimKind::kMouse);
        devices::MouseSession& mouse = Make<devices::MouseSession>("mouse", 1, 15);
        const int port = Connect(mouse, firmware, sim::SimPath::kReceiver);
        m_backend->SetReachable(port, c.reachable);
        const std::filesystem::path folder = mouse.Folders().UserDataFolder();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        for (int gun = 0; gun < c.guns; ++gun) {
            WritePattern(folder, gun, 5);
        }
        firmware->ClearRequests();
        const devices::CommandOutcome outcome = mouse.WriteRecoilPatterns().Wait();
        EXPECT_EQ(outcome.result, c.result) << devices::ResultName(outcome.result);
        EXPECT_EQ(outcome.messageKey, c.message);
        std::vector<uint8_t> image;
        if (c.result == devices::DeviceResult::kDone) {
            ASSERT_TRUE(devices::BuildRecoilImage(folder, image));
            EXPECT_TRUE(std::equal(image.begin(), image.end(), firmware->Recoil().begin()));
        } else {
            EXPECT_EQ(simsession::Count(*firmware, 0x17), 0) << "no piece of a pattern is sent";
        }
        m_sessions.clear();
        m_backend->Unplug(port);
    }
}

}  // namespace
