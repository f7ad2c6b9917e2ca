// CControlRequests: what scripts ask of the running program through zentor-ctl.
// A request arrives on the message bus as the registered message
// "Zentor_Control" whose data block is a JSON object with an "id"; the answer
// is broadcast as "Zentor_Control_Reply" with the same "id", so the asking
// companion (still connected) picks it out. The requests are answered by a
// ControlDesk on the UI thread through the sessions of the connected devices
// and their pages, as the window's own controls would: a change is kept in
// the profile and shown in the window at once, a profile is switched,
// exported and imported through the page's profile selector.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/ControlDesk.h"
#include "app/ControlPlace.h"
#include "platform/BusFrame.h"

namespace DuiLib {
class CPaintManagerUI;
}
namespace pages {
class CVexmoorUSBDevice;
}
namespace ui {
class CDeviceProfileUI;
}

namespace app {

class CPageHost;
class SessionRegistry;

class CControlRequests : private IControlPlace {
public:
    // Sends an answer or an event to the companions (the bus's broadcast);
    // how many got it.
    using Replier = std::function<int(const platform::BusMessage&)>;
    using Scheduler = ControlDesk::Scheduler;
    static constexpr int kWatchPeriodMs = ControlDesk::kWatchPeriodMs;

    // Registers the request message; englishFile is the language file the
    // mode names are given in ("lan_en.xml" in the skin).
    CControlRequests(SessionRegistry& sessions, CPageHost& pages, DuiLib::CPaintManagerUI& pm,
                     Replier reply, Scheduler later = {},
                     const std::string& englishFile = "lan_en.xml");
    ~CControlRequests() override;

    // True when message is a request (answered now, or once the device took
    // the change); false for every other message.
    bool HandleBusMessage(const platform::BusMessage& message);

private:
    // IControlPlace: the session's page and its profile selector.
    bool Serves(const devices::DeviceSession& session) override;
    const profile::ProfileList* Profiles(devices::DeviceSession& session) override;
    std::string SelectProfile(devices::DeviceSession& session, int index) override;
    profile::ProfileResult ExportProfile(devices::DeviceSession& session,
                                         const std::string& file) override;
    profile::ProfileChange ImportProfile(devices::DeviceSession& session,
                                         const std::string& file) override;
    void Show(devices::DeviceSession& session) override;
    devices::DoneCallback Home(devices::DeviceSession& session, OutcomeCall call) override;

    pages::CVexmoorUSBDevice* PageOf(const devices::DeviceSession& session) const;
    ui::CDeviceProfileUI* SelectorOf(const devices::DeviceSession& session) const;
    void Send(const Json::Value& id, const ControlDesk::Answer& answer) const;

    CPageHost& m_pages;
    DuiLib::CPaintManagerUI& m_pm;
    Replier m_reply;
    std::unique_ptr<ControlDesk> m_desk;
};

}  // namespace app
