// The settings window on the shipped skin, offscreen, with a simulated
// keyboard and mouse: choosing English in it turns every text of the main
// window and of the settings window into English at once, and the program
// starts in English again, in this process and as a program of its own; the
// session's locale decides the first start; the window's buttons, its place
// and its system close.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "MainWndTestSupport.h"
#include "app/MainWndMessages.h"
#include "app/SimulatedDevices.h"
#include "pages/PageClasses.h"
#include "platform/Autostart.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "profile/JsonFile.h"
#include "support/ProgramProcesses.h"
#include "support/Watchdog.h"
#include "ui/DeviceOptionUI.h"
#include "ui/LanguageList.h"
#include "ui/RegisterCustomControls.h"
#include "ui/SetWnd.h"
#include "uilib/ComboUI.h"
#include "uilib/OptionUI.h"
#include "uilib/UiApplication.h"

namespace {

using namespace std::chrono_literals;
using apptest::MainWndHarness;
using apptest::WaitUntil;
using DuiLib::CControlUI;
using DuiLib::CPaintManagerUI;
using DuiLib::CUiTestDriver;
using testing_support::ProgramProcesses;
using testing_support::Watchdog;

// Whether the text holds CJK letters.
bool HasCjk(const std::string& text) {
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Three-byte UTF-8 sequences from U+2E80 to U+9FFF and U+FF00 up.
        if (c >= 0xE2 && c <= 0xE9) {
            const uint32_t cp = ((c & 0x0F) << 12) |
                                ((static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6) |
                                (static_cast<unsigned char>(text[i + 2]) & 0x3F);
            if ((cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xFF00 && cp <= 0xFFEF)) {
                return true;
            }
        }
    }
    return false;
}

// A language key shown as it is, untranslated.
bool LooksLikeKey(const std::string& text) {
    return text.find('_') != std::string::npos && text.find(' ') == std::string::npos;
}

// Every text a window shows, with the control it belongs to: the text and
// tooltip of each visible control; a combo shows its chosen item's text only.
std::vector<std::pair<std::string, std::string>> ShownTexts(CPaintManagerUI& pm) {
    std::vector<std::pair<std::string, std::string>> texts;
    std::function<void(CControlUI*)> visit = [&](CControlUI* control) {
        if (!control->IsVisible()) {
            return;
        }
        if (auto* combo = dynamic_cast<DuiLib::CComboUI*>(control)) {
            texts.emplace_back(control->GetName(), combo->GetSelectedText());
            return;
        }
        const std::string name =
            control->GetName().empty() ? control->GetClass() : control->GetName();
        texts.emplace_back(name, control->GetText());
        texts.emplace_back(name + " (tooltip)", control->GetToolTip());
        if (auto* container = dynamic_cast<DuiLib::CContainerUI*>(control)) {
            for (int i = 0; i < container->GetCount(); ++i) {
                visit(container->GetItemAt(i));
            }
        }
    };
    visit(pm.GetRoot());
    return texts;
}

// Fails for every shown text that is Chinese or an untranslated key; the
// number of texts looked at.
int ExpectAllEnglish(CPaintManagerUI& pm, const char* window) {
    int seen = 0;
    for (const auto& [control, text] : ShownTexts(pm)) {
        if (text.empty()) {
            continue;
        }
        ++seen;
        EXPECT_FALSE(HasCjk(text)) << window << " " << control << ": " << text;
        EXPECT_FALSE(LooksLikeKey(text)) << window << " " << control << ": " << text;
    }
    return seen;
}

class SettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        apptest::IsolatedHome();
        // A user who chose Chinese before.
        ASSERT_TRUE(platform::WriteLanguageSetting(ui::kLanguageIdChinese));
        // The program's control classes, as at its start: the device pictures
        // show the legends of their keys.
        ui::RegisterCustomControls();
        pages::RegisterPageClasses();
        ASSERT_TRUE(devices.Install("keyboard,mouse"));
    }
    void TearDown() override {
        uilib::CUiApplication::RunLater(0, [] {});
        h.reset();
    }
    void StartWindow() {
        h = std::make_unique<MainWndHarness>();
        ASSERT_TRUE(h->WaitShown());
        ASSERT_TRUE(WaitUntil([&] { return Shown(0) && Shown(1); }, 5000));
        CUiTestDriver::ProcessEvents(50);
    }
    bool Shown(int i) {
        return h->wnd->Strip().Option(i) != nullptr && h->wnd->Strip().Option(i)->IsShown();
    }
    // Runs act on the settings window once it shows, then closes it with its
    // close button; returns once the modal window is gone.
    void WithSettings(const std::function<void(CPaintManagerUI&)>& act,
                      const std::function<void()>& open) {
        bool acted = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            CPaintManagerUI* pm = CUiTestDriver::FindShownWindow("SetWnd");
            if (acted || pm == nullptr) {
                return;
            }
            acted = true;
            act(*pm);
            EXPECT_TRUE(CUiTestDriver(*pm).Click("closebtn"));
        });
        poll.start(10);
        open();
        poll.stop();
        EXPECT_TRUE(acted) << "the settings window never showed";
        EXPECT_FALSE(h->wnd->Aux().IsSettingsOpen());
        EXPECT_EQ(CUiTestDriver::FindShownWindow("SetWnd"), nullptr);
    }

    app::SimulatedDevices devices;
    std::unique_ptr<MainWndHarness> h;
};

