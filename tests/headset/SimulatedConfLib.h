// The simulated headset of the audio library the program loads: its control
// ("reset", "fault ...", "get ...", "log"), reached through the same library
// file the binding loads.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/SharedLibrary.h"

namespace headsettest {

inline std::filesystem::path LibraryFile() {
    return platform::SdkPlatformFolder() / "libosConfLib.so";
}

// Sends one command to the simulated headset; its reply.
inline std::string SimCommand(const std::string& command) {
    static platform::SharedLibrary library;
    using Command = int32_t (*)(const char*, char*, uint32_t);
    if (!library.Open(LibraryFile())) {
        ADD_FAILURE() << library.Error();
        return {};
    }
    auto send = reinterpret_cast<Command>(library.Symbol("ConfSimCommand"));
    if (send == nullptr) {
        ADD_FAILURE() << "no ConfSimCommand";
        return {};
    }
    char reply[8192] = {};
    send(command.c_str(), reply, sizeof reply);
    return reply;
}

// The simulated headset chosen and put back in its first state.
inline void ResetSimulatedHeadset() {
    platform::SetLibraryEnvironment("ZENTOR_OSCONF", "simulated");
    EXPECT_EQ(SimCommand("reset"), "ok");
}

}  // namespace headsettest
