// The update list of the real settings window, offscreen, with a simulated
// keyboard and mouse (firmware 0x0107) and a scripted update service on
// 127.0.0.1 named by ZENTOR_UPDATE_URL: a mix of newer, current and failed
// lines; everything current (the settings button loses its mark); every way
// the service can fail, each a "could not check" that writes no date and
// leaves the mark; a stalled service that neither keeps the window from
// showing nor from closing; ticking and confirming, after which the window
// still closes.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/MainWndTestSupport.h"
#include "app/SimulatedDevices.h"
#include "app/UpdateEntries.h"
#include "platform/LocalTime.h"
#include "support/LocalHttpServer.h"
#include "support/Watchdog.h"
#include "uilib/ListUI.h"
#include "uilib/OptionUI.h"
#include "uilib/TabLayoutUI.h"
#include "update/UpdateInfoListItemUI.h"
#include "update/UpdateQuery.h"
#include "update/UpdateTimeFile.h"

namespace {

using namespace std::chrono_literals;
using apptest::MainWndHarness;
using apptest::WaitUntil;
using DuiLib::CPaintManagerUI;
using DuiLib::CUiTestDriver;
using testing_support::HttpScript;
using testing_support::LocalHttpServer;
using testing_support::RecordedRequest;
using testing_support::ScopedEnv;
using update::CUpdateInfoListItemUI;
using update::RowState;

std::string Text(const std::string& key) {
    return DuiLib::CResourceManager::GetInstance().Translate(key);
}

std::string Today() {
    return update::DateText(platform::ToLocalTime(std::chrono::system_clock::now()));
}

HttpScript Json(const std::string& body, int status = 200) {
    HttpScript script;
    script.status = status;
    script.body = body;
    return script;
}

// Which line a request is about: the model code in its key.
std::string ModelOf(const RecordedRequest& request) {
    for (const char* model : {"QX20M02A", "QX20M01A", "ALL"}) {
        if (request.body.find(model) != std::string::npos) {
            return model;
        }
    }
    return "?";
}

class UpdateWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(devices.Install("keyboard,mouse")); }
    void TearDown() override { h.reset(); }

    void StartWindow(const std::string& serviceUrl) {
        url.reset();
        url = std::make_unique<ScopedEnv>("ZENTOR_UPDATE_URL", serviceUrl);
        h = std::make_unique<MainWndHarness>();
        ASSERT_TRUE(h->WaitShown());
        // Both devices have told their firmware version (first contact).
        ASSERT_TRUE(
            WaitUntil([&] { return app::UpdateEntries(h->wnd->Sessions()).size() == 3; }, 15000));
        h->Find("setbtn")->SetForeImage("file='common/set_hot.png'");
    }

    // Opens the settings window with its button, runs act on it once it
    // shows, then closes it with its close button (unless act closed it);
    // returns once the modal window has gone.
    void WithSettings(const std::function<void(CPaintManagerUI&)>& act) {
        bool acted = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            CPaintManagerUI* pm = CUiTestDriver::FindShownWindow("SetWnd");
            if (acted || pm == nullptr) {
                return;
            }
            acted = true;
            act(*pm);
            if (CUiTestDriver::FindShownWindow("SetWnd") != nullptr) {
                EXPECT_TRUE(CUiTestDriver(*pm).Click("closebtn"));
            }
        });
        poll.start(10);
        ASSERT_TRUE(h->Driver().Click("setbtn"));
        poll.stop();
        EXPECT_TRUE(acted) << "the settings window never showed";
        EXPECT_FALSE(h->wnd->Aux().IsSettingsOpen());
    }

    static std::string Status(CPaintManagerUI& pm) {
        return pm.FindControl("Update_Status_text")->GetText();
    }
    static bool Checked(CPaintManagerUI& pm) {
        return WaitUntil([&] { return Status(pm) != Text("GetUpdateInfoText"); }, 15000);
    }
    // The lines by their shown name.
    static std::map<std::string, CUpdateInfoListItemUI*> Rows(CPaintManagerUI& pm) {
        std::map<std::string, CUpdateInfoListItemUI*> rows;
        auto* list = pm.FindControl<DuiLib::CListUI>("device_update_list_info");
        for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
            auto* row = dynamic_cast<CUpdateInfoListItemUI*>(list->GetItemAt(i));
            if (row != nullptr) {
                rows[row->Option()->GetText()] = row;
            }
        }
        return rows;
    }
    static std::string Shown(CPaintManagerUI& pm, CUpdateInfoListItemUI* row, const char* child) {
        DuiLib::CControlUI* control = pm.FindSubControlByName(row, child);
        return control != nullptr && control->IsVisible() ? control->GetText() : "";
    }
    std::filesystem::path TimeFile() const {
        return h->data.Path() / "Zentor Keyboard" / "updatetime.config";
    }
    bool MarkCleared() const { return h->Find("setbtn")->GetForeImage().empty(); }

    app::SimulatedDevices devices;
    std::unique_ptr<ScopedEnv> url;
    std::unique_ptr<MainWndHarness> h;
};

