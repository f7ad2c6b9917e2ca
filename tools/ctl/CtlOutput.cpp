/*
 * Turns a command's result JSON into printed text. JsonLine writes any value compactly. PlainText
 * chooses a layout by command name and prints each field through Text, so missing fields show as
 * "-". A command with no case here prints nothing.
 */
#include "CtlOutput.h"

#include <json/writer.h>

namespace ctl {
namespace {

// null gives "-", strings print bare, and numbers, booleans and objects print as compact JSON (85
// prints as 85).
std::string Text(const Json::Value& value) {
    if (value.isNull()) {
        return "-";
    }
    return value.isString() ? value.asString() : JsonLine(value);
}

// One tab-separated line per device, e.g. "mouse\twireless\tbattery 85% charging\tprofile
// -\tfirmware -". A device that is not ready ends with "\t(being read)".
std::string DeviceLine(const Json::Value& device) {
    std::string line = Text(device["device"]) + "\t" + Text(device["connection"]);
    if (device["battery"].isNull()) {
        line += "\tbattery -";
    } else {
        line += "\tbattery " + Text(device["battery"]) + "%";
        if (device["charging"].asBool()) {
            line += " charging";
        }
    }
    line += "\tprofile " + Text(device["profile"]);
    line += "\tfirmware " + Text(device["firmware"]);
    return line + (device["ready"].asBool() ? "\n" : "\t(being read)\n");
}

}  // namespace

std::string JsonLine(const Json::Value& result) {
    Json::StreamWriterBuilder builder;
    // Empty indentation keeps the whole value on one line.
    builder["indentation"] = "";
    return Json::writeString(builder, result);
}

std::string PlainText(const std::string& command, const Json::Value& result) {
    std::string text;
    if (command == "list") {
        for (const Json::Value& device : result) {
            text += DeviceLine(device);
        }
    } else if (command == "profile list") {
        for (const Json::Value& name : result["profiles"]) {
            // The current profile gets "* " and the others two spaces, so the names line up.
            text += (name == result["current"] ? "* " : "  ") + name.asString() + "\n";
        }
    } else if (command == "profile get") {
        text = Text(result) + "\n";
    } else if (command == "profile import") {
        // The name the added profile got.
        text = Text(result["profile"]) + "\n";
    } else if (command == "dpi get" || command == "dpi set" || command == "dpi stage") {
        for (Json::ArrayIndex i = 0; i < result["stages"].size(); ++i) {
            const Json::Value& stage = result["stages"][i];
            // "current" is 1-based: current 2 stars the second stage, printed as "2". A disabled
            // stage adds "\t(off)".
            text += (result["current"] == static_cast<int>(i) + 1 ? "* " : "  ") +
                    std::to_string(i + 1) + "\t" + Text(stage["dpi"]) +
                    (stage["enabled"].asBool() ? "" : "\t(off)") + "\n";
        }
    } else if (command == "lighting get") {
        for (const char* key : {"mode", "colour", "brightness", "speed", "direction"}) {
            text += std::string(key) + ": " + Text(result[key]) + "\n";
        }
        std::string modes;
        for (const Json::Value& mode : result["modes"]) {
            modes += (modes.empty() ? "" : ", ") + mode.asString();
        }
        text += "modes: " + modes + "\n";
    }
    return text;
}

}  // namespace ctl
