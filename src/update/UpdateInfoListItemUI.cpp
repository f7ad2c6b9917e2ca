/*
 * Drives one row of the update list. LookOf maps each RowState to a language key and three flags
 * (busy, done, option enabled), and SetState applies that look to the row's child controls. Each
 * child is found by name under the row through the paint manager and kept in its member pointer
 * after the first successful lookup. Until the row has a manager, every lookup returns null and
 * the setters do nothing. Hover paints a one-pixel frame in the list's selected background colour.
 */
#include "update/UpdateInfoListItemUI.h"

#include "uilib/LabelUI.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/RenderEngine.h"

namespace update {
namespace {

// Grey is the disabled text colour of the settled states. Blue and dark blue are the enabled and
// disabled text colours of the rows that can act.
constexpr uint32_t kGrey = 0xFF666666;
constexpr uint32_t kBlue = 0xFF0099FF;
constexpr uint32_t kDarkBlue = 0xFF0078C8;

// text is a language key passed to SetText; busy shows the busy indicator; done shows the ok icon;
// optionEnabled enables the tick option.
struct StateLook {
    const char* text;
    bool busy;
    bool done;
    bool optionEnabled;
};

// kNeedUpdate and kNeedUpdate2 share one look. The return after the switch is reached only for a
// value outside the enum, which gets an empty key and every flag off.
StateLook LookOf(RowState state) {
    switch (state) {
        case RowState::kLess:
            return {"LessUpdateText", false, false, false};
        case RowState::kNeedUpdate:
        case RowState::kNeedUpdate2:
            return {"NeedUpdateText", false, false, true};
        case RowState::kDownloadWait:
            return {"DownloadWaitText", false, false, false};
        case RowState::kDownloading:
            return {"DownloadIngText", true, false, false};
        case RowState::kDownloadOk:
            return {"DownloadOkText", false, true, false};
        case RowState::kUpdating:
            return {"UpdateIngText", true, false, false};
        case RowState::kUpToDate:
            return {"UpdateOkText", false, false, false};
        case RowState::kUpdateFailed:
            return {"UpdateFailText", false, false, true};
        case RowState::kCheckFailed:
            return {"UpdateCheckFailText", false, false, false};
        case RowState::kChecking:
            return {"UpdateCheckingText", true, false, false};
    }
    return {"", false, false, false};
}

}  // namespace

// Reads the same table as SetState, so this text always matches what the row shows for that state.
const char* RowStateText(RowState state) {
    return LookOf(state).text;
}

void* CUpdateInfoListItemUI::GetInterface(const std::string& name) {
    if (name == "UpdateInfoListItemUI") {
        return this;
    }
    return CListContainerElementUI::GetInterface(name);
}

void CUpdateInfoListItemUI::DoEvent(DuiLib::TEventUI& event) {
    // A context-menu event goes to KeepContextMenu and is not forwarded to the base element.
    if (event.Type == DuiLib::UIEVENT_CONTEXTMENU) {
        KeepContextMenu(event);
        return;
    }
    CListContainerElementUI::DoEvent(event);
}

void CUpdateInfoListItemUI::PaintBkColor(DuiLib::HDC hDC) {
    CListContainerElementUI::PaintBkColor(hDC);
    // The base background is painted first. The frame is added only while the row is hot, belongs
    // to a list and its option is unticked. For example, a hovered, unticked row gets a 1-pixel
    // rectangle around m_rcItem in dwSelectedBkColor.
    if ((m_uButtonState & DuiLib::UISTATE_HOT) == 0 || m_pOwner == nullptr || IsTicked()) {
        return;
    }
    if (const DuiLib::TListInfoUI* info = m_pOwner->GetListInfo()) {
        DuiLib::CRenderEngine::DrawRect(hDC, m_rcItem, 1, info->dwSelectedBkColor);
    }
}

DuiLib::CControlUI* CUpdateInfoListItemUI::Child(DuiLib::CControlUI*& cache, const char* name) {
    // Only a successful lookup is cached, so a name that is not found yet is looked up again on
    // the next call.
    if (cache == nullptr && m_pManager != nullptr) {
        cache = m_pManager->FindSubControlByName(this, name);
    }
    return cache;
}

DuiLib::COptionUI* CUpdateInfoListItemUI::Option() {
    // The option is cached as a plain control; dynamic_cast gives null when the control with that
    // name is not an option.
    return dynamic_cast<DuiLib::COptionUI*>(Child(m_option, "check_name_select"));
}

bool CUpdateInfoListItemUI::IsTicked() {
    DuiLib::COptionUI* option = Option();
    return option != nullptr && option->IsSelected();
}

void CUpdateInfoListItemUI::SetTicked(bool ticked) {
    if (DuiLib::COptionUI* option = Option()) {
        option->Selected(ticked, false);
    }
}

void CUpdateInfoListItemUI::SetOptionEnabled(bool enabled) {
    if (DuiLib::COptionUI* option = Option()) {
        option->SetEnabled(enabled);
    }
}

void CUpdateInfoListItemUI::SetName(const std::string& name) {
    if (DuiLib::COptionUI* option = Option()) {
        option->SetPlainText(name);
    }
}

void CUpdateInfoListItemUI::SetVersions(const std::string& installed, const std::string& offered) {
    // Each setter writes only to the controls it finds; a missing child is skipped.
    if (DuiLib::CControlUI* old = Child(m_oldRev, "OldRev")) {
        old->SetPlainText(installed);
    }
    if (DuiLib::CControlUI* now = Child(m_updateRev, "updateRev")) {
        now->SetPlainText(offered);
        // An empty offered version hides the new-version label, as it is while checking or when
        // nothing newer exists.
        now->SetVisible(!offered.empty());
    }
}

void CUpdateInfoListItemUI::SetLink(const std::string& address) {
    // The address is kept as user data even when the link control is missing. An empty address
    // hides the link.
    SetUserData(address);
    if (DuiLib::CControlUI* link = Child(m_link, "update_link")) {
        link->SetPlainText(address);
        link->SetToolTip(address);
        link->SetVisible(!address.empty());
    }
}

void CUpdateInfoListItemUI::SetState(RowState state) {
    // m_stateShown makes the first call always apply its look, even when the state equals the
    // initial kChecking.
    if (m_stateShown && state == m_state) {
        return;
    }
    m_state = state;
    m_stateShown = true;
    const StateLook look = LookOf(state);
    if (DuiLib::CControlUI* text = Child(m_statusText, "update_status_text")) {
        text->SetText(look.text);
    }
    if (DuiLib::CControlUI* busy = Child(m_busy, "update_status_ing")) {
        busy->SetVisible(look.busy);
    }
    if (DuiLib::CControlUI* progress = Child(m_progress, "update_progress_value")) {
        // Only kDownloading, kUpdating and kChecking are busy. The percentage is hidden for
        // checking, so it appears only while downloading or updating.
        progress->SetVisible(look.busy && state != RowState::kChecking);
    }
    if (DuiLib::CControlUI* done = Child(m_done, "update_status_ok")) {
        done->SetVisible(look.done);
    }
    if (DuiLib::COptionUI* option = Option()) {
        option->SetEnabled(look.optionEnabled);
        // The grey states reset the normal and selected text colours to 0 and use kGrey when
        // disabled. The other states use kBlue, and kDarkBlue when disabled.
        const bool grey = state == RowState::kLess || state == RowState::kUpToDate ||
                          state == RowState::kChecking || state == RowState::kCheckFailed;
        option->SetTextColor(grey ? 0 : kBlue);
        option->SetSelectedTextColor(grey ? 0 : kBlue);
        option->SetDisabledTextColor(grey ? kGrey : kDarkBlue);
    }
}

}  // namespace update
