// The built libosConfLib.so, loaded with dlopen and its exports resolved by
// name, as the program uses it.
#pragma once

#include <dlfcn.h>

#include <string>

#include "ConfCalls.h"
#include "osconf/OsConfLib.h"

namespace osconf_test {

// Loads the library once in the constructor and exposes each export as a public function pointer;
// a test must check that Problem is empty before calling any of them, since a failed load or
// lookup leaves pointers null.
class OsConfLibrary {
public:
    OsConfLibrary() {
        // RTLD_NOW binds every undefined symbol now, so a library with unmet dependencies fails
        // here and lands in Problem rather than failing at a later call.
        m_handle = ::dlopen(ZENTOR_OSCONF_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (m_handle == nullptr) {
            // No Resolve runs on this path, so every pointer stays null.
            m_problem = ::dlerror();
            return;
        }
        m_problem.clear();
        Resolve(init, "ConfLibInit");
        Resolve(unInit, "ConfLibUnInit");
        Resolve(createDeviceList, "CreateDeviceList");
        Resolve(getDeviceCount, "GetDeviceCount");
        Resolve(getDeviceById, "GetDeviceById");
        Resolve(propertyControl, "PropertyControl");
        Resolve(registerCallback, "RegisterCallbackFunction");
        Resolve(showAsioPanel, "ShowAsioPanel");
        Resolve(playTestSound, "PlayTestSound");
        Resolve(stopTestSound, "StopTestSound");
        Resolve(closeTestSound, "CloseTestSound");
        Resolve(simCommand, "ConfSimCommand");
    }
    ~OsConfLibrary() {
        if (m_handle != nullptr) {
            ::dlclose(m_handle);
        }
    }
    // Copies are deleted because each would dlclose the same handle in its destructor.
    OsConfLibrary(const OsConfLibrary&) = delete;
    OsConfLibrary& operator=(const OsConfLibrary&) = delete;

    // Empty when the library loaded with every export, else what failed.
    const std::string& Problem() const { return m_problem; }

    // A control command's reply; result gets its result code.
    std::string Sim(const std::string& command, int32_t* result = nullptr) const {
        // Zero-filled so a reply the call leaves unwritten reads as empty; the return converts up
        // to the first terminator.
        char reply[8192] = {};
        const int32_t code = simCommand(command.c_str(), reply, sizeof reply);
        if (result != nullptr) {
            *result = code;
        }
        return reply;
    }
    ConfDevice Device(int32_t deviceClass, uint32_t index) const {
        ConfDevice device{};
        getDeviceById(deviceClass, index, &device);
        return device;
    }
    uint32_t Count(int32_t deviceClass) const {
        // If the call leaves count untouched, 0xFFFF comes back rather than a count of 0 that a
        // test could take as valid; the result code is dropped.
        uint32_t count = 0xFFFF;
        getDeviceCount(deviceClass, &count);
        return count;
    }
    ConfCalls Calls() const { return ConfCalls(propertyControl); }

    decltype(&ConfLibInit) init = nullptr;
    decltype(&ConfLibUnInit) unInit = nullptr;
    decltype(&CreateDeviceList) createDeviceList = nullptr;
    decltype(&GetDeviceCount) getDeviceCount = nullptr;
    decltype(&GetDeviceById) getDeviceById = nullptr;
    decltype(&PropertyControl) propertyControl = nullptr;
    decltype(&RegisterCallbackFunction) registerCallback = nullptr;
    decltype(&ShowAsioPanel) showAsioPanel = nullptr;
    decltype(&PlayTestSound) playTestSound = nullptr;
    decltype(&StopTestSound) stopTestSound = nullptr;
    decltype(&CloseTestSound) closeTestSound = nullptr;
    decltype(&ConfSimCommand) simCommand = nullptr;

private:
    template <typename F>
    void Resolve(F& function, const char* name) {
        // Each missing name adds to Problem, so two missing exports read "A missing; B missing; ".
        function = reinterpret_cast<F>(::dlsym(m_handle, name));
        if (function == nullptr) {
            m_problem += std::string(name) + " missing; ";
        }
    }

    void* m_handle = nullptr;
    std::string m_problem;
};

}  // namespace osconf_test
