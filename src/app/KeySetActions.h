// CKeySetActions: the key assignment editor's feature. It routes the
// editor's buttons, lists, options and fields to the editor of the selected
// keyboard or mouse page, stores every change in the device's session at
// once, has the session write the key table and its macros when asked
// (telling what the device did not take), selects the key the user clicks on
// the picture, and owns the input hook whose single-key capture fills the
// key field.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/ControlName.h"
#include "app/MessageRouter.h"
#include "macro/DeviceHook.h"
#include "profile/ProfileRecords.h"
#include "uilib/UiEvent.h"

namespace DuiLib {
class CPaintManagerUI;
}
namespace pages {
class CKeyedDevicePage;
}
namespace lighting {
class CKeySetControlUI;
}

namespace app {

class COutcomeTeller;
class CSelectorStrip;

// The registered messages of the input hook's modes.
std::vector<macro::HookModeMessages> HookMessages();

class CKeySetActions : public IWindowFeature {
public:
    using TNotifyUI = DuiLib::TNotifyUI;

    // dpi gives the window's DPI for the message boxes.
    CKeySetActions(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip, COutcomeTeller& teller,
                   std::function<int()> dpi);

    void RegisterRoutes(CNotifyRouter& notify, CMessageRouter& messages) override;

    // "key_" N on the picture: the key's assignment in the editor (keys
    // panel), or the key painted (lighting panel).
    void OnKeyButtonClick(TNotifyUI& msg, const ControlName& name);
    // "key_butt_keysave", "key_butt_keydefalut", "key_butt_keycancel",
    // "key_butt_prosave".
    void OnKeySetButton(TNotifyUI& msg, const ControlName& name);
    void OnKeySetOption(TNotifyUI& msg, const ControlName& name);
    void OnKeySetComboSelect(TNotifyUI& msg, const ControlName& name);
    // An edit left: the key field ends the capture, the number fields apply.
    void OnKeySetEditDone(TNotifyUI& msg, const ControlName& name);
    // The key field got the focus: the capture starts.
    void OnKeyCaptureFocus(TNotifyUI& msg, const ControlName& name);

    // Message 1054: the single-key capture for the window on or off.
    void SetCapture(bool on, const DuiLib::HWND& window);
    // The single-key hook message: wParam the key message, lParam the
    // key's hook record.
    void OnKeyCaptured(DuiLib::WPARAM wParam, DuiLib::LPARAM lParam);

    macro::CDeviceHook& Hook() { return m_hook; }

private:
    struct Target {
        pages::CKeyedDevicePage* page = nullptr;
        lighting::CKeySetControlUI* editor = nullptr;
    };
    // The selected keyboard or mouse page with its editor; both null when
    // there is none.
    Target Current() const;
    void Apply(const Target& target);
    void WriteToDevice(const Target& target);
    bool CanSelectKey(pages::CKeyedDevicePage& page);
    bool TakesLastLeftButton(pages::CKeyedDevicePage& page, int key,
                             const profile::KeyEntry& entry);
    void Tell(const std::string& text, bool isKey);

    DuiLib::CPaintManagerUI& m_pm;
    CSelectorStrip& m_strip;
    COutcomeTeller& m_teller;
    std::function<int()> m_dpi;
    macro::CDeviceHook m_hook;
};

}  // namespace app