TEST_F(SettingsWindowTest, ChoosingEnglishTurnsEveryWindowEnglishAndIsKeptForTheNextStart) {
    Watchdog watchdog(90s, "settings window language");
    StartWindow();
    ASSERT_EQ(h->Find("status_text")->GetText(), "就绪");
    ASSERT_EQ(h->Find("control_light_status")->GetText(), "控制灯光");
    WithSettings(
        [&](CPaintManagerUI& pm) {
            auto* combo = pm.FindControl<DuiLib::CComboUI>("Language_combox_info");
            ASSERT_NE(combo, nullptr);
            ASSERT_EQ(combo->GetCount(), 2);
            EXPECT_EQ(combo->GetSelectedText(), "简体中文");
            EXPECT_EQ(pm.FindControl("setwnd_title")->GetText(), "设置");
            ASSERT_TRUE(CUiTestDriver(pm).SelectItem("Language_combox_info", 1));
            // Both windows have changed before the choice returns.
            EXPECT_GT(ExpectAllEnglish(h->wnd->GetPaintManager(), "main window"), 12);
            EXPECT_GT(ExpectAllEnglish(pm, "settings window"), 8);
            EXPECT_EQ(pm.FindControl("setwnd_title")->GetText(), "Settings");
            EXPECT_EQ(combo->GetSelectedText(), "English");
            EXPECT_EQ(h->wnd->Aux().Language().CurrentIndex(), 1);
        },
        [&] { ASSERT_TRUE(h->Driver().Click("setbtn")); });
    EXPECT_EQ(platform::ReadLanguageSetting(), ui::kLanguageIdEnglish);
    EXPECT_EQ(h->wnd->Tray().GetMenuItems().back().text, "Exit");
    // The keyboard's page, with the legends of its keys.
    h->wnd->Strip().ShowOption(1, true, true);
    EXPECT_GT(ExpectAllEnglish(h->wnd->GetPaintManager(), "main window with the keyboard"), 100);

    // The next start, in this process: English from the first paint.
    h.reset();
    StartWindow();
    EXPECT_GT(ExpectAllEnglish(h->wnd->GetPaintManager(), "main window after a restart"), 12);

    // And the program of its own, in a Chinese session.
    h.reset();
    ProgramProcesses processes;
    processes.Environment().insert(
        "XDG_CONFIG_HOME", QString::fromStdString((apptest::IsolatedHome() / "config").string()));
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LANG"}) {
        processes.Environment().insert(variable, "zh_CN.UTF-8");
    }
    const std::string png = (processes.Root() / "main.png").string();
    QProcess* program = processes.Start("zentor-keyboard", {"--screenshot", png.c_str()});
    std::string trace;
    EXPECT_TRUE(ProgramProcesses::WaitForTrace(program, "language: en (lan_en.xml)", &trace))
        << trace;
    EXPECT_TRUE(program->waitForFinished(30000));
    EXPECT_EQ(program->exitCode(), 0);
}

