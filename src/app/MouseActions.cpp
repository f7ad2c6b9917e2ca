/*
 * Carries the mouse page's notifications to the selected mouse page. RegisterRoutes ties each
 * control name or numbered prefix to a method. Each method first looks up the selected page as a
 * mouse page and does nothing when there is none. A change the page stores comes back as a ticket,
 * which Follow passes to the outcome teller. Dragging only previews; letting go, leaving an edit
 * or choosing an option writes.
 */
#include "app/MouseActions.h"

#include "app/ColourDialogActions.h"
#include "app/DesktopSettings.h"
#include "app/NotifyRouter.h"
#include "app/OutcomeTeller.h"
#include "app/SelectorStrip.h"
#include "pages/VexmoorMouseDevice.h"
#include "uilib/OptionUI.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/TabLayoutUI.h"
#include "uilib/UiTypes.h"

namespace app {
namespace {

// The tab layout the setting tabs of the mouse page switch.
constexpr const char* kSettingSwitch = "mouse_setting_switch";

// Compares only the part of the name before its number, ignoring case.
bool Named(const ControlName& name, const char* prefix) {
    return DuiLib::EqualsNoCase(name.prefix, prefix);
}

}  // namespace

// All five collaborators are held by reference, so they must outlive this object.
CMouseActions::CMouseActions(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip, CAuxWindows& aux,
                             COutcomeTeller& teller, CDesktopSettings& desktop)
    : m_pm(pm), m_strip(strip), m_aux(aux), m_teller(teller), m_desktop(desktop) {}

void CMouseActions::RegisterRoutes(CNotifyRouter& notify, CMessageRouter&) {
    using Match = CNotifyRouter::Match;
    notify.AddAll("movevaluechanged", Match::kPrefix, {"tolvar_DPI_slider_", "DPI_slider_"},
                  "OnDpiSliderMoving", this, &CMouseActions::OnDpiSliderMoving);
    notify.AddAll("click", Match::kPrefix, {"DPI_color_option_"}, "OnDpiColorOption", this,
                  &CMouseActions::OnDpiColorOption);
    notify.AddAll("selectchanged", Match::kPrefix,
                  {"DPI_enable_check_", "DPI_select_check_", "mouse_device_seting_option_"},
                  "OnMouseDpiOption", this, &CMouseActions::OnMouseDpiOption);
    notify.AddAll("selectchanged", Match::kName, {"pointer_precision_check", "scrolls_page_check"},
                  "OnMousePointerOption", this, &CMouseActions::OnMousePointerOption);
    notify.AddAll("valuechanged", Match::kPrefix, {"DPI_slider_"}, "OnDpiSlider", this,
                  &CMouseActions::OnDpiSlider);
    notify.AddAll("valuechanged", Match::kName,
                  {"pointer_speed_slider", "scroll_speed_slider", "double_click_slider"},
                  "OnMousePointerSlider", this, &CMouseActions::OnMousePointerSlider);
    notify.AddAll("killfocus", Match::kPrefix,
                  {"tolvar_DPI_edit_", "tolvar_DPI_slider_", "DPI_edit_"}, "OnDpiEditDone", this,
                  &CMouseActions::OnDpiEditDone);
}

// Null when no page is selected or when the selected page is not a mouse page.
pages::CVexmoorMouseDevice* CMouseActions::SelectedMouse() const {
    return dynamic_cast<pages::CVexmoorMouseDevice*>(m_strip.SelectedPage());
}

void CMouseActions::Follow(pages::CVexmoorMouseDevice& mouse, const devices::Ticket& ticket) {
    m_teller.Follow(mouse, ticket);
}

void CMouseActions::OnDpiSlider(TNotifyUI&, const ControlName& name) {
    if (pages::CVexmoorMouseDevice* mouse = SelectedMouse()) {
        Follow(*mouse, mouse->TakeStageSlider(name.index));
    }
}

// The ticket is followed only when OpenDpiStageColour returns true; otherwise nothing is told.
void CMouseActions::OnDpiColorOption(TNotifyUI&, const ControlName& name) {
    if (pages::CVexmoorMouseDevice* mouse = SelectedMouse()) {
        devices::Ticket written;
        if (OpenDpiStageColour(m_aux, *mouse, name.index, written)) {
            Follow(*mouse, written);
        }
    }
}

// Only a preview: no ticket is made, so nothing reaches the teller until the slider is let go or
// left.
void CMouseActions::OnDpiSliderMoving(TNotifyUI&, const ControlName& name) {
    if (pages::CVexmoorMouseDevice* mouse = SelectedMouse()) {
        mouse->PreviewStageSlider(name.index);
    }
}

void CMouseActions::OnDpiEditDone(TNotifyUI&, const ControlName& name) {
    pages::CVexmoorMouseDevice* mouse = SelectedMouse();
    if (mouse == nullptr) {
        return;
    }
    // A tolvar_DPI_slider_ sender is taken as a slider. Every other name, DPI_edit_ or
    // tolvar_DPI_edit_, is taken as a typed value.
    if (Named(name, "tolvar_DPI_slider_")) {
        Follow(*mouse, mouse->TakeStageSlider(name.index));
    } else {
        Follow(*mouse, mouse->TakeStageEdit(name.index));
    }
}

void CMouseActions::OnMouseDpiOption(TNotifyUI& msg, const ControlName& name) {
    pages::CVexmoorMouseDevice* mouse = SelectedMouse();
    if (mouse == nullptr) {
        return;
    }
    // Enable checks are written on every change, whether on or off.
    if (Named(name, "DPI_enable_check_")) {
        Follow(*mouse, mouse->TakeStageEnabled(name.index));
    } else if (Named(name, "DPI_select_check_")) {
        // Only the check being chosen writes, so a select check that is being cleared does not
        // select its stage.
        if (ChosenNow(msg)) {
            Follow(*mouse, mouse->SelectStage(name.index));
        }
    } else if (ChosenNow(msg)) {
        auto* tabs =
            dynamic_cast<DuiLib::CTabLayoutUI*>(m_pm.FindSubControlByName(mouse, kSettingSwitch));
        // The tab number must lie within the switch's pages. A missing switch or an out-of-range
        // number leaves the tabs as they were.
        if (tabs != nullptr && name.index >= 0 && name.index < tabs->GetCount()) {
            tabs->SelectItem(name.index);
        }
    }
}

void CMouseActions::OnMousePointerOption(TNotifyUI&, const ControlName& name) {
    if (pages::CVexmoorMouseDevice* mouse = SelectedMouse()) {
        // The page stores all pointer settings at once, whichever control changed. Only the
        // pointer speed slider, matched by full name and ignoring case, is also pushed to the
        // desktop.
        mouse->TakePointerSettings();
        if (DuiLib::EqualsNoCase(name.full, "pointer_speed_slider")) {
            m_desktop.ApplyPointerSpeed(mouse->Mouse().System());
        }
    }
}

bool CMouseActions::OnReportRate(TNotifyUI& msg) {
    pages::CVexmoorMouseDevice* mouse = SelectedMouse();
    if (mouse == nullptr) {
        return false;
    }
    // Returns true even when the option was cleared, because the notification belonged to a mouse
    // page. Only a chosen rate is written.
    if (ChosenNow(msg)) {
        Follow(*mouse, mouse->TakeReportRate());
    }
    return true;
}

}  // namespace app
