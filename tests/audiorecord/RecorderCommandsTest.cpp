/*
 * Checks how the recorder reacts to bus messages and how it builds its own messages. TakeMessage
 * takes only messages named kCommandMessage, returns whether it used one, and updates a
 * RecorderState in place. Slider commands and level blocks set the three group levels, held to 0
 * through 9. FrameMessage, GroupsMessage and GreetingMessage pack values as little-endian 32-bit
 * data, or as a bare lParam.
 */
#include "RecorderCommands.h"

#include <gtest/gtest.h>

#include <climits>

#include "app/RegisteredMessages.h"

namespace audiorecord {
namespace {

// Builds a bus message in the order name, wParam, lParam, data. The command goes in wParam, the
// argument in lParam, and the data is left empty.
platform::BusMessage Command(int64_t command, int64_t argument = 0) {
    return {kCommandMessage, command, argument, {}};
}

// Writes each value as four little-endian bytes, then zero-pads or truncates to size. For example,
// {5, 1, 7} gives 05 00 00 00 01 00 00 00 07 00 00 00, and a size of 11 drops the last byte.
std::vector<uint8_t> LevelBytes(std::initializer_list<int32_t> values, std::size_t size) {
    std::vector<uint8_t> bytes;
    for (int32_t v : values) {
        for (int shift = 0; shift < 32; shift += 8) {
            // Going through uint32_t shifts the bit pattern of a negative value, so -2 becomes FE
            // FF FF FF.
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> shift));
        }
    }
    bytes.resize(size, 0);
    return bytes;
}

TEST(RecorderCommandsTest, TheCompanionListensUnderTheProgramsCommandMessage) {
    // The command name must equal the app's registered GUID, and the running mark is the app title
    // with "AudioRecord" appended.
    EXPECT_STREQ(kCommandMessage, app::kAudioRecordCommandGuid);
    EXPECT_EQ(std::string(kRunningMark), std::string(app::kAppTitle) + "AudioRecord");
}

TEST(RecorderCommandsTest, CommandsOfConnectAndDisconnect) {
    RecorderState state;
    for (int64_t c : {kHello, kOpenCapture, kStartSending}) {
        EXPECT_TRUE(TakeMessage(Command(c, 77), state));
    }
    // After the three connect commands all three flags are set, but leaving stays false.
    EXPECT_TRUE(state.greeted && state.capturing && state.sending);
    EXPECT_FALSE(state.leaving);
    for (int64_t c : {kStopSending, kCloseCapture, kGoodbye}) {
        EXPECT_TRUE(TakeMessage(Command(c), state));
    }
    // Stop, close and goodbye clear capturing and sending and set leaving.
    EXPECT_FALSE(state.capturing || state.sending);
    EXPECT_TRUE(state.leaving);
}

TEST(RecorderCommandsTest, OthersMessagesAndUnknownCommandsChangeNothing) {
    RecorderState state;
    // A known command number under another message name is refused.
    EXPECT_FALSE(TakeMessage({"Game_Start", kStartSending, 0, {}}, state));
    EXPECT_FALSE(TakeMessage(Command(9), state));
    EXPECT_FALSE(TakeMessage(Command(-1), state));
    EXPECT_FALSE(state.sending || state.greeted);
}

// Each slider changes only its own channel and is clamped to 0..9, so 10 and INT64_MAX give 9 and
// -3 and INT64_MIN give 0.
TEST(RecorderCommandsTest, SliderLevelsAreHeldToTheirRange) {
    struct Case {
        int64_t command;
        int64_t value;
        GroupLevels expected;
    } cases[] = {
        {kLevelR, 5, {5, 0, 0}},  {kLevelG, 9, {0, 9, 0}},         {kLevelB, 10, {0, 0, 9}},
        {kLevelR, -3, {0, 0, 0}}, {kLevelB, INT64_MAX, {0, 0, 9}}, {kLevelG, INT64_MIN, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        RecorderState state;
        ASSERT_TRUE(TakeMessage(Command(c.command, c.value), state));
        EXPECT_EQ(state.levels.r, c.expected.r) << c.command << " " << c.value;
        EXPECT_EQ(state.levels.g, c.expected.g) << c.command << " " << c.value;
        EXPECT_EQ(state.levels.b, c.expected.b) << c.command << " " << c.value;
    }
}

// A level block needs at least 12 bytes, three int32 values; bytes past those are ignored. A
// refused block leaves the levels as they were.
TEST(RecorderCommandsTest, LevelBlocks) {
    struct Case {
        const char* name;
        int64_t kind;
        std::vector<uint8_t> data;
        bool taken;
        GroupLevels expected;
    } cases[] = {
        {"40 bytes", kLevelBlock, LevelBytes({5, 1, 7}, 40), true, {5, 1, 7}},
        {"just the levels", kLevelBlock, LevelBytes({2, 3, 4}, 12), true, {2, 3, 4}},
        {"too short", kLevelBlock, LevelBytes({5, 1, 7}, 11), false, {1, 1, 1}},
        {"one byte", kLevelBlock, {9}, false, {1, 1, 1}},
        {"out of range", kLevelBlock, LevelBytes({INT32_MIN, 10, INT32_MAX}, 40), true, {0, 9, 9}},
        {"another kind", kSpectrumBlock, LevelBytes({5, 1, 7}, 40), false, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        RecorderState state;
        // Starting from {1, 1, 1} shows a refused block apart from one that sets zeros.
        state.levels = {1, 1, 1};
        EXPECT_EQ(TakeMessage({kCommandMessage, c.kind, 0, c.data}, state), c.taken) << c.name;
        EXPECT_EQ(state.levels.r, c.expected.r) << c.name;
        EXPECT_EQ(state.levels.g, c.expected.g) << c.name;
        EXPECT_EQ(state.levels.b, c.expected.b) << c.name;
    }
}

// A frame of 500 values becomes 2000 bytes. For example, -2 gives FE..FF at bytes 0..3, and
// 0x01020304 at index 499 gives 04 03 02 01 at bytes 1996..1999.
TEST(RecorderCommandsTest, BlocksCarryLittleEndianValues) {
    Frame frame{};
    frame[0] = -2;
    frame[499] = 0x01020304;
    const platform::BusMessage message = FrameMessage(frame);
    EXPECT_EQ(message.name, kCommandMessage);
    EXPECT_EQ(message.wParam, kSpectrumBlock);
    ASSERT_EQ(message.data.size(), 2000u);
    EXPECT_EQ(message.data[0], 0xFE);
    EXPECT_EQ(message.data[3], 0xFF);
    EXPECT_EQ(message.data[1996], 0x04);
    EXPECT_EQ(message.data[1999], 0x01);
    // Six group values make 24 bytes, and the sixth value starts at byte 20.
    const platform::BusMessage groups = GroupsMessage(Groups{1, 2, 3, 4, 5, 6});
    EXPECT_EQ(groups.wParam, kGroupBlock);
    ASSERT_EQ(groups.data.size(), 24u);
    EXPECT_EQ(groups.data[20], 6);
    // The greeting carries its number in lParam and has no data.
    const platform::BusMessage hello = GreetingMessage(4242);
    EXPECT_EQ(hello.wParam, kHello);
    EXPECT_EQ(hello.lParam, 4242);
    EXPECT_TRUE(hello.data.empty());
}

}  // namespace
}  // namespace audiorecord
