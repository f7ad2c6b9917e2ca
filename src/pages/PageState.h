// The state a device page keeps for its lighting and its workers, in small
// records: the LED frame and what the last push did with it, the effect
// generators' counters and key state, the name lists the editors show, and
// the lighting worker.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pages/PageTypes.h"
#include "platform/WorkerThread.h"
#include "uilib/WindowChannel.h"

namespace pages {

// After a send that failed, streaming to the device pauses for a while, so
// that a device that stopped answering is not flooded; the UI thread goes on
// without waiting.
struct SendBackoff {
    static constexpr std::chrono::milliseconds kPause{200};
    std::chrono::steady_clock::time_point resumeAt{};

    bool Paused() const { return std::chrono::steady_clock::now() < resumeAt; }
    // Notes a send's result: a failure starts a pause.
    void Note(int result) {
        if (result != 1) {
            resumeAt = std::chrono::steady_clock::now() + kPause;
        }
    }
};

// The LED frame: the lighting worker writes `leds` and the UI thread reads
// them, both under `lock`. The rest belongs to the UI thread's push.
struct PageFrame {
    std::mutex lock;
    std::vector<LedColor> leds;
    // The frame as streamed: three bytes an LED, scaled by its alpha.
    std::array<uint8_t, 512> pushBuffer{};
    // The frame of the previous push, to tell whether anything changed.
    std::array<LedColor, kMaxLedCount + 1> pushed{};
    // The last push found the frame and the picture's lights as they were.
    bool still = false;
    SendBackoff backoff;
    int streaming = 1;
    int windowActive = 1;
};

// What the effect generators keep between steps.
struct EffectState {
    uint8_t step = 0;
    uint8_t colour = 0;
    uint8_t spare = 0;
    uint8_t blinkPhase = 0;
    uint64_t lastBlink = 0;
    // Per key: the reactive effects' intensity and colour.
    std::array<uint8_t, kMaxLedCount + 1> keyIntensity{};
    std::array<uint8_t, kMaxLedCount + 1> keyColourIndex{};
    std::array<uint8_t, 23> ring{};
    // The user's effect sequence and the per-LED region overlay, each under
    // its own lock.
    std::mutex sequenceLock;
    std::vector<std::array<uint8_t, 20>> musicSequence;
    int musicStepCount = 0;
    int musicStep = 0;
    std::mutex regionLock;
    std::vector<std::array<uint8_t, 14>> regions;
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
