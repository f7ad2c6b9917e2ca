#include "app/PageActions.h"

#include "app/PageHost.h"
#include "app/SelectorStrip.h"
#include "pages/FunctionTabs.h"
#include "pages/VexmoorKeyboardDevice.h"
#include "uilib/OptionUI.h"

namespace app {
namespace {

// An option of a group raises "selectchanged" both for the one chosen and
// for the one it replaced; only the chosen one is acted on.
bool ChosenNow(const DuiLib::TNotifyUI& msg) {
    auto* option = dynamic_cast<DuiLib::COptionUI*>(msg.pSender);
    return option == nullptr || option->IsSelected();
}

bool TakesLightControl(int kind) {
    return kind == pages::kDeviceKeyboard || kind == pages::kDeviceMouse ||
           kind == pages::kDeviceMousePad;
}

}  // namespace

CPageActions::CPageActions(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip, CPageHost& pages)
    : m_pm(pm), m_strip(strip), m_pages(pages), m_profiles(pm, strip), m_mouse(pm, strip) {}

pages::CVexmoorKeyboardDevice* CPageActions::SelectedKeyboard() const {
    return dynamic_cast<pages::CVexmoorKeyboardDevice*>(m_strip.SelectedPage());
}

void CPageActions::OnFunctionTab(TNotifyUI& msg, const ControlName& name) {
    pages::CVexmoorUSBDevice* page = m_strip.SelectedPage();
    const int code = pages::FunctionTabCode(name.full);
    if (page == nullptr || code == 0 || !ChosenNow(msg)) {
        return;
    }
    page->SelectFunctionPanel(code);
    pages::SelectPageFunctionTab(m_pm, page, code);
}

void CPageActions::OnKeyboardFlagOption(TNotifyUI&, const ControlName&) {
    if (pages::CVexmoorKeyboardDevice* keyboard = SelectedKeyboard()) {
        keyboard->TakeOptions();
    }
}

void CPageActions::OnKeyboardRepeatSlider(TNotifyUI&, const ControlName&) {
    if (pages::CVexmoorKeyboardDevice* keyboard = SelectedKeyboard()) {
        keyboard->TakeOptions();
    }
}

void CPageActions::OnPollingOrRepeatOption(TNotifyUI& msg, const ControlName&) {
    if (!ChosenNow(msg)) {
        return;
    }
    if (pages::CVexmoorKeyboardDevice* keyboard = SelectedKeyboard()) {
        keyboard->TakeOptions();
    } else {
        m_mouse.OnReportRate(msg);
    }
}

void CPageActions::OnKeyboardSystemButton(TNotifyUI&, const ControlName& name) {
    if (pages::CVexmoorKeyboardDevice* keyboard = SelectedKeyboard()) {
        keyboard->RestoreSystemDefaults(name.full == "reset_repeat_btn");
    }
}

void CPageActions::WindowShown(bool shown) {
    m_pages.ForEachPage([shown](pages::CVexmoorUSBDevice& page) {
        const int kind = page.GetDeviceKind();
        if ((kind == pages::kDeviceKeyboard || kind == pages::kDeviceMouse) &&
            page.GetPowerControl() != nullptr) {
            page.SetStatusHold(shown ? 0 : 1);
        }
    });
}

void CPageActions::GiveLightControl(int flag) {
    m_pages.ForEachPage([flag](pages::CVexmoorUSBDevice& page) {
        if (TakesLightControl(page.GetDeviceKind())) {
            page.SetStreaming(flag);
        }
    });
}

void CPageActions::SetPowerState(bool on) {
    if (!on) {
        m_pages.ForEachPage([this](pages::CVexmoorUSBDevice& page) {
            m_streamingBeforeSuspend.emplace(&page, page.GetStreaming());
            page.SetStreaming(0);
        });
        return;
    }
    m_pages.ForEachPage([this](pages::CVexmoorUSBDevice& page) {
        auto it = m_streamingBeforeSuspend.find(&page);
        if (it != m_streamingBeforeSuspend.end()) {
            page.SetStreaming(it->second);
        }
    });
    m_streamingBeforeSuspend.clear();
}

}  // namespace app
