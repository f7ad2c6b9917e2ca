/*
 * Routes the four registered game messages and the game-lighting timer to this feature. A game's
 * mode is applied as temporary lighting on the selected page's session, and each changed session
 * is restored when the timer fires. OnGameEvent records each session it changes once and rearms
 * the timer, so a later event pushes the restore back. OnGameEventEnd takes that list and restores
 * every session on it, and ShowOnPage finds the page holding a session so its editor shows the
 * restored lighting.
 */
#include "app/GameLighting.h"

#include <algorithm>

#include "app/LightTarget.h"
#include "app/MainWndMessages.h"
#include "app/PageHost.h"
#include "app/RegisteredMessages.h"
#include "lighting/LightControlUI.h"
#include "pages/VexmoorUSBDevice.h"
#include "platform/Trace.h"
#include "uilib/PaintManagerUI.h"

namespace app {
namespace {

// A variant above this, or no selected session, changes nothing but still falls through to rearm
// the timer.
constexpr DuiLib::WPARAM kLastVariant = 2;

}  // namespace

void CGameLighting::RegisterRoutes(CNotifyRouter&, CMessageRouter& messages) {
    const RegisteredMessages& numbers = Messages();
    for (DuiLib::UINT number :
         {numbers.gameStart, numbers.gameEnd, numbers.gameKill, numbers.gameDeath}) {
        messages.Add(number, "OnGameEvent",
                     [this](DuiLib::WPARAM w, DuiLib::LPARAM l) { OnGameEvent(w, l); });
    }
    messages.AddTimer(kTimerGameLighting, "OnGameEventEnd", [this] { OnGameEventEnd(); });
}

void CGameLighting::OnGameEvent(DuiLib::WPARAM variant, DuiLib::LPARAM mode) {
    const LightTarget t = CurrentLightTarget(m_pm, m_strip);
    if (variant <= kLastVariant && t.page != nullptr && t.page->HasSession()) {
        devices::DeviceSession& session = t.page->Session();
        // Another lighting program gives this device its frames until it
        // lets the device go, which then gets its own lighting back.
        if (session.IsHostFrame()) {
            platform::Trace("游戏灯光：设备由其他灯光程序控制，忽略");
            // The timer is rearmed but the session is not recorded, so no restore touches it.
            m_armTimer(kTimerGameLighting, m_durationMs);
            return;
        }
        if (!OffersMode(session, mode)) {
            platform::TraceF("游戏灯光：模式 %lld 不在设备的模式列表中，忽略",
                             static_cast<long long>(mode));
            // A rejected mode returns without rearming the timer, unlike the other paths.
            return;
        }
        // The game's mode over the user's own lighting, which stays as it is
        // (in the session and in the profile) however many events come.
        profile::LightInfo light = session.Lighting();
        // lParam is cut to 8 bits only after OffersMode has accepted it.
        light.selectItem = static_cast<uint8_t>(mode);
        session.SetSync(false);
        session.SetTemporaryLighting(light);
        session.Commit();
        t.editor->ShowLightSettings(light);
        // Each session is recorded once, however many events change it.
        if (std::find(m_changed.begin(), m_changed.end(), &session) == m_changed.end()) {
            m_changed.push_back(&session);
        }
    }
    m_armTimer(kTimerGameLighting, m_durationMs);
}

void CGameLighting::OnGameEventEnd() {
    std::vector<devices::DeviceSession*> changed;
    // Swapping empties m_changed before the restores run, so RestorePending is false afterwards.
    changed.swap(m_changed);
    for (devices::DeviceSession* session : changed) {
        // A session handed to host frames in the meantime is dropped from the list without a
        // restore.
        if (session->IsHostFrame()) {
            continue;
        }
        session->ClearTemporaryLighting();
        session->Commit();
        ShowOnPage(*session, session->Lighting());
    }
}

void CGameLighting::ShowOnPage(devices::DeviceSession& session, const profile::LightInfo& light) {
    m_pages.ForEachPage([&](pages::CVexmoorUSBDevice& page) {
        if (!page.HasSession() || &page.Session() != &session) {
            return;
        }
        if (auto* editor = dynamic_cast<lighting::CLightControlUI*>(
                m_pm.FindSubControlByName(&page, "LightControlItem"))) {
            editor->ShowLightSettings(light);
        }
    });
}

}  // namespace app
