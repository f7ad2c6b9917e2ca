// CRecoilActions: the main window's share of the recoil pattern editor. It
// routes the editor's gun and bullet options, bullet steps, direction checks,
// edits (stored when they lose the focus), reset, import, export and save to
// the editor of the selected page, and only while that page is a mouse page;
// save asks the mouse page to write the four guns to the mouse. What fails is
// told in a message box.
#pragma once

#include <functional>
#include <string>

#include "app/ControlName.h"
#include "uilib/UiEvent.h"

namespace DuiLib {
class CPaintManagerUI;
}
namespace pages {
class CVexmoorMouseDevice;
}
namespace macro {
class CShootControlUI;
}

namespace app {

class CSelectorStrip;

class CRecoilActions {
public:
    using TNotifyUI = DuiLib::TNotifyUI;

    CRecoilActions(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip, std::function<int()> dpi);

    void OnRecoilButton(TNotifyUI& msg, const ControlName& name);
    void OnRecoilOption(TNotifyUI& msg, const ControlName& name);
    void OnRecoilEditDone(TNotifyUI& msg, const ControlName& name);

private:
    struct Target {
        pages::CVexmoorMouseDevice* page = nullptr;
        macro::CShootControlUI* editor = nullptr;
    };
    Target Current() const;
    void Import(macro::CShootControlUI& editor);
    void Export(macro::CShootControlUI& editor);
    void Tell(const std::string& key);

    DuiLib::CPaintManagerUI& m_pm;
    CSelectorStrip& m_strip;
    std::function<int()> m_dpi;
};

}  // namespace app
