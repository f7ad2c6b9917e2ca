// A shared library loaded at run time (the headset's audio configuration
// library from the "SDK" folder). Once opened it stays loaded for the process:
// code of it may still run on other threads, and nothing is gained by closing.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

class SharedLibrary {
public:
    SharedLibrary() = default;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Loads the file; its own dependencies are looked for in its folder
    // first. False (with Error() set) when it cannot be loaded.
    bool Open(const std::filesystem::path& file);
    bool IsOpen() const { return m_handle != nullptr; }
    // The address of an exported symbol, nullptr when the library lacks it.
    void* Symbol(const char* name) const;
    const std::string& Error() const { return m_error; }

private:
    void* m_handle = nullptr;
    std::string m_error;
};

// Sets a variable of the process's environment, which a library loaded (or
// initialised) later reads, unless it is set and replace is false; false
// when it cannot be set.
bool SetLibraryEnvironment(const char* name, const char* value, bool replace = true);

// The folder of the running process's architecture in the "SDK" folder:
// "SDK/<arch>/linux" with <arch> "x64", "x86" or "arm64".
std::filesystem::path SdkPlatformFolder();

}  // namespace platform
