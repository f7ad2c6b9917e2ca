// CControlRequests: what scripts ask of the running program through zentor-ctl.
// A request arrives on the message bus as the registered message
// "Zentor_Control" whose data block is a JSON object with an "id"; the answer
// is broadcast as "Zentor_Control_Reply" with the same "id", so the asking
// companion (still connected) picks it out. Requests run on the UI thread
// through the sessions of the connected devices and their pages, as the
// window's own controls would: a change is kept in the profile and shown in
// the window at once. Every field is checked first; a request that names an
// unknown device, a value out of range or a mode the device lacks is answered
// with an error and changes nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include <json/value.h>

#include "platform/BusFrame.h"

namespace DuiLib {
class CPaintManagerUI;
}
namespace devices {
class DeviceSession;
}
namespace pages {
class CVexmoorUSBDevice;
}

namespace app {

class CPageHost;
class SessionRegistry;

constexpr char kControlMessage[] = "Zentor_Control";
constexpr char kControlReplyMessage[] = "Zentor_Control_Reply";
constexpr char kControlEventMessage[] = "Zentor_Event";

class CControlRequests {
public:
    // Sends an answer or an event to the companions (the bus's broadcast);
    // how many got it.
    using Replier = std::function<int(const platform::BusMessage&)>;
    // Runs a call on this thread after a delay (the UI loop's timer).
    using Scheduler = std::function<void(int ms, std::function<void()> call)>;
    // How often the devices are looked at while a companion watches.
    static constexpr int kWatchPeriodMs = 500;

    // Registers the request message; englishFile is the language file the
    // mode names are given in ("lan_en.xml" in the skin).
    CControlRequests(SessionRegistry& sessions, CPageHost& pages, DuiLib::CPaintManagerUI& pm,
                     Replier reply, Scheduler later = {},
                     const std::string& englishFile = "lan_en.xml");
    ~CControlRequests();

    // True when message is a request (answered now, or once the device took
    // the change); false for every other message.
    bool HandleBusMessage(const platform::BusMessage& message);

private:
    // An answer: ok with result, or an error; badInput says the request
    // itself was wrong (the tool's usage exit code).
    struct Answer {
        bool ok = true;
        bool badInput = false;
        std::string error;
        Json::Value result;
    };
    using Done = std::function<void(const Answer&)>;
    static Answer Fail(const std::string& error, bool badInput);

    void Run(const Json::Value& request, const Done& done);
    Answer List() const;
    // The connected session named by the request's "device"; nullptr with
    // the error in *answer.
    devices::DeviceSession* FindDevice(const Json::Value& request, Answer* answer) const;
    pages::CVexmoorUSBDevice* PageOf(const devices::DeviceSession& session) const;
    Answer Profiles(devices::DeviceSession& session) const;
    void SetProfile(devices::DeviceSession& session, const Json::Value& request, const Done& done);
    Answer LightingOf(devices::DeviceSession& session) const;
    void SetLighting(devices::DeviceSession& session, const Json::Value& request, const Done& done);
    // The mode the request names (English name or list index), among the
    // modes the device lists; -1 with the error in *answer.
    int ModeOf(const devices::DeviceSession& session, const Json::Value& mode,
               Answer* answer) const;
    std::string ModeName(const std::string& key) const;
    void Send(const Json::Value& id, const Answer& answer) const;
    // The end of every change: the profile saved, the page showing it, the
    // device written; done gets result() once the device took it.
    void Finish(devices::DeviceSession& session, const Done& done, std::function<Answer()> result);

    // The mouse's DPI stages and the report rates (ControlSettingsRequests.cpp).
    Answer DpiOf(devices::DeviceSession& session) const;
    void SetDpi(devices::DeviceSession& session, const Json::Value& request, const Done& done);
    void SelectDpiStage(devices::DeviceSession& session, const Json::Value& request,
                        const Done& done);
    void SetRate(devices::DeviceSession& session, const Json::Value& request, const Done& done);

    // "watch": the devices' news as "Zentor_Event" broadcasts, one JSON
    // object each, while any companion is connected (ControlWatch.cpp).
    void StartWatch();
    void Watch();
    Json::Value Snapshot() const;

    SessionRegistry& m_sessions;
    Scheduler m_later;
    bool m_watching = false;
    Json::Value m_lastSnapshot;
    // Calls scheduled before the end find it here and do nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    CPageHost& m_pages;
    DuiLib::CPaintManagerUI& m_pm;
    Replier m_reply;
    std::unordered_map<std::string, std::string> m_english;
};

}  // namespace app
