/*
 * Runs the update check for the settings window. Start records the paint manager and the window
 * handle and builds one row per entry. It then starts a worker that runs Ask: Ask queries the
 * entries in order and stores each result in m_results under m_lock, then posts
 * kMsgUpdateEntryChecked with the entry's index. On the UI thread, HandleMessage passes each index
 * to ShowResult and calls Finish on kMsgUpdateChecksDone; Finish ticks the newer rows and sets the
 * overall status. Start must run before Notify, HandleMessage or Retranslate, because they use
 * m_pm. Stop, also called by the destructor, cancels the client and then stops the worker.
 */
#include "update/UpdateListPanel.h"

#include <chrono>

#include "platform/Trace.h"
#include "uilib/DialogBuilder.h"
#include "uilib/ListUI.h"
#include "uilib/ResourceManager.h"
#include "uilib/TabLayoutUI.h"
#include "update/UpdateTimeFile.h"

namespace update {
namespace {

// A stop takes effect between two requests at the latest; the running one
// is cancelled first, so this is never waited in full.
constexpr int kStopTimeoutMs = 500;

// Maps a status to its language key. Nothing in this file sets kUpdating.
const char* StatusText(WindowStatus status) {
    switch (status) {
        case WindowStatus::kAsking:
            return "GetUpdateInfoText";
        case WindowStatus::kHaveUpdate:
            return "HaveUpdateInfoText";
        case WindowStatus::kNoInfo:
            return "NoUpdateInfoText";
        case WindowStatus::kUpdating:
            return "ISUpdateINGText";
        case WindowStatus::kAllCurrent:
            return "UpdateIsLastText";
        case WindowStatus::kSomeFailed:
            return "SomeUpdateFailText";
    }
    return "";
}

// Lets the dialog builder make an UpdateInfoListItemUI for that class name; every other name gets
// null.
class RowBuilder : public DuiLib::IDialogBuilderCallback {
public:
    DuiLib::CControlUI* CreateControl(const std::string& className) override {
        return className == "UpdateInfoListItemUI" ? new CUpdateInfoListItemUI() : nullptr;
    }
};

// The current local date as DateText formats it; it becomes the last-check text.
std::string Today() {
    return DateText(platform::ToLocalTime(std::chrono::system_clock::now()));
}

}  // namespace

// Every outcome starts as kFailed, so a line whose result never arrives counts as failed in
// Finish. Every result slot starts empty.
CUpdateListPanel::CUpdateListPanel(std::vector<UpdateEntry> entries, UpdateService service,
                                   std::filesystem::path timeFile,
                                   std::function<void()> onAllCurrent)
    : m_entries(std::move(entries)),
      m_service(std::move(service)),
      m_timeFile(std::move(timeFile)),
      m_onAllCurrent(std::move(onAllCurrent)),
      m_outcomes(m_entries.size(), Outcome::kFailed),
      m_results(m_entries.size()) {}

CUpdateListPanel::~CUpdateListPanel() {
    Stop();
}

void CUpdateListPanel::Start(DuiLib::CWindowWnd& window) {
    m_pm = &window.GetPaintManager();
    m_window = window.GetHWND();
    m_lastCheck = ReadLastCheck(m_timeFile);
    // FollowTicks runs while m_rows is still empty, so the update button starts hidden.
    ShowLastCheck();
    FollowTicks();
    AddRows();
    ShowStatus(WindowStatus::kAsking);
    // With no entries, Finish runs at once: allFailed starts false, so the status becomes
    // kAllCurrent and onAllCurrent is called.
    if (m_entries.empty()) {
        Finish();
        return;
    }
    m_worker.Start([this](platform::Event& stop) { Ask(stop); }, kStopTimeoutMs);
}

void CUpdateListPanel::Stop() {
    // The request in flight is cancelled first, so the worker reaches its stop check quickly
    // instead of using up the timeout.
    m_client.Cancel();
    m_worker.Stop(kStopTimeoutMs);
}

void CUpdateListPanel::AddRows() {
    auto* list = m_pm->FindControl<DuiLib::CListUI>("device_update_list_info");
    if (list == nullptr) {
        return;
    }
    list->RemoveAll();
    RowBuilder callback;
    for (const UpdateEntry& entry : m_entries) {
        DuiLib::CDialogBuilder builder;
        auto* row = dynamic_cast<CUpdateInfoListItemUI*>(
            builder.Create(CUpdateInfoListItemUI::kLayout, {}, &callback, m_pm));
        if (row == nullptr) {
            // A row that fails to build still takes a null slot. This keeps m_rows aligned index
            // for index with m_entries, which Row(k) in ShowResult and Finish relies on.
            m_rows.push_back(nullptr);
            continue;
        }
        list->Add(row);
        // Program entries show "AP". The row starts with no new version, no link, the checking
        // state and a disabled option until Finish.
        row->SetName(entry.IsProgram() ? "AP" : entry.shortName);
        row->SetVersions(InstalledVersionText(entry), {});
        row->SetLink({});
        row->SetState(RowState::kChecking);
        row->SetOptionEnabled(false);
        m_rows.push_back(row);
    }
}

// On the worker: one request after the other, each result handed to the
// window; a stop is seen before every request.
void CUpdateListPanel::Ask(platform::Event& stop) {
    for (std::size_t k = 0; k < m_entries.size(); ++k) {
        if (stop.IsSet()) {
            return;
        }
        UpdateResult result = QueryUpdate(m_client, m_service, m_entries[k]);
        if (result.outcome == Outcome::kFailed) {
            platform::TraceF("update query for %s failed: %s", ApplicationKey(m_entries[k]).c_str(),
                             result.failure.c_str());
        }
        {
            // The result is stored under the lock before the message is posted, so the UI thread
            // finds it when the message arrives.
            std::lock_guard<std::mutex> guard(m_lock);
            m_results[k] = std::move(result);
        }
        DuiLib::PostMessage(m_window, kMsgUpdateEntryChecked, static_cast<DuiLib::WPARAM>(k));
    }
    // The done message is posted only when no stop was requested, so a stopped check never reaches
    // Finish.
    if (!stop.IsSet()) {
        DuiLib::PostMessage(m_window, kMsgUpdateChecksDone);
    }
}

bool CUpdateListPanel::HandleMessage(DuiLib::UINT msg, DuiLib::WPARAM wParam, DuiLib::LPARAM) {
    if (msg == kMsgUpdateEntryChecked) {
        ShowResult(static_cast<int>(wParam));
        return true;
    }
    if (msg == kMsgUpdateChecksDone) {
        Finish();
        return true;
    }
    return false;
}

void CUpdateListPanel::ShowResult(int index) {
    if (index < 0 || index >= static_cast<int>(m_entries.size())) {
        return;
    }
    std::optional<UpdateResult> result;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The slot is copied under the lock so the worker can keep writing other slots. An empty
        // slot means no result yet.
        result = m_results[static_cast<std::size_t>(index)];
    }
    if (!result) {
        return;
    }
    m_outcomes[static_cast<std::size_t>(index)] = result->outcome;
    // Each answered line, newer or current, rewrites the last-check date and the file; failures
    // leave them unchanged.
    if (result->outcome != Outcome::kFailed) {
        // The service answered: this is the date of the last check.
        m_lastCheck = Today();
        WriteLastCheck(m_timeFile, m_lastCheck);
        ShowLastCheck();
    }
    CUpdateInfoListItemUI* row = Row(index);
    if (row == nullptr) {
        return;
    }
    // Only a newer answer shows the offered version and the result's path as its link. The option
    // stays disabled until Finish enables the newer rows.
    const bool newer = result->outcome == Outcome::kNewer;
    row->SetVersions(result->currentVersionText, newer ? result->newVersionText : "");
    row->SetLink(newer ? result->path : "");
    row->SetState(newer                                  ? RowState::kNeedUpdate
                  : result->outcome == Outcome::kCurrent ? RowState::kUpToDate
                                                         : RowState::kCheckFailed);
    row->SetOptionEnabled(false);
}

