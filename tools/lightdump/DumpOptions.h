// The command line of zentor-lightdump: the device kind, the lighting mode
// and its settings, the inputs the mode reacts to, how many frames to print
// and where to draw the picture strip.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "profile/ProfileRecords.h"

namespace lightdump {

struct DumpOptions {
    bool help = false;
    int kind = 1;  // pages::DeviceKind
    profile::LightInfo light;
    profile::AudioLightInfo audio;
    int frames = 0;
    uint32_t seed = 1;
    // Band levels fed before every frame (repeated over the 25 bands), the
    // audio group values, a key held for the first ten frames.
    std::vector<int> levels;
    std::vector<int> groups;
    int press = -1;
    // A user effect file (".light") whose steps the sequence modes play.
    std::string effectFile;
    // The picture strip: the file, how many of the frames it shows, its scale.
    std::string pngFile;
    int stripFrames = 0;
    double scale = 0.5;
    std::string skinFolder;
};

// Fills *options from the arguments (without the program name). False with a
// message in *error for an unknown option, a bad value or a missing --mode or
// --frames.
bool ParseDumpOptions(const std::vector<std::string>& args, DumpOptions* options,
                      std::string* error);

const char* DumpUsage();

}  // namespace lightdump
