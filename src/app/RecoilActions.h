// CRecoilActions: the recoil pattern editor's feature. It routes the
// editor's gun and bullet options, bullet steps, direction checks, edits
// (stored when they lose the focus), reset, import, export and save to the
// editor of the selected page, and only while that page is a mouse page;
// save has the mouse's session write the four guns to the mouse. What fails
// is told in a message box.
#pragma once

#include <functional>
#include <string>

#include "app/ControlName.h"
#include "app/MessageRouter.h"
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

class COutcomeTeller;
class CSelectorStrip;

class CRecoilActions : public IWindowFeature {
public:
    using TNotifyUI = DuiLib::TNotifyUI;

    CRecoilActions(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip, COutcomeTeller& teller,
                   std::function<int()> dpi);

    void RegisterRoutes(CNotifyRouter& notify, CMessageRouter& messages) override;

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
    COutcomeTeller& m_teller;
    std::function<int()> m_dpi;
};

}  // namespace app
