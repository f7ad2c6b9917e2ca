#include "ui/SetWnd.h"

#include "platform/Autostart.h"
#include "platform/Paths.h"
#include "ui/WindowDpi.h"
#include "uilib/ComboUI.h"
#include "uilib/ListLabelElementUI.h"
#include "uilib/OptionUI.h"

namespace ui {

CSetWnd::CSetWnd(DuiLib::HWND owner, std::vector<LanguageEntry> languages, int languageIndex)
    : m_owner(std::move(owner)),
      m_languages(std::move(languages)),
      m_languageIndex(languageIndex) {}

void CSetWnd::InitWindow() {
    m_closeButton = m_pm.FindControl("closebtn");
    m_caption.Bind(m_pm);
    m_menuButton = m_pm.FindControl("menubtn");
    m_laterButton = m_pm.FindControl("laterbtn");
    m_updateList = m_pm.FindControl("device_update_list_info");
    m_languageCombo = m_pm.FindControl("Language_combox_info");
    m_autostartCheck = dynamic_cast<DuiLib::COptionUI*>(m_pm.FindControl("autostart_check"));
    if (m_autostartCheck != nullptr) {
        m_autostartCheck->Selected(platform::AutostartEnabled(), false);
    }
    m_serverOptions.Bind(m_pm, m_owner);
    FillLanguages();
    if (m_updateSide != nullptr) {
        m_updateSide->Start(*this);
    }
}

// The autostart entry follows the check box; when it cannot, the box shows
// what is there.
void CSetWnd::OnAutostartChanged() {
    const bool wanted = m_autostartCheck->IsSelected();
    if (!platform::SetAutostart(wanted, platform::ProgramFolder() / "zentor-keyboard")) {
        m_autostartCheck->Selected(platform::AutostartEnabled(), false);
    }
}

void CSetWnd::SetDpi(int dpi) {
    m_dpi = CheckedDpi(dpi, "SET_WND DPI SET ERROR");
    m_pm.SetDPI(m_dpi);
}

// One item per language, in the list's order, each in its own language's
// text; the entry in use is shown without asking for it again.
void CSetWnd::FillLanguages() {
    auto* combo = dynamic_cast<DuiLib::CComboUI*>(m_languageCombo);
    if (combo == nullptr) {
        return;
    }
    combo->RemoveAll();
    for (const LanguageEntry& entry : m_languages) {
        auto* item = new DuiLib::CListLabelElementUI();
        item->SetText(entry.text);
        combo->Add(item);
    }
    if (m_languageIndex >= 0 && m_languageIndex < combo->GetCount()) {
        combo->SelectItem(m_languageIndex, false, false);
    }
}

// The owner answers with 3089 once the language has changed; without an
// answer (a language it could not apply) the combo shows the one in use again.
void CSetWnd::OnLanguageSelected(int index) {
    if (index == m_languageIndex || index < 0 || static_cast<size_t>(index) >= m_languages.size()) {
        return;
    }
    m_answered = false;
    DuiLib::SendMessage(m_owner, kMsgLanguageChanged, static_cast<DuiLib::WPARAM>(index), 0);
    if (m_answered) {
        m_languageIndex = index;
    } else if (auto* combo = dynamic_cast<DuiLib::CComboUI*>(m_languageCombo)) {
        combo->SelectItem(m_languageIndex, false, false);
    }
}

void CSetWnd::Notify(DuiLib::TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        WindowImplBase::Notify(msg);
        return;
    }
    if (m_updateSide != nullptr && m_updateSide->Notify(msg)) {
        return;
    }
    if (m_serverOptions.Notify(msg)) {
        return;
    }
    if (msg.sType == "itemselect" && msg.pSender == m_languageCombo) {
        OnLanguageSelected(static_cast<int>(msg.wParam));
    } else if (msg.sType == "selectchanged" && m_autostartCheck != nullptr &&
               msg.pSender == m_autostartCheck) {
        OnAutostartChanged();
    } else if (msg.sType == "click") {
        if (msg.pSender == m_closeButton || msg.pSender == m_laterButton) {
            Close(DuiLib::IDCANCEL);
            return;
        }
        DuiLib::WPARAM command = 0;
        if (m_caption.CommandFor(msg.pSender, command)) {
            SendMessage(DuiLib::WM_SYSCOMMAND, command);
        }
    }
    WindowImplBase::Notify(msg);
}

DuiLib::LRESULT CSetWnd::HandleCustomMessage(DuiLib::UINT msg, DuiLib::WPARAM wParam,
                                             DuiLib::LPARAM lParam, bool& handled) {
    handled = false;
    switch (msg) {
        case DuiLib::WM_SYSCOMMAND: {
            // The system's close closes this window only: ending the whole
            // program's loop for it would quit the program.
            DuiLib::LRESULT result = OnSysCommand(msg, wParam, lParam, handled);
            m_caption.Follow(wParam);
            handled = true;
            return result;
        }
        case kMsgLanguageChanged:
            // The main window has applied a language: texts and fonts are
            // drawn again and labels that size themselves measured again.
            m_answered = true;
            if (m_updateSide != nullptr) {
                m_updateSide->Retranslate();
            }
            m_pm.Redraw();
            handled = true;
            return 0;
        case DuiLib::WM_DPICHANGED:
            m_dpi = TakeDpiChange(*this, wParam, lParam, "SET_WND DPI SET ERROR");
            handled = true;
            return 0;
        case DuiLib::WM_DESTROY:
            // However the window goes, nothing of the update side may
            // outlive it.
            if (m_updateSide != nullptr) {
                m_updateSide->Stop();
            }
            return 0;
        default:
            if (m_updateSide != nullptr) {
                handled = m_updateSide->HandleMessage(msg, wParam, lParam);
            }
            return 0;
    }
}

}  // namespace ui
