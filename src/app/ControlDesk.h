// ControlDesk: what scripts ask of the devices through zentor-ctl, answered
// from the sessions of the connected devices. A request is a JSON object
// with "command", "device" and the command's values; the answer is ok with a
// result, or an error in one line. The desk runs on one thread (the program's
// UI thread, or zentor-ctl's own), as the window's controls would: a change
// is kept in the profile, shown where the place shows it, and answered once
// the device took it. Every field is checked first; a request that names an
// unknown device, a value out of range or a mode the device lacks is
// answered with an error and changes nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include <json/value.h>

#include "app/ControlPlace.h"
#include "platform/BusFrame.h"

namespace devices {
class DeviceSession;
}

namespace app {

class SessionRegistry;

constexpr char kControlMessage[] = "Zentor_Control";
constexpr char kControlReplyMessage[] = "Zentor_Control_Reply";
constexpr char kControlEventMessage[] = "Zentor_Event";

// The name a device kind has in requests ("keyboard", "mouse", "pad",
// "headset"), and the kind of a name (0 when none).
const char* ControlNameOfKind(int kind);
int ControlKindOfName(const std::string& name);

class ControlDesk {
public:
    // An answer: ok with result, or an error; badInput says the request
    // itself was wrong (the tool's usage exit code).
    struct Answer {
        bool ok = true;
        bool badInput = false;
        std::string error;
        Json::Value result;
    };
    using Done = std::function<void(const Answer&)>;
    // Sends an event to the watchers; how many got it.
    using EventSink = std::function<int(const platform::BusMessage&)>;
    // Runs a call on this thread after a delay.
    using Scheduler = std::function<void(int ms, std::function<void()> call)>;
    using Names = std::unordered_map<std::string, std::string>;
    // How often the devices are looked at while a companion watches.
    static constexpr int kWatchPeriodMs = 500;

    // english: the English texts of the language keys the mode names are.
    ControlDesk(SessionRegistry& sessions, IControlPlace& place, Names english,
                EventSink events = {}, Scheduler later = {});
    ~ControlDesk();
    ControlDesk(const ControlDesk&) = delete;
    ControlDesk& operator=(const ControlDesk&) = delete;

    // Answers request through done, now or once the device took the change.
    void Run(const Json::Value& request, const Done& done);

    static Answer Fail(const std::string& error, bool badInput);
    // Whether two names are the same without regard to letter case.
    static bool SameName(const std::string& a, const std::string& b);

private:
    Answer List() const;
    // The connected session named by the request's "device"; nullptr with
    // the error in *answer.
    devices::DeviceSession* FindDevice(const Json::Value& request, Answer* answer) const;
    // The profiles (ControlProfileRequests.cpp).
    Answer Profiles(devices::DeviceSession& session) const;
    void SetProfile(devices::DeviceSession& session, const Json::Value& request, const Done& done);
    Answer ExportProfile(devices::DeviceSession& session, const Json::Value& request);
    Answer ImportProfile(devices::DeviceSession& session, const Json::Value& request);
    Answer LightingOf(devices::DeviceSession& session) const;
    void SetLighting(devices::DeviceSession& session, const Json::Value& request, const Done& done);
    // The mode the request names (English name or list index), among the
    // modes the device lists; -1 with the error in *answer.
    int ModeOf(const devices::DeviceSession& session, const Json::Value& mode,
               Answer* answer) const;
    std::string ModeName(const std::string& key) const;
    // The end of every change: the profile saved, the place showing it, the
    // device written; done gets result() once the device took it.
    void Finish(devices::DeviceSession& session, const Done& done, std::function<Answer()> result);

    // The mouse's DPI stages and the report rates (ControlSettingsRequests.cpp).
    Answer DpiOf(devices::DeviceSession& session) const;
    void SetDpi(devices::DeviceSession& session, const Json::Value& request, const Done& done);
    void SelectDpiStage(devices::DeviceSession& session, const Json::Value& request,
                        const Done& done);
    void SetRate(devices::DeviceSession& session, const Json::Value& request, const Done& done);

    // "watch": the devices' news as "Zentor_Event" messages, one JSON object
    // each, while any companion is connected (ControlWatch.cpp).
    void StartWatch();
    void Watch();
    Json::Value Snapshot() const;

    SessionRegistry& m_sessions;
    IControlPlace& m_place;
    Names m_english;
    EventSink m_events;
    Scheduler m_later;
    bool m_watching = false;
    Json::Value m_lastSnapshot;
    // Calls scheduled before the end find it here and do nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace app