TEST_F(UpdateWindowTest, ShowsNewerCurrentAndFailedLinesAndKeepsTheMark) {
    testing_support::Watchdog watchdog(90s, "update window mix");
    LocalHttpServer server;
    const std::string link = "https://downloads.zentor.example/kb-0108.bin";
    server.SetScript([&](const RecordedRequest& request) {
        const std::string model = ModelOf(request);
        if (model == "QX20M02A") {
            return Json(R"({"name":"kb","version":"0108","path":")" + link + R"("})");
        }
        if (model == "QX20M01A") {
            return Json(R"({"error":"maintenance","version":"0999"})", 500);
        }
        return Json(R"({"version":"1.0.0","version_name":"V1.0.0"})");
    });
    StartWindow(server.Url("/api/"));
    WithSettings([&](CPaintManagerUI& pm) {
        ASSERT_TRUE(Checked(pm));
        auto rows = Rows(pm);
        ASSERT_EQ(rows.size(), 3u);
        ASSERT_TRUE(rows.count("Zentor") && rows.count("Zentor M1") && rows.count("AP"));
        EXPECT_EQ(Status(pm), Text("HaveUpdateInfoText"));

        CUpdateInfoListItemUI* keyboard = rows["Zentor"];
        EXPECT_EQ(keyboard->State(), RowState::kNeedUpdate);
        EXPECT_TRUE(keyboard->IsTicked());
        EXPECT_EQ(Shown(pm, keyboard, "OldRev"), "V0107");
        EXPECT_EQ(Shown(pm, keyboard, "updateRev"), "V0108");
        EXPECT_EQ(Shown(pm, keyboard, "update_link"), link);
        EXPECT_EQ(Shown(pm, keyboard, "update_status_text"), Text("NeedUpdateText"));

        CUpdateInfoListItemUI* mouse = rows["Zentor M1"];
        EXPECT_EQ(mouse->State(), RowState::kCheckFailed) << "a 500 counted as an answer";
        EXPECT_FALSE(mouse->IsTicked());
        EXPECT_EQ(Shown(pm, mouse, "update_status_text"), Text("UpdateCheckFailText"));
        EXPECT_EQ(Shown(pm, mouse, "updateRev"), "");

        EXPECT_EQ(rows["AP"]->State(), RowState::kUpToDate);
        EXPECT_EQ(Shown(pm, rows["AP"], "OldRev"), "V" + update::ProgramVersion());
        EXPECT_TRUE(pm.FindControl("update_fw_and_ap")->IsVisible());
        EXPECT_TRUE(pm.FindControl("update_fw_and_ap")->IsEnabled());
        EXPECT_EQ(pm.FindControl("update_last_time")->GetText(),
                  Text("UpdateLastTimeText") + Today());
    });
    EXPECT_EQ(update::ReadLastCheck(TimeFile()), Today());
    EXPECT_FALSE(MarkCleared());
    EXPECT_EQ(server.Requests().size(), 3u);
}

