// CSkinFrame: the skin palette, a pop-up below the main window's skin button.
// It offers background images and colours, goes back to the default
// background, and lets the user pick an image file of their own. Every choice
// is published through the skin observer; image choices are kept in
// "main.ini". The frame closes when the user clicks elsewhere and deletes
// itself once its window is gone.
#pragma once

#include <functional>
#include <string>

#include "ui/SkinChoice.h"
#include "uilib/WindowImplBase.h"

namespace ui {

// The frame's request to its owner to let the user pick an image file. The
// frame closes first: a modal file dialog would take its focus and close it
// while its own handler still ran.
constexpr DuiLib::UINT kMsgChooseSkinImage = 3096;

class CSkinFrame : public DuiLib::WindowImplBase {
public:
    // Opens the frame for owner: its right edge on anchorRight, its top on
    // anchorBottom (screen pixels), at the DPI. gone runs once the frame's
    // window has gone (and the object is about to be deleted).
    static CSkinFrame* Open(const DuiLib::HWND& owner, int anchorRight, int anchorBottom, int dpi,
                            CSkinObserver& observer, const std::filesystem::path& choiceFile,
                            std::function<void()> gone);

    std::string GetWindowClassName() const override { return "UISkinFrame"; }
    std::string GetSkinFile() override { return "XML/skin.xml"; }
    void Notify(DuiLib::TNotifyUI& msg) override;
    void OnFinalMessage(DuiLib::HWND hWnd) override;
    // Closes the frame at once (the object is deleted before this returns).
    void CloseNow() { DestroyWindow(); }

private:
    CSkinFrame(DuiLib::HWND owner, CSkinObserver& observer, std::filesystem::path choiceFile,
               std::function<void()> gone);
    void OnClick(const DuiLib::CControlUI& sender);
    void ShowTab(int page);

    DuiLib::HWND m_owner;
    CSkinObserver& m_observer;
    std::filesystem::path m_choiceFile;
    std::function<void()> m_gone;
};

}  // namespace ui
