// IControlPlace: where the requests of scripts (ControlDesk) find what a
// session alone does not hold: the device's profile list, how a change is
// shown, and the thread the requests run on. In the program it is the main
// window (the device's page and its profile selector, CControlRequests);
// without the program it is zentor-ctl's own sessions.
#pragma once

#include <functional>
#include <string>

#include "devices/TransferQueue.h"
#include "profile/ProfileList.h"

namespace devices {
class DeviceSession;
}

namespace app {

class IControlPlace {
public:
    using OutcomeCall = std::function<void(const devices::CommandOutcome&)>;

    virtual ~IControlPlace() = default;

    // Whether requests may reach the session (in the window: it has its page).
    virtual bool Serves(const devices::DeviceSession& session) = 0;
    // The session's profiles; nullptr when it has none.
    virtual const profile::ProfileList* Profiles(devices::DeviceSession& session) = 0;
    // Makes profile index the selected one, shown where profiles are shown;
    // the identifier of the profile the session is to take, empty when none.
    virtual std::string SelectProfile(devices::DeviceSession& session, int index) = 0;
    // The selected profile into the file, and a profile from a file added to
    // the list (not selected), as the export and import buttons do.
    virtual profile::ProfileResult ExportProfile(devices::DeviceSession& session,
                                                 const std::string& file) = 0;
    virtual profile::ProfileChange ImportProfile(devices::DeviceSession& session,
                                                 const std::string& file) = 0;
    // A change of the session's settings is shown.
    virtual void Show(devices::DeviceSession& session) = 0;
    // A device operation's outcome, brought to the requests' thread.
    virtual devices::DoneCallback Home(devices::DeviceSession& session, OutcomeCall call) = 0;
};

}  // namespace app
