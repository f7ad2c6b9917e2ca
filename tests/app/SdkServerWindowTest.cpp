// The server for other lighting programs in the real main window with a
// simulated keyboard and mouse, spoken to over a socket: the handshake of
// each client, "Direct" frames that reach the keyboard exactly, a device's
// own mode as a temporary lighting, the device's own lighting back when the
// client goes or the option is turned off, malformed packets, stalled and
// surplus clients, and the device list's news on hot-plug.
#include <gtest/gtest.h>
#include <json/reader.h>

#include <QProcess>
#include <QStandardPaths>
#include <fstream>
#include <iterator>

#include "MainWndTestSupport.h"
#include "SdkTestClient.h"
#include "app/SdkControllers.h"
#include "app/SimulatedDevices.h"
#include "devices/KeyboardSession.h"
#include "pages/VexmoorUSBDevice.h"
#include "platform/Paths.h"
#include "support/Watchdog.h"
#include "ui/DeviceOptionUI.h"

namespace {

using namespace std::chrono_literals;
using apptest::Joined;
using apptest::LeU16;
using apptest::LeU32;
using apptest::MainWndHarness;
using apptest::ReadU32;
using apptest::SdkReply;
using apptest::SdkTestClient;
using apptest::WaitUntil;
using testing_support::Watchdog;

constexpr uint32_t kTypeKeyboard = 5;
constexpr uint32_t kTypeMouse = 6;
// The settings block of slot 0 at the front of the keyboard's memory.
constexpr std::size_t kBlockBytes = 26;

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The openrgb-sdk package from npm, installed once into the build folder
// (later runs find it there); an empty path, with the reason, where npm is
// missing or cannot reach its registry.
std::filesystem::path SdkClientModules(std::string& why) {
    const std::filesystem::path prefix = platform::ProgramFolder().parent_path() / "sdk-client";
    const std::filesystem::path modules = prefix / "node_modules";
    if (std::filesystem::exists(modules / "openrgb-sdk" / "package.json")) {
        return modules;
    }
    const QString npm = QStandardPaths::findExecutable("npm");
    if (npm.isEmpty()) {
        why = "npm is not installed";
        return {};
    }
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(
        npm, {"install", "--prefix", QString::fromStdString(prefix.string()), "openrgb-sdk@0.6.0",
              "--no-audit", "--no-fund", "--fetch-retries=1", "--fetch-timeout=20000"});
    if (!install.waitForFinished(90000) || install.exitCode() != 0) {
        install.kill();
        why = "npm could not install openrgb-sdk: " + install.readAll().right(300).toStdString();
        return {};
    }
    return modules;
}

bool ParseLine(const QByteArray& line, Json::Value& value) {
    Json::Reader reader;
    return reader.parse(line.toStdString(), value, false) && value.isObject();
}

class SdkServerWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        devices = std::make_unique<app::SimulatedDevices>();
        ASSERT_TRUE(devices->Install("keyboard,mouse"));
        h = std::make_unique<MainWndHarness>();
        ASSERT_TRUE(h->WaitShown());
        ASSERT_TRUE(WaitUntil(
            [&] {
                return Session(devices::kDeviceKeyboard) != nullptr &&
                       Session(devices::kDeviceMouse) != nullptr &&
                       Session(devices::kDeviceKeyboard)->Contacted() &&
                       Session(devices::kDeviceMouse)->Contacted();
            },
            8000));
        ASSERT_TRUE(h->Settle());
        ASSERT_TRUE(Server().Apply({true, false, 0}));
        ASSERT_TRUE(Server().Listening());
    }
    void TearDown() override {
        h.reset();
        devices.reset();
    }

    app::CSdkServer& Server() { return h->wnd->SdkServer(); }
    devices::DeviceSession* Session(int kind) {
        devices::DeviceSession* found = nullptr;
        h->wnd->Sessions().ForEachConnected([&](devices::DeviceSession& s) {
            if (s.Kind() == kind) {
                found = &s;
            }
        });
        return found;
    }
    sim::FirmwareModel& Keyboard() { return *devices->DeviceOf(sim::SimKind::kKeyboard); }
    // The keyboard's block once the program has written its own lighting
    // (a new keyboard's memory holds a mode the program writes as another).
    std::vector<uint8_t> OwnBlock() {
        Session(devices::kDeviceKeyboard)->Commit();
        return Block();
    }
    std::vector<uint8_t> Block() {
        EXPECT_TRUE(h->Settle());
        const std::vector<uint8_t>& params = Keyboard().Params();
        return {params.begin(), params.begin() + kBlockBytes};
    }
    // The controller index of a device type, from the server's answers.
    uint32_t IndexOf(SdkTestClient& client, uint32_t type) {
        const uint32_t count = ReadU32(client.Ask(0, 0).payload, 0);
        for (uint32_t i = 0; i < count; ++i) {
            const SdkReply data = client.Ask(i, 1, LeU32(5));
            if (ReadU32(data.payload, 4) == type) {
                return i;
            }
        }
        ADD_FAILURE() << "no controller of type " << type;
        return 0;
    }
    // LED k of the keyboard's streamed frame, or nothing when no key lights it.
    std::vector<bool> KeyboardLedsLit() {
        auto& keyboard =
            dynamic_cast<devices::KeyboardSession&>(*Session(devices::kDeviceKeyboard));
        const devices::KeyboardTables tables = keyboard.Tables();
        std::vector<bool> lit(static_cast<std::size_t>(tables.KeyCount()), false);
        for (uint8_t led : tables.ledMap) {
            if (led < lit.size()) {
                lit[led] = true;
            }
        }
        return lit;
    }
    // Waits until the keyboard's last streamed frame shows colours (0x00BBGGRR
    // by LED) on every LED a key lights.
    bool KeyboardShows(const std::vector<uint32_t>& colours) {
        const std::vector<bool> lit = KeyboardLedsLit();
        std::vector<uint8_t> expected(3 * lit.size(), 0);
        for (std::size_t k = 0; k < lit.size() && k < colours.size(); ++k) {
            if (lit[k]) {
                expected[3 * k] = static_cast<uint8_t>(colours[k]);
                expected[3 * k + 1] = static_cast<uint8_t>(colours[k] >> 8);
                expected[3 * k + 2] = static_cast<uint8_t>(colours[k] >> 16);
            }
        }
        // The simulator keeps the whole frame area; the keyboard's LEDs lead it.
        return WaitUntil([&] {
            const std::vector<uint8_t> got = devices->Backend()->LastFrameOf(Keyboard());
            return got.size() >= expected.size() &&
                   std::equal(expected.begin(), expected.end(), got.begin());
        });
    }
    std::vector<uint32_t> DistinctColours() {
        std::vector<uint32_t> colours;
        for (uint32_t k = 0; k < KeyboardLedsLit().size(); ++k) {
            colours.push_back((k + 1) | (255 - k) << 8 | ((k * 7) & 0xFF) << 16);
        }
        return colours;
    }
    // The keyboard has its own lighting again, in the program and in its memory.
    void ExpectOwnLighting(const std::vector<uint8_t>& blockBefore) {
        devices::DeviceSession& keyboard = *Session(devices::kDeviceKeyboard);
        EXPECT_TRUE(WaitUntil([&] { return !keyboard.HasTemporaryLighting(); }));
        EXPECT_FALSE(keyboard.IsHostFrame());
        EXPECT_EQ(Block(), blockBefore);
    }

    std::unique_ptr<app::SimulatedDevices> devices;
    std::unique_ptr<MainWndHarness> h;
};

