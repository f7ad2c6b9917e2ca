/*
 * Computes the LED frames of one lighting mode and formats them as text lines. ComputeFrames
 * builds a LightEngine for the kind and optionally loads a user effect sequence and custom colour
 * group. It then steps a simulated millisecond clock until the engine reports each new frame,
 * copying the LED buffer each time. Inputs are fed by FeedInputs before every frame. FrameLine
 * turns each captured frame into one line of hex colours.
 */
#include "FrameDump.h"

#include <cstdio>

#include "device/DeviceTables.h"
#include "devices/LightEngine.h"
#include "profile/CKeyboardProfiledata.h"
#include "profile/JsonAccess.h"
#include "profile/JsonFile.h"

namespace lightdump {
namespace {

// The engine's clock starts far from zero, as a real clock does, so that the
// first blink toggles at once.
constexpr uint64_t kClockStartMs = 1000000;
// A key given with --press is held for this many frames.
constexpr uint64_t kPressFrames = 10;
// The most passes run for one frame (a mode that never runs its generator
// stops the dump instead of running forever).
constexpr int kMaxPassesPerFrame = 100000;

bool ReadEffect(const std::string& file, std::vector<profile::EffectStep>* steps,
                std::string* error) {
    // The effect file must hold an LEDEffectList array; anything else ends the read with an error.
    const Json::Value effect = profile::ReadJsonFile(file);
    const Json::Value& list = profile::MemberOf(effect, "LEDEffectList");
    if (!list.isArray()) {
        *error = "no LEDEffectList in " + file;
        return false;
    }
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        auto byte = [&](const char* name) {
            // Each value is truncated to a byte, so 300 becomes 44.
            return static_cast<uint8_t>(profile::IntegerOf(profile::MemberOf(list[i], name)));
        };
        profile::EffectStep step;
        step.regMode = byte("LEDREGMode");
        step.brightness = byte("LEDBrightness");
        step.speed = byte("LEDSpeed");
        step.direction = byte("LEDDirection");
        step.multiColor = byte("LEDMultiColor");
        step.red = byte("red");
        step.green = byte("green");
        step.blue = byte("blue");
        step.time = static_cast<int32_t>(profile::IntegerOf(profile::MemberOf(list[i], "Time")));
        step.cyle = static_cast<int32_t>(profile::IntegerOf(profile::MemberOf(list[i], "Cyle")));
        // Steps are appended, so the caller passes an empty vector.
        steps->push_back(step);
    }
    return true;
}

// The keyboard's profile entry is the first device of the file.
constexpr int kKeyboardEntry = 0;

// The LEDs (by key position) take the colours of a custom colour group of
// a keyboard profile, as the page does when the custom colour mode is chosen.
bool ReadCustomGroup(const DumpOptions& options, std::vector<devices::LedColor>& leds,
                     std::string* error) {
    profile::CKeyboardProfiledata profile;
    profile.SetDeviceIndex(kKeyboardEntry);
    if (!profile.LoadDocument(options.customFile).isObject()) {
        *error = "no keyboard profile in " + options.customFile;
        return false;
    }
    const int group =
        options.customGroup >= 0 ? options.customGroup : profile.ReadCustomGroupIndex();
    const std::vector<profile::CustomColor> colours =
        profile.ReadCustomColors(group, static_cast<int>(leds.size()));
    // Copies only as many colours as both lists hold, leaving any extra LEDs as they were.
    for (std::size_t i = 0; i < colours.size() && i < leds.size(); ++i) {
        const profile::CustomColor& c = colours[i];
        leds[i] = {c.red, c.green, c.blue, c.alpha};
    }
    return true;
}

void FeedInputs(const DumpOptions& options, devices::LightEngine& engine, uint64_t frame) {
    if (!options.levels.empty()) {
        int levels[devices::kAudioBands];
        for (int j = 0; j < devices::kAudioBands; ++j) {
            // The given levels repeat across the bands: with levels 100,200, bands 0..3 get
            // 100,200,100,200.
            levels[j] = options.levels[static_cast<std::size_t>(j) % options.levels.size()];
        }
        engine.OnAudioSpectrum(levels, devices::kAudioBands);
    }
    // The key goes down at frame 0 and up at frame 10, so it is held through frames 0..9.
    if (options.press >= 0 && frame == 0) {
        engine.KeyDown(options.press);
    }
    if (options.press >= 0 && frame == kPressFrames) {
        engine.KeyUp(options.press);
    }
}

}  // namespace

// The kind table and page table are read in parallel by index. An unknown kind gives 0 LEDs.
int LedCountOf(int kind) {
    const auto& kinds = device::DeviceKindTable();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (kinds[i].kind == kind) {
            return device::DevicePageTable()[i].ledCount;
        }
    }
    return 0;
}

bool ComputeFrames(const DumpOptions& options, std::vector<DumpedFrame>* frames,
                   std::string* error) {
    devices::LightEngine engine(options.kind);
    engine.SetSeed(options.seed);
    if (!options.effectFile.empty()) {
        std::vector<profile::EffectStep> steps;
        if (!ReadEffect(options.effectFile, &steps, error)) {
            return false;
        }
        engine.Sequence().Load(steps);
    }
    std::vector<devices::LedColor> leds(static_cast<std::size_t>(LedCountOf(options.kind)));
    uint64_t now = kClockStartMs;
    // The custom group is read after Prepare, so Prepare does not overwrite its colours.
    engine.Prepare(options.light.selectItem, leds);
    if (!options.customFile.empty() && !ReadCustomGroup(options, leds, error)) {
        return false;
    }
    if (!options.groups.empty()) {
        engine.SetAudioGroups(options.groups.data(), static_cast<int>(options.groups.size()));
    }
    frames->clear();
    while (static_cast<int>(frames->size()) < options.frames) {
        FeedInputs(options, engine, frames->size());
        const uint64_t before = engine.Frames();
        // Advances the clock 1 ms per pass until the engine's frame counter moves. The recorded
        // time is therefore when the frame was produced.
        for (int pass = 0; pass < kMaxPassesPerFrame && engine.Frames() == before; ++pass) {
            ++now;
            engine.Advance(options.light, options.audio, leds, 1, now);
        }
        if (engine.Frames() == before) {
            *error = "the mode computed no frame";
            return false;
        }
        // Stores the frame number, its time since the clock start and a copy of the LEDs as they
        // are after this frame.
        frames->push_back({frames->size(), now - kClockStartMs, leds});
    }
    return true;
}

std::string FrameLine(const DumpedFrame& frame) {
    char head[64];
    std::snprintf(head, sizeof(head),
                  "frame %llu at %llu ms:", static_cast<unsigned long long>(frame.number),
                  static_cast<unsigned long long>(frame.timeMs));
    std::string line = head;
    // Each LED adds nine characters, " rrggbbaa"; for example R=255, G=0, B=16, A=255 gives "
    // ff0010ff".
    line.reserve(line.size() + frame.leds.size() * 9);
    for (const devices::LedColor& c : frame.leds) {
        char led[16];
        std::snprintf(led, sizeof(led), " %02x%02x%02x%02x", c.R, c.G, c.B, c.A);
        line += led;
    }
    return line;
}

}  // namespace lightdump
