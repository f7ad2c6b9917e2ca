/*
 * Turns a command line of words into a SimControlCommand, checks it against the device kind, packs
 * it into one bus message and back, and renders it as text again. ParseSimControl looks up the
 * operation in kOps, then the kind, then the arguments of that operation, and ends with Valid.
 * DecodeSimControl runs Valid again on what arrives, so a message built by hand is held to the
 * same rules as a typed command. EncodeSimControl and DecodeSimControl must agree on the bit
 * layout of lParam, and the number ranges that parsing accepts are sized to fit the fields of that
 * layout.
 */
#include "firmware/SimControl.h"

#include <cerrno>
#include <cstdlib>

namespace sim {
namespace {

// One spelling of an operation; several words may share an op, as "sleep" and "wake" both map to
// kReachable.
struct OpName {
    const char* word;
    SimControlOp op;
};

constexpr OpName kOps[] = {
    {"plug", SimControlOp::kPlug},      {"unplug", SimControlOp::kUnplug},
    {"use", SimControlOp::kUse},        {"reachable", SimControlOp::kReachable},
    {"notify", SimControlOp::kNotify},  {"power", SimControlOp::kPower},
    {"set", SimControlOp::kSet},        {"reset", SimControlOp::kReset},
    {"slot", SimControlOp::kSlot},      {"sleep", SimControlOp::kReachable},
    {"wake", SimControlOp::kReachable}, {"dpi", SimControlOp::kDpi},
    {"sensor", SimControlOp::kSensor},  {"latency", SimControlOp::kLatency},
};
// The highest op value, which DecodeSimControl uses as the upper bound of a valid wParam; this
// holds only while kLatency stays the largest enumerator.
constexpr int kLastOp = static_cast<int>(SimControlOp::kLatency);

// Returns the first matching word, so kReachable always reads "reachable", never "sleep" or
// "wake", because "reachable" comes earlier in kOps.
const char* OpWord(SimControlOp op) {
    for (const OpName& entry : kOps) {
        if (entry.op == op) {
            return entry.word;
        }
    }
    return "";
}

const char* PathWord(SimControlPath path) {
    switch (path) {
        case SimControlPath::kCable:
            return "cable";
        case SimControlPath::kReceiver:
            return "receiver";
        case SimControlPath::kAll:
            return "all";
    }
    return "";
}

// Only keyboards and mice have a receiver path besides the cable; every other kind is cable-only
// here.
bool HasReceiver(SimKind kind) {
    return kind == SimKind::kKeyboard || kind == SimKind::kMouse;
}

// strtol with base 0 reads "0x0401" as hex and a leading 0 as octal ("010" gives 8). Empty text,
// overflow (errno), trailing characters and values outside [low, high] all fail and leave value
// untouched; the range is checked on the long before the narrowing cast.
bool ParseNumber(const std::string& text, long low, long high, int& value) {
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    long parsed = std::strtol(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

// allowAll is true only for unplug, the one operation that may act on every path at once.
bool ParsePath(const std::string& word, bool allowAll, SimControlPath& path) {
    if (word == "cable") {
        path = SimControlPath::kCable;
    } else if (word == "receiver") {
        path = SimControlPath::kReceiver;
    } else if (allowAll && word == "all") {
        path = SimControlPath::kAll;
    } else {
        return false;
    }
    return true;
}

// Checks the arguments every operation shares; false with the reason.
bool Valid(const SimControlCommand& command, std::string& error) {
    // Reachability always concerns the receiver, and any other operation aimed at the receiver
    // path needs a device that has one; unplug is exempt, so unplugging a cable-only device from
    // the receiver passes this check.
    const bool receiverOnly =
        command.op == SimControlOp::kReachable ||
        (command.op != SimControlOp::kUnplug && command.path == SimControlPath::kReceiver);
    if (receiverOnly && !HasReceiver(command.kind)) {
        error = std::string("the ") + SimKindName(command.kind) + " has no receiver";
        return false;
    }
    if (command.op == SimControlOp::kUse && !HasReceiver(command.kind)) {
        error = std::string("the ") + SimKindName(command.kind) + " has only its cable";
        return false;
    }
    const bool keyboardOnly =
        command.op == SimControlOp::kReset || command.op == SimControlOp::kSlot;
    if (keyboardOnly && command.kind != SimKind::kKeyboard) {
        error = std::string("only the keyboard takes \"") + OpWord(command.op) + "\"";
        return false;
    }
    // The pad's lighting button changes its lighting; the rest is the keyboard's.
    if (command.op == SimControlOp::kSet && command.kind != SimKind::kKeyboard &&
        command.kind != SimKind::kMousePad) {
        error = "only the keyboard and the pad take \"set\"";
        return false;
    }
    const bool mouseOnly = command.op == SimControlOp::kDpi || command.op == SimControlOp::kSensor;
    if (mouseOnly && command.kind != SimKind::kMouse) {
        error = std::string("only the mouse takes \"") + OpWord(command.op) + "\"";
        return false;
    }
    if (command.op == SimControlOp::kLatency && !HasReceiver(command.kind)) {
        error = std::string("the ") + SimKindName(command.kind) + " has no receiver";
        return false;
    }
    return true;
}

}  // namespace

bool ParseSimControl(const std::vector<std::string>& words, SimControlCommand& command,
                     std::string& error) {
    // Resetting first keeps fields from an earlier call out of this command; the defaults also
    // supply plug's cable path and zeros for arguments left out.
    command = SimControlCommand{};
    if (words.size() < 2) {
        error = "a command and a device kind are needed";
        return false;
    }
    bool known = false;
    for (const OpName& entry : kOps) {
        if (words[0] == entry.word) {
            command.op = entry.op;
            known = true;
            break;
        }
    }
    if (!known) {
        error = "unknown command \"" + words[0] + "\"";
        return false;
    }
    if (!ParseSimKind(words[1], command.kind)) {
        error = "unknown device kind \"" + words[1] + "\" (keyboard, mouse, pad, headset)";
        return false;
    }
    // Count of words after the command and kind; each case checks it before calling arg, and &&
    // short-circuits, so arg never indexes past the end.
    const std::size_t extra = words.size() - 2;
    auto arg = [&](std::size_t i) -> const std::string& { return words[2 + i]; };
    bool ok = true;
    switch (command.op) {
        case SimControlOp::kPlug:
            ok = extra <= 1 && (extra == 0 || ParsePath(arg(0), false, command.path));
            break;
        case SimControlOp::kUnplug:
            command.path = SimControlPath::kAll;
            ok = extra <= 1 && (extra == 0 || ParsePath(arg(0), true, command.path));
            break;
        case SimControlOp::kUse:
            ok = extra == 1 && ParsePath(arg(0), false, command.path);
            break;
        case SimControlOp::kReachable:
            command.path = SimControlPath::kReceiver;
            // This case serves three words: "reachable" takes on or off, while "sleep" and "wake"
            // take no argument and carry the state in the word itself.
            if (words[0] == "reachable") {
                ok = extra == 1 && (arg(0) == "on" || arg(0) == "off");
                // ok is tested first, so arg(0) is read only when exactly one extra word exists;
                // "reachable mouse on" gives value 1, and any failure gives 0.
                command.value = ok && arg(0) == "on" ? 1 : 0;
            } else {
                // A keyboard or mouse asleep behind its receiver, or awake.
                ok = extra == 0;
                command.value = words[0] == "wake" ? 1 : 0;
            }
            break;
        case SimControlOp::kSet: {
            // value gets the number (0 to 255) and value2 the setting as its enum value, which
            // DescribeSimControl turns back into a name.
            SimSetting setting{};
            ok = extra == 2 && ParseSimSetting(arg(0), setting) &&
                 ParseNumber(arg(1), 0, 255, command.value);
            command.value2 = static_cast<int>(setting);
            break;
        }
        case SimControlOp::kReset:
            ok = extra == 0;
            break;
        case SimControlOp::kSlot:
            ok = (extra == 1 || extra == 2) && ParseNumber(arg(0), 0, 15, command.value) &&
                 (extra == 1 || ParseNumber(arg(1), 0, 15, command.value2));
            // Stores the sub-mode plus one so that 0 means no sub-mode: "slot keyboard 3 2" gives
            // value 3 and value2 3, while "slot keyboard 3" leaves value2 at 0.
            command.value2 += extra == 2 ? 1 : 0;
            break;
        case SimControlOp::kNotify:
            ok = extra == 1 && ParseNumber(arg(0), 0, 0xFFFF, command.value);
            break;
        case SimControlOp::kPower:
            // Battery percent 0 to 100 and an optional state 0 to 255 (the 8 bits of value2); with
            // only one word the state stays 0.
            ok = (extra == 1 || extra == 2) && ParseNumber(arg(0), 0, 100, command.value) &&
                 (extra == 1 || ParseNumber(arg(1), 0, 255, command.value2));
            break;
        case SimControlOp::kDpi:
            ok = extra == 0;
            break;
        case SimControlOp::kSensor:
            // Each bound matches the width of its field in lParam: 16, 8, 16 and 15 bits.
            ok = extra == 4 && ParseNumber(arg(0), 0, 0xFFFF, command.value) &&
                 ParseNumber(arg(1), 0, 255, command.value2) &&
                 ParseNumber(arg(2), 0, 0xFFFF, command.value3) &&
                 ParseNumber(arg(3), 0, 0x7FFF, command.value4);
            break;
        case SimControlOp::kLatency:
            ok = extra == 1 && ParseNumber(arg(0), 0, 1000, command.value);
            break;
    }
    if (!ok) {
        error = std::string("wrong arguments for \"") + OpWord(command.op) + "\"";
        return false;
    }
    // Counts and ranges are fine at this point; Valid then checks whether this kind supports the
    // operation and the path.
    return Valid(command, error);
}

// Example: kind 1, path 1 (receiver), value 40 and value2 1 give lParam 1 + 16 + 40·256 + 2^24 =
// 16787473. value4 keeps 15 bits, so it never reaches bit 63, the sign bit that DecodeSimControl
// rejects.
platform::BusMessage EncodeSimControl(const SimControlCommand& command) {
    platform::BusMessage message;
    message.name = kSimControlMessage;
    message.wParam = static_cast<int>(command.op);
    message.lParam = static_cast<int64_t>(command.kind) | static_cast<int64_t>(command.path) << 4 |
                     static_cast<int64_t>(command.value & 0xFFFF) << 8 |
                     static_cast<int64_t>(command.value2 & 0xFF) << 24 |
                     static_cast<int64_t>(command.value3 & 0xFFFF) << 32 |
                     static_cast<int64_t>(command.value4 & 0x7FFF) << 48;
    return message;
}

bool DecodeSimControl(const platform::BusMessage& message, SimControlCommand& command) {
    // Rejects another message name, an op outside 1..kLastOp and a negative lParam before any
    // field is read.
    if (message.name != kSimControlMessage || message.wParam < 1 || message.wParam > kLastOp ||
        message.lParam < 0) {
        return false;
    }
    // Kind and path have four bits each, so values above the last enumerator must be caught here,
    // before the casts.
    const int64_t kind = message.lParam & 0x0F;
    const int64_t path = (message.lParam >> 4) & 0x0F;
    if (kind > static_cast<int64_t>(SimKind::kHeadset) ||
        path > static_cast<int64_t>(SimControlPath::kAll)) {
        return false;
    }
    command.op = static_cast<SimControlOp>(message.wParam);
    command.kind = static_cast<SimKind>(kind);
    command.path = static_cast<SimControlPath>(path);
    // Each mask mirrors the one in EncodeSimControl; a number comes back exactly only when it fits
    // that width, which ParseSimControl ensures.
    command.value = static_cast<int>((message.lParam >> 8) & 0xFFFF);
    command.value2 = static_cast<int>((message.lParam >> 24) & 0xFF);
    command.value3 = static_cast<int>((message.lParam >> 32) & 0xFFFF);
    command.value4 = static_cast<int>((message.lParam >> 48) & 0x7FFF);
    std::string error;
    return Valid(command, error);
}

// Rebuilds a command line from the fields; because OpWord names kReachable "reachable", "wake
// mouse" is described as "reachable mouse on".
std::string DescribeSimControl(const SimControlCommand& command) {
    std::string text = std::string(OpWord(command.op)) + " " + SimKindName(command.kind);
    switch (command.op) {
        case SimControlOp::kPlug:
        case SimControlOp::kUnplug:
        case SimControlOp::kUse:
            return text + " " + PathWord(command.path);
        case SimControlOp::kReachable:
            return text + (command.value != 0 ? " on" : " off");
        case SimControlOp::kNotify:
            return text + " " + std::to_string(command.value);
        case SimControlOp::kPower:
            return text + " " + std::to_string(command.value) + " " +
                   std::to_string(command.value2);
        case SimControlOp::kSet:
            return text + " " + SimSettingName(static_cast<SimSetting>(command.value2)) + " " +
                   std::to_string(command.value);
        case SimControlOp::kReset:
            return text;
        case SimControlOp::kSlot:
            // Undoes the +1 from parsing: value2 3 prints sub-mode 2, and value2 0 prints none.
            return text + " " + std::to_string(command.value) +
                   (command.value2 > 0 ? " " + std::to_string(command.value2 - 1) : "");
        case SimControlOp::kDpi:
            return text;
        case SimControlOp::kSensor:
            return text + " " + std::to_string(command.value) + " " +
                   std::to_string(command.value2) + " " + std::to_string(command.value3) + " " +
                   std::to_string(command.value4);
        case SimControlOp::kLatency:
            return text + " " + std::to_string(command.value);
    }
    return text;
}

const char* SimControlUsage() {
    return "usage: zentor-sim COMMAND KIND [ARGS]\n"
           "Drives the simulated devices of the running Zentor Keyboard (started with\n"
           "--simulate). KIND is keyboard, mouse, pad or headset.\n"
           "  plug KIND [cable|receiver]       plug the device in (default: cable)\n"
           "  unplug KIND [cable|receiver|all] unplug it (default: from every path)\n"
           "  use KIND cable|receiver          keyboard, mouse: move it to that path only\n"
           "  reachable KIND on|off            keyboard, mouse: the receiver reaches it or not\n"
           "  notify KIND CODE                 send a device notification (e.g. 0x0401)\n"
           "  power KIND BATTERY [STATE]       battery in percent, state 0, 1 (charging), 2\n"
           "  sleep KIND, wake KIND            keyboard, mouse: asleep behind the receiver or not\n"
           "Changes made on the keyboard itself, which it reports to the program:\n"
           "  set keyboard SETTING VALUE       a setting of the active slot (0x0401): mode "
           "(code),\n"
           "                                   brightness, speed (0-4), winlock, wlock, sixkey\n"
           "                                   (0 or 1), polling (0-3)\n"
           "  slot keyboard SLOT [SUBMODE]     a slot key (0x10s, or 0x11ts with a sub-mode)\n"
           "  reset keyboard                   a reset to the factory settings (0x0402)\n"
           "On the mouse pad:\n"
           "  set pad mode|brightness|speed VALUE  its lighting button (0x0401)\n"
           "On the mouse:\n"
           "  dpi mouse                        its DPI button: the next enabled stage (0x0401)\n"
           "  sensor mouse CODE STEP MAX MIN   its sensor: code, DPI per slider unit, largest\n"
           "                                   unit and DPI of unit 0 (read at first contact)\n"
           "  latency KIND MS                  keyboard, mouse: the receiver's time per report\n";
}

}  // namespace sim
