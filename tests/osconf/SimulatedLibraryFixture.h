// The built library on the simulated headset, reset, initialised and with its
// devices listed: A the headset's playback device (class 0, index 1), O the
// other playback device (class 0, index 0), B the capture device (class 1).
#pragma once

#include <gtest/gtest.h>

#include "OsConfLibrary.h"
#include "support/TempFolder.h"

namespace osconf_test {

class SimulatedLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(lib.Problem(), "");
        ASSERT_EQ(lib.Sim("reset"), "ok");
        ASSERT_EQ(lib.init(), kConfSuccess);
        ASSERT_EQ(lib.createDeviceList(), kConfSuccess);
        O = lib.Device(0, 0);
        A = lib.Device(0, 1);
        B = lib.Device(1, 0);
    }
    void TearDown() override {
        if (lib.unInit != nullptr) {
            lib.unInit();
        }
    }

    testing_support::ScopedEnv m_backend{"ZENTOR_OSCONF", "simulated"};
    OsConfLibrary lib;
    ConfCalls calls = lib.Calls();
    ConfDevice O{}, A{}, B{};
};

}  // namespace osconf_test
