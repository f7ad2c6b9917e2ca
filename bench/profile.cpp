// Loading, decoding and saving a full keyboard profile: the work a device page
// does on every profile switch and after every edit.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "profile/CKeyboardProfiledata.h"
#include "profile/JsonFile.h"
#include "support/TempFolder.h"

namespace {
namespace fs = std::filesystem;

// Each benchmark copies this shipped profile into its own temporary folder, so saves never touch
// the source tree.
const fs::path kDefaultProfile = fs::path(ZENTOR_SOURCE_DIR) / "DefaultData" / "keyboard.Json";
constexpr int kCustomGroups = 5;
constexpr int kKeys = 170;

// A user folder holding a copy of the shipped keyboard profile.
class UserFolder {
public:
    UserFolder() {
        // The error_code overload reports a failed copy here instead of throwing, so construction
        // itself never throws.
        std::error_code error;
        fs::copy_file(kDefaultProfile, Profile(), error);
    }
    fs::path Profile() const { return m_folder / "user.Json"; }

private:
    testing_support::TempFolder m_folder;
};

// DoNotOptimize keeps each decoded result alive, so the compiler cannot drop reads whose results
// go unused.
void DecodeAll(profile::CKeyboardProfiledata& data) {
    benchmark::DoNotOptimize(data.ReadKeyList());
    benchmark::DoNotOptimize(data.ReadLightInfo());
    benchmark::DoNotOptimize(data.ReadAudioLightInfo());
    benchmark::DoNotOptimize(data.ReadLightList());
    benchmark::DoNotOptimize(data.ReadSystemStages());
    benchmark::DoNotOptimize(data.ReadCustomGroupIndex());
    // Five groups of 170 keys each make five colour reads per pass.
    for (int group = 0; group < kCustomGroups; ++group) {
        benchmark::DoNotOptimize(data.ReadCustomColors(group, kKeys));
    }
}

void BM_LoadDecodeSaveKeyboardProfile(benchmark::State& state) {
    UserFolder folder;
    for (auto _ : state) {
        // Built anew each pass, so construction, path setup, load, decode and save are all timed
        // together.
        profile::CKeyboardProfiledata data;
        data.SetDefaultPath(kDefaultProfile);
        data.SetProfilePath(folder.Profile());
        data.LoadDocument(folder.Profile());
        DecodeAll(data);
        // SkipWithError does not leave the loop by itself; the break stops further passes after a
        // failed save.
        if (!data.Save()) {
            state.SkipWithError("the profile could not be saved");
            break;
        }
    }
}
BENCHMARK(BM_LoadDecodeSaveKeyboardProfile)->Unit(benchmark::kMillisecond);

// Only construction and parsing are timed here, with no decoding or saving.
void BM_LoadKeyboardProfile(benchmark::State& state) {
    UserFolder folder;
    for (auto _ : state) {
        profile::CKeyboardProfiledata data;
        benchmark::DoNotOptimize(data.LoadDocument(folder.Profile()));
    }
}
BENCHMARK(BM_LoadKeyboardProfile)->Unit(benchmark::kMillisecond);

void BM_SaveKeyboardProfile(benchmark::State& state) {
    UserFolder folder;
    profile::CKeyboardProfiledata data;
    data.SetProfilePath(folder.Profile());
    // The document is loaded once, before timing, so each pass times only Save of the same
    // unchanged document.
    data.LoadDocument(folder.Profile());
    for (auto _ : state) {
        if (!data.Save()) {
            state.SkipWithError("the profile could not be saved");
            break;
        }
    }
}
BENCHMARK(BM_SaveKeyboardProfile)->Unit(benchmark::kMillisecond);

}  // namespace
