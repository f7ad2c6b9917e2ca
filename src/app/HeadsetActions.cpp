/*
 * Binds the headset's controls to handlers through the notify router, by event type and by an
 * exact name or a name prefix followed by an index. Each handler looks up the selected page anew
 * and does nothing unless it is a headset page. Preset and voice-effect options act only when
 * ChosenNow holds for the notification. The other options, the sliders, the curve buttons and the
 * combo forward every notification they receive.
 */
#include "app/HeadsetActions.h"

#include "app/NotifyRouter.h"
#include "app/SelectorStrip.h"
#include "pages/VexmoorVO6533Device.h"
#include "ui/MsgWnd.h"
#include "uilib/OptionUI.h"
#include "uilib/PaintManagerUI.h"

namespace app {
namespace {

constexpr char kNameTakenText[] = "message_text_5";
// The OnSaveCurve result that brings up the name-taken box; any other result shows nothing.
constexpr int kNameTaken = 0;

}  // namespace

CHeadsetActions::CHeadsetActions(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip,
                                 std::function<int()> dpi)
    : m_pm(pm), m_strip(strip), m_dpi(std::move(dpi)) {}

void CHeadsetActions::RegisterRoutes(CNotifyRouter& notify, CMessageRouter&) {
    using Match = CNotifyRouter::Match;
    // For prefix routes the trailing number of the control name arrives as name.index and picks
    // the preset, voice effect or band.
    notify.AddAll("selectchanged", Match::kPrefix, {"6533_eq_option_", "magic_option_"},
                  "OnHeadsetOption", this, &CHeadsetActions::OnHeadsetOption);
    notify.AddAll("selectchanged", Match::kName,
                  {"6533_MicIn_option", "6533_MicMoniter_option", "virtual_surround_option",
                   "magic_enable_option"},
                  "OnHeadsetOption", this, &CHeadsetActions::OnHeadsetOption);
    // Slider routes listen to valuechanged, so the page is told each time a slider value changes.
    notify.AddAll("valuechanged", Match::kPrefix, {"6533_eq_hz_slider_"}, "OnHeadsetSlider", this,
                  &CHeadsetActions::OnHeadsetSlider);
    notify.AddAll("valuechanged", Match::kName, {"6533_MicIn_slider", "6533_MicMoniter_slider"},
                  "OnHeadsetSlider", this, &CHeadsetActions::OnHeadsetSlider);
    notify.AddAll("click", Match::kName, {"hs_EQ_btn_save", "hs_EQ_btn_delete"},
                  "OnHeadsetCurveButton", this, &CHeadsetActions::OnHeadsetCurveButton);
    notify.AddAll("itemselect", Match::kName, {"custom_eq_name_combo"}, "OnHeadsetCurveSelect",
                  this, &CHeadsetActions::OnHeadsetCurveSelect);
}

pages::CVexmoorVO6533Device* CHeadsetActions::Headset() const {
    // Null when nothing is selected or the selected page is not a headset page.
    return dynamic_cast<pages::CVexmoorVO6533Device*>(m_strip.SelectedPage());
}

void CHeadsetActions::OnHeadsetOption(TNotifyUI& msg, const ControlName& name) {
    pages::CVexmoorVO6533Device* page = Headset();
    if (page == nullptr) {
        return;
    }
    if (name.prefix == "6533_eq_option_") {
        // An option being unselected also raises selectchanged; only the one that became chosen is
        // forwarded.
        if (ChosenNow(msg)) {
            page->OnEqChoice(name.index);
        }
    } else if (name.prefix == "magic_option_") {
        if (ChosenNow(msg)) {
            page->OnVoiceEffect(name.index);
        }
    } else if (name.full == "6533_MicIn_option") {
        page->OnMicOption();
    } else if (name.full == "6533_MicMoniter_option") {
        page->OnMonitorOption();
    } else if (name.full == "virtual_surround_option") {
        page->OnSurroundOption();
    } else if (name.full == "magic_enable_option") {
        page->OnVoiceEffectOption();
    }
}

void CHeadsetActions::OnHeadsetSlider(TNotifyUI&, const ControlName& name) {
    pages::CVexmoorVO6533Device* page = Headset();
    if (page == nullptr) {
        return;
    }
    if (name.prefix == "6533_eq_hz_slider_") {
        page->OnBandReleased(name.index);
    } else if (name.full == "6533_MicIn_slider") {
        page->OnMicLevel();
    } else if (name.full == "6533_MicMoniter_slider") {
        page->OnMonitorLevel();
    }
}

void CHeadsetActions::OnHeadsetCurveButton(TNotifyUI&, const ControlName& name) {
    pages::CVexmoorVO6533Device* page = Headset();
    if (page == nullptr) {
        return;
    }
    // Only the save and delete buttons are routed here, so any name other than delete is a save.
    if (name.full == "hs_EQ_btn_delete") {
        page->OnDeleteCurve();
        return;
    }
    if (page->OnSaveCurve() == kNameTaken) {
        // Without a DPI provider the box uses 96.
        ui::ShowMessage(m_pm.GetPaintWindow(), {}, kNameTakenText, m_dpi ? m_dpi() : 96, true,
                        ui::kMsgConfirmOnly);
    }
}

void CHeadsetActions::OnHeadsetCurveSelect(TNotifyUI&, const ControlName&) {
    if (pages::CVexmoorVO6533Device* page = Headset()) {
        page->OnCurveSelected();
    }
}

}  // namespace app