TEST_F(SettingsWindowTest, OpensBesideTheSettingsButtonOrCentredAndOnlyOnce) {
    Watchdog watchdog(60s, "settings window placement");
    StartWindow();
    const DuiLib::UiRect main = h->wnd->GetWindowRect();
    const int scale = h->wnd->GetPaintManager().GetDPI();
    auto scaled = [scale](int v) { return v * scale / 96; };
    WithSettings(
        [&](CPaintManagerUI& pm) {
            const QRect at = pm.GetHost()->geometry();
            EXPECT_EQ(at.width(), scaled(630));
            EXPECT_EQ(at.height(), scaled(610));
            EXPECT_EQ(at.right() + 1, main.right - scaled(30));
            EXPECT_EQ(at.top(), main.top + scaled(60));
            EXPECT_EQ(pm.GetDPI(), scale);
            // Asking again while it is open opens no second window.
            DuiLib::SendMessage(h->hwnd, app::kMsgOpenSettings);
            int open = 0;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                open += widget->objectName() == "SetWnd" && widget->isVisible() ? 1 : 0;
            }
            EXPECT_EQ(open, 1);
        },
        [&] { ASSERT_TRUE(h->Driver().Click("setbtn")); });
    // The tray menu's item and message 3093 open it as well.
    WithSettings([](CPaintManagerUI&) {},
                 [&] { DuiLib::SendMessage(h->hwnd, app::kMsgOpenSettings); });
}

