// The session registry read by a worker while the UI thread adds sessions,
// as the lighting in step walks it while discovery finds devices. Without the
// registry's lock the walk reads a list that is being moved (the sanitizer
// build reports it).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/SessionRegistry.h"
#include "devices/DeviceTypes.h"

namespace {

TEST(SessionRegistryTest, AWorkerWalksCopiesOfTheListWhileSessionsAreAdded) {
    constexpr int kSessions = 64;
    const int kinds[] = {devices::kDeviceKeyboard, devices::kDeviceMouse, devices::kDeviceMousePad};
    app::SessionRegistry registry;
    std::atomic<bool> done{false};
    std::atomic<int> walks{0};
    std::thread walker([&] {
        while (!done.load()) {
            int seen = 0;
            for (devices::DeviceSession* session : registry.Snapshot()) {
                seen += session->Kind() > 0 ? 1 : 0;
            }
            registry.ForEach([&seen](devices::DeviceSession& s) { seen += s.Kind() > 0 ? 1 : 0; });
            EXPECT_LE(seen, 2 * kSessions);
            ++walks;
        }
    });
    // The walks run while the sessions are added, however the threads are
    // scheduled on a loaded machine.
    while (walks.load() == 0) {
        std::this_thread::yield();
    }
    for (int i = 0; i < kSessions; ++i) {
        registry.Add(devices::DeviceSession::Create(kinds[i % 3]));
        std::this_thread::yield();
    }
    done = true;
    walker.join();
    EXPECT_EQ(registry.Count(), kSessions);
    EXPECT_EQ(static_cast<int>(registry.Snapshot().size()), kSessions);
}

}  // namespace
