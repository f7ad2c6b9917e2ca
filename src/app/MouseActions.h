// CMouseActions: the mouse page's feature. It hands the selected mouse page
// what the user does with its DPI stages (sliders, typed values, enable and
// select checks, colours through the palette dialog), its setting tabs and
// its pointer controls; the page has its session store, save and write them,
// and what the mouse did not take is told. The pointer speed is the
// desktop's, set there too. A slider being dragged only shows its DPI: the
// mouse is written once, when the slider is let go.
#pragma once

#include "app/ControlName.h"
#include "app/MessageRouter.h"
#include "devices/TransferQueue.h"
#include "uilib/UiEvent.h"

namespace DuiLib {
class CPaintManagerUI;
}
namespace pages {
class CVexmoorMouseDevice;
}

namespace app {

class CAuxWindows;
class CDesktopSettings;
class COutcomeTeller;
class CSelectorStrip;

class CMouseActions : public IWindowFeature {
public:
    using TNotifyUI = DuiLib::TNotifyUI;

    CMouseActions(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip, CAuxWindows& aux,
                  COutcomeTeller& teller, CDesktopSettings& desktop);

    void RegisterRoutes(CNotifyRouter& notify, CMessageRouter& messages) override;

    // "DPI_slider_" i let go.
    void OnDpiSlider(TNotifyUI& msg, const ControlName& name);
    // "DPI_slider_" i (and "tolvar_DPI_slider_" i) dragged.
    void OnDpiSliderMoving(TNotifyUI& msg, const ControlName& name);
    // "DPI_edit_" i and "tolvar_DPI_edit_" i left: the typed DPI; a
    // "tolvar_DPI_slider_" i left: its value, when it differs from the stage's.
    void OnDpiEditDone(TNotifyUI& msg, const ControlName& name);
    // "DPI_enable_check_" i, "DPI_select_check_" i and the setting tabs
    // "mouse_device_seting_option_" i.
    void OnMouseDpiOption(TNotifyUI& msg, const ControlName& name);
    // "pointer_precision_check", "scrolls_page_check"; the pointer, scroll and
    // double-click sliders. The pointer speed is also set on the desktop.
    void OnMousePointerOption(TNotifyUI& msg, const ControlName& name);
    void OnMousePointerSlider(TNotifyUI& msg, const ControlName& name) {
        OnMousePointerOption(msg, name);
    }
    // "DPI_color_option_" i: the palette dialog for the stage's colour.
    void OnDpiColorOption(TNotifyUI& msg, const ControlName& name);
    // "polling_rate_option_" i on a mouse page; false when the selected page
    // is not a mouse.
    bool OnReportRate(TNotifyUI& msg);

private:
    pages::CVexmoorMouseDevice* SelectedMouse() const;
    void Follow(pages::CVexmoorMouseDevice& mouse, const devices::Ticket& ticket);

    DuiLib::CPaintManagerUI& m_pm;
    CSelectorStrip& m_strip;
    CAuxWindows& m_aux;
    COutcomeTeller& m_teller;
    CDesktopSettings& m_desktop;
};

}  // namespace app
