// CUpdateListPanel: the update side of the settings window. It lists the
// connected devices and the program ("device_update_list_info"), asks the
// update service about each of them on a worker thread, one after the other,
// and shows each answer as it comes: a newer version (ticked, with its
// download address when it is an https one), up to date, or "could not
// check". The status line ("Update_Status_text") says what the whole check
// found; everything is up to date only when every line was answered and none
// is newer, and only then is the opener told that nothing waits for an
// update. The date of the last answer is kept in "updatetime.config" and
// shown.
//
// The window never waits on the network: the worker posts each result to
// the window. When the window goes, the running request is cancelled, the
// worker stops before the next line and is joined.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/HttpClient.h"
#include "platform/WorkerThread.h"
#include "ui/SetWndUpdateSide.h"
#include "update/UpdateInfoListItemUI.h"
#include "update/UpdateQuery.h"

namespace update {

// Messages the worker posts to the settings window.
constexpr DuiLib::UINT kMsgUpdateEntryChecked = 3100;  // wParam: the line
constexpr DuiLib::UINT kMsgUpdateChecksDone = 3101;

enum class WindowStatus {
    kAsking = 0,
    kHaveUpdate = 1,
    kNoInfo = 2,  // no line could be checked
    kUpdating = 3,
    kAllCurrent = 4,
    kSomeFailed = 5,  // nothing newer among the answers, but lines went unanswered
};

class CUpdateListPanel : public ui::ISetWndUpdateSide {
public:
    CUpdateListPanel(std::vector<UpdateEntry> entries, UpdateService service,
                     std::filesystem::path timeFile, std::function<void()> onAllCurrent);
    ~CUpdateListPanel() override;
    CUpdateListPanel(const CUpdateListPanel&) = delete;
    CUpdateListPanel& operator=(const CUpdateListPanel&) = delete;

    void Start(DuiLib::CWindowWnd& window) override;
    bool Notify(DuiLib::TNotifyUI& msg) override;
    bool HandleMessage(DuiLib::UINT msg, DuiLib::WPARAM wParam, DuiLib::LPARAM lParam) override;
    void Retranslate() override;
    void Stop() override;

    WindowStatus Status() const { return m_status; }
    const std::string& LastCheck() const { return m_lastCheck; }
    CUpdateInfoListItemUI* Row(int index) const;
    int RowCount() const;

private:
    void AddRows();
    void Ask(platform::Event& stop);
    void ShowResult(int index);
    void Finish();
    void Confirm();
    void ShowStatus(WindowStatus status);
    void ShowLastCheck();
    void FollowTicks();
    void ShowPage(int page);

    std::vector<UpdateEntry> m_entries;
    UpdateService m_service;
    std::filesystem::path m_timeFile;
    std::function<void()> m_onAllCurrent;
    DuiLib::CPaintManagerUI* m_pm = nullptr;
    DuiLib::HWND m_window;
    std::vector<CUpdateInfoListItemUI*> m_rows;
    std::vector<Outcome> m_outcomes;
    WindowStatus m_status = WindowStatus::kAsking;
    std::string m_lastCheck;

    // Shared with the worker.
    std::mutex m_lock;
    std::vector<std::optional<UpdateResult>> m_results;
    platform::HttpClient m_client;
    platform::WorkerThread m_worker;
};

}  // namespace update
