// How the server for other lighting programs shows a device: a controller
// of its type, with the mode "Direct" (colours given LED by LED) first and
// the device's own listed modes after it, one zone (the keyboard's a matrix
// of its keys, named as on an English QWERTY keyboard), and the LEDs the
// device streams. Also the way back: a client's LED colours as the session's
// frame, and a client's mode as the device's lighting.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "app/SdkProtocol.h"
#include "devices/DeviceSession.h"

namespace app {

// The English texts of the language keys ("lan_en.xml").
using EnglishTexts = std::unordered_map<std::string, std::string>;

// The controller's mode 0.
constexpr int kSdkDirectMode = 0;

struct SdkDevice {
    sdk::Controller controller;
    // Controller mode k >= 1 is the device's mode ownModes[k - 1].
    std::vector<int> ownModes;
};

// The session as a controller, its colours the frame's now; activeMode is
// the controller mode the device runs (see SdkModeOf).
SdkDevice DescribeDevice(devices::DeviceSession& session, const EnglishTexts& english);

// The controller mode of the device's mode (Direct when it is not listed).
int SdkModeOf(const SdkDevice& device, int ownMode);

// The session's frame with the controller's LED colours laid on it.
std::vector<devices::LedColor> FrameOfColours(devices::DeviceSession& session,
                                              const std::vector<uint32_t>& colours);

// The device's lighting base changed to the controller's own mode k as the
// client gave it: speed, brightness, direction and colour where the mode
// has them (brightness from protocol 3 on), each kept within the device's
// levels.
profile::LightInfo LightingOfMode(const SdkDevice& device, int k, const sdk::Mode& mode,
                                  uint32_t version, profile::LightInfo base);

}  // namespace app