TEST_F(UpdateWindowTest, EverythingCurrentClearsTheMarkAndSaysWhen) {
    testing_support::Watchdog watchdog(90s, "update window current");
    LocalHttpServer server;
    server.SetScript([](const RecordedRequest& request) {
        return Json(ModelOf(request) == "ALL" ? R"({"version":"1.0.0"})" : R"({"version":"0107"})");
    });
    StartWindow(server.Url("/api/"));
    WithSettings([&](CPaintManagerUI& pm) {
        ASSERT_TRUE(Checked(pm));
        EXPECT_EQ(Status(pm), Text("UpdateIsLastText") + Today());
        for (const auto& [name, row] : Rows(pm)) {
            EXPECT_EQ(row->State(), RowState::kUpToDate) << name;
            EXPECT_FALSE(row->IsTicked()) << name;
        }
        EXPECT_FALSE(pm.FindControl("update_fw_and_ap")->IsVisible());
        // In the other language, the same line and date.
        const std::string before = Status(pm);
        ASSERT_TRUE(CUiTestDriver(pm).SelectItem("Language_combox_info", 0));
        EXPECT_EQ(Status(pm), Text("UpdateIsLastText") + Today());
        EXPECT_NE(Status(pm), before);
    });
    EXPECT_TRUE(WaitUntil([&] { return MarkCleared(); }));
    EXPECT_EQ(update::ReadLastCheck(TimeFile()), Today());
}

