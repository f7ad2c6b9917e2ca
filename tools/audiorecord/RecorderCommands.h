// The companion's side of what it and the program say to each other over the
// message bus, all under the command message's name: the program's commands
// and level blocks in, the companion's greeting, spectrum frames and group
// values out. A message with a block of bytes stands for a copy-data message
// whose kind is its wParam.
#pragma once

#include <cstdint>
#include <vector>

#include "SpectrumFrame.h"
#include "platform/BusFrame.h"

namespace audiorecord {

constexpr char kCommandMessage[] = "{4695579F-999A-41d4-9FAF-EFFCE93EBE19}";
// The running mark, and the program the companion talks to.
constexpr char kRunningMark[] = "Zentor KeyboardAudioRecord";
constexpr char kProgramName[] = "Zentor Keyboard";

// Kinds of the blocks.
constexpr int64_t kSpectrumBlock = 1;
constexpr int64_t kGroupBlock = 2;
constexpr int64_t kLevelBlock = 10;
constexpr std::size_t kLevelBlockBytes = 40;

// The commands (wParam of a message without a block).
enum Command : int64_t {
    kHello = 0,  // lParam: the program's window
    kStartSending = 1,
    kStopSending = 2,
    kOpenCapture = 3,
    kCloseCapture = 4,
    kGoodbye = 5,
    kLevelR = 6,  // lParam: the level
    kLevelG = 7,
    kLevelB = 8,
};

struct RecorderState {
    bool greeted = false;    // the program answered the greeting
    bool capturing = false;  // the sound source is open
    bool sending = false;    // frames go to the program
    bool leaving = false;    // the program said goodbye
    GroupLevels levels;
};

// Takes one message the program broadcast; false when it is not for the
// companion (another name) or is not understood.
bool TakeMessage(const platform::BusMessage& message, RecorderState& state);

// The three levels at the start of a level block; false (levels unchanged)
// for a block too short to hold them.
bool ReadLevelBlock(const std::vector<uint8_t>& data, GroupLevels& levels);

// "Here I am": sent until the program answers with kHello.
platform::BusMessage GreetingMessage(int64_t processId);
platform::BusMessage FrameMessage(const Frame& frame);
platform::BusMessage GroupsMessage(const Groups& groups);

}  // namespace audiorecord
