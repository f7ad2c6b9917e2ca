// The program's profiles and settings in a folder of this benchmark run, not
// the user's; offscreen unless QT_QPA_PLATFORM says otherwise.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <cstdlib>
#include <string>

#include "support/TempFolder.h"

namespace bench {

inline void UseScratchDataFolder() {
    static const testing_support::TempFolder scratch;
    static const std::string folder = scratch.Path().string();
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

}  // namespace bench