// Its buttons: "laterbtn" closes it as "closebtn" does; the system's close
// closes it without ending the program; choosing the language in use asks
// the main window for nothing.
TEST_F(SettingsWindowTest, ButtonsAndTheSystemCloseEndOnlyTheSettingsWindow) {
    Watchdog watchdog(60s, "settings window buttons");
    StartWindow();
    struct Row {
        const char* name;
        std::function<void(CPaintManagerUI&)> close;
    };
    const Row rows[] = {
        {"laterbtn", [](CPaintManagerUI& pm) { EXPECT_TRUE(CUiTestDriver(pm).Click("laterbtn")); }},
        {"system close",
         [](CPaintManagerUI& pm) {
             DuiLib::SendMessage(pm.GetPaintWindow(), DuiLib::WM_SYSCOMMAND, DuiLib::SC_CLOSE);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const unsigned quits = uilib::CUiApplication::QuitRequests();
        bool closed = false;
        QTimer::singleShot(200, [&] {
            CPaintManagerUI* pm = CUiTestDriver::FindShownWindow("SetWnd");
            ASSERT_NE(pm, nullptr);
            const std::size_t reached = h->reached.size();
            ASSERT_TRUE(CUiTestDriver(*pm).SelectItem("Language_combox_info", 0));
            EXPECT_EQ(h->reached.size(), reached) << "the language in use was asked for";
            row.close(*pm);
            closed = true;
        });
        DuiLib::SendMessage(h->hwnd, app::kMsgOpenSettings);
        EXPECT_TRUE(closed);
        EXPECT_FALSE(h->wnd->Aux().IsSettingsOpen());
        EXPECT_EQ(uilib::CUiApplication::QuitRequests(), quits);
        EXPECT_TRUE(h->wnd->IsWindowVisible());
    }
}

// The check box writes the desktop session's autostart entry and removes it,
// shows what is there when the window opens, and goes back when the entry
// cannot be written.
TEST_F(SettingsWindowTest, TheAutostartOptionWritesAndRemovesTheSessionsEntry) {
    Watchdog watchdog(60s, "autostart option");
    StartWindow();
    const std::filesystem::path entry = platform::AutostartEntryPath();
    ASSERT_EQ(entry.parent_path().parent_path(), apptest::IsolatedHome() / "config");
    std::filesystem::remove_all(entry.parent_path());
    auto check = [](CPaintManagerUI& pm) {
        return dynamic_cast<DuiLib::COptionUI*>(pm.FindControl("autostart_check"));
    };
    struct Step {
        const char* name;
        bool shownBefore;  // the box when the window opens
        bool after;        // the box, and whether the entry is there, after a click
    } steps[] = {{"on", false, true}, {"off", true, false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        WithSettings(
            [&](CPaintManagerUI& pm) {
                ASSERT_NE(check(pm), nullptr);
                EXPECT_EQ(check(pm)->IsSelected(), step.shownBefore);
                EXPECT_TRUE(CUiTestDriver(pm).Click("autostart_check"));
                EXPECT_EQ(check(pm)->IsSelected(), step.after);
            },
            [&] { DuiLib::SendMessage(h->hwnd, app::kMsgOpenSettings); });
        EXPECT_EQ(std::filesystem::exists(entry), step.after);
        if (step.after) {
            const std::string program = (platform::ProgramFolder() / "zentor-keyboard").string();
            EXPECT_NE(profile::ReadFileText(entry).find("Exec=\"" + program + "\" --hidden\n"),
                      std::string::npos)
                << "the entry starts this program hidden";
        }
    }

    // A file where the autostart folder belongs: nothing can be written.
    std::filesystem::remove_all(entry.parent_path());
    std::ofstream(entry.parent_path()) << "not a folder";
    ASSERT_TRUE(std::filesystem::is_regular_file(entry.parent_path()));
    WithSettings(
        [&](CPaintManagerUI& pm) {
            EXPECT_TRUE(CUiTestDriver(pm).Click("autostart_check"));
            EXPECT_FALSE(check(pm)->IsSelected()) << "the box shows what is there";
        },
        [&] { DuiLib::SendMessage(h->hwnd, app::kMsgOpenSettings); });
    std::filesystem::remove(entry.parent_path());
}

// A port no one listens on now.
uint16_t FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// The options for other lighting programs start, move and stop the main
// window's server; the local network's warning shows while that option is
// ticked; a port that is no port shows the stored one again; what was
// chosen is shown when the window opens again.
TEST_F(SettingsWindowTest, TheLightingProgramsOptionsStartAndStopTheServer) {
    Watchdog watchdog(60s, "lighting programs options");
    StartWindow();
    app::CSdkServer& server = h->wnd->SdkServer();
    ASSERT_FALSE(server.Listening()) << "off by default";
    const uint16_t port = FreePort();
    auto option = [](CPaintManagerUI& pm, const char* name) {
        return dynamic_cast<DuiLib::COptionUI*>(pm.FindControl(name));
    };
    WithSettings(
        [&](CPaintManagerUI& pm) {
            ASSERT_NE(option(pm, "sdk_server_check"), nullptr);
            EXPECT_FALSE(option(pm, "sdk_server_check")->IsSelected());
            CControlUI* edit = pm.FindControl("sdk_port_edit");
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->GetText(), "6742");
            edit->SetText(std::to_string(port));
            pm.SendNotify(edit, "return");
            EXPECT_FALSE(server.Listening());
            EXPECT_TRUE(CUiTestDriver(pm).Click("sdk_server_check"));
            EXPECT_TRUE(server.Listening());
            EXPECT_EQ(server.Port(), port);
            EXPECT_FALSE(pm.FindControl("sdk_lan_warning")->IsVisible());
            EXPECT_TRUE(CUiTestDriver(pm).Click("sdk_lan_check"));
            EXPECT_TRUE(pm.FindControl("sdk_lan_warning")->IsVisible());
            EXPECT_TRUE(server.Listening());
            for (const char* wrong : {"0", "70000", "12a", ""}) {
                edit->SetText(wrong);
                pm.SendNotify(edit, "killfocus");
                EXPECT_EQ(edit->GetText(), std::to_string(port)) << wrong;
            }
        },
        [&] { DuiLib::SendMessage(h->hwnd, app::kMsgOpenSettings); });
    const platform::LightingServerSetting stored = platform::ReadLightingServerSetting();
    EXPECT_TRUE(stored.enabled);
    EXPECT_TRUE(stored.localNetwork);
    EXPECT_EQ(stored.port, port);
    WithSettings(
        [&](CPaintManagerUI& pm) {
            EXPECT_TRUE(option(pm, "sdk_server_check")->IsSelected());
            EXPECT_TRUE(option(pm, "sdk_lan_check")->IsSelected());
            EXPECT_TRUE(CUiTestDriver(pm).Click("sdk_lan_check"));
            EXPECT_FALSE(pm.FindControl("sdk_lan_warning")->IsVisible());
            EXPECT_TRUE(CUiTestDriver(pm).Click("sdk_server_check"));
            EXPECT_FALSE(server.Listening());
        },
        [&] { DuiLib::SendMessage(h->hwnd, app::kMsgOpenSettings); });
    EXPECT_FALSE(platform::ReadLightingServerSetting().enabled);
    ASSERT_TRUE(platform::WriteLightingServerSetting({}));
}

// A port another program listens on (OpenRGB's own server, say) is told
// when the option is ticked; another port then starts the server.
TEST_F(SettingsWindowTest, ALightingProgramsPortTakenIsTold) {
    Watchdog watchdog(60s, "lighting programs port taken");
    StartWindow();
    const int taken = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(taken, 1), 0);
    socklen_t length = sizeof address;
    getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length);
    const uint16_t port = ntohs(address.sin_port);
    apptest::AnsweredMessages boxes;
    WithSettings(
        [&](CPaintManagerUI& pm) {
            CControlUI* edit = pm.FindControl("sdk_port_edit");
            edit->SetText(std::to_string(port));
            pm.SendNotify(edit, "return");
            EXPECT_TRUE(CUiTestDriver(pm).Click("sdk_server_check"));
            EXPECT_FALSE(h->wnd->SdkServer().Listening());
            ASSERT_EQ(boxes.texts.size(), 1u);
            std::string told = apptest::AnsweredMessages::Text("sdk_port_taken_text");
            ASSERT_NE(told.find("%d"), std::string::npos);
            told.replace(told.find("%d"), 2, std::to_string(port));
            EXPECT_EQ(boxes.texts[0], told);
            edit->SetText(std::to_string(FreePort()));
            pm.SendNotify(edit, "killfocus");
            EXPECT_TRUE(h->wnd->SdkServer().Listening());
            EXPECT_EQ(boxes.texts.size(), 1u);
        },
        [&] { DuiLib::SendMessage(h->hwnd, app::kMsgOpenSettings); });
    close(taken);
    ASSERT_TRUE(platform::WriteLightingServerSetting({}));
}

