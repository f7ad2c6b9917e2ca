/*
 * Provides the device page base: it binds the layout's picture, profile selector and lighting
 * editor, and mirrors a session it observes but does not own. Session notifications arrive on any
 * thread and become calls in a mutex-guarded queue; a posted channel message makes the UI thread
 * drain that queue in order. Refresh, follow-key and fit notifications are coalesced by atomic
 * flags, so a burst runs once. OnUi wraps completion callbacks with weak pointers so that they
 * outlive the page harmlessly. The page also shows the frame's LEDs on the picture's buttons and
 * can lay a veil over itself while the device sleeps.
 */
#include "pages/VexmoorUSBDevice.h"

#include <algorithm>

#include "pages/PageEditors.h"
#include "uilib/LabelUI.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/TabLayoutUI.h"

namespace pages {
namespace {

// The veil over an asleep device's page: the page shows through, dimmed.
constexpr uint32_t kVeilColour = 0xC0101216;
constexpr uint32_t kVeilTextColour = 0xFFE8E8E8;
constexpr char kAsleepText[] = "device_asleep_text";

// The page's own message: calls waiting for the UI thread.
constexpr DuiLib::UINT kMsgUiCalls = 1;

}  // namespace

// Only kMsgUiCalls runs anything: it drains the queue; every message answers 0.
CVexmoorUSBDevice::CVexmoorUSBDevice() {
    m_channel->Open([this](DuiLib::UINT msg, DuiLib::WPARAM, DuiLib::LPARAM) {
        if (msg == kMsgUiCalls) {
            DrainUiCalls();
        }
        return DuiLib::LRESULT{0};
    });
}

CVexmoorUSBDevice::~CVexmoorUSBDevice() {
    // Detaching the observer first stops the session calling into a page being destroyed; the
    // calls still queued are never run by it.
    if (m_session != nullptr) {
        m_session->SetObserver(nullptr);
    }
    m_channel->Shut();
    if (m_pManager != nullptr) {
        m_pManager->RemoveNotifier(this);
    }
}

void* CVexmoorUSBDevice::GetInterface(const std::string& name) {
    if (name == "VexmoorUSBDevice") {
        return this;
    }
    return CHorizontalLayoutUI::GetInterface(name);
}

void CVexmoorUSBDevice::AttachManager(DuiLib::CPaintManagerUI* manager) {
    SetManager(manager, GetParent(), false);
}

void CVexmoorUSBDevice::SetKeyButtonCount(int count) {
    m_picture.SetKeyCount(count);
}

void CVexmoorUSBDevice::SetLedCount(int count) {
    m_picture.SetLedCount(count);
    if (m_session != nullptr) {
        // The session is told the picture's count as it stands after the set, not the argument
        // itself.
        m_session->SetLedCount(m_picture.LedCount());
    }
}

void CVexmoorUSBDevice::AttachSession(devices::DeviceSession& session) {
    // The previous session stops notifying this page, and the new one learns the LED count before
    // it can notify.
    if (m_session != nullptr) {
        m_session->SetObserver(nullptr);
    }
    m_session = &session;
    m_session->SetLedCount(m_picture.LedCount());
    m_session->SetObserver(this);
}

void CVexmoorUSBDevice::SetPowerControl(DuiLib::CControlUI* control) {
    m_powerControl = control;
}

int CVexmoorUSBDevice::GetDeviceKind() const {
    return m_session != nullptr ? m_session->Kind() : 0;
}

int CVexmoorUSBDevice::GetDeviceTableIndex() const {
    return m_session != nullptr ? m_session->DeviceTableIndex() : -1;
}

void CVexmoorUSBDevice::ClearPicture() {
    m_picture.Clear();
    if (m_session != nullptr) {
        m_session->SetLedCount(0);
    }
}

void CVexmoorUSBDevice::SetAsleep(bool asleep) {
    // Setting the current state again does nothing; the veil is created once, kept as a child of
    // the page and then only shown or hidden.
    if (asleep == Asleep()) {
        return;
    }
    if (asleep) {
        // An edit that loses the focus hands on what was typed in it.
        if (m_pManager != nullptr) {
            m_pManager->SetFocus(nullptr);
        }
        if (m_veil == nullptr) {
            auto* veil = new DuiLib::CLabelUI();
            veil->SetName("device_asleep_veil");
            veil->SetFloat(true);
            veil->SetBkColor(kVeilColour);
            veil->SetTextColor(kVeilTextColour);
            veil->SetAttribute("align", "center");
            veil->SetAttribute("wordbreak", "true");
            veil->SetText(kAsleepText);
            Add(veil);
            m_veil = veil;
        }
        m_veil->SetVisible(true);
        // The veil covers the page's whole rectangle; SetPos keeps it there while it is shown.
        m_veil->SetPos(GetPos());
    } else {
        // Reached only when Asleep() was true, so the veil exists.
        m_veil->SetVisible(false);
    }
    Invalidate();
}

void CVexmoorUSBDevice::SetPos(const DuiLib::UiRect& rc, bool needInvalidate) {
    CHorizontalLayoutUI::SetPos(rc, needInvalidate);
    // A hidden veil is not moved; SetAsleep places it again when it is shown.
    if (Asleep()) {
        m_veil->SetPos(GetPos(), needInvalidate);
    }
}

void CVexmoorUSBDevice::InitPage() {
    if (m_pageXml.empty()) {
        ClearPicture();
        return;
    }
    // Only direct children are searched, and the first SelectPanel found becomes the picture.
    for (int i = 0; i < GetCount(); ++i) {
        CControlUI* child = GetItemAt(i);
        if (child->GetClass() == "SelectPanel") {
            m_picture.SetContainer(dynamic_cast<DuiLib::CContainerUI*>(child));
            break;
        }
    }
    if (m_picture.Container() != nullptr) {
        m_picture.Bind(m_picture.Container(), false);
    }
    // The profile selector and lighting editor need both a manager and a session; an empty
    // selection keeps the session's profile name.
    if (m_pManager != nullptr && m_session != nullptr) {
        PageAnchors anchors;
        anchors.Bind(*m_pManager, this);
        const std::string selected = SetUpProfileSelector(anchors.ProfileSelector(),
                                                          m_session->Kind(), m_session->Folders());
        if (!selected.empty()) {
            m_session->SetProfileName(selected);
        }
        SetUpLightEditor(anchors.light);
    }
}

void CVexmoorUSBDevice::SetUpLightEditor(DuiLib::CControlUI* editor) {
    m_lightEditor = editor;
    // A control that is not a light setup is still kept as the lighting editor, but nothing is set
    // on it.
    if (auto* light = dynamic_cast<IPageLightSetup*>(editor)) {
        m_session->LoadNameLists();
        const devices::SessionNames names = m_session->Names();
        light->SetEditorKind(m_session->Kind());
        light->SetModeNames(names.lightModes, names.lightModeVisible);
    }
}

// The lights that changed are repainted, and only while the picture is shown:
// a hidden page's buttons lie under the page on screen.
bool CVexmoorUSBDevice::ShowLights() {
    // Requires a session; LEDs with no light key, or whose button is hidden, are skipped.
    const bool shown = m_session->PictureShown();
    const std::vector<devices::LedColor>& leds = m_session->LEDs();
    bool changed = false;
    const int count = static_cast<int>(leds.size());
    for (int i = 0; i < count; ++i) {
        const devices::LedColor c = leds[static_cast<std::size_t>(i)];
        IKeyLightButton* light = m_picture.LightKey(i);
        if (light == nullptr || !m_picture.LightButton(i)->IsVisible()) {
            continue;
        }
        // A light is updated when its colour or alpha differs or it is unlit, so a lit LED whose
        // alpha alone changed is repainted too.
        if (light->GetKeyLightColor() != c.Rgb() || light->GetKeyLightAlpha() != c.A ||
            !light->IsKeyLit()) {
            light->SetKeyLight(c.Rgb(), c.A, true);
            changed = true;
            if (shown) {
                m_picture.LightButton(i)->Invalidate();
            }
        }
    }
    return changed;
}

void CVexmoorUSBDevice::PushFrame() {
    // Without streaming the frame counts as still and FrameShown is not called.
    if (m_session == nullptr || m_session->Streaming() == 0) {
        m_still = true;
        return;
    }
    {
        auto lock = m_session->FrameLock();
        const bool changed = ShowLights();
        // Nothing changed when the lights are as they were and the frame too.
        const std::vector<devices::LedColor>& leds = m_session->LEDs();
        // Only the first count LEDs are compared and kept; the picture is still when nothing
        // changed and that part of the frame equals the previous push.
        const std::size_t count = std::min(leds.size(), m_pushed.size());
        m_still = !changed && std::equal(leds.begin(), leds.begin() + static_cast<long>(count),
                                         m_pushed.begin());
        std::copy_n(leds.begin(), count, m_pushed.begin());
    }
    // Called after the frame lock is released.
    m_session->FrameShown();
}

void CVexmoorUSBDevice::SelectFunctionPanel(int code) {
    m_functionPanel = code;
    // The two tabs are looked up lazily, and again on later calls until both are found.
    if (m_pManager != nullptr && (m_functionTab == nullptr || m_keyFunctionTab == nullptr)) {
        m_functionTab = dynamic_cast<DuiLib::CTabLayoutUI*>(
            m_pManager->FindSubControlByName(this, "device_function_switch"));
        m_keyFunctionTab = dynamic_cast<DuiLib::CTabLayoutUI*>(
            m_pManager->FindSubControlByName(this, "device_key_function_switch"));
    }
    if (m_functionTab == nullptr || m_keyFunctionTab == nullptr) {
        return;
    }
    const int kind = GetDeviceKind();
    // m_functionPanel keeps the code as given; code 4 on a device that is neither keyboard nor
    // mouse is shown as 7, i.e. function tab 0 with key tab 2.
    if (code == 4 && kind != kDeviceKeyboard && kind != kDeviceMouse) {
        code = 7;
    }
    switch (code) {
        case 3:
        case 8:
            m_functionTab->SelectItem(1);
            return;
        case 5:
            m_functionTab->SelectItem(2);
            return;
        case 4:
            m_functionTab->SelectItem(3);
            return;
        default:
            break;
    }
    // Codes 3 and 8 go to function tab 1, 5 to tab 2, 4 to tab 3; the rest use tab 0, with key tab
    // 1 for codes 2 and 6, 2 for 7 and 0 for any other code.
    int keyTab = 0;
    if (code == 2 || code == 6) {
        keyTab = 1;
    } else if (code == 7) {
        keyTab = 2;
    }
    m_functionTab->SelectItem(0);
    m_keyFunctionTab->SelectItem(keyTab);
}

devices::DoneCallback CVexmoorUSBDevice::OnUi(
    std::function<void(const devices::CommandOutcome&)> done) {
    // An empty done gives an empty callback.
    if (!done) {
        return {};
    }
    // The page may be gone when the outcome comes: the call then waits in a
    // queue nobody drains and goes with the last holder of the queue.
    std::weak_ptr<UiCalls> calls = m_uiCalls;
    std::weak_ptr<DuiLib::CWindowChannel> channel = m_channel;
    return [calls, channel, done = std::move(done)](const devices::CommandOutcome& outcome) {
        const std::shared_ptr<UiCalls> queue = calls.lock();
        const std::shared_ptr<DuiLib::CWindowChannel> window = channel.lock();
        if (queue == nullptr || window == nullptr) {
            return;
        }
        {
            std::lock_guard<std::mutex> lock(queue->mutex);
            // The outcome is copied into the queued call, and the post happens after the lock is
            // released.
            queue->calls.push_back([done, outcome] { done(outcome); });
        }
        window->Post(kMsgUiCalls, 0, 0);
    };
}

void CVexmoorUSBDevice::RunOnUi(std::function<void()> call) {
    {
        // Callable from any thread; calls run in the order they were queued.
        std::lock_guard<std::mutex> lock(m_uiCalls->mutex);
        m_uiCalls->calls.push_back(std::move(call));
    }
    m_channel->Post(kMsgUiCalls, 0, 0);
}

void CVexmoorUSBDevice::RunOnUiOnce(std::atomic<bool>& waiting, std::function<void()> call) {
    // A flag already set means a call is waiting, so three refreshes before a drain run RefreshUi
    // once; the flag is cleared before the call runs, so a notification during it queues another.
    if (waiting.exchange(true)) {
        return;
    }
    RunOnUi([&waiting, call = std::move(call)] {
        waiting = false;
        call();
    });
}

void CVexmoorUSBDevice::DrainUiCalls() {
    // Each call runs outside the lock, so it may queue more, which the same drain runs before
    // returning.
    for (;;) {
        std::function<void()> call;
        {
            std::lock_guard<std::mutex> lock(m_uiCalls->mutex);
            if (m_uiCalls->calls.empty()) {
                return;
            }
            call = std::move(m_uiCalls->calls.front());
            m_uiCalls->calls.pop_front();
        }
        call();
    }
}

void CVexmoorUSBDevice::OnSessionRefresh() {
    RunOnUiOnce(m_refreshWaiting, [this] { RefreshUi(); });
}

void CVexmoorUSBDevice::OnFollowSelectedKey() {
    RunOnUiOnce(m_followWaiting, [this] { FollowSelectedKey(); });
}

void CVexmoorUSBDevice::OnFitPicture() {
    RunOnUiOnce(m_fitWaiting, [this] { FitPicture(); });
}

void CVexmoorUSBDevice::OnCustomGroup(int group) {
    // Not coalesced: every group is passed on in turn.
    RunOnUi([this, group] {
        if (auto* editor = dynamic_cast<IPageLightSetup*>(m_lightEditor)) {
            editor->SelectCustomGroup(group);
        }
    });
}

void CVexmoorUSBDevice::OnFrameReady() {
    RunOnUi([this] {
        // The session hears the frame is taken before the selector entry's view or the picture
        // shows it.
        m_session->FrameTaken();
        if (auto* view = dynamic_cast<IPageFrameView*>(m_selectorEntry)) {
            view->ShowNewFrame();
        } else {
            PushFrame();
        }
    });
}

void CVexmoorUSBDevice::OnStatus(const std::array<uint8_t, 6>& status) {
    // The status is copied into the call, so the caller's array may change meanwhile.
    RunOnUi([this, status] {
        if (auto* power = dynamic_cast<IPagePowerControl*>(m_powerControl)) {
            power->ShowStatus(status.data(), status.size());
        }
    });
}

void CVexmoorUSBDevice::OnBusyChanged() {
    RunOnUi([this] {
        if (m_pManager != nullptr) {
            m_pManager->SendNotify(this, kBusyNotification);
        }
    });
}

}  // namespace pages
