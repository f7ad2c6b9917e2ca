/*
 * Runs one device entry of the selector. Its option button, mark and name label are found by name
 * among its children. Its periodic device work runs on four paint-manager timers handled in
 * OnTimer. Each timer fires once: OnTimer kills it first and re-arms it only when more work is
 * due. The first-contact timer leads to StartFirstContact, which arms the frame, status and
 * presence timers. Presence outcomes come back wrapped by the page's OnUi and switch the entry
 * between shown, hidden and asleep, telling the main window when it appears or disappears.
 */
#include "ui/DeviceOptionUI.h"

#include "pages/VexmoorUSBDevice.h"
#include "platform/Trace.h"
#include "uilib/LabelUI.h"
#include "uilib/OptionUI.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/TabLayoutUI.h"
#include "uilib/WindowChannel.h"

namespace ui {
namespace {

constexpr char kAsleepText[] = "device_asleep_text";
// The name of an asleep device is shown dimmed.
constexpr uint32_t kAsleepNameColour = 0xFF6B7280;

struct KindPictures {
    const char* prefix;
    const char* tooltip;
};

// Pictures and tooltip of a kind; nullptr prefix: keep the pictures as they are.
KindPictures PicturesOf(int kind, int role) {
    // Kind 3 picks its pictures by role, 0 for hard and 1 for soft. Any other role gives a nullptr
    // prefix and tooltip, so SetKind keeps the earlier pictures and tooltip. Kinds 4 and 7 share
    // pictures, and unlisted kinds get the unknown set.
    switch (kind) {
        case 1:
            return {"kb", "kb_device_name_text"};
        case 2:
            return {"ms", "ms_device_name_text"};
        case 3:
            if (role == 0) {
                return {"hard_mp", "hard_mp_device_name_text"};
            }
            if (role == 1) {
                return {"soft_mp", "soft_mp_device_name_text"};
            }
            return {nullptr, nullptr};
        case 4:
        case 7:
            return {"hd", "hd_device_name_text"};
        case 5:
            return {"hub", "hub_device_name_text"};
        default:
            return {"unknow", "unknow_device_name_text"};
    }
}

}  // namespace

void* CDeviceOptionUI::GetInterface(const std::string& name) {
    if (name == "DeviceOption") {
        return this;
    }
    return CHorizontalLayoutUI::GetInterface(name);
}

// A refused activation sends nothing. Otherwise "selectchanged" is sent with the entry itself as
// sender.
bool CDeviceOptionUI::Activate() {
    if (!CHorizontalLayoutUI::Activate()) {
        return false;
    }
    if (m_pManager != nullptr) {
        m_pManager->SendNotify(this, "selectchanged");
    }
    return true;
}

// Looks the child up on every call, without caching. It returns nullptr while the entry has no
// manager.
DuiLib::CControlUI* CDeviceOptionUI::Child(const char* name) const {
    return m_pManager != nullptr
               ? m_pManager->FindSubControlByName(const_cast<CDeviceOptionUI*>(this), name)
               : nullptr;
}

DuiLib::COptionUI* CDeviceOptionUI::SelectButton() const {
    return dynamic_cast<DuiLib::COptionUI*>(Child("device_select"));
}

void CDeviceOptionUI::SetKind(int kind, int role) {
    m_kind = kind;
    m_role = role;
    KindPictures pictures = PicturesOf(kind, role);
    if (pictures.prefix != nullptr) {
        // For example, kind 2 gives common/device_ico/ms_device_normal.png and the three other
        // suffixes in the order used by Picture.
        const std::string base = std::string("common/device_ico/") + pictures.prefix;
        const char* suffixes[4] = {"_device_normal.png", "_device_selected.png",
                                   "_device_synchro_normal.png", "_device_synchro_selected.png"};
        for (int i = 0; i < 4; ++i) {
            m_pictures[i] = base + suffixes[i];
        }
    }
    if (DuiLib::COptionUI* button = SelectButton()) {
        // The disabled image reuses the normal picture. The synchro pictures are put on the button
        // only by ApplyPictures.
        button->SetNormalImage(m_pictures[0]);
        button->SetDisabledImage(m_pictures[0]);
        button->SetSelectedImage(m_pictures[1]);
        if (pictures.tooltip != nullptr) {
            button->SetToolTip(pictures.tooltip);
        }
    }
}

void CDeviceOptionUI::ApplyPictures(bool synchro) {
    if (DuiLib::COptionUI* button = SelectButton()) {
        button->SetNormalImage(m_pictures[synchro ? 2 : 0]);
        button->SetSelectedImage(m_pictures[synchro ? 3 : 1]);
    }
}

void CDeviceOptionUI::SetSynchroVisible(bool visible) {
    if (DuiLib::CControlUI* mark = Child("synchro_device_select")) {
        mark->SetVisible(visible);
    }
    // The pictures follow the mark's current selection, not the visibility just set.
    ApplyPictures(IsSynchro());
}

void CDeviceOptionUI::SetSynchro(bool synchro) {
    if (auto* mark = dynamic_cast<DuiLib::COptionUI*>(Child("synchro_device_select"))) {
        mark->Selected(synchro, false);
    }
    ApplyPictures(synchro);
}

bool CDeviceOptionUI::IsSynchro() const {
    auto* mark = dynamic_cast<DuiLib::COptionUI*>(Child("synchro_device_select"));
    return mark != nullptr && mark->IsSelected();
}

void CDeviceOptionUI::SetSelected(bool selected) {
    if (DuiLib::COptionUI* button = SelectButton()) {
        button->Selected(selected, false);
    }
}

bool CDeviceOptionUI::IsSelected() const {
    DuiLib::COptionUI* button = SelectButton();
    return button != nullptr && button->IsSelected();
}

void CDeviceOptionUI::BindTab(const std::string& tabName, int index) {
    if (DuiLib::COptionUI* button = SelectButton()) {
        button->SetBindTabLayoutName(tabName);
        button->SetBindTabLayoutIndex(index);
    }
}

std::string CDeviceOptionUI::GetTabName() const {
    DuiLib::COptionUI* button = SelectButton();
    return button != nullptr ? button->GetBindTabLayoutName() : std::string();
}

int CDeviceOptionUI::GetTabIndex() const {
    DuiLib::COptionUI* button = SelectButton();
    return button != nullptr ? button->GetBindTabLayoutIndex() : -1;
}

void CDeviceOptionUI::SetPowerBinding(const char* containerName, int index) {
    if (containerName == nullptr) {
        return;
    }
    m_powerContainer = containerName;
    // A negative index keeps the previous index, while the container name is replaced whenever it
    // is non-null.
    if (index >= 0) {
        m_powerIndex = index;
    }
}

void CDeviceOptionUI::SetGroup(const std::string& group) {
    if (DuiLib::COptionUI* button = SelectButton()) {
        button->SetGroup(group);
    }
}

void CDeviceOptionUI::SetKindName(const std::string& name) {
    if (DuiLib::CControlUI* label = Child("device_select_name")) {
        label->SetText(name);
    }
}

void CDeviceOptionUI::SetPage(pages::CVexmoorUSBDevice* page) {
    m_page = page;
    if (page != nullptr) {
        page->SetSelectorEntry(this);
    }
}

void CDeviceOptionUI::SetVisible(bool visible) {
    if (!visible) {
        // Hiding clears the asleep state first, which restores the name colour and tells the page,
        // before m_shown changes.
        SetAsleep(false);
    }
    m_shown = visible;
    CHorizontalLayoutUI::SetVisible(visible);
}

void CDeviceOptionUI::Arm(DuiLib::UINT id, int ms) {
    if (m_pManager != nullptr) {
        m_pManager->SetTimer(this, id, static_cast<DuiLib::UINT>(ms));
    }
}

// The picture is on screen while its entry is selected and the window
// active, whichever way the device is connected: the picture is computed
// here, only the frames sent to the device depend on the link. Coming into
// view it is painted whole once: its lights were set without repainting
// while it was out of view.
void CDeviceOptionUI::ShowFrame(bool fromTimer) {
    // Dereferences m_page and its session without checks, so callers must have checked HasSession.
    devices::DeviceSession& session = m_page->Session();
    const bool shown = m_picture != nullptr && IsSelected() && session.WindowActive();
    session.SetPictureShown(shown);
    // While the picture is in view the lighting worker tells of each new
    // frame; the timer's look would only repaint in between.
    if (!fromTimer || !shown || !m_pictureShown || !session.IsLightWorkerRunning()) {
        m_page->PushFrame();
    }
    if (shown && !m_pictureShown) {
        m_picture->Invalidate();
    }
    // Remembered so that the next call can tell a picture just coming into view from one already
    // shown.
    m_pictureShown = shown;
}

void CDeviceOptionUI::ShowNewFrame() {
    // Guards the page and session that ShowFrame uses unchecked.
    if (m_page != nullptr && m_page->HasSession()) {
        ShowFrame(false);
    }
}

void CDeviceOptionUI::StartTimers() {
    Arm(kTimerFirstContact, kFirstContactMs);
}

void CDeviceOptionUI::SetPresenceTimer(int ms) {
    // Arms only while the link is open, so a closed device ends the presence cycle.
    if (LinkOpen()) {
        Arm(kTimerPresence, ms);
    }
}

bool CDeviceOptionUI::Wireless() const {
    return m_page != nullptr && m_page->HasSession() && m_page->Session().IsWireless();
}

bool CDeviceOptionUI::LinkOpen() const {
    return m_page != nullptr && m_page->HasSession() && m_page->Session().IsOpen();
}

void CDeviceOptionUI::TellMainWindow(DuiLib::LPARAM shown) {
    if (m_pManager != nullptr && m_page != nullptr) {
        // wParam is the page's device-table index and lParam is 1 for shown or 0 for hidden.
        // SendMessage returns only after the main window has handled it.
        DuiLib::SendMessage(m_pManager->GetPaintWindow(), kMsgSelectorEntry,
                            static_cast<DuiLib::WPARAM>(m_page->GetDeviceTableIndex()), shown);
    }
}

void CDeviceOptionUI::DoEvent(DuiLib::TEventUI& event) {
    if (event.Type == DuiLib::UIEVENT_TIMER) {
        OnTimer(static_cast<DuiLib::UINT>(event.wParam));
    }
    CHorizontalLayoutUI::DoEvent(event);
}

void CDeviceOptionUI::OnTimer(DuiLib::UINT id) {
    // Ids outside kTimerFrame..kTimerPresence are not this entry's and stay armed.
    if (id < kTimerFrame || id > kTimerPresence || m_pManager == nullptr) {
        return;
    }
    // The timer is killed before acting, and each case re-arms it only when more work is due. A
    // timer that fires without a session therefore stays stopped.
    m_pManager->KillTimer(this, id);
    if (m_page == nullptr || !m_page->HasSession()) {
        return;
    }
    devices::DeviceSession& session = m_page->Session();
    switch (id) {
        case kTimerFrame:
            ShowFrame(true);
            // Once the lighting worker runs it tells of every new frame, and
            // the strip tells of the picture coming into view: by cable the
            // timer has nothing left to look for.
            if (LinkOpen() && (Wireless() || !session.IsLightWorkerRunning())) {
                // For example, behind a receiver the frame repeats every 500 ms for as long as the
                // link is open. By cable it repeats every 100 ms only until the lighting worker
                // starts.
                Arm(kTimerFrame, Wireless() ? kWirelessFrameMs : kFrameMs);
            }
            break;
        case kTimerFirstContact:
            ContactDevice();
            break;
        case kTimerStatus:
            session.PollStatus();
            // Polling repeats every 5 s for as long as the page has power status.
            if (m_hasPowerStatus) {
                Arm(kTimerStatus, 5000);
            }
            break;
        case kTimerPresence:
            if (Wireless()) {
                // The outcome returns through m_page->OnUi. AfterPresenceCheck re-arms the
                // presence timer itself, while a wired open link only traces and is not re-armed.
                session.CheckPresence(m_page->OnUi(
                    [this](const devices::CommandOutcome& o) { AfterPresenceCheck(o.Done()); }));
            } else if (LinkOpen()) {
                platform::Trace("2.4gcesvdfherhue  12312423");
            }
            break;
        default:
            break;
    }
}

void CDeviceOptionUI::ContactDevice() {
    // By cable, first contact starts at once. Behind a receiver it starts only after the device
    // answers a presence check.
    if (Wireless() && LinkOpen()) {
        m_page->Session().CheckPresence(m_page->OnUi(
            [this](const devices::CommandOutcome& o) { AfterPresenceAtContact(o.Done()); }));
        return;
    }
    StartFirstContact();
}

// A device behind its receiver that does not answer stays hidden and is
// asked again later.
void CDeviceOptionUI::AfterPresenceAtContact(bool present) {
    if (!present) {
        if (m_shown) {
            SetVisible(false);
            // Told only while the entry was shown, so the main window hears of each hide once,
            // even across repeated retries.
            TellMainWindow(0);
        }
        // The whole contact is retried every 3 s until the device answers.
        Arm(kTimerFirstContact, 3000);
        return;
    }
    TellMainWindow(1);
    StartFirstContact();
}

// The transfers wait in the session's queue: the timers armed now find them
// done or run after them.
void CDeviceOptionUI::StartFirstContact() {
    // Set before the transfers are queued. It later lets a silent device count as asleep rather
    // than hidden.
    m_contacted = true;
    m_page->Session().FirstContact();
    Arm(kTimerFrame, kFirstFrameMs);
    if (m_hasPowerStatus && LinkOpen()) {
        // Status is first polled 50 ms from now, then every 5 s through OnTimer.
        Arm(kTimerStatus, 50);
    }
    if (Wireless()) {
        SetPresenceTimer(2000);
    }
}

void CDeviceOptionUI::AfterPresenceCheck(bool present) {
    // A device that is no longer wireless cannot be asleep. Its asleep state is cleared and the
    // presence cycle ends, since this path does not re-arm the timer.
    if (!Wireless()) {
        SetAsleep(false);
        return;
    }
    // The cases are checked in order: waking from sleep, a hidden entry answering again, falling
    // silent after first contact, and falling silent before it. A present, shown and awake device
    // only re-arms the check.
    if (present && m_asleep) {
        // What the user handed on while it slept is newer than what it holds.
        devices::DeviceSession& session = m_page->Session();
        // Compares the edit count with the one saved when the device fell asleep. For example, 12
        // at sleep and 14 now means the user edited meanwhile, so Commit runs instead of Sync.
        const bool edited = session.Edits() != m_editsAtSleep;
        SetAsleep(false);
        if (edited) {
            session.Commit();
        } else {
            session.Sync();
        }
        if (m_hasPowerStatus) {
            session.PollStatus();
        }
    } else if (present && !m_shown) {
        TellMainWindow(1);
        if (m_hasPowerStatus) {
            m_page->Session().PollStatus();
        }
        platform::Trace("2.4gcesvdfherhue  12312423 123342341");
    } else if (!present && m_shown && m_contacted) {
        SetAsleep(true);
        platform::Trace("2.4gcesvdfherhue asleep");
    } else if (!present && m_shown) {
        TellMainWindow(0);
        platform::Trace("2.4gcesvdfherhue");
    }
    // Every wireless outcome re-arms the check in 3 s.
    SetPresenceTimer(3000);
}

void CDeviceOptionUI::SetAsleep(bool asleep) {
    // Repeating the same state does nothing, so a second asleep call cannot save the dimmed colour
    // over the real one.
    if (asleep == m_asleep) {
        return;
    }
    m_asleep = asleep;
    if (asleep && m_page != nullptr && m_page->HasSession()) {
        // Saved only when the device falls asleep. AfterPresenceCheck compares against it on
        // waking.
        m_editsAtSleep = m_page->Session().Edits();
    }
    if (auto* label = dynamic_cast<DuiLib::CLabelUI*>(Child("device_select_name"))) {
        label->SetToolTip(asleep ? kAsleepText : "");
        if (asleep) {
            // The label's own colour is kept before dimming and put back on waking.
            m_nameColour = label->GetTextColor();
        }
        label->SetTextColor(asleep ? kAsleepNameColour : m_nameColour);
    }
    if (m_page != nullptr) {
        m_page->SetAsleep(asleep);
    }
    Invalidate();
}

}  // namespace ui
