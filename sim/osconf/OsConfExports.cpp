// The library's exports: each takes the process's lock and hands the call to
// the one ConfLibrary. Only these names leave the library (see CMakeLists.txt).
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>

#include "osconf/AlsaBackend.h"
#include "osconf/AlsaMixer.h"
#include "osconf/ConfLibrary.h"
#include "osconf/ConfReply.h"
#include "osconf/OsConfLib.h"
#include "osconf/SimHeadset.h"
#include "osconf/SimHeadsetBackend.h"

#define OSCONF_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::mutex g_lock;
osconf::ConfLibrary g_library;

bool SimulatedSelected() {
    const char* choice = std::getenv("ZENTOR_OSCONF");
    return choice != nullptr && std::string_view(choice) == "simulated";
}

std::unique_ptr<osconf::ConfBackend> ChosenBackend() {
    if (SimulatedSelected()) {
        return std::make_unique<osconf::SimHeadsetBackend>(osconf::TheSimHeadset());
    }
    return std::make_unique<osconf::AlsaBackend>(std::make_unique<osconf::AlsaMixer>(),
                                                 osconf::UsbCardFinder());
}

// Whether ConfSimCommand reaches the simulated headset: under the simulated
// backend, or before any backend was chosen when the environment selects it
// (so that a test can arm faults for the first ConfLibInit).
bool SimulatorReachable() {
    if (g_library.Initialised()) {
        return dynamic_cast<osconf::SimHeadsetBackend*>(g_library.Backend()) != nullptr;
    }
    return SimulatedSelected();
}

}  // namespace

OSCONF_EXPORT int32_t ConfLibInit(void) {
    std::lock_guard lock(g_lock);
    return g_library.Init(ChosenBackend());
}

OSCONF_EXPORT int32_t ConfLibUnInit(void) {
    std::lock_guard lock(g_lock);
    return g_library.UnInit();
}

OSCONF_EXPORT int32_t CreateDeviceList(void) {
    ConfCallback callback = nullptr;
    void* context = nullptr;
    int32_t result = 0;
    {
        std::lock_guard lock(g_lock);
        result = g_library.CreateDeviceList();
        callback = g_library.Callback();
        context = g_library.CallbackContext();
    }
    // Outside the lock: the callback may call the library.
    if (result == kConfSuccess && callback != nullptr) {
        callback(context, osconf::kConfEventDeviceList);
    }
    return result;
}

OSCONF_EXPORT int32_t GetDeviceCount(int32_t deviceClass, uint32_t* count) {
    std::lock_guard lock(g_lock);
    return g_library.GetDeviceCount(deviceClass, count);
}

OSCONF_EXPORT int32_t GetDeviceById(int32_t deviceClass, uint32_t index, ConfDevice* device) {
    std::lock_guard lock(g_lock);
    return g_library.GetDeviceById(deviceClass, index, device);
}

OSCONF_EXPORT int32_t PropertyControl(ConfDevice device, const ConfChar* name, void** value,
                                      uint32_t valueSize, void** parameter, uint32_t parameterSize,
                                      int32_t direction) {
    std::lock_guard lock(g_lock);
    return g_library.PropertyControl(device, name, value, valueSize, parameter, parameterSize,
                                     direction);
}

OSCONF_EXPORT int32_t RegisterCallbackFunction(ConfCallback callback, void* context) {
    std::lock_guard lock(g_lock);
    return g_library.RegisterCallback(callback, context);
}

// The headset has no ASIO panel and the library plays no test sound: each
// answers kConfUnsupported once the library and the device are valid.
OSCONF_EXPORT int32_t ShowAsioPanel(void) {
    std::lock_guard lock(g_lock);
    return g_library.Initialised() ? kConfUnsupported : kConfNotInitialised;
}

namespace {

int32_t TestSound(const ConfDevice& device) {
    std::lock_guard lock(g_lock);
    const ConfResult checked = g_library.CheckDevice(device);
    return checked == kConfSuccess ? kConfUnsupported : checked;
}

}  // namespace

OSCONF_EXPORT int32_t PlayTestSound(ConfDevice device) {
    return TestSound(device);
}

OSCONF_EXPORT int32_t StopTestSound(ConfDevice device) {
    return TestSound(device);
}

OSCONF_EXPORT int32_t CloseTestSound(ConfDevice device) {
    return TestSound(device);
}

OSCONF_EXPORT int32_t ConfSimCommand(const char* command, char* reply, uint32_t replySize) {
    if (command == nullptr || (reply == nullptr && replySize > 0)) {
        return kConfOutOfRange;
    }
    std::lock_guard lock(g_lock);
    if (!SimulatorReachable()) {
        osconf::WriteText("error: not simulated", reply, replySize);
        return kConfUnsupported;
    }
    std::string text;
    const ConfResult result = osconf::TheSimHeadset().Command(command, text);
    if (replySize == 0) {
        return result;
    }
    const ConfResult written = osconf::WriteText(text, reply, replySize);
    return result != kConfSuccess ? result : written;
}
