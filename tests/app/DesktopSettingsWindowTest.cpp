// The keyboard's key repeat and the mouse's pointer speed are the desktop's:
// in the real main window with a simulated keyboard and mouse, where no X11
// desktop is to be had (the tests draw offscreen) the controls are disabled
// with a note; on an X server of the test's own, what the user sets reaches
// the server, and start-up leaves the server's settings alone.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "MainWndTestSupport.h"
#include "app/SimulatedDevices.h"
#include "firmware/FirmwareModel.h"
#include "pages/VexmoorKeyboardDevice.h"
#include "pages/VexmoorMouseDevice.h"
#include "platform/DesktopInput.h"
#include "profile/JsonFile.h"
#include "support/ProgramProcesses.h"
#include "support/Watchdog.h"
#include "support/XServer.h"
#include "ui/DeviceOptionUI.h"
#include "uilib/SliderUI.h"

namespace {

using namespace std::chrono_literals;
using apptest::MainWndHarness;
using apptest::WaitUntil;
using testing_support::Watchdog;

// The controls of the desktop's settings on each page.
const char* const kRepeatControls[] = {"repeat_rate_slider",   "repeat_delay_check_0",
                                       "repeat_delay_check_1", "repeat_delay_check_2",
                                       "repeat_delay_check_3", "reset_repeat_btn"};
const char* const kPointerOthers[] = {"pointer_precision_check", "scroll_speed_slider",
                                      "scrolls_page_check", "double_click_slider"};

class DesktopSettingsWindowTest : public ::testing::Test {
protected:
    void TearDown() override {
        h.reset();
        devices.reset();
        app::CMainWnd::SetDesktopProvider({});
    }

    // The keyboard by cable and the mouse on its receiver, both read.
    void Start() {
        devices = std::make_unique<app::SimulatedDevices>();
        ASSERT_TRUE(devices->Install("keyboard,mouse:receiver"));
        h = std::make_unique<MainWndHarness>();
        ASSERT_TRUE(h->WaitShown());
        ASSERT_TRUE(WaitUntil(
            [&] {
                return Page<pages::CVexmoorKeyboardDevice>() != nullptr &&
                       Page<pages::CVexmoorMouseDevice>() != nullptr &&
                       Page<pages::CVexmoorKeyboardDevice>()->Keyboard().Tables().read &&
                       Page<pages::CVexmoorMouseDevice>()->Mouse().Tables().read;
            },
            5000));
        ASSERT_TRUE(h->Settle());
    }
    template <class PageClass>
    PageClass* Page() {
        for (int i = 0; i < 2; ++i) {
            if (auto* option = h->wnd->Strip().Option(i)) {
                if (auto* page = dynamic_cast<PageClass*>(option->GetPage())) {
                    return page;
                }
            }
        }
        return nullptr;
    }
    // Shows the page of the kind on its system tab.
    template <class PageClass>
    void ShowSystemTab() {
        h->wnd->Strip().ShowOption(h->wnd->Strip().OptionIndexOf(Page<PageClass>()), true, true);
        ASSERT_EQ(h->wnd->Strip().SelectedPage(), Page<PageClass>());
        ASSERT_TRUE(h->Driver().Click("system_Op_tab"));
    }
    DuiLib::CControlUI* Shown(const std::string& name) {
        DuiLib::CControlUI* control = h->Driver().Find(name);
        EXPECT_TRUE(control != nullptr && control->IsVisible()) << name << " is not shown";
        return control;
    }
    // Presses a slider at its left or right end and lets it go.
    void SlideToEnd(const std::string& name, bool right) {
        auto* slider = h->Driver().Find<DuiLib::CSliderUI>(name);
        ASSERT_NE(slider, nullptr) << name;
        const DuiLib::UiRect rc = slider->GetPos();
        DuiLib::CUiTestDriver driver = h->Driver();
        ASSERT_TRUE(
            driver.Press(name, DuiLib::UiPoint{right ? rc.Width() - 1 : 0, rc.Height() / 2}));
        driver.Release();
    }
    Json::Value SystemStages(pages::CVexmoorUSBDevice& page) {
        return profile::ReadJsonFile(page.Session().ProfilePath())["Device"][0]["SystemStages"];
    }
    std::string Text(const std::string& key) { return apptest::AnsweredMessages::Text(key); }