TEST_F(SdkServerWindowTest, AnswersTheHandshakeOfEachClient) {
    Watchdog watchdog(60s, "handshake");
    SdkTestClient client(Server().Port());
    ASSERT_TRUE(client.Connected());
    EXPECT_EQ(client.Ask(0, 40, LeU32(4)).payload, LeU32(5));
    client.Send(0, 50, {'t', 'e', 's', 't', 0});
    const SdkReply count = client.Ask(0, 0);
    ASSERT_EQ(count.payload, LeU32(2));
    std::vector<uint32_t> types;
    for (uint32_t version = 0; version <= 5; ++version) {
        SCOPED_TRACE(version);
        types.clear();
        for (uint32_t i = 0; i < 2; ++i) {
            const SdkReply data =
                client.Ask(i, 1, version == 0 ? std::vector<uint8_t>{} : LeU32(version));
            EXPECT_EQ(data.device, i);
            ASSERT_GE(data.payload.size(), 8u);
            // The block's size field is the packet's size, as the GUI checks.
            EXPECT_EQ(ReadU32(data.payload, 0), data.payload.size());
            types.push_back(ReadU32(data.payload, 4));
            const std::string text(data.payload.begin(), data.payload.end());
            EXPECT_NE(text.find(std::string("Direct\0", 7)), std::string::npos);
            EXPECT_EQ(text.find("Zentor"), 10u);  // the name follows type and its length
        }
        std::sort(types.begin(), types.end());
        EXPECT_EQ(types, (std::vector<uint32_t>{kTypeKeyboard, kTypeMouse}));
    }
    const SdkReply keyboard = client.Ask(IndexOf(client, kTypeKeyboard), 1, LeU32(5));
    const std::string text(keyboard.payload.begin(), keyboard.payload.end());
    for (const char* name : {"Key: Esc", "Key: A", "Key: Space"}) {
        EXPECT_NE(text.find(name), std::string::npos) << name;
    }
    // The profile and plugin lists are empty lists: size field 6, no entries.
    for (uint32_t id : {150u, 200u}) {
        EXPECT_EQ(client.Ask(0, id).payload, Joined({LeU32(6), LeU16(0)})) << id;
    }
    // Packets that need no answer leave the connection as it was.
    client.Send(0, 140);
    client.Send(0, 1000, Joined({LeU32(0), LeU32(10)}));
    EXPECT_EQ(client.Ask(0, 0).payload, LeU32(2));
}

