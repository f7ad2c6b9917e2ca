// The headset's audio through the library the program ships, on its
// simulated headset (no sound hardware): the library's start as the
// headset's first contact runs it (initialisation, devices, features, every
// property given a value, the levels read; goal: at most 20 ms), one
// property call (goal: at most 1 ms), a switch between two profiles' audio
// settings (goal: at most 11 library calls) and a preset chosen in the
// editor, written and kept in the profile file (goal: at most 11 calls and
// 10 ms). The counters give the library calls each made.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "devices/HeadsetAudio.h"
#include "devices/HeadsetSession.h"
#include "headset/ConfLibBinding.h"
#include "platform/SharedLibrary.h"
#include "support/TempFolder.h"

namespace {

std::string Sim(const std::string& command) {
    static platform::SharedLibrary library;
    using Command = int32_t (*)(const char*, char*, uint32_t);
    if (!library.Open(platform::SdkPlatformFolder() / "libosConfLib.so")) {
        return {};
    }
    auto send = reinterpret_cast<Command>(library.Symbol("ConfSimCommand"));
    char reply[256] = {};
    if (send != nullptr) {
        send(command.c_str(), reply, sizeof reply);
    }
    return reply;
}

headset::ConfLibBinding& Binding() {
    static headset::ConfLibBinding binding(platform::SdkPlatformFolder() / "libosConfLib.so");
    return binding;
}

bool SimulatedHeadset(benchmark::State& state) {
    headset::ConfLibBinding::UseSimulatedHeadset();
    if (Sim("reset") != "ok") {
        state.SkipWithError("the audio library's simulated headset is not there");
        return false;
    }
    return true;
}

devices::HeadsetAudioSettings Settings(int eqType, int micLevel) {
    devices::HeadsetAudioSettings s;
    s.stages.eqType = eqType;
    s.stages.micInSelect = 1;
    s.stages.micInValue = micLevel;
    s.bands = devices::EqPresetBands(eqType);
    return s;
}

void BM_LibraryStart(benchmark::State& state) {
    if (!SimulatedHeadset(state)) {
        return;
    }
    devices::HeadsetAudio audio;
    audio.SetLibrary(&Binding());
    int calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Sim("reset");
        state.ResumeTiming();
        benchmark::DoNotOptimize(audio.Start());
        state.PauseTiming();
        calls = std::stoi(Sim("calls"));
        state.ResumeTiming();
    }
    state.counters["library_calls"] = calls;
}
BENCHMARK(BM_LibraryStart)->Unit(benchmark::kMillisecond);

void BM_PropertyCall(benchmark::State& state) {
    if (!SimulatedHeadset(state) || Binding().Initialise() != devices::AudioState::kReady) {
        return;
    }
    std::string text;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            Binding().Read(devices::AudioDevice::kCapture, "MuteControl", text));
    }
}
BENCHMARK(BM_PropertyCall)->Unit(benchmark::kMicrosecond);

// Two profiles that differ in their preset and the microphone's level.
void BM_ProfileSwitch(benchmark::State& state) {
    if (!SimulatedHeadset(state)) {
        return;
    }
    devices::HeadsetAudio audio;
    audio.SetLibrary(&Binding());
    audio.Start();
    audio.Apply(Settings(2, 80));
    int calls = 0;
    int eqType = 2;
    for (auto _ : state) {
        eqType = eqType == 2 ? 6 : 2;
        calls = audio.Apply(Settings(eqType, eqType == 2 ? 80 : 65));
    }
    state.counters["library_calls"] = calls;
}
BENCHMARK(BM_ProfileSwitch)->Unit(benchmark::kMicrosecond);

void BM_PresetChosen(benchmark::State& state) {
    if (!SimulatedHeadset(state)) {
        return;
    }
    static const testing_support::TempFolder user;
    devices::HeadsetSession session;
    session.SetDataRoots(ZENTOR_SOURCE_DIR "/DefaultData", user.Path());
    session.SetDeviceFolderName("HD");
    session.SetAudioLibrary(&Binding());
    session.LoadProfile();
    Binding().Initialise();
    int preset = 1;
    int calls = 0;
    for (auto _ : state) {
        preset = preset % 12 + 1;
        state.PauseTiming();
        Sim("log clear");
        state.ResumeTiming();
        session.SelectEqChoice(preset);
        state.PauseTiming();
        calls = std::stoi(Sim("calls"));
        state.ResumeTiming();
    }
    state.counters["library_calls"] = calls;
}
BENCHMARK(BM_PresetChosen)->Unit(benchmark::kMillisecond);

}  // namespace
