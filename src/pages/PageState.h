// The state a device page keeps for its lighting and its workers, in small
// records: the LED frame and what the last push did with it, the lighting
// engine and what its worker knows of the frames, the name lists the editors
// show, and the lighting worker.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devices/LightEngine.h"
#include "pages/PageTypes.h"
#include "platform/Event.h"
#include "platform/WorkerThread.h"
#include "uilib/WindowChannel.h"

namespace pages {

// After a send that failed, streaming to the device pauses for a while, so
// that a device that stopped answering is not flooded; nobody waits for it.
// The lighting worker and the UI thread both send, so the pause is atomic.
struct SendBackoff {
    static constexpr std::chrono::milliseconds kPause{200};
    std::atomic<int64_t> resumeAt{0};

    static int64_t Now() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    bool Paused() const { return Now() < resumeAt.load(); }
    // Notes a send's result: a failure starts a pause.
    void Note(int result) {
        if (result != 1) {
            resumeAt = Now() + kPause.count();
        }
    }
};

// The LED frame: the lighting worker writes `leds` and the UI thread reads
// them, both under `lock`. The rest belongs to the UI thread's push.
struct PageFrame {
    std::mutex lock;
    std::vector<LedColor> leds;
    // The frame as the UI thread streams it: three bytes an LED, scaled by
    // its alpha.
    std::array<uint8_t, 512> pushBuffer{};
    // The frame of the previous push, to tell whether anything changed.
    std::array<LedColor, kMaxLedCount + 1> pushed{};
    // The last push found the frame and the picture's lights as they were.
    bool still = false;
    SendBackoff backoff;
    std::atomic<int> streaming{1};
    std::atomic<int> windowActive{1};
};

// The page's lighting engine and what its worker knows of the frames. Under
// the frame lock: the engine, and the generation, which grows whenever the
// frame changes. The device and the picture each note the last generation
// they were given.
struct PageLighting {
    devices::LightEngine engine;
    uint64_t generation = 1;
    uint64_t streamed = 0;
    uint64_t streamedAtMs = 0;
    // The frame as the worker streams it.
    std::array<uint8_t, 512> streamBuffer{};
    // One sender at a time: the worker, or the UI thread while none runs.
    std::mutex streamLock;
    // Wakes the worker before its time: a new setting, input or frame.
    platform::Event wake{false, false};
    std::atomic<bool> stopping{false};
    // Whether the picture is on screen; only then the UI thread is told of
    // new frames, and at most one such message waits at a time.
    std::atomic<bool> pictureShown{true};
    std::atomic<bool> framePosted{false};
    uint64_t postedGeneration = 0;
    uint64_t postedAtMs = 0;
    // How often the worker woke, for the benchmarks.
    std::atomic<uint64_t> wakeUps{0};
};

// What the lighting engine and its worker did so far: frames computed, the
// frame's generation, wake-ups of the worker; and whether the picture is in view.
struct LightCounters {
    uint64_t frames = 0;
    uint64_t generation = 0;
    uint64_t wakeUps = 0;
    bool pictureShown = false;
};

// The names the page's editors list.
struct PageNames {
    std::vector<std::string> macros;
    std::vector<std::string> lightModes;
    std::vector<bool> lightModeVisible;
    std::vector<int> deviceModeCodes;
    std::vector<std::string> areaLights;
    std::vector<std::string> userPresets;
};

// The page's lighting worker and the channel the page's workers reach the UI
// thread through.
struct PageWorkers {
    platform::WorkerThread light;
    std::shared_ptr<DuiLib::CWindowChannel> channel = std::make_shared<DuiLib::CWindowChannel>();
};

}  // namespace pages
