/*
 * Copies the selected device's lighting effect to every device that can show it, then restarts the
 * shared animation worker. OnSameMode reads the selected page's session, maps its mode index to
 * one of the shared effects, and hands the settings to the worker. It then visits the pages once
 * per kind group and calls Join on each page of that group. Join writes the effect into a device's
 * profile, marks its session in step, saves and commits it, and passes the commit to the teller.
 */
#include "app/LightSync.h"

#include "app/LightTarget.h"
#include "app/NotifyRouter.h"
#include "app/OutcomeTeller.h"
#include "app/PageHost.h"
#include "app/WorkerSlots.h"
#include "lighting/LightControlUI.h"
#include "pages/VexmoorUSBDevice.h"
#include "platform/Trace.h"
#include "uilib/PaintManagerUI.h"

namespace app {
namespace {

// Matches the range 0..3 of SyncKindOrder; a kind whose order is -1 is in no group, so it is never
// joined.
constexpr int kKindGroups = 4;

}  // namespace

void CLightSync::RegisterRoutes(CNotifyRouter& notify, CMessageRouter&) {
    notify.AddAll("click", CNotifyRouter::Match::kName, {"deng_same_mode"}, "OnSameMode", this,
                  &CLightSync::OnSameMode);
}

void CLightSync::StartWorker() {
    LightSyncWorker* worker = &m_worker;
    // The body captures the worker, not this, and runs the worker until the slot's stop event is
    // set.
    m_workers.Start(kWorkerSlot, [worker](platform::Event& stop) { worker->Run(stop); });
}

void CLightSync::OnSameMode(DuiLib::TNotifyUI&, const ControlName&) {
    const LightTarget t = CurrentLightTarget(m_pm, m_strip);
    // With no selected page, no lighting editor or no session, the click changes nothing.
    if (t.page == nullptr || !t.page->HasSession()) {
        return;
    }
    const profile::LightInfo source = t.page->Session().Lighting();
    SyncType type = SyncType::kStatic;
    // A mode missing from its kind's table leaves every device untouched; for example, a mouse in
    // mode 4 maps to kBlink.
    if (!SyncTypeOfMode(t.page->Session().Kind(), source.selectItem, type)) {
        return;
    }
    const SyncSettings settings = SyncSettingsOf(type, source);
    // Take resets the worker's due time, so its next wake steps at once with the new settings.
    m_worker.Take(settings);
    // Each page is visited four times but joins only in its own group, so keyboards are written
    // first, then mice, mouse pads and headsets; the source page joins too.
    for (int group = 0; group < kKindGroups; ++group) {
        m_pages.ForEachPage([&](pages::CVexmoorUSBDevice& page) {
            if (page.HasSession() && SyncKindOrder(page.Session().Kind()) == group) {
                Join(page, type, settings);
            }
        });
    }
    // A worker that waits out an idle second starts over, stepping at once.
    StartWorker();
}

void CLightSync::Join(pages::CVexmoorUSBDevice& page, SyncType type, const SyncSettings& settings) {
    devices::DeviceSession& session = page.Session();
    // The same effect gets each kind's own index, e.g. kBlink is 23 on a keyboard and 4 on a
    // mouse; a kind without a table gets -1, which OffersMode rejects.
    const int mode = ModeOfSyncType(session.Kind(), type);
    if (!session.IsOpen() || !OffersMode(session, mode)) {
        return;
    }
    profile::LightInfo light = session.Lighting();
    light.selectItem = static_cast<uint8_t>(mode);
    light.light = settings.light;
    light.speed = settings.speed;
    light.fx = settings.fx;
    light.multiColor = settings.multiColor;
    light.red = settings.red;
    light.green = settings.green;
    light.blue = settings.blue;
    // The session must be marked in step, or the worker's InStep filter skips it.
    session.SetSync(true);
    if (auto* editor = dynamic_cast<lighting::CLightControlUI*>(
            m_pm.FindSubControlByName(&page, "LightControlItem"))) {
        editor->ShowLightSettings(light);
    }
    session.SetLighting(light);
    session.Save();
    // The teller is given the page and the result of Commit.
    m_teller.Follow(page, session.Commit());
    platform::TraceF("同步灯光：设备 %d 模式 %d", session.Kind(), mode);
}

}  // namespace app