TEST_F(SdkServerWindowTest, DirectFramesReachTheKeyboardUntilTheClientGoes) {
    Watchdog watchdog(60s, "direct frames");
    devices::DeviceSession& keyboard = *Session(devices::kDeviceKeyboard);
    const std::vector<uint8_t> blockBefore = OwnBlock();
    const std::string profileBefore = FileBytes(keyboard.ProfilePath());
    auto client = std::make_unique<SdkTestClient>(Server().Port());
    client->Ask(0, 40, LeU32(5));
    const uint32_t index = IndexOf(*client, kTypeKeyboard);
    client->Send(index, 1101, apptest::DirectModePayload());
    std::vector<uint32_t> colours = DistinctColours();
    // Both size conventions: the size field with and without itself.
    for (bool countsItself : {true, false}) {
        SCOPED_TRACE(countsItself);
        std::reverse(colours.begin(), colours.end());
        client->Send(index, 1050, apptest::LedsPayload(colours, countsItself));
        EXPECT_TRUE(KeyboardShows(colours));
    }
    EXPECT_TRUE(keyboard.HasTemporaryLighting());
    EXPECT_NE(Block(), blockBefore);
    // One LED, then the zone's first two.
    client->Send(index, 1052, Joined({LeU32(0), LeU32(0x00FFFFFF)}));
    colours[0] = 0x00FFFFFF;
    EXPECT_TRUE(KeyboardShows(colours));
    client->Send(index, 1051,
                 Joined({LeU32(18), LeU32(0), LeU16(2), LeU32(0x000000FF), LeU32(0x00FF0000)}));
    colours[0] = 0x000000FF;
    colours[1] = 0x00FF0000;
    EXPECT_TRUE(KeyboardShows(colours));
    // The controller's colours are the client's.
    const SdkReply data = client->Ask(index, 1, LeU32(5));
    const std::size_t at = data.payload.size() - 6 - 4 * colours.size();
    EXPECT_EQ(ReadU32(data.payload, at - 2) & 0xFFFF, colours.size());
    EXPECT_EQ(ReadU32(data.payload, at), 0x000000FFu);

    // A game's lighting leaves a device another program drives alone, and
    // its end gives nothing back before that program lets the device go.
    for (int i = 0; h->wnd->Strip().Option(i) != nullptr; ++i) {
        pages::CVexmoorUSBDevice* page = h->wnd->Strip().Option(i)->GetPage();
        if (page != nullptr && page->HasSession() && &page->Session() == &keyboard) {
            h->wnd->Strip().ShowOption(i, true, true);
        }
    }
    const std::vector<uint8_t> blockDirect = Block();
    h->wnd->GameLighting().OnGameEvent(0, 5);
    h->wnd->GameLighting().OnGameEventEnd();
    EXPECT_TRUE(keyboard.IsHostFrame());
    EXPECT_TRUE(keyboard.HasTemporaryLighting());
    EXPECT_EQ(Block(), blockDirect);
    EXPECT_TRUE(KeyboardShows(colours));

    client.reset();
    ExpectOwnLighting(blockBefore);
    EXPECT_EQ(FileBytes(keyboard.ProfilePath()), profileBefore);
}

