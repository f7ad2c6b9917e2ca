// CUpdateInfoListItemUI ("UpdateInfoListItemUI"): one line of the update
// list, built from "XML/CustomControlXML/device_Update_list_item.xml": the
// line's option with its name (ticked: to be updated), the installed and the
// new version, the state text, the busy indicator with its percentage, the
// done icon, and the download address when the service gave an https one.
// It frames itself in the list's hot colour while the pointer is over it and
// its option is not ticked.
#pragma once

#include <string>

#include "uilib/ListContainerElementUI.h"
#include "uilib/OptionUI.h"

namespace update {

enum class RowState {
    kLess = 0,
    kNeedUpdate = 1,
    kNeedUpdate2 = 2,
    kDownloadWait = 3,
    kDownloading = 4,
    kDownloadOk = 5,
    kUpdating = 6,
    kUpToDate = 7,
    kUpdateFailed = 8,
    kCheckFailed = 9,  // the service could not be asked, or its answer was unusable
    kChecking = 10,    // the question is on its way
};

// The state's text (a language key).
const char* RowStateText(RowState state);

class CUpdateInfoListItemUI : public DuiLib::CListContainerElementUI {
public:
    static constexpr const char* kLayout = "XML/CustomControlXML/device_Update_list_item.xml";
    static constexpr int kHeight = 40;

    std::string GetClass() const override { return "UpdateInfoListItemUI"; }
    void* GetInterface(const std::string& name) override;
    void DoEvent(DuiLib::TEventUI& event) override;
    void PaintBkColor(DuiLib::HDC hDC) override;

    // The same state again changes nothing.
    void SetState(RowState state);
    RowState State() const { return m_state; }
    void SetName(const std::string& name);
    void SetVersions(const std::string& installed, const std::string& offered);
    // An https address, or empty for none.
    void SetLink(const std::string& address);
    DuiLib::COptionUI* Option();
    bool IsTicked();
    void SetTicked(bool ticked);
    void SetOptionEnabled(bool enabled);

private:
    DuiLib::CControlUI* Child(DuiLib::CControlUI*& cache, const char* name);

    RowState m_state = RowState::kChecking;
    bool m_stateShown = false;
    DuiLib::CControlUI* m_option = nullptr;
    DuiLib::CControlUI* m_oldRev = nullptr;
    DuiLib::CControlUI* m_updateRev = nullptr;
    DuiLib::CControlUI* m_statusText = nullptr;
    DuiLib::CControlUI* m_busy = nullptr;
    DuiLib::CControlUI* m_progress = nullptr;
    DuiLib::CControlUI* m_done = nullptr;
    DuiLib::CControlUI* m_link = nullptr;
};

}  // namespace update
