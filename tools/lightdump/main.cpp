// zentor-lightdump: prints the LED frames the lighting engine computes for a
// lighting mode, without a window or a device, and can draw the device
// picture lit frame by frame into a PNG strip.
//
//   zentor-lightdump --kind keyboard --mode 1 --multicolour --frames 20
//   zentor-lightdump --kind keyboard --mode 3 --frames 96 --png wave.png --strip 6
#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "DumpOptions.h"
#include "FrameDump.h"
#include "PictureStrip.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    lightdump::DumpOptions options;
    std::string error;
    if (!lightdump::ParseDumpOptions(args, &options, &error)) {
        std::fprintf(stderr, "zentor-lightdump: %s\n%s", error.c_str(), lightdump::DumpUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(lightdump::DumpUsage(), stdout);
        return 0;
    }
    if (lightdump::LedCountOf(options.kind) == 0) {
        std::fprintf(stderr, "zentor-lightdump: unknown device kind\n");
        return 2;
    }
    std::vector<lightdump::DumpedFrame> frames;
    if (!lightdump::ComputeFrames(options, &frames, &error)) {
        std::fprintf(stderr, "zentor-lightdump: %s\n", error.c_str());
        return 1;
    }
    for (const lightdump::DumpedFrame& frame : frames) {
        std::puts(lightdump::FrameLine(frame).c_str());
    }
    if (options.pngFile.empty()) {
        return 0;
    }
    // Nothing is shown: the picture is drawn off screen unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    auto app = std::make_unique<QApplication>(argc, argv);
    if (!lightdump::DrawPictureStrip(options, frames, &error)) {
        std::fprintf(stderr, "zentor-lightdump: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
