// CGameLighting: lighting that follows a game. A game sends "Game_Start",
// "Game_End", "Game_Kill" or "Game_Death" with a variant (wParam 0, 1 or 2)
// and a mode index of the selected device (lParam): that device runs the
// mode for five seconds, then its own lighting again. The game's mode is a
// temporary lighting of the device's session: it is shown and written to the
// device, and never reaches the user's profile. Each device an event changed
// gets back exactly its own lighting when the last event's five seconds are
// over, however many events came meanwhile; a device no event changed is
// left alone. A mode the device's list does not offer is ignored, since any
// local program may send these messages. Another variant changes nothing and
// only restarts the five seconds. A device another lighting program drives
// (CSdkServer) is left to it.
#pragma once

#include <functional>
#include <vector>

#include "app/MessageRouter.h"
#include "profile/ProfileRecords.h"
#include "uilib/UiTypes.h"

namespace DuiLib {
class CPaintManagerUI;
}
namespace devices {
class DeviceSession;
}

namespace app {

class CPageHost;
class CSelectorStrip;

class CGameLighting : public IWindowFeature {
public:
    static constexpr int kDurationMs = 5000;
    // Arms a window timer of the main window: its identifier and period.
    using TimerArm = std::function<void(DuiLib::UINT id, int ms)>;

    CGameLighting(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip, CPageHost& pages,
                  TimerArm armTimer, int durationMs = kDurationMs)
        : m_pm(pm),
          m_strip(strip),
          m_pages(pages),
          m_armTimer(std::move(armTimer)),
          m_durationMs(durationMs) {}

    void RegisterRoutes(CNotifyRouter& notify, CMessageRouter& messages) override;

    // A game message: variant and mode.
    void OnGameEvent(DuiLib::WPARAM variant, DuiLib::LPARAM mode);
    // The five seconds after the last game message are over (timer 1066).
    void OnGameEventEnd();

    // How long the game's lighting lasts (shorter in tests).
    void SetDurationMs(int ms) { m_durationMs = ms; }
    // Whether a device waits for its own lighting to come back.
    bool RestorePending() const { return !m_changed.empty(); }

private:
    // The editor of the page showing session shows its lighting.
    void ShowOnPage(devices::DeviceSession& session, const profile::LightInfo& light);

    DuiLib::CPaintManagerUI& m_pm;
    CSelectorStrip& m_strip;
    CPageHost& m_pages;
    TimerArm m_armTimer;
    int m_durationMs;
    // The sessions a game event changed since the last restore.
    std::vector<devices::DeviceSession*> m_changed;
};

}  // namespace app
