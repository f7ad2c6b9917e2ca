/*
 * Runs the skin palette pop-up. Open builds and places the window, and clicks on its buttons
 * arrive through Notify and OnClick. Each choice goes out through the shared observer, and image
 * choices are also written to the choice file. Colour choices are published but not written. The
 * object lives on the heap and ends itself in OnFinalMessage, after running the gone callback.
 */
#include "ui/SkinFrame.h"

#include "platform/Trace.h"
#include "uilib/RenderEngine.h"
#include "uilib/TabLayoutUI.h"

namespace ui {

CSkinFrame::CSkinFrame(DuiLib::HWND owner, CSkinObserver& observer,
                       std::filesystem::path choiceFile, std::function<void()> gone)
    : m_owner(std::move(owner)),
      m_observer(observer),
      m_choiceFile(std::move(choiceFile)),
      m_gone(std::move(gone)) {}

CSkinFrame* CSkinFrame::Open(const DuiLib::HWND& owner, int anchorRight, int anchorBottom, int dpi,
                             CSkinObserver& observer, const std::filesystem::path& choiceFile,
                             std::function<void()> gone) {
    auto* frame = new CSkinFrame(owner, observer, choiceFile, std::move(gone));
    // When the window cannot be created, the caller gets nullptr and owns nothing.
    if (!frame->Create(owner, "skinframe", DuiLib::WS_POPUP,
                       DuiLib::WS_EX_UIPOPUP | DuiLib::WS_EX_TOOLWINDOW | DuiLib::WS_EX_TOPMOST)) {
        // Without a window there is no final message to delete it.
        frame->m_gone = nullptr;
        delete frame;
        return nullptr;
    }
    DuiLib::CPaintManagerUI& pm = frame->GetPaintManager();
    pm.SetDPI(dpi);
    const DuiLib::UiSize size = pm.GetInitSize();
    frame->SetWindowPos(0, 0, size.cx, size.cy);
    // The initial width is scaled to the DPI before it is taken off anchorRight, so the right edge
    // lands on the anchor at any DPI.
    frame->MoveTo(anchorRight - pm.ScaleValue(size.cx), anchorBottom);
    frame->ShowWindow(true);
    return frame;
}

void CSkinFrame::Notify(DuiLib::TNotifyUI& msg) {
    if (msg.sType == "click" && msg.pSender != nullptr) {
        OnClick(*msg.pSender);
        // The custom image closes the frame; nothing of it is used after.
        return;
    }
    WindowImplBase::Notify(msg);
}

void CSkinFrame::OnClick(const DuiLib::CControlUI& sender) {
    const std::string& name = sender.GetName();
    if (name == "skin_image_btn") {
        DuiLib::TDrawInfo info;
        // The file comes from the pressed button's own background image description; a description
        // that does not parse publishes and stores nothing.
        if (!DuiLib::CRenderEngine::ParseDrawInfo(sender.GetBkImage(), info)) {
            return;
        }
        // Published before it is stored, so receivers change the background even when the file
        // cannot be written; that failure only reaches the trace.
        m_observer.Publish({false, 0, info.sFile});
        if (!StoreSkinImage(m_choiceFile, true, info.sFile)) {
            platform::TraceF("%s: the background choice was not kept",
                             m_choiceFile.string().c_str());
        }
    } else if (name == "skin_color_btn") {
        m_observer.Publish({true, sender.GetBkColor(), {}});
    } else if (name == "skin_image") {
        ShowTab(0);
    } else if (name == "skin_color") {
        ShowTab(1);
    } else if (name == "skin_reset") {
        m_observer.Publish({false, 0, kDefaultBackground});
        if (!StoreSkinImage(m_choiceFile, false, kDefaultBackground)) {
            platform::TraceF("%s: the background choice was not kept",
                             m_choiceFile.string().c_str());
        }
    } else if (name == "skin_Custom") {
        Close(DuiLib::IDCANCEL);
        DuiLib::PostMessage(m_owner, kMsgChooseSkinImage);
    }
}

void CSkinFrame::ShowTab(int page) {
    if (auto* tab = m_pm.FindControl<DuiLib::CTabLayoutUI>("skin_tab")) {
        tab->SelectItem(page);
    }
}

void CSkinFrame::OnFinalMessage(DuiLib::HWND) {
    if (m_gone) {
        m_gone();
    }
    // gone runs while the object still exists; nothing of the frame may be used once this delete
    // has run.
    delete this;
}

}  // namespace ui