TEST_F(SdkServerWindowTest, OwnModeIsTemporaryAndOptionOffGivesLightingBack) {
    Watchdog watchdog(60s, "own mode");
    devices::DeviceSession& keyboard = *Session(devices::kDeviceKeyboard);
    const std::vector<uint8_t> blockBefore = OwnBlock();
    const profile::LightInfo own = keyboard.Lighting();
    const app::SdkDevice described = app::DescribeDevice(keyboard, {});
    // The first of the keyboard's own modes that is not its current one.
    std::size_t k = 1;
    while (k < described.controller.modes.size() &&
           described.ownModes[k - 1] == static_cast<int>(own.selectItem)) {
        ++k;
    }
    ASSERT_LT(k, described.controller.modes.size());
    SdkTestClient client(Server().Port());
    client.Ask(0, 40, LeU32(5));
    const uint32_t index = IndexOf(client, kTypeKeyboard);
    // The mode block of protocol 3 on: name, value, flags, speed min/max,
    // brightness min/max, colours min/max, speed 1, brightness 2, direction,
    // colour mode, no colours.
    std::vector<uint8_t> block = Joined({LeU16(2),
                                         {'x', 0},
                                         LeU32(0),
                                         LeU32(0),
                                         LeU32(0),
                                         LeU32(4),
                                         LeU32(0),
                                         LeU32(4),
                                         LeU32(0),
                                         LeU32(0),
                                         LeU32(1),
                                         LeU32(2),
                                         LeU32(0),
                                         LeU32(0),
                                         LeU16(0)});
    block = Joined({LeU32(static_cast<uint32_t>(k)), block});
    client.Send(index, 1101, Joined({LeU32(static_cast<uint32_t>(block.size() + 4)), block}));
    ASSERT_TRUE(WaitUntil([&] { return keyboard.HasTemporaryLighting(); }));
    EXPECT_EQ(keyboard.Lighting().selectItem, own.selectItem);  // the user's, untouched
    EXPECT_NE(Block(), blockBefore);
    const SdkReply data = client.Ask(index, 1, LeU32(5));
    EXPECT_NE(data.payload.size(), 0u);

    // The option turned off: the client goes, the keyboard has its own lighting.
    ASSERT_TRUE(Server().Apply({false, false, 0}));
    EXPECT_TRUE(client.ClosedByServer());
    ExpectOwnLighting(blockBefore);
}

