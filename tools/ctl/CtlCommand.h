// The command line of zentor-ctl, read into the request the running program
// answers (a JSON object: "command", "device" and the command's values).
// What can be checked without the device is checked here: the device names,
// the colour's form, the levels' range.
#pragma once

#include <json/value.h>

#include <string>

namespace ctl {

struct Command {
    bool help = false;
    bool json = false;    // "--json": print the program's answer as JSON
    Json::Value request;  // without "id"
    std::string error;    // a usage error, one line; empty when none
    // "--simulate LIST": without the program, simulated devices instead of
    // the real ones (as zentor-keyboard --simulate).
    std::string simulate;
};

Command ParseCommandLine(int argc, const char* const* argv);

// The text of --help.
const char* UsageText();

}  // namespace ctl
