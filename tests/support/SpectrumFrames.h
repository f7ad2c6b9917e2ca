// Reading the spectrum effect back from frames a simulated device received:
// which positions of the colour wheel a frame shows, and how many steps two
// devices are apart. The lighting-in-step tests and benchmark share them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "devices/LightTables.h"

namespace testing_support {

constexpr int kWheelSize = 192;

// The spectrum positions whose colour at full brightness the first lit LED
// of a streamed frame shows (neighbouring positions may share a colour).
inline std::vector<int> SpectrumPositions(const std::vector<uint8_t>& frame) {
    for (std::size_t i = 0; i + 2 < frame.size(); i += 3) {
        if (frame[i] == 0 && frame[i + 1] == 0 && frame[i + 2] == 0) {
            continue;
        }
        std::vector<int> found;
        for (int p = 0; p < kWheelSize; ++p) {
            const devices::LedColor w = devices::Wheel(static_cast<uint8_t>(p));
            if ((w.R * 255 >> 8) == frame[i] && (w.G * 255 >> 8) == frame[i + 1] &&
                (w.B * 255 >> 8) == frame[i + 2]) {
                found.push_back(p);
            }
        }
        return found;
    }
    return {};
}

// How many steps apart two devices are (round the wheel); -1 when either
// shows no spectrum colour.
inline int StepsApart(const std::vector<int>& a, const std::vector<int>& b) {
    int best = -1;
    for (int x : a) {
        for (int y : b) {
            const int d = std::abs(x - y);
            const int apart = std::min(d, kWheelSize - d);
            best = best < 0 ? apart : std::min(best, apart);
        }
    }
    return best;
}

}  // namespace testing_support
