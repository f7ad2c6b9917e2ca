/*
 * Turns device command outcomes into text the user sees. TextOf translates a language key and
 * fills in its number. Tell shows a confirm-only message box for an outcome that carries a key.
 * TellWritten also updates the page's notice label. Follow and FollowWrite attach these to a
 * ticket through the page's OnUi wrapper, so they run on the UI thread once the outcome arrives.
 */
#include "app/OutcomeTeller.h"

#include "pages/PageTypes.h"
#include "pages/VexmoorUSBDevice.h"
#include "platform/Trace.h"
#include "ui/MsgWnd.h"
#include "ui/NoticeLabelUI.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ResourceManager.h"

namespace app {
namespace {

constexpr char kNoticeName[] = "write_notice";

// Device kinds with no saved text give nullptr, and TellWritten then shows no success notice for
// them.
const char* SavedTextKey(int deviceKind) {
    switch (deviceKind) {
        case pages::kDeviceKeyboard:
            return "write_saved_keyboard";
        case pages::kDeviceMouse:
            return "write_saved_mouse";
        case pages::kDeviceMousePad:
            return "write_saved_pad";
        case pages::kDeviceHeadset:
            return "write_saved_headset";
        default:
            return nullptr;
    }
}

}  // namespace

std::string COutcomeTeller::TextOf(const std::string& key, int number) {
    std::string text = DuiLib::CResourceManager::GetInstance().Translate(key);
    // Only the first "%d" is replaced: "%d of %d" with number 3 becomes "3 of %d".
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
    // m_open holds the keys whose box is showing. insert fails for a key already there, so a
    // second identical outcome arriving meanwhile is dropped rather than stacked.
    if (!m_open.insert(outcome.messageKey).second) {
        return;
    }
    platform::TraceF("device operation: %s (%s)", devices::ResultName(outcome.result),
                     outcome.messageKey.c_str());
    ui::ShowMessage(m_pm.GetPaintWindow(), {}, TextOf(outcome.messageKey, outcome.number),
                    m_pm.GetDPI(), false, ui::kMsgConfirmOnly);
    // Erased once ShowMessage returns, so the same key can be shown again later.
    m_open.erase(outcome.messageKey);
}

void COutcomeTeller::Follow(pages::CVexmoorUSBDevice& page, const devices::Ticket& ticket) {
    ticket.Then(page.OnUi([this](const devices::CommandOutcome& outcome) { Tell(outcome); }));
}

void COutcomeTeller::TellWritten(int deviceKind, const devices::CommandOutcome& outcome) {
    auto* notice = dynamic_cast<ui::CNoticeLabelUI*>(m_pm.FindControl(kNoticeName));
    const char* savedKey = SavedTextKey(deviceKind);
    // The saved text takes no number, hence 0. The last argument is true only for the failure
    // text. A failure without a key shows no notice but still reaches Tell.
    if (notice != nullptr && outcome.Done() && savedKey != nullptr) {
        notice->ShowNotice(TextOf(savedKey, 0), false);
    } else if (notice != nullptr && !outcome.Done() && !outcome.messageKey.empty()) {
        notice->ShowNotice(TextOf(outcome.messageKey, outcome.number), true);
    }
    Tell(outcome);
}

void COutcomeTeller::FollowWrite(pages::CVexmoorUSBDevice& page, const devices::Ticket& ticket) {
    // The kind is read when the write is requested and captured by value in the callback.
    const int kind = page.GetDeviceKind();
    ticket.Then(page.OnUi(
        [this, kind](const devices::CommandOutcome& outcome) { TellWritten(kind, outcome); }));
}

}  // namespace app
