// What zentor-ctl prints of the running program's answer: the result as
// plain lines for people, or as one JSON line for scripts.
#pragma once

#include <json/value.h>

#include <string>

namespace ctl {

// The result of command for people; empty when there is nothing to say
// (a change of the lighting, the profile or the rate, an export; a DPI
// change shows the stages, an import the name the new profile got).
std::string PlainText(const std::string& command, const Json::Value& result);

// The result as one line of JSON.
std::string JsonLine(const Json::Value& result);

}  // namespace ctl
