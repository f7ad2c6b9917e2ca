// A session against simulated devices, set up as the page host sets one up,
// with the profile data in a folder of the test: plugs the device in and
// opens the session's link on it, and reads back what the device was sent.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "devices/DeviceSession.h"
#include "firmware/SimBackend.h"
#include "support/SimLink.h"
#include "support/TempFolder.h"

namespace simsession {

// Waits (a generous while at most) until done() holds; its last answer.
inline bool WaitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

// The command bytes of the requests a device got, in order.
inline std::vector<uint8_t> Commands(const sim::FirmwareModel& device) {
    std::vector<uint8_t> commands;
    for (const auto& request : device.Requests()) {
        commands.push_back(request[3]);
    }
    return commands;
}

inline int Count(const sim::FirmwareModel& device, uint8_t command) {
    const std::vector<uint8_t> commands = Commands(device);
    return static_cast<int>(std::count(commands.begin(), commands.end(), command));
}

class SimSessionTest : public ::testing::Test {
public:
    void SetUp() override {
        m_backend = std::make_shared<sim::SimBackend>();
        platform::InstallHidBackend(m_backend);
    }
    // The session's threads end before the simulator goes.
    void TearDown() override {
        m_sessions.clear();
        platform::InstallHidBackend(nullptr);
    }

    // A session of class Session with the device folder and model of the
    // page table, and a frame of leds LEDs.
    template <class Session, class... Args>
    Session& Make(const char* folder, int modelIndex, int leds, Args&&... args) {
        auto session = std::make_unique<Session>(std::forward<Args>(args)...);
        session->SetDataRoots(std::filesystem::path(ZENTOR_SOURCE_DIR) / "DefaultData",
                              m_user.Path());
        session->SetDeviceFolderName(folder);
        session->SetModelIndex(modelIndex);
        session->SetLedCount(leds);
        Session& made = *session;
        m_sessions.push_back(std::move(session));
        return made;
    }

    // Plugs device in on path and opens session's link on it; the port.
    int Connect(devices::DeviceSession& session, const std::shared_ptr<sim::FirmwareModel>& device,
                sim::SimPath path = sim::SimPath::kCable) {
        const int port = m_backend->Plug(device, path);
        EXPECT_TRUE(testing_support::OpenSimLink(session.Link(), *m_backend, port, path));
        return port;
    }

    std::shared_ptr<sim::SimBackend> m_backend;
    testing_support::TempFolder m_user;
    std::vector<std::unique_ptr<devices::DeviceSession>> m_sessions;
};

}  // namespace simsession
