// CFileDialog: the open and save file dialogs. Filters are written as the
// program writes them, "Profile Files(*.json)", or in Qt's form with several
// filters separated by ";;".
#pragma once

#include <functional>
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

    // Answers the dialogs in place of the user (tests): called with whether
    // it is a save dialog and the filter, it returns what the dialog would.
    // An empty function brings the real dialogs back.
    using Answerer = std::function<bool(bool save, const std::string& filter, std::string& path)>;
    static void SetAnswerer(Answerer answerer);
};

}  // namespace DuiLib
