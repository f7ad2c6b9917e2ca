// CLightSync: the lighting in step across devices. The same-mode button
// ("deng_same_mode") of the selected device's lighting editor gives that
// device's effect (breathing, static, blink, spectrum or off) with its
// brightness, speed, direction and colour to every connected device, each in
// its own kind's mode index: each device keeps it in its profile and gets it
// written, and its session is put in step. The worker (`LightSyncWorker`,
// worker slot 8 of the main window) then lays one frame over all of them,
// step after step. A device leaves the step when the user edits its
// lighting, when a game event changes it, when it is contacted anew, and all
// of them when fewer than two devices are shown.
#pragma once

#include "app/ControlName.h"
#include "app/LightSyncWorker.h"
#include "app/MessageRouter.h"
#include "uilib/UiEvent.h"

namespace DuiLib {
class CPaintManagerUI;
}
namespace pages {
class CVexmoorUSBDevice;
}

namespace app {

class COutcomeTeller;
class CPageHost;
class CSelectorStrip;
class SessionRegistry;
class WorkerSlots;

class CLightSync : public IWindowFeature {
public:
    static constexpr int kWorkerSlot = 8;

    CLightSync(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip, CPageHost& pages,
               const SessionRegistry& sessions, WorkerSlots& workers, COutcomeTeller& teller)
        : m_pm(pm),
          m_strip(strip),
          m_pages(pages),
          m_workers(workers),
          m_teller(teller),
          m_worker(sessions) {}

    void RegisterRoutes(CNotifyRouter& notify, CMessageRouter& messages) override;

    // The worker in its slot, from the window's initialisation to its end.
    void StartWorker();
    // "deng_same_mode" clicked.
    void OnSameMode(DuiLib::TNotifyUI& msg, const ControlName& name);

    const LightSyncWorker& Worker() const { return m_worker; }

private:
    // One device takes the effect in its kind's mode and joins the step.
    void Join(pages::CVexmoorUSBDevice& page, SyncType type, const SyncSettings& settings);

    DuiLib::CPaintManagerUI& m_pm;
    CSelectorStrip& m_strip;
    CPageHost& m_pages;
    WorkerSlots& m_workers;
    COutcomeTeller& m_teller;
    LightSyncWorker m_worker;
};

}  // namespace app
