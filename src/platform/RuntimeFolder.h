// The private folder of the instance lock and the message bus sockets:
// $XDG_RUNTIME_DIR when it is set, otherwise "zentor-<uid>" in the temporary
// folder. Whoever controls that folder can pose as the running program, so it
// is used only when it is a real folder of this user that nobody else can
// enter; a folder of this user with wider rights is narrowed to 0700, anything
// else is refused.
#pragma once

#include <string>

namespace platform {

enum class FolderVerdict {
    kCreated,   // it was missing and has been made with mode 0700
    kUsed,      // a folder of this user with mode 0700
    kNarrowed,  // a folder of this user whose rights have been set to 0700
    kRefused,   // a symbolic link, not a folder, another user's, or unusable
};

struct FolderCheck {
    FolderVerdict verdict = FolderVerdict::kRefused;
    std::string reason;  // why it was refused, as a phrase ("it is a symbolic link")
};

// Checks folder without following a symbolic link; creates it (mode 0700) when
// it is missing and mayCreate is set.
FolderCheck CheckPrivateFolder(const std::string& folder, bool mayCreate);

struct RuntimeFolder {
    std::string path;
    FolderCheck check;
    bool fromEnvironment = false;  // named by XDG_RUNTIME_DIR

    bool Usable() const { return check.verdict != FolderVerdict::kRefused; }
    // For a refused folder: one line naming the folder, why and how to fix it.
    std::string Problem() const;
};

// Finds and checks the folder. XDG_RUNTIME_DIR is used when it names an
// existing folder; otherwise the fallback folder is created when missing.
RuntimeFolder FindRuntimeFolder();

}  // namespace platform
