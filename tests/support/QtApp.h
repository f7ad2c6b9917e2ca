// The one Qt application of a test or benchmark process, made on first use and
// kept until the process ends (windows and the paint caches need it to the
// last).
#pragma once

#include <QApplication>
#include <cstdlib>

namespace testing_support {

inline void EnsureApp() {
    static int argc = 1;
    static char name[] = "zentor_tests";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) {
        new QApplication(argc, argv);
    }
}

// For benchmarks and tools run by hand: the offscreen platform unless another
// is asked for, so nothing shows on the screen.
inline void EnsureOffscreenApp() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    EnsureApp();
}

}  // namespace testing_support
