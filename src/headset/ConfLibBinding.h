// ConfLibBinding: the headset's audio configuration library, libosConfLib.so
// in "SDK/<arch>/linux/", loaded once per process and checked: a library that
// lacks one of the exports used is no library. Each initialisation (every
// first contact of the headset) initialises it, chooses the headset's
// playback and capture devices and reads their features; property calls go
// to one of the two devices with fixed, zeroed buffers and replies read only
// within them. Calls are taken one at a time, from any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>

#include "devices/HeadsetAudioLibrary.h"
#include "platform/SharedLibrary.h"

namespace headset {

class ConfLibBinding : public devices::IHeadsetAudioLibrary {
public:
    // The library's device descriptor: words 0 and 2 its own, word 1 the
    // device type, word 3 the state (1: usable).
    struct ConfDevice {
        uint32_t words[4];
    };
    static constexpr int kValueBufferSize = 1024;
    static constexpr int kFeatureBufferSize = 2048;
    // A feature list shorter than this is the library's complaint.
    static constexpr int kFullFeatureCount = 7;

    // The process's binding, over the library in the SDK folder.
    static ConfLibBinding& Instance();
    // The simulated headset's backend is chosen at the next initialisation,
    // unless ZENTOR_OSCONF names one already ("ZENTOR_OSCONF=alsa
    // zentor-keyboard --simulate headset": a simulated headset's lighting
    // with the sound cards' audio).
    static void UseSimulatedHeadset();

    explicit ConfLibBinding(std::filesystem::path libraryFile);

    devices::AudioState Initialise() override;
    devices::AudioState State() const override;
    devices::AudioFeatures Features() const override;
    devices::AudioResult Read(devices::AudioDevice device, const char* property, std::string& text,
                              const devices::AudioParameter& parameter = {}) override;
    devices::AudioResult WriteInt(devices::AudioDevice device, const char* property, int32_t value,
                                  const devices::AudioParameter& parameter = {}) override;
    devices::AudioResult WriteScalar(devices::AudioDevice device, const char* property, float value,
                                     const devices::AudioParameter& parameter = {}) override;

    // The descriptors chosen (all zero when none).
    ConfDevice Device(devices::AudioDevice device) const;
    // How often the library file was loaded (once at most).
    int Loads() const;

private:
    using InitFn = int32_t (*)();
    using CreateListFn = int32_t (*)();
    using CountFn = int32_t (*)(int32_t, uint32_t*);
    using ByIdFn = int32_t (*)(int32_t, uint32_t, ConfDevice*);
    using PropertyFn = int32_t (*)(ConfDevice, const uint16_t*, void**, uint32_t, void**, uint32_t,
                                   int32_t);

    bool Load();
    void ChooseDevices();
    void CheckFeatures(const ConfDevice& device);
    devices::AudioResult Call(devices::AudioDevice device, const char* property, void* value,
                              uint32_t valueSize, const devices::AudioParameter& parameter,
                              int32_t direction);

    mutable std::mutex m_mutex;
    std::filesystem::path m_file;
    platform::SharedLibrary m_library;
    bool m_loadTried = false;
    int m_loads = 0;
    bool m_initFailureTold = false;
    InitFn m_init = nullptr;
    CreateListFn m_createList = nullptr;
    CountFn m_count = nullptr;
    ByIdFn m_byId = nullptr;
    PropertyFn m_property = nullptr;
    ConfDevice m_playback{};
    ConfDevice m_capture{};
    devices::AudioState m_state = devices::AudioState::kNotStarted;
    devices::AudioFeatures m_features;
};

}  // namespace headset
