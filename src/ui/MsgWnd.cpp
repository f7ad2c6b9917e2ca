/*
 * ShowMessage creates a CMsgWnd, fills in its title, text and buttons from the arguments, and runs
 * it modally. The window's Notify turns button clicks into close codes, and ShowMessage maps those
 * back to 1, kMsgDiscarded or 0. The box is allocated on the heap and deletes itself in
 * OnFinalMessage, so ShowMessage reads only the close code once ShowModal returns. A single
 * process-wide observer sees each box just before its modal loop starts.
 */
#include "ui/MsgWnd.h"

#include "platform/Trace.h"
#include "ui/NamedLayout.h"
#include "ui/WindowDpi.h"

namespace ui {
namespace {

constexpr DuiLib::UINT kWmDpiChanged = 0x02E0;
constexpr DuiLib::UINT kConfirmed = 1;
constexpr DuiLib::UINT kNotConfirmed = 0;
// The close code of "discard_btn" (the modal loop's other ends give 0 to 2).
constexpr DuiLib::UINT kDiscarded = 7;

// A function-local static, so the observer is built on first use. SetShowObserver replaces it, and
// an empty function turns it off.
CMsgWnd::ShowObserver& Observer() {
    static CMsgWnd::ShowObserver observer;
    return observer;
}

}  // namespace

void CMsgWnd::SetShowObserver(ShowObserver observer) {
    Observer() = std::move(observer);
}

std::string CMsgWnd::GetSkinFile() {
    return NamedLayout("XML_MSG", "XML/MsgWnd.xml");
}

void CMsgWnd::InitWindow() {
    m_closeButton = m_pm.FindControl("closebtn");
}

void CMsgWnd::Notify(DuiLib::TNotifyUI& msg) {
    if (msg.sType == "click" && msg.pSender != nullptr) {
        const std::string& name = msg.pSender->GetName();
        if (name == "confirm_btn") {
            Close(kConfirmed);
            return;
        }
        if (name == "discard_btn") {
            Close(kDiscarded);
            return;
        }
        // The caption's close button, found in InitWindow, ends the box the same way as cancel.
        if (name == "cancel_btn" || msg.pSender == m_closeButton) {
            Close(kNotConfirmed);
            return;
        }
    }
    WindowImplBase::Notify(msg);
}

DuiLib::LRESULT CMsgWnd::HandleCustomMessage(DuiLib::UINT msg, DuiLib::WPARAM wParam,
                                             DuiLib::LPARAM lParam, bool& handled) {
    handled = false;
    if (msg == kWmDpiChanged) {
        m_dpi = TakeDpiChange(*this, wParam, lParam, "MSG_WND DPI SET ERROR");
        handled = true;
    }
    return 0;
}

void CMsgWnd::OnFinalMessage(DuiLib::HWND) {
    delete this;
}

int ShowMessage(const DuiLib::HWND& owner, const std::string& title, const std::string& text,
                int dpi, bool textIsKey, int buttonMode) {
    auto* box = new CMsgWnd();
    // If Create fails, the box has no window and OnFinalMessage never runs, so the box is deleted
    // here and 0 is returned, as for a cancel.
    if (!box->Create(owner, "msgwnd", DuiLib::WS_POPUP, DuiLib::WS_EX_TOOLWINDOW)) {
        delete box;
        return 0;
    }
    DuiLib::CPaintManagerUI& pm = box->GetPaintManager();
    if (!title.empty()) {
        if (DuiLib::CControlUI* label = pm.FindControl("MessageTitle")) {
            label->SetText(title);
        }
    }
    if (!text.empty()) {
        if (DuiLib::CControlUI* label = pm.FindControl("MessageText")) {
            // The label shows the translation of a language key by itself; a
            // text that is no key is shown as it is, whatever it holds.
            if (textIsKey) {
                label->SetText(text);
            } else {
                label->SetPlainText(text);
            }
        }
    }
    box->SetDpi(CheckedDpi(dpi, "MSG_WND DPI SET ERROR"));
    DuiLib::CPaintManagerUI::SetAllDPI(box->GetDpi());
    DuiLib::CControlUI* confirm = pm.FindControl("confirm_btn");
    DuiLib::CControlUI* cancel = pm.FindControl("cancel_btn");
    // Mode 0 shows confirm and hides cancel, and mode 1 shows both. Mode 2 shows both, then gives
    // confirm the text "btn_save" and shows discard. Other modes leave every button as the layout
    // has it.
    if (buttonMode == kMsgConfirmOnly || buttonMode == kMsgConfirmCancel ||
        buttonMode == kMsgSaveDiscardCancel) {
        if (confirm != nullptr) {
            confirm->SetVisible(true);
        }
        if (cancel != nullptr) {
            cancel->SetVisible(buttonMode != kMsgConfirmOnly);
        }
    }
    if (buttonMode == kMsgSaveDiscardCancel) {
        if (confirm != nullptr) {
            confirm->SetText("btn_save");
        }
        if (DuiLib::CControlUI* discard = pm.FindControl("discard_btn")) {
            discard->SetVisible(true);
        }
    }
    box->CenterWindow();
    if (Observer()) {
        Observer()(*box);
    }
    // The box deletes itself when its window is gone; only the result is used.
    DuiLib::UINT result = box->ShowModal();
    if (result == kDiscarded) {
        return kMsgDiscarded;
    }
    // Close code 1 gives 1. Code 0, or any other code from closing the window some other way,
    // gives 0.
    return result == kConfirmed ? 1 : 0;
}

}  // namespace ui
