#include "app/MouseActions.h"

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

bool ChosenNow(const DuiLib::TNotifyUI& msg) {
    auto* option = dynamic_cast<DuiLib::COptionUI*>(msg.pSender);
    return option == nullptr || option->IsSelected();
}

bool Named(const ControlName& name, const char* prefix) {
    return DuiLib::EqualsNoCase(name.prefix, prefix);
}

}  // namespace

CMouseActions::CMouseActions(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip)
    : m_pm(pm), m_strip(strip) {}

pages::CVexmoorMouseDevice* CMouseActions::SelectedMouse() const {
    return dynamic_cast<pages::CVexmoorMouseDevice*>(m_strip.SelectedPage());
}

void CMouseActions::OnDpiSlider(TNotifyUI&, const ControlName& name) {
    if (pages::CVexmoorMouseDevice* mouse = SelectedMouse()) {
        mouse->TakeStageSlider(name.index);
    }
}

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
    if (Named(name, "tolvar_DPI_slider_")) {
        mouse->TakeStageSlider(name.index);
    } else {
        mouse->TakeStageEdit(name.index);
    }
}

void CMouseActions::OnMouseDpiOption(TNotifyUI& msg, const ControlName& name) {
    pages::CVexmoorMouseDevice* mouse = SelectedMouse();
    if (mouse == nullptr) {
        return;
    }
    if (Named(name, "DPI_enable_check_")) {
        mouse->TakeStageEnabled(name.index);
    } else if (Named(name, "DPI_select_check_")) {
        if (ChosenNow(msg)) {
            mouse->SelectStage(name.index);
        }
    } else if (ChosenNow(msg)) {
        auto* tabs =
            dynamic_cast<DuiLib::CTabLayoutUI*>(m_pm.FindSubControlByName(mouse, kSettingSwitch));
        if (tabs != nullptr && name.index >= 0 && name.index < tabs->GetCount()) {
            tabs->SelectItem(name.index);
        }
    }
}

void CMouseActions::OnMousePointerOption(TNotifyUI&, const ControlName&) {
    if (pages::CVexmoorMouseDevice* mouse = SelectedMouse()) {
        mouse->TakePointerSettings();
    }
}

bool CMouseActions::OnReportRate(TNotifyUI& msg) {
    pages::CVexmoorMouseDevice* mouse = SelectedMouse();
    if (mouse == nullptr) {
        return false;
    }
    if (ChosenNow(msg)) {
        mouse->TakeReportRate();
    }
    return true;
}

}  // namespace app
