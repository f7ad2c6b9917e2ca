// zentor-ctl without the running program: it opens the devices itself. It
// takes the program's single-instance lock first, so that the program does
// not start and open the same devices meanwhile (and it does not open them
// while the program starts); finds the devices with the program's discovery
// and makes their sessions as the program does; reads them (at most
// kContactMs); answers the request through the program's ControlDesk, with
// the profiles kept where the program keeps them; and ends, its sessions'
// threads stopped.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "CallQueue.h"
#include "CtlCommand.h"
#include "app/ControlPlace.h"
#include "app/DeviceDiscovery.h"
#include "app/SessionRegistry.h"
#include "app/SimulatedDevices.h"
#include "platform/InstanceLock.h"

namespace ctl {

class DirectDevices : private app::IDiscoverySink, private app::IControlPlace {
public:
    // How long the devices are given to answer their first contact.
    static constexpr int kContactMs = 1500;
    // The environment variable with simulator commands applied before the
    // devices are looked for ("latency mouse 5000; reachable keyboard 0"),
    // for tests with --simulate.
    static constexpr const char* kSimCommandsVariable = "ZENTOR_CTL_SIM_COMMANDS";

    DirectDevices();
    ~DirectDevices() override;
    DirectDevices(const DirectDevices&) = delete;
    DirectDevices& operator=(const DirectDevices&) = delete;

    // Runs command on the devices; the exit code (0 done, 1 failed, 2 bad
    // input), with what to say on stdout and stderr printed.
    int Run(const Command& command);

private:
    // Takes the lock and the devices; false with the reason in *problem
    // (and *badInput set when the simulated devices named are wrong).
    bool Open(const std::string& simulate, std::string* problem, bool* badInput);
    void ContactDevices();
    devices::DeviceSession* SessionOfEntry(std::size_t entry);

    // IDiscoverySink: the discovery pass runs on this thread.
    void OnDeviceFound(std::size_t index) override;
    void OnDeviceLost(std::size_t) override {}
    void OnFirstScanDone() override {}

    // IControlPlace: the sessions' own profile lists.
    bool Serves(const devices::DeviceSession& session) override;
    const profile::ProfileList* Profiles(devices::DeviceSession& session) override;
    std::string SelectProfile(devices::DeviceSession& session, int index) override;
    profile::ProfileResult ExportProfile(devices::DeviceSession& session,
                                         const std::string& file) override;
    profile::ProfileChange ImportProfile(devices::DeviceSession& session,
                                         const std::string& file) override;
    void Show(devices::DeviceSession&) override {}
    devices::DoneCallback Home(devices::DeviceSession& session, OutcomeCall call) override;

    platform::InstanceLock m_lock;
    app::SimulatedDevices m_simulated;
    std::unique_ptr<app::DeviceDiscovery> m_discovery;
    CallQueue m_calls;
    app::SessionRegistry m_sessions;
    std::map<const devices::DeviceSession*, std::unique_ptr<profile::ProfileList>> m_profiles;
    // The devices that did not answer their first contact in time.
    std::set<std::string> m_silent;
};

}  // namespace ctl