TEST_F(SdkServerWindowTest, MalformedPacketsEndTheClientAndTheProgramGoesOn) {
    Watchdog watchdog(90s, "malformed packets");
    const std::vector<uint8_t> blockBefore = OwnBlock();
    SdkTestClient probe(Server().Port());
    const uint32_t keyboard = IndexOf(probe, kTypeKeyboard);
    const std::size_t leds = KeyboardLedsLit().size();
    auto packet = [](uint32_t device, uint32_t id, const std::vector<uint8_t>& payload) {
        return Joined({{'O', 'R', 'G', 'B'},
                       LeU32(device),
                       LeU32(id),
                       LeU32(static_cast<uint32_t>(payload.size())),
                       payload});
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"bad magic", Joined({{'O', 'R', 'G', 'X'}, LeU32(0), LeU32(0), LeU32(0)})},
        {"size over the cap",
         Joined({{'O', 'R', 'G', 'B'}, LeU32(0), LeU32(1050), LeU32(0x7FFFFFFF)})},
        {"controller index out of range", packet(7, 1050, apptest::LedsPayload({1}))},
        {"more colours than LEDs",
         packet(keyboard, 1050, apptest::LedsPayload(std::vector<uint32_t>(leds + 1, 1)))},
        {"size field wrong", packet(keyboard, 1050, Joined({LeU32(99), LeU16(1), LeU32(1)}))},
        {"single LED out of range",
         packet(keyboard, 1052, Joined({LeU32(static_cast<uint32_t>(leds)), LeU32(1)}))},
        {"zone out of range",
         packet(keyboard, 1051, Joined({LeU32(14), LeU32(1), LeU16(1), LeU32(1)}))},
        {"mode index out of range", packet(keyboard, 1101, apptest::DirectModePayload(999))},
        {"protocol version without its number", packet(0, 40, {1})},
        {"count request with a payload", packet(0, 0, {1, 2})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SdkTestClient client(Server().Port());
        ASSERT_TRUE(client.Connected());
        client.SendRaw(c.bytes);
        EXPECT_TRUE(client.ClosedByServer());
    }
    // The program and its server go on.
    EXPECT_EQ(probe.Ask(0, 0).payload, LeU32(2));
    EXPECT_EQ(Block(), blockBefore);
}

TEST_F(SdkServerWindowTest, StalledAndSurplusClientsAreDropped) {
    Watchdog watchdog(60s, "stalled clients");
    Server().SetStallMs(300);
    ASSERT_TRUE(Server().Apply({false, false, 0}));
    ASSERT_TRUE(Server().Apply({true, false, 0}));
    SdkTestClient idle(Server().Port());
    EXPECT_EQ(idle.Ask(0, 0).payload, LeU32(2));
    SdkTestClient stalled(Server().Port());
    stalled.SendRaw({'O', 'R', 'G', 'B', 0, 0});
    EXPECT_TRUE(stalled.ClosedByServer());
    // A client between whole packets is not stalled.
    EXPECT_EQ(idle.Ask(0, 0).payload, LeU32(2));

    std::vector<std::unique_ptr<SdkTestClient>> more;
    for (int i = 1; i < app::CSdkServer::kMaxClients; ++i) {
        more.push_back(std::make_unique<SdkTestClient>(Server().Port()));
        EXPECT_EQ(more.back()->Ask(0, 0).payload, LeU32(2));
    }
    SdkTestClient surplus(Server().Port());
    EXPECT_TRUE(surplus.ClosedByServer());
    more.pop_back();
    ASSERT_TRUE(
        WaitUntil([&] { return Server().ClientCount() == app::CSdkServer::kMaxClients - 1; }));
    SdkTestClient next(Server().Port());
    EXPECT_EQ(next.Ask(0, 0).payload, LeU32(2));
}