    apptest::AnsweredMessages messages;
    std::unique_ptr<app::SimulatedDevices> devices;
    std::unique_ptr<MainWndHarness> h;
};

TEST_F(DesktopSettingsWindowTest, WithoutAnX11DesktopTheControlsAreDisabledWithANote) {
    Watchdog watchdog(60s, "the desktop settings offscreen");
    Start();
    ShowSystemTab<pages::CVexmoorKeyboardDevice>();
    for (const char* name : kRepeatControls) {
        EXPECT_FALSE(Shown(name)->IsEnabled()) << name;
    }
    EXPECT_EQ(Shown("repeat_desktop_note")->GetText(), Text("repeat_desktop_unavailable"));
    EXPECT_TRUE(Shown("repeat_input_richedit")->IsEnabled()) << "the desktop's repeat can be tried";
    EXPECT_TRUE(Shown("polling_rate_option_0")->IsEnabled()) << "the keyboard's own options stay";
    // A click on a disabled option changes nothing.
    ASSERT_TRUE(h->Driver().Click("repeat_delay_check_3"));
    ASSERT_TRUE(h->Settle());
    EXPECT_EQ(SystemStages(*Page<pages::CVexmoorKeyboardDevice>())["RepeatDelay"], 1);

    // The mouse's system tab holds its pointer settings, none of which can be set.
    ShowSystemTab<pages::CVexmoorMouseDevice>();
    EXPECT_FALSE(Shown("pointer_speed_slider")->IsEnabled());
    for (const char* name : kPointerOthers) {
        EXPECT_FALSE(Shown(name)->IsEnabled()) << name;
    }
    EXPECT_EQ(Shown("pointer_desktop_note")->GetText(), Text("pointer_desktop_unavailable"));
    EXPECT_EQ(h->Driver().Find<DuiLib::CSliderUI>("pointer_speed_slider")->GetValue(), 10)
        << "the profile's speed is shown";
    EXPECT_FALSE(h->Driver().Find("DPI_slider_0")->IsVisible()) << "the DPI stages are elsewhere";
}

// The desktop is an X server of the test's own, as an X11 desktop the
// program runs on would be.
class DesktopSettingsOnX11Test : public DesktopSettingsWindowTest {
protected:
    void SetUp() override {
        if (!server.Started()) {
            GTEST_SKIP() << "no X server for the X11 path: " << server.Why();
        }
        observer = platform::DesktopInput::OpenX11(server.Display());
        ASSERT_TRUE(observer.Available());
        const std::string display = server.Display();
        app::CMainWnd::SetDesktopProvider(
            [display] { return platform::DesktopInput::OpenX11(display); });
    }