// Every line has its answer or its failure.
void CUpdateListPanel::Finish() {
    bool anyNewer = false;
    bool anyFailed = false;
    // allFailed starts true only when there are entries. For example, {kCurrent, kFailed} gives
    // kSomeFailed, {kFailed, kFailed} gives kNoInfo, and any kNewer gives kHaveUpdate even when
    // other lines failed.
    bool allFailed = !m_entries.empty();
    for (std::size_t k = 0; k < m_entries.size(); ++k) {
        const Outcome outcome = m_outcomes[k];
        anyNewer = anyNewer || outcome == Outcome::kNewer;
        anyFailed = anyFailed || outcome == Outcome::kFailed;
        allFailed = allFailed && outcome == Outcome::kFailed;
        if (CUpdateInfoListItemUI* row = Row(static_cast<int>(k))) {
            row->SetTicked(outcome == Outcome::kNewer);
            row->SetOptionEnabled(outcome == Outcome::kNewer);
        }
    }
    // Runs after the new ticks are set, so the update button reflects them.
    FollowTicks();
    if (anyNewer) {
        ShowStatus(WindowStatus::kHaveUpdate);
    } else if (allFailed) {
        ShowStatus(WindowStatus::kNoInfo);
    } else if (anyFailed) {
        ShowStatus(WindowStatus::kSomeFailed);
    } else {
        ShowStatus(WindowStatus::kAllCurrent);
        // The opener is told only in the all-current case.
        if (m_onAllCurrent) {
            m_onAllCurrent();
        }
    }
}