// Without a stored choice the session's interface language decides.
TEST(SettingsLocale, TheFirstStartSpeaksTheSessionsLanguage) {
    Watchdog watchdog(90s, "locale");
    const std::pair<const char*, const char*> rows[] = {
        {"zh_CN.UTF-8", "language: cn (lan_cn.xml)"},
        {"zh_TW.UTF-8", "language: cn (lan_cn.xml)"},
        {"de_DE.UTF-8", "language: en (lan_en.xml)"},
        {"C", "language: en (lan_en.xml)"}};
    for (const auto& [locale, applied] : rows) {
        SCOPED_TRACE(locale);
        ProgramProcesses processes;
        for (const char* variable : {"LANGUAGE", "LC_ALL", "LANG"}) {
            processes.Environment().insert(variable, locale);
        }
        const std::string png = (processes.Root() / "main.png").string();
        QProcess* program = processes.Start("zentor-keyboard", {"--screenshot", png.c_str()});
        std::string trace;
        EXPECT_TRUE(ProgramProcesses::WaitForTrace(program, applied, &trace)) << trace;
        EXPECT_TRUE(program->waitForFinished(30000));
        EXPECT_EQ(trace.find("写成功！"), std::string::npos) << "the start was stored as a choice";
    }
}

}  // namespace
