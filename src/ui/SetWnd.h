// CSetWnd: the settings window, shown modally by the main window. It offers
// the languages of the language list; choosing one asks the main window to
// apply it (message 3089 with the entry's index), and the main window's
// answer (3089 again) makes it repaint in the new language. Its update list
// ("device_update_list_info") is the update side its opener gives it.
// "autostart_check" writes or removes the desktop session's autostart entry;
// the options for other lighting programs are CLightingServerOptions'.
#pragma once

#include <string>
#include <vector>

#include "ui/CaptionButtons.h"
#include "ui/LanguageList.h"
#include "ui/LightingServerOptions.h"
#include "ui/SetWndUpdateSide.h"
#include "uilib/WindowImplBase.h"

namespace DuiLib {
class COptionUI;
}

namespace ui {

// The language message: to the main window with the chosen index, from the
// main window to its open windows once the language has changed.
constexpr DuiLib::UINT kMsgLanguageChanged = 3089;

class CSetWnd : public DuiLib::WindowImplBase {
public:
    // owner receives the language choice; languageIndex is the entry in use.
    CSetWnd(DuiLib::HWND owner, std::vector<LanguageEntry> languages, int languageIndex);
    // The update side (nullptr: none; the list stays empty). Set before the
    // window is created; it must outlive the window.
    void SetUpdateSide(ISetWndUpdateSide* side) { m_updateSide = side; }

    std::string GetWindowClassName() const override { return "SetWnd"; }
    std::string GetSkinFile() override { return "XML/setwnd.xml"; }
    void InitWindow() override;
    void Notify(DuiLib::TNotifyUI& msg) override;
    DuiLib::LRESULT HandleCustomMessage(DuiLib::UINT msg, DuiLib::WPARAM wParam,
                                        DuiLib::LPARAM lParam, bool& handled) override;

    // 48, 72, 96, 120, 144, 168 or 192; anything else is taken as 96 (with
    // the trace "SET_WND DPI SET ERROR").
    void SetDpi(int dpi);
    int GetDpi() const { return m_dpi; }
    // The entry the window shows as chosen.
    int LanguageIndex() const { return m_languageIndex; }

private:
    void FillLanguages();
    void OnLanguageSelected(int index);
    void OnAutostartChanged();

    DuiLib::HWND m_owner;
    std::vector<LanguageEntry> m_languages;
    int m_languageIndex = -1;
    int m_dpi = 96;
    bool m_answered = false;
    DuiLib::CControlUI* m_closeButton = nullptr;
    CaptionButtons m_caption;
    DuiLib::CControlUI* m_menuButton = nullptr;
    DuiLib::CControlUI* m_laterButton = nullptr;
    DuiLib::CControlUI* m_updateList = nullptr;
    DuiLib::CControlUI* m_languageCombo = nullptr;
    ISetWndUpdateSide* m_updateSide = nullptr;
    DuiLib::COptionUI* m_autostartCheck = nullptr;
    CLightingServerOptions m_serverOptions;
};

}  // namespace ui
