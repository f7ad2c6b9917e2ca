// CHeadsetActions: the headset's editors' feature. It hands the selected
// headset page what the user does in the equaliser (presets, bands, custom
// curves), with the microphone and its monitoring, the 7.1 surround and the
// voice effect, and only while that page is a headset's; the page has its
// session write each change to the headset and keep it. A curve name that
// is taken is told in a message box.
#pragma once

#include <functional>

#include "app/ControlName.h"
#include "app/MessageRouter.h"
#include "uilib/UiEvent.h"

namespace DuiLib {
class CPaintManagerUI;
}
namespace pages {
class CVexmoorVO6533Device;
}

namespace app {

class CSelectorStrip;

class CHeadsetActions : public IWindowFeature {
public:
    using TNotifyUI = DuiLib::TNotifyUI;

    CHeadsetActions(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip, std::function<int()> dpi);

    void RegisterRoutes(CNotifyRouter& notify, CMessageRouter& messages) override;

    // "6533_eq_option_" n, "6533_MicIn_option", "6533_MicMoniter_option",
    // "virtual_surround_option", "magic_enable_option", "magic_option_" n.
    void OnHeadsetOption(TNotifyUI& msg, const ControlName& name);
    // "6533_eq_hz_slider_" i, "6533_MicIn_slider", "6533_MicMoniter_slider" let go.
    void OnHeadsetSlider(TNotifyUI& msg, const ControlName& name);
    // "hs_EQ_btn_save", "hs_EQ_btn_delete".
    void OnHeadsetCurveButton(TNotifyUI& msg, const ControlName& name);
    // "custom_eq_name_combo".
    void OnHeadsetCurveSelect(TNotifyUI& msg, const ControlName& name);

private:
    pages::CVexmoorVO6533Device* Headset() const;

    DuiLib::CPaintManagerUI& m_pm;
    CSelectorStrip& m_strip;
    std::function<int()> m_dpi;
};

}  // namespace app
