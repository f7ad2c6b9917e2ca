/*
 * Parses the control tool's command line into a Command. The result is either help, an error text
 * for the usage message, or a JSON request whose command field names the operation, with the
 * device and arguments checked and converted. ParseCommandLine takes the global options --json,
 * --simulate and --help from anywhere in the line, keeps every other word in order and dispatches
 * on the first word. dpi and the lighting options have helpers of their own. Only the form of text
 * and numbers is checked here, not whether a device has such a profile, mode or stage.
 */
#include "CtlCommand.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace ctl {
namespace {

// Handed out unchanged by UsageText.
const char kUsage[] =
    "usage: zentor-ctl [--json] [--simulate LIST] COMMAND\n"
    "Drives the devices through the running Zentor Keyboard; when it is not\n"
    "running, opens them itself for the one command (a program started meanwhile\n"
    "waits for it). DEVICE is keyboard, mouse, pad or headset.\n"
    "\n"
    "  list                         the connected devices: kind, connection,\n"
    "                               battery and charging, profile, firmware\n"
    "  profile list DEVICE          the device's profiles; * marks the current one\n"
    "  profile get DEVICE           the current profile\n"
    "  profile set DEVICE NAME      switches to the profile NAME\n"
    "  profile export DEVICE FILE   writes the current profile into FILE\n"
    "  profile import DEVICE FILE   adds the profile in FILE (a file written by\n"
    "                               export, or by the window's export button)\n"
    "  lighting get DEVICE          the lighting and the modes the device has\n"
    "  lighting set DEVICE [--mode NAME|N] [--colour RRGGBB] [--brightness 0-4]\n"
    "                      [--speed 0-4] [--direction left|right]\n"
    "                               changes the lighting (kept in the profile)\n"
    "  dpi get mouse                the DPI stages; * marks the current one\n"
    "  dpi set mouse STAGE DPI      sets the DPI of stage STAGE (from 1)\n"
    "  dpi stage mouse STAGE        makes an enabled stage the current one\n"
    "  rate mouse|keyboard HZ       sets the report rate (mouse 125 to 2000 Hz,\n"
    "                               keyboard 125 to 1000 Hz)\n"
    "  watch                        prints the devices' news (plugged, unplugged,\n"
    "                               profile, battery), one JSON line each, until\n"
    "                               interrupted or the program ends (only with\n"
    "                               the program running)\n"
    "\n"
    "  --json                       prints the answer as one line of JSON\n"
    "  --simulate LIST              without the program: simulated devices, such\n"
    "                               as keyboard,mouse:receiver (for trying it out)\n"
    "  --help                       prints this text\n"
    "\n"
    "Mode names are those the program shows in English (\"Static\", \"Breathing\").\n"
    "Exit codes: 0 done, 1 failed (the device is not connected, did not answer\n"
    "within 2 seconds or did not take the change; the program was starting),\n"
    "2 bad input (nothing changed).\n";

const char* const kDevices[] = {"keyboard", "mouse", "pad", "headset"};

// Exact, case-sensitive match against the four names.
bool IsDevice(const std::string& name) {
    return std::find(std::begin(kDevices), std::end(kDevices), name) != std::end(kDevices);
}

// Accepts one to six ASCII digits with no sign, so atoi gives 0 to 999999 and never overflows or
// goes negative.
bool IsNumber(const std::string& text) {
    return !text.empty() && text.size() <= 6 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Builds a Command carrying only the error; the other fields stay as a default-made Command has
// them.
Command Usage(const std::string& error) {
    Command command;
    command.error = error;
    return command;
}

// The options of "lighting set" into the request; an error text, or empty.
std::string LightingOptions(const std::vector<std::string>& args, std::size_t first,
                            Json::Value& request) {
    if (first >= args.size()) {
        return "lighting set needs at least one of --mode, --colour, --brightness, --speed, "
               "--direction";
    }
    // Options come in option-value pairs from first on; a repeated option overwrites the earlier
    // value in the request.
    for (std::size_t i = first; i < args.size(); i += 2) {
        std::string option = args[i];
        // The American spelling is taken as the same option, and the messages then say --colour.
        if (option == "--color") {
            option = "--colour";
        }
        if (i + 1 >= args.size()) {
            return option + " needs a value";
        }
        const std::string& value = args[i + 1];
        if (option == "--mode") {
            // A number of up to six digits goes in as an integer mode, anything else as a name:
            // "--mode 3" gives 3, "--mode Static" gives "Static".
            request["mode"] =
                IsNumber(value) ? Json::Value(std::atoi(value.c_str())) : Json::Value(value);
        } else if (option == "--colour") {
            if (value.size() != 6 || !std::all_of(value.begin(), value.end(), [](unsigned char c) {
                    return std::isxdigit(c) != 0;
                })) {
                return "the colour must be six hexadecimal digits, RRGGBB (\"" + value + "\")";
            }
            request["colour"] = value;
        } else if (option == "--brightness" || option == "--speed") {
            if (!IsNumber(value) || std::atoi(value.c_str()) > 4) {
                return option.substr(2) + " must be 0 to 4 (\"" + value + "\")";
            }
            // The key is the option without its dashes: "--speed 2" sets speed to 2.
            request[option.substr(2)] = std::atoi(value.c_str());
        } else if (option == "--direction") {
            if (value != "left" && value != "right") {
                return "the direction must be left or right (\"" + value + "\")";
            }
            request["direction"] = value;
        } else {
            return "unknown option \"" + option + "\"";
        }
    }
    // An empty text means every option was taken.
    return {};
}

// "dpi get mouse", "dpi set mouse STAGE DPI", "dpi stage mouse STAGE".
Command DpiCommand(const std::vector<std::string>& args, Command command) {
    // The expected word count, dpi included: get takes 3 words, stage 4 and set 5.
    const std::size_t wanted = args.size() > 1 && args[1] == "set"     ? 5
                               : args.size() > 1 && args[1] == "stage" ? 4
                                                                       : 3;
    if (args.size() < 2 || (args[1] != "get" && args[1] != "set" && args[1] != "stage")) {
        return Usage("dpi needs get, set or stage");
    }
    if (args.size() != wanted) {
        return Usage("dpi " + args[1] + " takes " +
                     (wanted == 5   ? "a device, a stage and a DPI"
                      : wanted == 4 ? "a device and a stage"
                                    : "only a device"));
    }
    if (!IsDevice(args[2])) {
        return Usage("unknown device \"" + args[2] + "\" (keyboard, mouse, pad or headset)");
    }
    // Every word after the device is a stage or a DPI.
    for (std::size_t i = 3; i < args.size(); ++i) {
        if (!IsNumber(args[i])) {
            return Usage("the stage and the DPI must be numbers (\"" + args[i] + "\")");
        }
    }
    // "dpi set mouse 2 1600" becomes command "dpi set", device mouse, stage 2 and dpi 1600; the
    // json and simulate fields passed in are kept.
    Json::Value& request = command.request;
    request["command"] = "dpi " + args[1];
    request["device"] = args[2];
    if (wanted >= 4) {
        request["stage"] = std::atoi(args[3].c_str());
    }
    if (wanted == 5) {
        request["dpi"] = std::atoi(args[4].c_str());
    }
    return command;
}

}  // namespace

const char* UsageText() {
    return kUsage;
}

Command ParseCommandLine(int argc, const char* const* argv) {
    bool json = false;
    std::string simulate;
    std::vector<std::string> args;
    // Global options are recognised at any position, so a "--json" between lighting options still
    // sets the flag and never reaches LightingOptions.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--simulate" || arg.rfind("--simulate=", 0) == 0) {
            // "--simulate" is 10 characters, so a longer word is the "--simulate=LIST" form and
            // the list follows the equals sign; otherwise the list is the next word. A later
            // --simulate replaces an earlier one.
            simulate = arg.size() > 10 ? arg.substr(11) : i + 1 < argc ? argv[++i] : "";
            if (simulate.empty()) {
                return Usage("--simulate needs a list of devices, such as keyboard,mouse");
            }
            continue;
        }
        // Help returns at once, even when later words are bad.
        if (arg == "--help" || arg == "-h") {
            Command command;
            command.help = true;
            return command;
        }
        if (arg == "--json") {
            json = true;
        } else {
            // Any other word, including an unknown option, is kept in order for the command
            // itself.
            args.push_back(arg);
        }
    }
    if (args.empty()) {
        return Usage("no command (zentor-ctl --help lists them)");
    }
    Command command;
    command.json = json;
    command.simulate = simulate;
    Json::Value& request = command.request;
    if (args[0] == "list" || args[0] == "watch") {
        if (args.size() != 1) {
            return Usage(args[0] + " takes no arguments");
        }
        request["command"] = args[0];
        return command;
    }
    if (args[0] == "rate") {
        if (args.size() != 3 || !IsDevice(args[1])) {
            return Usage("rate needs a device and a rate in Hz");
        }
        if (!IsNumber(args[2])) {
            return Usage("the rate must be a number of Hz (\"" + args[2] + "\")");
        }
        request["command"] = "rate";
        request["device"] = args[1];
        request["hz"] = std::atoi(args[2].c_str());
        return command;
    }
    if (args[0] == "dpi") {
        // command already carries json and simulate, so DpiCommand adds only the request.
        return DpiCommand(args, command);
    }
    if (args[0] != "profile" && args[0] != "lighting") {
        return Usage("unknown command \"" + args[0] + "\" (zentor-ctl --help lists them)");
    }
    if (args.size() < 3) {
        return Usage(args[0] + " needs get, set" +
                     (args[0] == "profile" ? ", list, export or import" : "") + " and a device");
    }
    // The first two words name the command, such as "profile export".
    const std::string what = args[0] + " " + args[1];
    const bool fileCommand = what == "profile export" || what == "profile import";
    if (what != "profile list" && what != "profile get" && what != "profile set" &&
        what != "lighting get" && what != "lighting set" && !fileCommand) {
        return Usage("unknown command \"" + what + "\"");
    }
    if (!IsDevice(args[2])) {
        return Usage("unknown device \"" + args[2] + "\" (keyboard, mouse, pad or headset)");
    }
    request["command"] = what;
    request["device"] = args[2];
    std::string error;
    if (what == "profile set") {
        if (args.size() != 4) {
            return Usage("profile set needs a device and a profile name");
        }
        request["profile"] = args[3];
    } else if (fileCommand) {
        if (args.size() != 4 || args[3].empty()) {
            return Usage(what + " needs a device and a file");
        }
        // The program runs in another folder: it is given the whole path.
        std::error_code failed;
        // A relative FILE is made absolute against this process's working folder and normalised:
        // from /tmp/a, "../p.json" becomes "/tmp/p.json". If that fails, the text is passed on as
        // given.
        const std::filesystem::path file = std::filesystem::absolute(args[3], failed);
        request["file"] = failed ? args[3] : file.lexically_normal().string();
    } else if (what == "lighting set") {
        error = LightingOptions(args, 3, request);
    } else if (args.size() != 3) {
        error = what + " takes only a device";
    }
    // An error from any branch becomes a usage Command, and the request built so far is dropped.
    if (!error.empty()) {
        return Usage(error);
    }
    return command;
}

}  // namespace ctl
