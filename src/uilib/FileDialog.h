// CFileDialog: the open and save file dialogs. Filters are written as the
// program writes them, "Profile Files(*.json)". Tests answer the dialogs in
// place of a user: while an answer is set, no dialog opens.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "uilib/WindowChannel.h"

namespace DuiLib {

class CFileDialog {
public:
    // True with the chosen path; false when the user cancelled.
    static bool Open(const std::string& filter, std::string& path);
    static bool Save(const std::string& filter, const std::string& defaultName, std::string& path);
    // The Qt form of a filter: "Profile Files (*.json)".
    static std::string ToQtFilter(const std::string& filter);

    // What a dialog was asked for, as the test's answer sees it.
    struct Request {
        bool save = false;
        std::string filter;
        std::string defaultName;
    };
    // The chosen path, or nullopt for a cancelled dialog.
    using Answer = std::function<std::optional<std::string>(const Request& request)>;
    // Answers every dialog until an empty answer is set again.
    static void SetTestAnswer(Answer answer);
};

}  // namespace DuiLib