    testing_support::XServer server;
    // A client of its own sees what the server holds.
    platform::DesktopInput observer;
};

TEST_F(DesktopSettingsOnX11Test, TheUsersKeyRepeatAndPointerSpeedReachTheDesktop) {
    Watchdog watchdog(60s, "the desktop settings on X11");
    // What the desktop holds before the program starts.
    ASSERT_TRUE(observer.SetKeyRepeat({660, 40}));
    ASSERT_TRUE(observer.SetPointerAcceleration(2, 1));
    Start();
    EXPECT_EQ(observer.GetKeyRepeat(), (platform::KeyRepeat{660, 40}))
        << "loading the profiles leaves the desktop alone";
    EXPECT_EQ(observer.GetPointerAcceleration()->numerator, 2);

    ShowSystemTab<pages::CVexmoorKeyboardDevice>();
    for (const char* name : kRepeatControls) {
        EXPECT_TRUE(Shown(name)->IsEnabled()) << name;
    }
    EXPECT_EQ(Shown("repeat_desktop_note")->GetText(), Text("repeat_desktop_applied"));

    // A delay or a rate the user sets reaches the desktop, which keeps the
    // other part as it had it; a reset brings both of the default profile
    // (rate 0, about 2.5 repeats a second: 400 ms; delay 500 ms).
    struct RepeatCase {
        const char* what;
        std::function<void()> act;
        platform::KeyRepeat held;
        int rate;
        int delay;
    };
    const RepeatCase repeats[] = {
        {"the longest delay",
         [&] { ASSERT_TRUE(h->Driver().Click("repeat_delay_check_3")); },
         {1000, 40},
         0,
         3},
        {"the fastest rate", [&] { SlideToEnd("repeat_rate_slider", true); }, {1000, 33}, 31, 3},
        {"the slowest rate", [&] { SlideToEnd("repeat_rate_slider", false); }, {1000, 400}, 0, 3},
        {"the repeat reset",
         [&] {
             ASSERT_TRUE(observer.SetKeyRepeat({660, 40}));
             ASSERT_TRUE(h->Driver().Click("reset_repeat_btn"));
         },
         {500, 400},
         0,
         1},
        {"the shortest delay",
         [&] { ASSERT_TRUE(h->Driver().Click("repeat_delay_check_0")); },
         {250, 400},
         0,
         0},
    };
    for (const RepeatCase& c : repeats) {
        c.act();
        EXPECT_EQ(observer.GetKeyRepeat(), c.held) << c.what;
        ASSERT_TRUE(h->Settle());
        const Json::Value stages = SystemStages(*Page<pages::CVexmoorKeyboardDevice>());
        EXPECT_EQ(stages["Repeat"], c.rate) << c.what << ": kept in the profile too";
        EXPECT_EQ(stages["RepeatDelay"], c.delay) << c.what;
    }
    // The keyboard's own options leave the desktop's repeat as it is.
    ASSERT_TRUE(observer.SetKeyRepeat({660, 40}));
    ASSERT_TRUE(h->Driver().Click("polling_rate_option_1"));
    ASSERT_TRUE(h->Driver().Click("winlockflag_option"));
    EXPECT_EQ(observer.GetKeyRepeat(), (platform::KeyRepeat{660, 40}));

    ShowSystemTab<pages::CVexmoorMouseDevice>();
    EXPECT_TRUE(Shown("pointer_speed_slider")->IsEnabled());
    for (const char* name : kPointerOthers) {
        EXPECT_FALSE(Shown(name)->IsEnabled()) << name;
    }
    EXPECT_EQ(Shown("pointer_desktop_note")->GetText(), Text("pointer_desktop_speed_only"));
    ASSERT_TRUE(h->Settle());
    const int transactions = devices->DeviceOf(sim::SimKind::kMouse)->Transactions();
    struct PointerCase {
        bool right;
        int speed;
    };
    for (const PointerCase& c : {PointerCase{true, 20}, PointerCase{false, 1}}) {
        SlideToEnd("pointer_speed_slider", c.right);
        const std::optional<platform::PointerAcceleration> held = observer.GetPointerAcceleration();
        ASSERT_TRUE(held.has_value());
        EXPECT_EQ(held->numerator, c.speed) << "speed / 10";
        EXPECT_EQ(held->denominator, 10);
        EXPECT_EQ(SystemStages(*Page<pages::CVexmoorMouseDevice>())["MouseSpeed"], c.speed);
    }
    ASSERT_TRUE(h->Settle());
    EXPECT_EQ(devices->DeviceOf(sim::SimKind::kMouse)->Transactions(), transactions)
        << "the pointer speed is not the mouse's";
}

// The real program chooses its desktop itself: the X server it draws on
// through X11, and none when it draws offscreen, whatever DISPLAY names.
TEST_F(DesktopSettingsOnX11Test, TheProgramSetsTheKeyRepeatOnlyOfTheX11DesktopItDrawsOn) {
    Watchdog watchdog(120s, "the program on an X11 desktop");
    struct Case {
        const char* platform;
        platform::KeyRepeat held;
        const char* trace;  // the program's word on its desktop
    };
    const Case cases[] = {{"xcb", {1000, 40}, "桌面按键重复：延迟 1000 ms，间隔 40 ms"},
                          {"offscreen", {660, 40}, "桌面设置：在 offscreen 上不可用"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform);
        ASSERT_TRUE(observer.SetKeyRepeat({660, 40}));
        testing_support::ProgramProcesses processes;
        QProcessEnvironment& env = processes.Environment();
        env.insert("QT_QPA_PLATFORM", c.platform);
        env.insert("DISPLAY", QString::fromStdString(server.Display()));
        env.remove("WAYLAND_DISPLAY");
        env.remove("XDG_SESSION_TYPE");
        const QString png = QString::fromStdString((processes.Root() / "window.png").string());
        QProcess* program = processes.Start(
            "zentor-keyboard", {"--simulate", "keyboard", "--screenshot", png, "--keep-running",
                                "--click", "system_Op_tab", "--click", "repeat_delay_check_3"});
        // The picture is taken once the clicks are done.
        std::string out;
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (out.find("window.png") == std::string::npos &&
               program->state() == QProcess::Running &&
               std::chrono::steady_clock::now() < deadline) {
            program->waitForReadyRead(100);
            out += program->readAllStandardOutput().toStdString();
        }
        const std::string trace = program->readAllStandardError().toStdString();
        ASSERT_NE(out.find("window.png"), std::string::npos) << trace;
        EXPECT_NE(trace.find(c.trace), std::string::npos) << trace;
        EXPECT_EQ(observer.GetKeyRepeat(), c.held) << observer.GetKeyRepeat()->delayMs << " ms";
    }
}

}  // namespace
