// zentor-ctl: the devices from scripts. It asks the running Zentor Keyboard
// over the message bus: the request is the registered message
// "Zentor_Control" carrying a JSON object with an id, and the program
// broadcasts its answer as "Zentor_Control_Reply" with the same id. When the
// program is not running, the tool opens the devices itself (CtlDirect.h).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "CtlCommand.h"
#include "CtlDirect.h"
#include "CtlOutput.h"
#include "platform/MessageBus.h"
#include "profile/JsonFile.h"

namespace {

const char kServer[] = "Zentor Keyboard";
const char kRequestName[] = "Zentor_Control";
const char kReplyName[] = "Zentor_Control_Reply";
const char kEventName[] = "Zentor_Event";
// A change waits for the device to take it; a device that does not answer
// ends its transfer well within this.
constexpr int kReplyTimeMs = 15000;
constexpr int kConnectTimeMs = 1000;

enum ExitCode { kOk = 0, kFailed = 1, kUsage = 2 };

int Failed(const std::string& text) {
    std::fprintf(stderr, "zentor-ctl: %s\n", text.c_str());
    return kFailed;
}

// The answer to request id, or a null value when none came in time.
Json::Value AwaitReply(platform::BusConnection& connection, const std::string& id,
                       bool* unknownName) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kReplyTimeMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        platform::BusFrameKind kind;
        platform::BusMessage message;
        if (left <= 0 || !connection.Receive(&kind, &message, static_cast<int>(left))) {
            return {};
        }
        if (kind == platform::BusFrameKind::kAck && message.wParam != 1) {
            *unknownName = true;
            return {};
        }
        if (kind != platform::BusFrameKind::kPost || message.name != kReplyName) {
            continue;
        }
        Json::Value reply;
        const std::string text(message.data.begin(), message.data.end());
        if (profile::ParseJson(text, reply) == profile::JsonRead::kRead && reply.isObject() &&
            reply["id"] == id) {
            return reply;
        }
    }
}

// The program's news, one line each, for as long as it runs.
int PrintEvents(platform::BusConnection& connection) {
    platform::BusFrameKind kind;
    platform::BusMessage message;
    while (connection.Receive(&kind, &message, -1)) {
        if (kind == platform::BusFrameKind::kPost && message.name == kEventName) {
            const std::string line(message.data.begin(), message.data.end());
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        }
    }
    return Failed("Zentor Keyboard ended");
}

}  // namespace

int main(int argc, char** argv) {
    const ctl::Command command = ctl::ParseCommandLine(argc, argv);
    if (command.help) {
        std::fputs(ctl::UsageText(), stdout);
        return kOk;
    }
    if (!command.error.empty()) {
        std::fprintf(stderr, "zentor-ctl: %s\n", command.error.c_str());
        return kUsage;
    }
    platform::BusConnection connection;
    std::string problem;
    switch (connection.Connect(kServer, kConnectTimeMs, &problem)) {
        case platform::PostResult::kDelivered:
            break;
        case platform::PostResult::kRefused:
            return Failed(problem);
        default: {
            ctl::DirectDevices devices;
            return devices.Run(command);
        }
    }
    Json::Value request = command.request;
    const std::string id =
        std::to_string(::getpid()) + "-" +
        std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    request["id"] = id;
    const std::string text = ctl::JsonLine(request);
    platform::BusMessage message;
    message.name = kRequestName;
    message.data.assign(text.begin(), text.end());
    if (!connection.Send(message, kConnectTimeMs)) {
        return Failed("Zentor Keyboard did not take the request");
    }
    bool unknownName = false;
    const Json::Value reply = AwaitReply(connection, id, &unknownName);
    if (unknownName) {
        return Failed("this Zentor Keyboard does not take requests from zentor-ctl");
    }
    if (reply.isNull()) {
        return Failed("Zentor Keyboard did not answer");
    }
    if (!reply["ok"].asBool()) {
        std::fprintf(stderr, "zentor-ctl: %s\n", reply["error"].asString().c_str());
        return reply["bad_input"].asBool() ? kUsage : kFailed;
    }
    if (command.request["command"] == "watch") {
        return PrintEvents(connection);
    }
    const std::string out =
        command.json ? ctl::JsonLine(reply["result"]) + "\n"
                     : ctl::PlainText(command.request["command"].asString(), reply["result"]);
    std::fputs(out.c_str(), stdout);
    return kOk;
}