TEST_F(SdkServerWindowTest, HotPlugTellsClientsAndLetsTheDeviceGo) {
    Watchdog watchdog(60s, "hot-plug");
    SdkTestClient client(Server().Port());
    client.Ask(0, 40, LeU32(5));
    const uint32_t mouse = IndexOf(client, kTypeMouse);
    client.Send(mouse, 1101, apptest::DirectModePayload());
    devices::DeviceSession& mouseSession = *Session(devices::kDeviceMouse);
    ASSERT_TRUE(WaitUntil([&] { return mouseSession.IsHostFrame(); }));
    // A client that has asked nothing yet hears of it too.
    SdkTestClient silent(Server().Port());
    ASSERT_TRUE(WaitUntil([&] { return Server().ClientCount() == 2; }));
    apptest::ApplySim(*devices, "unplug mouse");
    for (SdkTestClient* each : {&client, &silent}) {
        SdkReply news;
        ASSERT_TRUE(each->Receive(news, 5000));
        EXPECT_EQ(news.id, 100u);
        EXPECT_TRUE(news.payload.empty());
    }
    EXPECT_EQ(client.Ask(0, 0).payload, LeU32(1));
    EXPECT_FALSE(mouseSession.IsHostFrame());
    EXPECT_FALSE(mouseSession.HasTemporaryLighting());
}

// A real third-party client, the openrgb-sdk package run by Node.js: it lists
// the keyboard and the mouse, sets the keyboard to "Direct" and gives every
// LED its own colour, which the simulated keyboard receives exactly; once
// the client disconnects the keyboard runs its own mode again.
TEST_F(SdkServerWindowTest, TheOpenRgbSdkClientFromNpmDrivesTheKeyboard) {
    Watchdog watchdog(110s, "openrgb-sdk client");
    std::string why;
    const std::filesystem::path modules = SdkClientModules(why);
    if (modules.empty()) {
        GTEST_SKIP() << why;
    }
    QString node = QStandardPaths::findExecutable("node");
    if (node.isEmpty()) {
        node = QStandardPaths::findExecutable("nodejs");
    }
    ASSERT_FALSE(node.isEmpty()) << "npm is there but node is not";
    const std::vector<uint8_t> blockBefore = OwnBlock();
    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("NODE_PATH", QString::fromStdString(modules.string()));
    client.setProcessEnvironment(env);
    client.start(
        node, {QString::fromStdString(
                   (std::filesystem::path(ZENTOR_SOURCE_DIR) / "tests/app/sdk_client.js").string()),
               QString::number(Server().Port())});
    std::vector<Json::Value> lines;
    auto readLines = [&] {
        while (client.canReadLine()) {
            Json::Value value;
            const QByteArray line = client.readLine();
            ASSERT_TRUE(ParseLine(line, value)) << line.toStdString();
            EXPECT_FALSE(value.isMember("error")) << value["error"].asString();
            lines.push_back(value);
        }
    };
    ASSERT_TRUE(WaitUntil(
        [&] {
            readLines();
            return lines.size() >= 2 || client.state() == QProcess::NotRunning;
        },
        30000))
        << client.readAllStandardError().toStdString();
    ASSERT_EQ(lines.size(), 2u) << client.readAllStandardError().toStdString();
    const Json::Value& listed = lines[0]["devices"];
    ASSERT_EQ(listed.size(), 2u);
    std::vector<int> types;
    for (const Json::Value& device : listed) {
        types.push_back(device["type"].asInt());
        EXPECT_EQ(device["modes"][0].asString(), "Direct");
    }
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types,
              (std::vector<int>{static_cast<int>(kTypeKeyboard), static_cast<int>(kTypeMouse)}));

    std::vector<uint32_t> sent;
    for (const Json::Value& colour : lines[1]["sent"]) {
        sent.push_back(colour.asUInt());
    }
    ASSERT_EQ(sent.size(), KeyboardLedsLit().size());
    EXPECT_TRUE(KeyboardShows(sent));
    EXPECT_TRUE(Session(devices::kDeviceKeyboard)->IsHostFrame());

    client.write("disconnect\n");
    ASSERT_TRUE(WaitUntil([&] { return client.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
    ExpectOwnLighting(blockBefore);
}

}  // namespace
