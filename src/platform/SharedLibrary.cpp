#include "platform/SharedLibrary.h"

#include <dlfcn.h>

#include <cstdlib>

#include "platform/Paths.h"

namespace platform {
namespace {

constexpr const char* kArchitecture =
#if defined(__x86_64__)
    "x64";
#elif defined(__aarch64__)
    "arm64";
#elif defined(__i386__)
    "x86";
#else
    "other";
#endif

}  // namespace

bool SharedLibrary::Open(const std::filesystem::path& file) {
    if (m_handle != nullptr) {
        return true;
    }
    // RTLD_LOCAL keeps its symbols to itself; a library that needs libraries
    // of its own folder finds them through its own run path.
    m_handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr) {
        const char* error = ::dlerror();
        m_error = error != nullptr ? error : "cannot load " + file.string();
        return false;
    }
    m_error.clear();
    return true;
}

void* SharedLibrary::Symbol(const char* name) const {
    if (m_handle == nullptr) {
        return nullptr;
    }
    return ::dlsym(m_handle, name);
}

bool SetLibraryEnvironment(const char* name, const char* value, bool replace) {
    return ::setenv(name, value, replace ? 1 : 0) == 0;
}

std::filesystem::path SdkPlatformFolder() {
    return SdkFolder() / kArchitecture / "linux";
}

}  // namespace platform
