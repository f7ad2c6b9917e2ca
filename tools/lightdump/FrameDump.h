// Runs the lighting engine for a mode without a window or a device, on a
// clock of its own (one pass a millisecond), and keeps the frames it computes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DumpOptions.h"
#include "devices/DeviceTypes.h"

namespace lightdump {

struct DumpedFrame {
    uint64_t number = 0;
    // Milliseconds since the engine started.
    uint64_t timeMs = 0;
    std::vector<devices::LedColor> leds;
};

// The number of LEDs of a device kind's page (0 for an unknown kind).
int LedCountOf(int kind);

// Computes options.frames frames: a frame is the frame after a pass in which
// the mode's generator ran (every pass for the effect sequence). False with a
// message when the effect file cannot be read.
bool ComputeFrames(const DumpOptions& options, std::vector<DumpedFrame>* frames,
                   std::string* error);

// "frame N at T ms:" and RRGGBBAA of every LED.
std::string FrameLine(const DumpedFrame& frame);

}  // namespace lightdump
