// CMacroActions: the macro editor's feature. It routes the editor's buttons,
// lists, delay edits, event rows ("menu" and "itemactivate" open the action
// menu) and the action menu's items to the editor of the selected keyboard
// or mouse page, saves the macro after each change, keeps the key assignment
// editor's macro list in step, repairs the profiles' keys when a macro goes,
// and records macros through the input hook it shares with the key
// assignment editor.
#pragma once

#include <functional>
#include <string>

#include "app/ControlName.h"
#include "app/MessageRouter.h"
#include "uilib/UiEvent.h"
#include "uilib/UiTypes.h"

namespace DuiLib {
class CPaintManagerUI;
}
namespace pages {
class CKeyedDevicePage;
}
namespace macro {
class CDeviceHook;
class CMacroControlUI;
}  // namespace macro
namespace lighting {
class CKeySetControlUI;
}

namespace app {

class COutcomeTeller;
class CSelectorStrip;

class CMacroActions : public IWindowFeature {
public:
    using TNotifyUI = DuiLib::TNotifyUI;

    // windowRect gives the main window's place on the screen, dpi its DPI.
    CMacroActions(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip, macro::CDeviceHook& hook,
                  COutcomeTeller& teller, std::function<DuiLib::UiRect()> windowRect,
                  std::function<int()> dpi);

    void RegisterRoutes(CNotifyRouter& notify, CMessageRouter& messages) override;

    void OnMacroButton(TNotifyUI& msg, const ControlName& name);
    void OnMacroListSelect(TNotifyUI& msg, const ControlName& name);
    void OnMacroDelayEdit(TNotifyUI& msg, const ControlName& name);
    // A row's "menu" or "itemactivate": the action menu at the pointer.
    void OnMacroActionMenu(TNotifyUI& msg, const ControlName& name);
    // An item of the action menu; false when the item is none of its items.
    bool OnMenuItem(const std::string& item);
    // A recording's hook message (the message number tells keyboard or mouse).
    void OnHookRecord(uint32_t number, DuiLib::WPARAM wParam, DuiLib::LPARAM lParam);
    // After a device went away: a recording whose page is no longer the
    // selected one ends, saved, and the capture stops.
    void AfterDeviceLost();

    bool Recording() const { return m_recordingPage != nullptr; }

private:
    struct Target {
        pages::CKeyedDevicePage* page = nullptr;
        macro::CMacroControlUI* editor = nullptr;
        lighting::CKeySetControlUI* keys = nullptr;
    };
    Target Current() const;
    void StartRecording(const Target& target, int time, int hookMode);
    void StopRecording();
    void EnableSelectors(pages::CKeyedDevicePage* page, bool enabled);
    void DeleteMacro(const Target& target);
    void ImportMacro(const Target& target);
    void ExportMacro(const Target& target);
    void RenameMacro(const Target& target);
    void NamesChanged(const Target& target);
    bool Ask(const std::string& key);
    void Tell(const std::string& key);

    DuiLib::CPaintManagerUI& m_pm;
    CSelectorStrip& m_strip;
    macro::CDeviceHook& m_hook;
    COutcomeTeller& m_teller;
    std::function<DuiLib::UiRect()> m_windowRect;
    std::function<int()> m_dpi;
    pages::CKeyedDevicePage* m_recordingPage = nullptr;
};

}  // namespace app
