/*
 * Finds the shipped data folder from where the executable lies, and the per-user data folder from
 * XDG_DATA_HOME or HOME. The user folders are created when first asked for, and a failure to
 * create one is reported on stderr.
 */
#include "platform/Paths.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace platform {
namespace fs = std::filesystem;

namespace {

const char kAppFolder[] = "Zentor Keyboard";

fs::path DataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules require.
    if (xdg != nullptr && xdg[0] == '/') {
        return fs::path(xdg);
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return fs::path(home) / ".local" / "share";
    }
    // No home at all (a service account): keep the data beside the program
    // rather than in the current directory.
    return ProgramFolder();
}

}  // namespace

fs::path ProgramFolder() {
    std::error_code error;
    // Reads the executable's path through /proc/self/exe; when it cannot be read, the current
    // directory is used instead.
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error || exe.empty()) {
        return fs::current_path(error);
    }
    return exe.parent_path();
}

fs::path DataFolderFor(const fs::path& programFolder) {
    std::error_code error;
    // For example, /usr/bin without a skin folder gives /usr/share/zentor-keyboard, while ./build
    // gives ./build itself.
    if (fs::is_directory(programFolder / "skin", error) || programFolder.filename() != "bin") {
        return programFolder;
    }
    return (programFolder.parent_path() / "share" / "zentor-keyboard").lexically_normal();
}

fs::path DataFolder() {
    return DataFolderFor(ProgramFolder());
}

fs::path DefaultDataFolder() {
    return DataFolder() / "DefaultData";
}
fs::path SkinFolder() {
    return DataFolder() / "skin";
}
fs::path FontFolder() {
    return DataFolder() / "Font";
}
fs::path SdkFolder() {
    return DataFolder() / "SDK";
}

bool FolderReadable(const fs::path& folder) {
    std::error_code error;
    return fs::is_directory(folder, error) && ::access(folder.c_str(), R_OK | X_OK) == 0;
}

bool EnsureFolder(const fs::path& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error)) {
        return true;
    }
    fs::create_directories(folder, error);
    // Fails on an error, or when the path is still not a folder afterwards; the second case is
    // reported as a file in the way.
    if (error || !fs::is_directory(folder)) {
        std::fprintf(stderr, "Zentor Keyboard: cannot create the folder \"%s\": %s\n",
                     folder.c_str(),
                     error ? error.message().c_str() : "a file of that name is in the way");
        return false;
    }
    return true;
}

fs::path UserDataFolder() {
    fs::path folder = DataHome() / kAppFolder;
    // The result of EnsureFolder is dropped, so callers always get a path and any failure shows on
    // the first write.
    EnsureFolder(folder);
    return folder;
}

fs::path DeviceDataFolder(const std::string& deviceFolder) {
    fs::path folder = UserDataFolder() / deviceFolder;
    EnsureFolder(folder);
    return folder;
}

}  // namespace platform
