// The desktop's key repeat and pointer acceleration: set on an X server of the
// test's own and read back over a second connection, and refused where no X11
// desktop is to be had.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <string>

#include "platform/DesktopInput.h"
#include "support/TempFolder.h"
#include "support/XServer.h"

namespace {

using platform::DesktopInput;
using platform::KeyRepeat;
using testing_support::XServer;

// The program's choice of desktop asks the Qt application (on the tests'
// offscreen platform) what it draws on.
void EnsureGuiApp() {
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        new QGuiApplication(argc, argv);
    }
}

TEST(DesktopInputTest, KeyRepeatAndPointerAccelerationReachTheXServer) {
    XServer server;
    if (!server.Started()) {
        GTEST_SKIP() << "no X server for the X11 path: " << server.Why();
    }
    DesktopInput desktop = DesktopInput::OpenX11(server.Display());
    ASSERT_TRUE(desktop.Available());
    // A second client sees what the server holds, not what the first kept.
    const DesktopInput observer = DesktopInput::OpenX11(server.Display());
    ASSERT_TRUE(observer.Available());
    const int threshold = observer.GetPointerAcceleration().value().threshold;

    struct RepeatCase {
        const char* what;
        KeyRepeat set;
        KeyRepeat held;
    };
    const RepeatCase repeats[] = {
        {"slowest", {1000, 400}, {1000, 400}},
        {"fastest", {250, 33}, {250, 33}},
        {"a zero time is taken as 1 ms", {0, -5}, {1, 1}},
        {"beyond 16 bits is cut to the largest", {70000, 500}, {65535, 500}},
    };
    for (const RepeatCase& c : repeats) {
        ASSERT_TRUE(desktop.SetKeyRepeat(c.set)) << c.what;
        const auto held = observer.GetKeyRepeat();
        ASSERT_TRUE(held.has_value()) << c.what;
        EXPECT_EQ(held->delayMs, c.held.delayMs) << c.what;
        EXPECT_EQ(held->intervalMs, c.held.intervalMs) << c.what;
    }

    struct AccelerationCase {
        int numerator;
        int denominator;
        bool taken;
    };
    const AccelerationCase accelerations[] = {
        {1, 10, true},  {20, 10, true}, {10, 10, true},
        {0, 10, false}, {5, 0, false},  {40000, 1, false},
    };
    for (const AccelerationCase& c : accelerations) {
        const auto before = observer.GetPointerAcceleration().value();
        EXPECT_EQ(desktop.SetPointerAcceleration(c.numerator, c.denominator), c.taken)
            << c.numerator << "/" << c.denominator;
        const auto held = observer.GetPointerAcceleration().value();
        EXPECT_EQ(held.numerator, c.taken ? c.numerator : before.numerator) << c.numerator;
        EXPECT_EQ(held.denominator, c.taken ? c.denominator : before.denominator) << c.denominator;
        EXPECT_EQ(held.threshold, threshold) << "the threshold stays the desktop's";
    }
}

TEST(DesktopInputTest, WithoutAnX11DesktopNothingCanBeSet) {
    EnsureGuiApp();
    XServer server;
    // The tests draw offscreen: even with an X server in DISPLAY, the
    // program's desktop is not that server's, so no test changes the
    // desktop of whoever runs it.
    testing_support::ScopedEnv display("DISPLAY", server.Started() ? server.Display() : ":0");
    DesktopInput offscreen = DesktopInput::ForThisProgram();
    // A display no server listens on.
    DesktopInput unreachable = DesktopInput::OpenX11(":4711");
    DesktopInput none;
    for (DesktopInput* desktop : {&offscreen, &unreachable, &none}) {
        EXPECT_FALSE(desktop->Available());
        EXPECT_FALSE(desktop->SetKeyRepeat({500, 40}));
        EXPECT_FALSE(desktop->GetKeyRepeat().has_value());
        EXPECT_FALSE(desktop->SetPointerAcceleration(10, 10));
        EXPECT_FALSE(desktop->GetPointerAcceleration().has_value());
    }
}

}  // namespace
