// The state a device session keeps for its lighting, in small records: the
// LED frame, the lighting engine and what its worker knows of the frames,
// and the name lists the editors show.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "devices/DeviceTypes.h"
#include "devices/LightEngine.h"
#include "platform/Event.h"
#include "platform/WorkerThread.h"

namespace devices {

// After a send that failed, streaming to the device pauses for a while, so
// that a device that stopped answering is not flooded; nobody waits for it.
// The lighting worker and the transfer thread both send, so the pause is
// atomic.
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

// The LED frame and the lighting that makes it. Under `lock`: the LEDs, the
// engine, the lighting the engine runs and the generation, which grows
// whenever the frame changes. The device and the picture each note the last
// generation they were given.
struct SessionLighting {
    std::mutex lock;
    std::vector<LedColor> leds;
    LightEngine engine;
    profile::LightInfo running{};
    profile::AudioLightInfo audio{};
    uint64_t generation = 1;
    uint64_t streamed = 0;
    uint64_t streamedAtMs = 0;
    // The frame as the worker streams it.
    std::array<uint8_t, 512> streamBuffer{};
    // One sender at a time: the worker, or the transfer thread while none runs.
    std::mutex streamLock;
    SendBackoff backoff;
    std::atomic<int> streaming{1};
    std::atomic<int> windowActive{1};
    std::atomic<bool> sync{false};
    // While set, another program gives the frame LED by LED.
    std::atomic<bool> hostFrame{false};
    // Wakes the worker before its time: a new setting, input or frame.
    platform::Event wake{false, false};
    std::atomic<bool> stopping{false};
    // Whether the picture is on screen; only then the observer is told of
    // new frames, and at most one such call waits to be taken at a time.
    std::atomic<bool> pictureShown{true};
    std::atomic<bool> frameTold{false};
    uint64_t toldGeneration = 0;
    uint64_t toldAtMs = 0;
    // How often the worker woke, for the benchmarks.
    std::atomic<uint64_t> wakeUps{0};
    platform::WorkerThread worker;
};

// A colour component as the device gets it: scaled by the LED's intensity,
// except in a frame another program gives, whose colours are final.
inline uint8_t StreamedComponent(uint8_t value, uint8_t intensity, bool hostFrame) {
    return static_cast<uint8_t>(hostFrame ? value : value * intensity >> 8);
}

// What the lighting engine and its worker did so far: frames computed, the
// frame's generation, wake-ups of the worker; and whether the picture is in view.
struct LightCounters {
    uint64_t frames = 0;
    uint64_t generation = 0;
    uint64_t wakeUps = 0;
    bool pictureShown = false;
};

// The names the device's editors list.
struct SessionNames {
    std::vector<std::string> macros;
    std::vector<std::string> lightModes;
    std::vector<bool> lightModeVisible;
    std::vector<int> deviceModeCodes;
    std::vector<std::string> areaLights;
    std::vector<std::string> userPresets;
};

}  // namespace devices
