// A device link on a simulated keyboard, opened as the main window opens it,
// for the link's tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

#include "device/DeviceLink.h"
#include "firmware/SimBackend.h"

namespace device_test {

using Packet = std::vector<uint8_t>;

inline std::vector<uint8_t> Pattern(std::size_t n, uint8_t seed) {
    std::vector<uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) {
        bytes[i] = static_cast<uint8_t>(seed + i * 7);
    }
    return bytes;
}

class SimulatedLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_backend = std::make_shared<sim::SimBackend>();
        platform::InstallHidBackend(m_backend);
        m_keyboard = m_backend->AddDevice(sim::SimKind::kKeyboard);
    }
    void TearDown() override { platform::InstallHidBackend(nullptr); }

    // Plugs the keyboard on a path and opens the matching slot of the link.
    int Connect(sim::SimPath path, int mode) {
        int port = m_backend->Plug(m_keyboard, path);
        Reopen(port, mode);
        return port;
    }

    void Reopen(int port, int mode) {
        device::HidInterface& slot =
            mode == device::LINK_MODE_24G ? m_link.WirelessInterface() : m_link.WiredInterface();
        std::lock_guard<std::recursive_mutex> lock(m_link.IoLock());
        ASSERT_TRUE(slot.Open(m_backend->PathOf(port, 0xFF1C, 0x92), true, true, true, false));
        m_link.SetOpen(true);
        m_link.SetMode(mode);
    }

    // The requests the device received since the last call.
    std::vector<Packet> Sent() {
        std::vector<Packet> sent(m_keyboard->Requests().begin(), m_keyboard->Requests().end());
        m_keyboard->ClearRequests();
        return sent;
    }

    std::shared_ptr<sim::SimBackend> m_backend;
    std::shared_ptr<sim::FirmwareModel> m_keyboard;
    device::DeviceLink m_link;
};

}  // namespace device_test
