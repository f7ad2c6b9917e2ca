// The library behind the exports: checks every call's arguments, hands out
// device descriptors and turns property calls into backend operations and
// reply texts. One instance serves the process (see OsConfExports.cpp); tests
// build their own over a backend of their choice.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "osconf/ConfBackend.h"
#include "osconf/OsConfLib.h"
#include "osconf/PropertyTable.h"

namespace osconf {

// Event passed to the registered callback after CreateDeviceList.
constexpr int32_t kConfEventDeviceList = 1;

class ConfLibrary {
public:
    ConfLibrary() = default;
    ~ConfLibrary();
    ConfLibrary(const ConfLibrary&) = delete;
    ConfLibrary& operator=(const ConfLibrary&) = delete;

    // Closes the current backend, if any, and opens this one. The devices are
    // listed by CreateDeviceList.
    ConfResult Init(std::unique_ptr<ConfBackend> backend);
    ConfResult UnInit();
    bool Initialised() const { return m_backend != nullptr; }
    ConfBackend* Backend() const { return m_backend.get(); }

    ConfResult CreateDeviceList();
    ConfResult GetDeviceCount(int32_t deviceClass, uint32_t* count);
    ConfResult GetDeviceById(int32_t deviceClass, uint32_t index, ConfDevice* device);
    ConfResult PropertyControl(const ConfDevice& device, const ConfChar* name, void** value,
                               uint32_t valueSize, void** parameter, uint32_t parameterSize,
                               int32_t direction);
    ConfResult RegisterCallback(ConfCallback callback, void* context);
    // kConfSuccess when the descriptor names a device of the current list.
    ConfResult CheckDevice(const ConfDevice& device) const;

    ConfCallback Callback() const { return m_callback; }
    void* CallbackContext() const { return m_callbackContext; }

private:
    // Closes the backend, if any, retires every descriptor handed out and
    // forgets the callback (its context may not outlive the caller's use).
    void Release();
    const BackendDevice* FindDevice(const ConfDevice& descriptor) const;
    std::vector<const BackendDevice*> DevicesOf(int32_t deviceClass) const;
    ConfResult Read(const BackendDevice& device, const PropertySpec& spec, void* value,
                    uint32_t valueSize);
    ConfResult Write(const BackendDevice& device, const PropertySpec& spec, const void* value,
                     uint32_t valueSize);
    ConfResult ReadText(const BackendDevice& device, const PropertySpec& spec, std::string& text);

    std::unique_ptr<ConfBackend> m_backend;
    std::vector<BackendDevice> m_devices;
    uint32_t m_generation = 0;
    ConfCallback m_callback = nullptr;
    void* m_callbackContext = nullptr;
};

}  // namespace osconf