bool CUpdateListPanel::Notify(DuiLib::TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return false;
    }
    const std::string& name = msg.pSender->GetName();
    // A tick change in any row's option recomputes the update button. Events other than clicks are
    // ignored beyond this point.
    if (msg.sType == "selectchanged" && name == "check_name_select") {
        FollowTicks();
        return true;
    }
    if (msg.sType != "click") {
        return false;
    }
    // This button opens tab page 1. OK confirms and cancel returns to page 0.
    if (name == "update_fw_and_ap") {
        ShowPage(1);
        return true;
    }
    if (name == "update_OK_btn") {
        Confirm();
        return true;
    }
    if (name == "update_cancel_btn") {
        ShowPage(0);
        return true;
    }
    return false;
}

// The ticked lines wait for their download; the others can no longer be
// ticked. Nothing here keeps the window from closing.
void CUpdateListPanel::Confirm() {
    // Only rows still needing an update change. A ticked row moves to kDownloadWait, whose look
    // disables its option; an unticked row only loses its option.
    for (CUpdateInfoListItemUI* row : m_rows) {
        if (row == nullptr ||
            (row->State() != RowState::kNeedUpdate && row->State() != RowState::kNeedUpdate2)) {
            continue;
        }
        if (row->IsTicked()) {
            row->SetState(RowState::kDownloadWait);
        } else {
            row->SetOptionEnabled(false);
        }
    }
    if (DuiLib::CControlUI* button = m_pm->FindControl("update_fw_and_ap")) {
        button->SetEnabled(false);
        button->SetVisible(false);
    }
    ShowPage(0);
}

void CUpdateListPanel::FollowTicks() {
    bool any = false;
    // The button is shown only while at least one ticked row still needs an update.
    for (CUpdateInfoListItemUI* row : m_rows) {
        any = any ||
              (row != nullptr && row->IsTicked() &&
               (row->State() == RowState::kNeedUpdate || row->State() == RowState::kNeedUpdate2));
    }
    if (DuiLib::CControlUI* button = m_pm->FindControl("update_fw_and_ap")) {
        button->SetEnabled(any);
        button->SetVisible(any);
    }
}

void CUpdateListPanel::ShowPage(int page) {
    if (auto* tabs = m_pm->FindControl<DuiLib::CTabLayoutUI>("get_update_tab_layout")) {
        tabs->SelectItem(page);
    }
}

void CUpdateListPanel::ShowStatus(WindowStatus status) {
    m_status = status;
    if (DuiLib::CControlUI* text = m_pm->FindControl("Update_Status_text")) {
        // kAllCurrent builds plain text from the translation plus the last-check date. The other
        // statuses pass their key to SetText.
        if (status == WindowStatus::kAllCurrent) {
            text->SetPlainText(
                DuiLib::CResourceManager::GetInstance().Translate(StatusText(status)) +
                m_lastCheck);
        } else {
            text->SetText(StatusText(status));
        }
    }
    // The ring shows only while asking; the status image shows otherwise.
    const bool asking = status == WindowStatus::kAsking;
    if (DuiLib::CControlUI* ring = m_pm->FindControl("update_status_ring")) {
        ring->SetVisible(asking);
    }
    if (DuiLib::CControlUI* image = m_pm->FindControl("update_status_image")) {
        image->SetVisible(!asking);
    }
}

void CUpdateListPanel::ShowLastCheck() {
    DuiLib::CControlUI* label = m_pm->FindControl("update_last_time");
    if (label == nullptr) {
        return;
    }
    const DuiLib::CResourceManager& texts = DuiLib::CResourceManager::GetInstance();
    // An empty last-check date shows the translated "never" text.
    label->SetPlainText(texts.Translate("UpdateLastTimeText") +
                        (m_lastCheck.empty() ? texts.Translate("UpdateNeverText") : m_lastCheck));
}

void CUpdateListPanel::Retranslate() {
    ShowLastCheck();
    // Only the all-current status holds concatenated plain text, so it is rebuilt. Other statuses
    // are left as they are.
    if (m_status == WindowStatus::kAllCurrent) {
        ShowStatus(m_status);
    }
}

CUpdateInfoListItemUI* CUpdateListPanel::Row(int index) const {
    // An out-of-range index gives null, as does a row that failed to build.
    return index >= 0 && index < static_cast<int>(m_rows.size())
               ? m_rows[static_cast<std::size_t>(index)]
               : nullptr;
}

int CUpdateListPanel::RowCount() const {
    return static_cast<int>(m_rows.size());
}

}  // namespace update
