// Writes to a device that may not take them: a gate stands for the device,
// letting each write return only when the test opens it.
#include "platform/hid/HidWriteThread.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "support/Watchdog.h"

namespace {

using namespace std::chrono_literals;
using platform::Event;
using platform::HidIoResult;
using platform::HidWriteThread;

// The device: writes block until let through; every report that started is
// recorded.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    int passes = 0;  // writes that may still return
    bool open = false;
    std::vector<uint8_t> started;  // first byte of each report whose write began

    int Write(const uint8_t* data, std::size_t length) {
        std::unique_lock<std::mutex> lock(mutex);
        started.push_back(data[0]);
        changed.notify_all();
        changed.wait(lock, [this] { return open || passes > 0; });
        if (!open) {
            --passes;
        }
        return static_cast<int>(length);
    }
    void Let(int writes) {
        std::lock_guard<std::mutex> lock(mutex);
        passes += writes;
        changed.notify_all();
    }
    void Open() {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        changed.notify_all();
    }
    void WaitStarted(std::size_t n) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return started.size() >= n; });
    }
    std::vector<uint8_t> Started() {
        std::lock_guard<std::mutex> lock(mutex);
        return started;
    }
};

HidWriteThread::WriteFunction Through(const std::shared_ptr<Gate>& gate) {
    return [gate](const uint8_t* data, std::size_t length) { return gate->Write(data, length); };
}

TEST(HidWriteThread, AWriteTheDeviceTakesReturnsItsLength) {
    testing_support::Watchdog watchdog(30s, "plain write");
    auto gate = std::make_shared<Gate>();
    gate->Open();
    HidWriteThread writer(Through(gate));
    Event stop(false);
    const uint8_t report[64] = {1};
    std::size_t written = 0;
    EXPECT_EQ(writer.Write(report, 64, written, 1000, stop), HidIoResult::kOk);
    EXPECT_EQ(written, 64u);
    EXPECT_EQ(writer.Write(report, 64, written, -1, stop), HidIoResult::kOk);
    EXPECT_EQ(gate->Started().size(), 2u);
}

TEST(HidWriteThread, AWedgedDeviceCostsTheCallerItsTimeOutAndNoLateReports) {
    testing_support::Watchdog watchdog(30s, "wedged device");
    auto gate = std::make_shared<Gate>();
    HidWriteThread writer(Through(gate));
    Event stop(false);
    const uint8_t first[64] = {1};
    const uint8_t second[64] = {2};
    std::size_t written = 0;
    EXPECT_EQ(writer.Write(first, 64, written, 50, stop), HidIoResult::kTimeout);
    EXPECT_EQ(written, 0u);
    // The first write still runs: the second never begins within its time,
    // and is not written once the device takes the first.
    EXPECT_EQ(writer.Write(second, 64, written, 50, stop), HidIoResult::kTimeout);
    gate->Let(1);
    const uint8_t third[64] = {3};
    gate->Let(1);
    EXPECT_EQ(writer.Write(third, 64, written, -1, stop), HidIoResult::kOk);
    EXPECT_EQ(gate->Started(), (std::vector<uint8_t>{1, 3}));
}

TEST(HidWriteThread, StopAndInterruptEndAWaitingWrite) {
    testing_support::Watchdog watchdog(30s, "stop and interrupt");
    for (bool interrupt : {false, true}) {
        SCOPED_TRACE(interrupt ? "interrupt" : "stop event");
        auto gate = std::make_shared<Gate>();
        HidWriteThread writer(Through(gate));
        Event stop(false);
        auto waiting = std::async(std::launch::async, [&] {
            const uint8_t report[64] = {1};
            std::size_t written = 0;
            return writer.Write(report, 64, written, -1, stop);
        });
        gate->WaitStarted(1);
        if (interrupt) {
            writer.Interrupt();
        } else {
            stop.Set();
        }
        EXPECT_EQ(waiting.get(), HidIoResult::kStopped);
        if (interrupt) {
            const uint8_t report[64] = {2};
            std::size_t written = 0;
            EXPECT_EQ(writer.Write(report, 64, written, 1000, stop), HidIoResult::kStopped);
        }
        gate->Open();
    }
}

// The owner goes while the device still holds a write: nothing waits for it,
// and what the write uses stays alive until it returns.
TEST(HidWriteThread, TheOwnerGoesWithoutWaitingForAWriteThatRuns) {
    testing_support::Watchdog watchdog(30s, "owner goes");
    auto gate = std::make_shared<Gate>();
    std::weak_ptr<Gate> watched = gate;
    {
        HidWriteThread writer(Through(gate));
        Event stop(false);
        const uint8_t report[64] = {1};
        std::size_t written = 0;
        EXPECT_EQ(writer.Write(report, 64, written, 20, stop), HidIoResult::kTimeout);
    }
    std::shared_ptr<Gate> device = gate;
    gate.reset();
    EXPECT_FALSE(watched.expired()) << "the running write keeps its device";
    device->Open();
    device.reset();
    while (!watched.expired()) {
        std::this_thread::sleep_for(1ms);
    }
}

}  // namespace