// Every way of not answering, through the window: each line could not be
// checked, the status says the service could not be reached, no date is
// written, the mark stays.
TEST_F(UpdateWindowTest, EachFailureIsCouldNotCheckWithoutADate) {
    testing_support::Watchdog watchdog(300s, "update window failures");
    testing_support::TestAuthority authority;
    ASSERT_TRUE(authority.Ok()) << "openssl could not make the test certificates";
    testing_support::TempFolder folder;
    ScopedEnv ca("ZENTOR_UPDATE_CA", folder.Write("ca.pem", authority.AuthorityPem()).string());
    ScopedEnv timeout("ZENTOR_UPDATE_TIMEOUT_MS", "500");
    HttpScript oversized = Json(R"({"version":"0108","x":")" + std::string(200000, 'x') + "\"}");
    struct Case {
        const char* what;
        std::optional<testing_support::TlsIdentity> tls;
        HttpScript script;
    };
    const Case cases[] = {
        {"a 500 with a JSON body", std::nullopt, Json(R"({"version":"0999"})", 500)},
        {"wrong types", std::nullopt, Json(R"({"version":108,"name":["kb"]})")},
        {"no version", std::nullopt, Json(R"({"name":"kb","path":"https://a.example/x"})")},
        {"not JSON", std::nullopt, Json("<html>gateway</html>")},
        {"an oversized body", std::nullopt, oversized},
        {"a stall", std::nullopt, testing_support::Stall()},
        {"an unknown authority", authority.FromUnknownAuthority(), Json(R"({"version":"0999"})")},
        {"a certificate for another host", authority.ForAnotherHost(),
         Json(R"({"version":"0999"})")},
        {"a refused connection", std::nullopt, {}},
        {"no network (no such host)", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto server = std::make_unique<LocalHttpServer>(c.tls);
        server->AnswerAll(c.script);
        std::string base = server->Url("/api/");
        if (std::string(c.what) == "a refused connection") {
            server.reset();  // nothing listens there any more
        } else if (std::string(c.what) == "no network (no such host)") {
            base = "https://zentor-update.invalid/api/";
        }
        StartWindow(base);
        WithSettings([&](CPaintManagerUI& pm) {
            ASSERT_TRUE(Checked(pm));
            EXPECT_EQ(Status(pm), Text("NoUpdateInfoText"));
            const auto rows = Rows(pm);
            EXPECT_EQ(rows.size(), 3u);
            for (const auto& [name, row] : rows) {
                EXPECT_EQ(row->State(), RowState::kCheckFailed) << name;
                EXPECT_EQ(Shown(pm, row, "updateRev"), "") << name;
            }
            EXPECT_FALSE(pm.FindControl("update_fw_and_ap")->IsVisible());
            EXPECT_EQ(pm.FindControl("update_last_time")->GetText(),
                      Text("UpdateLastTimeText") + Text("UpdateNeverText"));
        });
        EXPECT_FALSE(std::filesystem::exists(TimeFile()));
        EXPECT_FALSE(MarkCleared());
        h.reset();
    }
}

// Some lines answered, none newer, others failed: no "up to date", and the
// mark stays; the answered ones did write the date.
TEST_F(UpdateWindowTest, AnAnswerMissingKeepsTheMark) {
    testing_support::Watchdog watchdog(90s, "update window partly failed");
    LocalHttpServer server;
    server.SetScript([](const RecordedRequest& request) {
        return ModelOf(request) == "QX20M01A"
                   ? Json("not json")
                   : Json(ModelOf(request) == "ALL" ? R"({"version":"1.0.0"})"
                                                    : R"({"version":"0107"})");
    });
    StartWindow(server.Url("/api/"));
    WithSettings([&](CPaintManagerUI& pm) {
        ASSERT_TRUE(Checked(pm));
        EXPECT_EQ(Status(pm), Text("SomeUpdateFailText"));
        EXPECT_EQ(Rows(pm)["Zentor M1"]->State(), RowState::kCheckFailed);
        EXPECT_EQ(Rows(pm)["Zentor"]->State(), RowState::kUpToDate);
    });
    CUiTestDriver::ProcessEvents(100);
    EXPECT_FALSE(MarkCleared());
    EXPECT_EQ(update::ReadLastCheck(TimeFile()), Today());
}

// A service that never answers: the window shows at once with its lines
// being checked, and closes at once; the request was cancelled, the worker
// joined, and no later answer reaches a window that is gone.
TEST_F(UpdateWindowTest, AStalledServiceNeitherHoldsTheWindowNorItsClosing) {
    testing_support::Watchdog watchdog(60s, "update window stall");
    LocalHttpServer server;
    server.AnswerAll(testing_support::Stall());
    StartWindow(server.Url("/api/"));
    QElapsedTimer open;
    open.start();
    WithSettings([&](CPaintManagerUI& pm) {
        ASSERT_TRUE(WaitUntil([&] { return !server.Requests().empty(); }));
        EXPECT_EQ(Status(pm), Text("GetUpdateInfoText"));
        EXPECT_TRUE(pm.FindControl("update_status_ring")->IsVisible());
        for (const auto& [name, row] : Rows(pm)) {
            EXPECT_EQ(row->State(), RowState::kChecking) << name;
        }
    });
    // Far below the service's own time-out of 30 s: the close cancelled it
    // (a watchdog against a close that waits for the network, not a timing).
    EXPECT_LT(open.elapsed(), 15000);
    EXPECT_EQ(server.Requests().size(), 1u) << "the worker went on after the close";
    CUiTestDriver::ProcessEvents(200);
    EXPECT_FALSE(std::filesystem::exists(TimeFile()));
}

TEST_F(UpdateWindowTest, TickingShowsTheUpdateButtonAndConfirmingNeverBlocksClosing) {
    testing_support::Watchdog watchdog(90s, "update window confirm");
    LocalHttpServer server;
    server.SetScript([](const RecordedRequest& request) {
        return Json(ModelOf(request) == "ALL" ? R"({"version":"1.0.1"})" : R"({"version":"0108"})");
    });
    StartWindow(server.Url("/api/"));
    WithSettings([&](CPaintManagerUI& pm) {
        ASSERT_TRUE(Checked(pm));
        auto rows = Rows(pm);
        ASSERT_EQ(rows.size(), 3u);
        DuiLib::CControlUI* update = pm.FindControl("update_fw_and_ap");
        CUiTestDriver driver(pm);
        for (const auto& [name, row] : rows) {
            ASSERT_TRUE(row->IsTicked()) << name;
            // As a click on the line's box does.
            ASSERT_TRUE(row->Option()->Activate()) << name;
        }
        EXPECT_FALSE(update->IsVisible()) << "nothing ticked";
        ASSERT_TRUE(rows["Zentor"]->Option()->Activate());
        EXPECT_TRUE(update->IsVisible() && update->IsEnabled());

        ASSERT_TRUE(driver.Click("update_fw_and_ap"));
        auto* tabs = pm.FindControl<DuiLib::CTabLayoutUI>("get_update_tab_layout");
        EXPECT_EQ(tabs->GetCurSel(), 1);
        ASSERT_TRUE(driver.Click("update_OK_btn"));
        EXPECT_EQ(tabs->GetCurSel(), 0);
        EXPECT_EQ(rows["Zentor"]->State(), RowState::kDownloadWait);
        EXPECT_EQ(Shown(pm, rows["Zentor"], "update_status_text"), Text("DownloadWaitText"));
        EXPECT_EQ(rows["AP"]->State(), RowState::kNeedUpdate);
        EXPECT_FALSE(rows["AP"]->Option()->IsEnabled());
        EXPECT_FALSE(update->IsVisible());
        // The close button still closes it (WithSettings checks it went).
    });
}

}  // namespace
