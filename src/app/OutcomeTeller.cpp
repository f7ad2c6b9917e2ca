#include "app/OutcomeTeller.h"

#include "pages/VexmoorUSBDevice.h"
#include "platform/Trace.h"
#include "ui/MsgWnd.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ResourceManager.h"

namespace app {

std::string COutcomeTeller::TextOf(const std::string& key, int number) {
    std::string text = DuiLib::CResourceManager::GetInstance().Translate(key);
    const std::size_t at = text.find("%d");
    if (at != std::string::npos) {
        text.replace(at, 2, std::to_string(number));
    }
    return text;
}

void COutcomeTeller::Tell(const devices::CommandOutcome& outcome) {
    if (outcome.messageKey.empty() || outcome.result == devices::DeviceResult::kGone ||
        outcome.result == devices::DeviceResult::kNotOpen) {
        return;
    }
    if (!m_open.insert(outcome.messageKey).second) {
        return;
    }
    platform::TraceF("device operation: %s (%s)", devices::ResultName(outcome.result),
                     outcome.messageKey.c_str());
    ui::ShowMessage(m_pm.GetPaintWindow(), {}, TextOf(outcome.messageKey, outcome.number),
                    m_pm.GetDPI(), false, ui::kMsgConfirmOnly);
    m_open.erase(outcome.messageKey);
}

void COutcomeTeller::Follow(pages::CVexmoorUSBDevice& page, const devices::Ticket& ticket) {
    ticket.Then(page.OnUi([this](const devices::CommandOutcome& outcome) { Tell(outcome); }));
}

}  // namespace app
