// The simulator's remote control: the command line of zentor-sim, its bus
// encoding, and how the program applies it to the simulated devices.
#include <gtest/gtest.h>

#include "app/SimulatedDevices.h"
#include "device/DeviceLink.h"
#include "device/HidInterface.h"
#include "firmware/SimControl.h"
#include "platform/RegisteredMessage.h"

namespace {

using sim::SimControlCommand;
using sim::SimControlOp;
using sim::SimControlPath;
using sim::SimKind;
using sim::SimPath;

// Splits a line on single spaces into words, the form the parser takes from a command line. Runs
// of spaces yield no empty words, so "plug  mouse" gives {"plug", "mouse"}, and "" gives an empty
// list.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    // The appended space makes the loop push the last word too, so the code needs no separate step
    // after the loop.
    for (char c : line + " ") {
        if (c == ' ') {
            if (!word.empty()) {
                words.push_back(word);
            }
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

// Each line is parsed, then encoded as a bus message and decoded again. Both results must match
// the table, so parsing fills the fields and the encoding carries them without loss.
TEST(SimControl, CommandLinesParseAndTravelOverTheBusUnchanged) {
    struct Case {
        const char* line;
        SimControlOp op;
        SimKind kind;
        SimControlPath path;
        int value;
        int value2;
    };
    // The table shows the parser's defaults. A bare "plug" takes the cable path, and a bare
    // "unplug" takes kAll. "reachable", "sleep" and "wake" all become kReachable on the receiver,
    // with value 0 for off or sleep and 1 for on or wake. "set" puts the new value in value and
    // the setting in value2. Hex words are read as numbers, so 0x1D becomes 29.
    const Case cases[] = {
        {"plug keyboard", SimControlOp::kPlug, SimKind::kKeyboard, SimControlPath::kCable, 0, 0},
        {"plug mouse receiver", SimControlOp::kPlug, SimKind::kMouse, SimControlPath::kReceiver, 0,
         0},
        {"unplug pad", SimControlOp::kUnplug, SimKind::kMousePad, SimControlPath::kAll, 0, 0},
        {"unplug keyboard cable", SimControlOp::kUnplug, SimKind::kKeyboard, SimControlPath::kCable,
         0, 0},
        {"use mouse receiver", SimControlOp::kUse, SimKind::kMouse, SimControlPath::kReceiver, 0,
         0},
        {"reachable keyboard off", SimControlOp::kReachable, SimKind::kKeyboard,
         SimControlPath::kReceiver, 0, 0},
        {"notify headset 0x0401", SimControlOp::kNotify, SimKind::kHeadset, SimControlPath::kCable,
         0x0401, 0},
        {"power mouse 85 1", SimControlOp::kPower, SimKind::kMouse, SimControlPath::kCable, 85, 1},
        {"power pad 100", SimControlOp::kPower, SimKind::kMousePad, SimControlPath::kCable, 100, 0},
        {"sleep keyboard", SimControlOp::kReachable, SimKind::kKeyboard, SimControlPath::kReceiver,
         0, 0},
        {"wake mouse", SimControlOp::kReachable, SimKind::kMouse, SimControlPath::kReceiver, 1, 0},
        {"set keyboard winlock 1", SimControlOp::kSet, SimKind::kKeyboard, SimControlPath::kCable,
         1, static_cast<int>(sim::SimSetting::kWinLock)},
        {"set keyboard mode 0x1D", SimControlOp::kSet, SimKind::kKeyboard, SimControlPath::kCable,
         29, static_cast<int>(sim::SimSetting::kMode)},
        {"reset keyboard", SimControlOp::kReset, SimKind::kKeyboard, SimControlPath::kCable, 0, 0},
        {"slot keyboard 3", SimControlOp::kSlot, SimKind::kKeyboard, SimControlPath::kCable, 3, 0},
        {"slot keyboard 3 2", SimControlOp::kSlot, SimKind::kKeyboard, SimControlPath::kCable, 3,
         3},
        {"dpi mouse", SimControlOp::kDpi, SimKind::kMouse, SimControlPath::kCable, 0, 0},
        {"sensor mouse 13093 100 150 32767", SimControlOp::kSensor, SimKind::kMouse,
         SimControlPath::kCable, 13093, 100},
        {"latency keyboard 3", SimControlOp::kLatency, SimKind::kKeyboard, SimControlPath::kCable,
         3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SimControlCommand parsed;
        std::string error;
        // ASSERT ends the test at the first line that fails to parse, and the parser's error text
        // is printed with the failure.
        ASSERT_TRUE(sim::ParseSimControl(Words(c.line), parsed, error)) << error;
        SimControlCommand decoded;
        ASSERT_TRUE(sim::DecodeSimControl(sim::EncodeSimControl(parsed), decoded));
        // The same five checks run on the parsed and the decoded command, so a field the encoding
        // drops or alters fails here.
        for (const SimControlCommand& command : {parsed, decoded}) {
            EXPECT_EQ(command.op, c.op);
            EXPECT_EQ(command.kind, c.kind);
            EXPECT_EQ(command.path, c.path);
            EXPECT_EQ(command.value, c.value);
            EXPECT_EQ(command.value2, c.value2);
        }
    }
    // The sensor's largest unit and minimum travel beside the other values.
    SimControlCommand parsed;
    std::string error;
    // Only this case checks value3 and value4, which the table has no columns for. Here they hold
    // the largest sensor values that the refusal test accepts.
    ASSERT_TRUE(sim::ParseSimControl(Words("sensor mouse 3389 50 65535 32767"), parsed, error));
    SimControlCommand decoded;
    ASSERT_TRUE(sim::DecodeSimControl(sim::EncodeSimControl(parsed), decoded));
    EXPECT_EQ(decoded.value, 3389);
    EXPECT_EQ(decoded.value2, 50);
    EXPECT_EQ(decoded.value3, 65535);
    EXPECT_EQ(decoded.value4, 32767);
}

// Every line must be refused with an error text. The cases are a missing or extra word, an unknown
// kind, operation, setting or state, and a path the kind cannot take. Numbers past their ranges
// are refused too: notify above 0xFFFF, power above 100 or a second value above 255, slots of 16,
// latency above 1000, and a sensor second value above 255 or fourth above 32767.
TEST(SimControl, WrongCommandLinesAndMessagesAreRefused) {
    for (const char* line : {"",
                             "plug",
                             "plug toaster",
                             "jump keyboard",
                             "plug pad receiver",
                             "use headset cable",
                             "use keyboard",
                             "reachable pad on",
                             "reachable mouse maybe",
                             "notify mouse 0x10000",
                             "notify mouse",
                             "power mouse 101",
                             "power mouse 50 256",
                             "power mouse x",
                             "plug keyboard cable extra",
                             "sleep pad",
                             "wake keyboard now",
                             "set mouse speed 1",
                             "set keyboard colour 1",
                             "set keyboard speed",
                             "set keyboard speed 256",
                             "reset mouse",
                             "reset keyboard now",
                             "slot keyboard 16",
                             "slot keyboard 1 16",
                             "slot keyboard",
                             "dpi keyboard",
                             "dpi mouse 1",
                             "sensor mouse 1 2 3",
                             "sensor keyboard 1 2 3 4",
                             "sensor mouse 1 256 3 4",
                             "sensor mouse 1 2 3 32768",
                             "latency pad 1",
                             "latency mouse 1001"}) {
        SCOPED_TRACE(line);
        SimControlCommand command;
        std::string error;
        EXPECT_FALSE(sim::ParseSimControl(Words(line), command, error));
        // A refusal must always explain itself, because the caller reports the error text.
        EXPECT_FALSE(error.empty());
    }
    // Decoding rejects a message with any other name before it looks at the parameters.
    platform::BusMessage message;
    SimControlCommand command;
    message.name = "Game_Start";
    EXPECT_FALSE(sim::DecodeSimControl(message, command));
    // With the right name, each wParam/lParam pair below is still refused. These are encodings
    // that are out of range or that name a combination the parser would not produce.
    message.name = sim::kSimControlMessage;
    for (auto [wParam, lParam] :
         std::initializer_list<std::pair<int64_t, int64_t>>{{0, 0},
                                                            {13, 0},
                                                            {10, 0 /* dpi on a keyboard */},
                                                            {7, 1 /* a mouse setting */},
                                                            {1, 4},
                                                            {1, 0x30},
                                                            {1, -1},
                                                            {1, 0x12 /* pad on a receiver */}}) {
        message.wParam = wParam;
        message.lParam = lParam;
        // The pair is printed so a failing case can be found in the loop.
        EXPECT_FALSE(sim::DecodeSimControl(message, command)) << wParam << " " << lParam;
    }
}

// Fixture for tests that install simulated devices as the HID backend.
class SimulatedDevicesTest : public ::testing::Test {
protected:
    // Removing the backend after each test keeps the next test from enumerating this test's
    // devices.
    void TearDown() override { platform::InstallHidBackend(nullptr); }

    // Parses with EXPECT rather than ASSERT. A bad line is recorded as a failure, and a default
    // command is still returned for the caller to apply.
    static SimControlCommand Command(const std::string& line) {
        SimControlCommand command;
        std::string error;
        EXPECT_TRUE(sim::ParseSimControl(Words(line), command, error)) << line << ": " << error;
        return command;
    }
    // Counts the collections that a fresh enumeration sees through whatever backend is installed.
    // Tests compare this count before and after commands.
    static std::size_t Collections() {
        device::HidInterface hid;
        EXPECT_TRUE(hid.Enumerate());
        return hid.Entries().size();
    }
};

// SimulateOption reports whether --simulate was given, in either the separate-argument or the "="
// form. Given with no value, it still returns true, with an empty kind list.
TEST_F(SimulatedDevicesTest, TheCommandLineOptionNamesTheDevicesToPlug) {
    struct Case {
        std::vector<const char*> argv;
        bool given;
        std::string kinds;
    };
    const Case cases[] = {
        {{"zentor-keyboard"}, false, ""},
        {{"zentor-keyboard", "--simulate", "keyboard,mouse"}, true, "keyboard,mouse"},
        {{"zentor-keyboard", "--simulate=pad"}, true, "pad"},
        {{"zentor-keyboard", "--simulate"}, true, ""},
    };
    for (const Case& c : cases) {
        std::string kinds;
        std::vector<char*> argv;
        for (const char* arg : c.argv) {
            argv.push_back(const_cast<char*>(arg));
        }
        // The argv vector is passed as a C-style argc/argv pair, as main would receive it.
        EXPECT_EQ(app::SimulatedDevices::SimulateOption(static_cast<int>(argv.size()), argv.data(),
                                                        kinds),
                  c.given);
        EXPECT_EQ(kinds, c.kinds);
    }
    // Install refuses an empty list, an unknown kind, a pad on a receiver, and an empty item
    // between commas. A refused install leaves the devices inactive, and no path is then
    // recognised as simulated.
    for (const char* bad : {"", "keyboard,toaster", "pad:receiver", "keyboard,,mouse"}) {
        app::SimulatedDevices devices;
        EXPECT_FALSE(devices.Install(bad)) << bad;
        EXPECT_FALSE(devices.Active());
        EXPECT_EQ(app::SimulatedKindOfPath("anything"), 0);
    }
}

// "kind:path" in the list chooses the path a device is plugged on; a bare kind takes the cable.
// Install also registers the control message name on the bus.
TEST_F(SimulatedDevicesTest, InstalledDevicesAreTheOnesTheHidLayerSees) {
    app::SimulatedDevices devices;
    ASSERT_TRUE(devices.Install("keyboard,mouse:receiver"));
    EXPECT_NE(platform::FindRegisteredMessage(sim::kSimControlMessage), 0u);
    device::HidInterface hid;
    ASSERT_TRUE(hid.Enumerate());
    // PortOf returns 0 for a path the device is not plugged on, as the mouse's cable path shows.
    const int keyboard = devices.PortOf(SimKind::kKeyboard, SimPath::kCable);
    const int mouse = devices.PortOf(SimKind::kMouse, SimPath::kReceiver);
    ASSERT_NE(keyboard, 0);
    ASSERT_NE(mouse, 0);
    EXPECT_EQ(devices.PortOf(SimKind::kMouse, SimPath::kCable), 0);
    // SimulatedKindOfPath gives a nonzero value for the backend's own collection paths, here 1 and
    // 6.
    EXPECT_EQ(app::SimulatedKindOfPath(devices.Backend()->PathOf(keyboard, 0xFF1C, 0x92)), 1);
    EXPECT_EQ(app::SimulatedKindOfPath(devices.Backend()->PathOf(mouse, 0x000C, 0x01)), 6);
    // A path that did not come from the backend gives 0, even one shaped like a real hidraw path.
    EXPECT_EQ(app::SimulatedKindOfPath("hid#vid_320f&pid_5055#/dev/hidraw0"), 0);
}

TEST_F(SimulatedDevicesTest, ControlCommandsPlugMoveAndChangeTheDevices) {
    app::SimulatedDevices devices;
    ASSERT_TRUE(devices.Install("keyboard"));
    // Baseline count with only the cabled keyboard, for comparison after the "use" commands.
    const std::size_t keyboardOnly = Collections();

    EXPECT_TRUE(devices.Apply(Command("plug keyboard receiver")));
    const int receiver = devices.PortOf(SimKind::kKeyboard, SimPath::kReceiver);
    ASSERT_NE(receiver, 0);
    // Plugging a second path adds a port for the same device object rather than a second keyboard.
    EXPECT_EQ(devices.Backend()->DeviceAt(receiver),
              devices.Backend()->DeviceAt(devices.PortOf(SimKind::kKeyboard, SimPath::kCable)))
        << "one keyboard on both paths";
    // A repeated plug succeeds without opening another port, so the receiver's port number stays
    // the same.
    EXPECT_TRUE(devices.Apply(Command("plug keyboard receiver"))) << "plugging twice is harmless";
    EXPECT_EQ(devices.PortOf(SimKind::kKeyboard, SimPath::kReceiver), receiver);

    // "use" leaves the device on the named path only and unplugs the other. After switching back
    // to the cable, the collection count returns to the baseline.
    EXPECT_TRUE(devices.Apply(Command("use keyboard receiver")));
    EXPECT_EQ(devices.PortOf(SimKind::kKeyboard, SimPath::kCable), 0);
    EXPECT_TRUE(devices.Apply(Command("use keyboard cable")));
    EXPECT_EQ(devices.PortOf(SimKind::kKeyboard, SimPath::kReceiver), 0);
    EXPECT_EQ(Collections(), keyboardOnly);

    // The receiver keeps what it was told while the device is away.
    EXPECT_TRUE(devices.Apply(Command("reachable keyboard off")));
    EXPECT_TRUE(devices.Apply(Command("plug keyboard receiver")));
    // The link talks to the vendor collection on the receiver port in 2.4G mode. This is the path
    // where reachability matters.
    device::DeviceLink link;
    const int port = devices.PortOf(SimKind::kKeyboard, SimPath::kReceiver);
    ASSERT_TRUE(link.WirelessInterface().Open(devices.Backend()->PathOf(port, 0xFF1C, 0x92), true,
                                              true, true, false));
    link.SetOpen(true);
    link.SetMode(device::LINK_MODE_24G);
    // While the keyboard is unreachable the receiver is present but the wireless query fails;
    // "reachable keyboard on" makes it succeed.
    EXPECT_FALSE(link.QueryWireless());
    EXPECT_TRUE(devices.Apply(Command("reachable keyboard on")));
    EXPECT_TRUE(link.QueryWireless());

    // Asleep behind its receiver, the keyboard answers nothing; a key pressed
    // on it wakes it, and the change it makes is in its memory.
    EXPECT_TRUE(devices.Apply(Command("sleep keyboard")));
    uint8_t slot = 0;
    // Asleep, the keyboard answers no parameter read, and the link reports this as unreachable
    // rather than as a failure.
    EXPECT_EQ(link.ReadParam(&slot, 1, 0), device::kResultUnreachable);
    // A set command counts as a key press. It wakes the keyboard and stores the value, which this
    // test finds at Params()[21].
    EXPECT_TRUE(devices.Apply(Command("set keyboard winlock 1")));
    EXPECT_TRUE(link.QueryWireless());
    EXPECT_EQ(devices.DeviceOf(SimKind::kKeyboard)->Params()[21], 1);
    // The parser accepts speed 9 (its limit is 255), but applying it fails because the device has
    // no such level.
    EXPECT_FALSE(devices.Apply(Command("set keyboard speed 9"))) << "no such level";
    EXPECT_TRUE(devices.Apply(Command("slot keyboard 2")));
    // The slot set by the command is what the device returns for parameter 0.
    EXPECT_EQ(link.ReadParam(&slot, 1, 0), device::kResultSuccess);
    EXPECT_EQ(slot, 2);
    EXPECT_TRUE(devices.Apply(Command("reset keyboard")));
    // Reset brings parameter 0 back from slot 2 to 0.
    EXPECT_EQ(devices.DeviceOf(SimKind::kKeyboard)->Params()[0], 0);

    // The two power values land in Status()[0] and Status()[1].
    EXPECT_TRUE(devices.Apply(Command("power keyboard 42 1")));
    EXPECT_EQ(devices.DeviceOf(SimKind::kKeyboard)->Status()[0], 42);
    EXPECT_EQ(devices.DeviceOf(SimKind::kKeyboard)->Status()[1], 1);

    // "unplug" with no path removes every port, leaving no collections to enumerate. Commands
    // after that fail because no device is left.
    EXPECT_TRUE(devices.Apply(Command("unplug keyboard")));
    EXPECT_EQ(Collections(), 0u);
    EXPECT_FALSE(devices.Apply(Command("unplug keyboard"))) << "nothing left to unplug";
    EXPECT_FALSE(devices.Apply(Command("notify keyboard 0x0401"))) << "nobody to send it";
}

// A notify command is delivered as an input report on the device's consumer collection, usage page
// 0x000C, usage 0x01.
TEST_F(SimulatedDevicesTest, ANotificationReachesTheDevicesConsumerCollection) {
    app::SimulatedDevices devices;
    ASSERT_TRUE(devices.Install("headset"));
    const int port = devices.PortOf(SimKind::kHeadset, SimPath::kCable);
    device::HidInterface events;
    ASSERT_TRUE(
        events.Open(devices.Backend()->PathOf(port, 0x000C, 0x01), true, false, true, false));
    // HandleBusMessage decodes the control message and applies it, returning true when it took the
    // message.
    ASSERT_TRUE(devices.HandleBusMessage(sim::EncodeSimControl(Command("notify headset 0x0402"))));
    uint8_t report[64] = {};
    uint32_t n = 0;
    ASSERT_TRUE(events.ReadReport(report, sizeof report, n, 2000));
    // The notification code arrives little-endian in bytes 1 and 2 of the report, after the first
    // byte.
    EXPECT_EQ(report[1] | report[2] << 8, 0x0402);

    platform::BusMessage other;
    other.name = "Game_Start";
    // A message with another name is refused, so the caller can pass it on.
    EXPECT_FALSE(devices.HandleBusMessage(other)) << "other messages go to the main window";
}

}  // namespace
