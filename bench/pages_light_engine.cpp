// One step of each lighting mode's generator over a full frame, followed by
// the region overlay with every LED in a region of its own (the most the
// overlay does in a pass). Keyboard modes over 170 LEDs, the mouse, pad and
// headset modes over 15; each mode is one row, measured side by side.
#include <benchmark/benchmark.h>

#include <vector>

#include "devices/LightEngine.h"

namespace {

std::vector<profile::AreaLight> BusyRegions() {
    std::vector<profile::AreaLight> list(170);
    for (std::size_t i = 0; i < list.size(); ++i) {
        profile::AreaLight& e = list[i];
        e.regMode = static_cast<uint8_t>(i % 4);  // breathing, static, blink, spectrum
        e.brightness = 4;
        e.speed = static_cast<uint8_t>(i % 5);
        e.multiColor = static_cast<uint8_t>(i % 2);
        e.red = 200;
        e.defined = 1;
    }
    return list;
}

void StepMode(benchmark::State& state, int kind, int leds) {
    const int mode = static_cast<int>(state.range(0));
    devices::LightEngine engine(kind);
    std::vector<devices::LedColor> frame(static_cast<std::size_t>(leds));
    engine.Regions().Load(BusyRegions());
    profile::LightInfo light;
    light.selectItem = static_cast<uint8_t>(mode);
    light.light = 4;
    light.speed = 4;
    light.fx = 1;
    light.multiColor = 1;
    profile::AudioLightInfo audio;
    audio.sevenColorFlags = 1;
    uint64_t now = 1000000;
    // Run the mode for a while first, so that its keys and fronts are busy.
    engine.Advance(light, audio, frame, 200, now += 200);
    devices::LightState& s = engine.State();
    const devices::LightMode row = devices::FindLightMode(kind, mode);
    const int levels[25] = {300, 900, 1500, 2000, 1200, 700, 100};
    for (auto _ : state) {
        ++now;
        s.nowMs = now;
        if (mode == 29) {
            engine.OnAudioSpectrum(levels, 25);
        }
        if (row.run != nullptr) {
            row.run(s);
        } else {
            engine.Sequence().Run(frame, now);
        }
        engine.Regions().Apply(frame, now);
        benchmark::DoNotOptimize(frame.data());
    }
}

void KeyboardStep(benchmark::State& state) {
    StepMode(state, devices::kDeviceKeyboard, 170);
}
void MouseStep(benchmark::State& state) {
    StepMode(state, devices::kDeviceMouse, 15);
}
void PadStep(benchmark::State& state) {
    StepMode(state, devices::kDeviceMousePad, 15);
}

BENCHMARK(KeyboardStep)->DenseRange(0, 30);
BENCHMARK(MouseStep)->DenseRange(0, 9);
BENCHMARK(PadStep)->DenseRange(0, 8);

}  // namespace
