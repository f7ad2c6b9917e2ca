/*
 * Builds a page for each device, with its session, power control and selector option, and keeps
 * those pages matched to the discovery list as interfaces come and go. OnFound first makes the
 * pages of the first two kind rows. It then makes a page for a newly seen cable-side identity, and
 * finally acts on what DecideFound chooses: open a command or event interface, or switch path.
 * OnLost acts on DecideLost the same way. Pages are kept by kind row in m_pages and are never
 * removed, so PageOfEntry and EventPageOf find a returning device's page by comparing session
 * records.
 */
#include "app/PageHost.h"

#include <memory>
#include <mutex>

#include "app/DeviceRouting.h"
#include "app/SelectorStrip.h"
#include "app/SessionSetUp.h"
#include "device/DeviceTables.h"
#include "pages/VexmoorUSBDevice.h"
#include "platform/Trace.h"
#include "ui/DeviceOptionUI.h"
#include "ui/MpDevicePowerUI.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/TabLayoutUI.h"

namespace app {
namespace {

using DuiLib::CControlUI;

// Layout of the power control; every kind uses this same file, and each page gets its own instance
// added to its kind's power switch.
constexpr char kPowerLayout[] = "XML/CustomControlXML/MpDevicePower.xml";
// Tab layout that holds every page; each option binds to it by this name and by the page's index
// in it.
constexpr char kPageTab[] = "device_switch";
// Container that receives the selector options.
constexpr char kStrip[] = "device_select_layout";

// The event slot of a page a kind's event interface uses: the cable's or the
// receiver's.
int EventSlotOf(uint16_t kind) {
    // Receiver kinds map to slot 1 and all other kinds to 0; opening and closing both derive the
    // slot from the entry's kind, so a close reaches the slot its open used.
    return IsReceiverKind(kind) ? 1 : 0;
}

// The page an event interface belongs to, found by vendor ID, product ID and
// kind code (for adding and for losing it).
template <typename PageLists>
pages::CVexmoorUSBDevice* EventPageOf(const PageLists& lists, const DeviceList& list,
                                      std::size_t entry) {
    // Scans every kind row and returns the first page whose session record owns the entry; nullptr
    // when none does, and the callers then do nothing.
    for (const auto& kindPages : lists) {
        for (pages::CVexmoorUSBDevice* page : kindPages) {
            if (PageOwnsEventEntry(page->Session().DeviceRecord(), list, entry)) {
                return page;
            }
        }
    }
    return nullptr;
}

}  // namespace

// Holds references only, so the paint manager, strip, discovery and registry must outlive the
// host.
CPageHost::CPageHost(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip, DeviceDiscovery& discovery,
                     SessionRegistry& sessions, LayoutBuilder buildLayout)
    : m_pm(pm),
      m_strip(strip),
      m_discovery(discovery),
      m_sessions(sessions),
      m_buildLayout(std::move(buildLayout)) {}

// Kept so that sessions made later by CreatePage get the same size; the size is also pushed to
// every session already registered.
void CPageHost::SetScreenSize(int width, int height) {
    m_screenWidth = width;
    m_screenHeight = height;
    m_sessions.ForEach(
        [width, height](devices::DeviceSession& session) { session.SetScreenSize(width, height); });
}

void CPageHost::ForEachPage(const std::function<void(pages::CVexmoorUSBDevice&)>& fn) const {
    for (const auto& kindPages : m_pages) {
        for (pages::CVexmoorUSBDevice* page : kindPages) {
            fn(*page);
        }
    }
}

bool CPageHost::CreateFirstPages() {
    // The flag is set before any page is made, so a second call returns false at once, even if a
    // row found no entry.
    if (m_firstPagesMade) {
        return false;
    }
    m_firstPagesMade = true;
    const auto& list = m_discovery.Devices();
    const auto& kinds = device::DeviceKindTable();
    // Only rows 0 and 1 are handled. For each, the first list entry of that kind row whose role
    // equals the table row's role gets a page, and break keeps it to one page per row. Example:
    // with a row-1 entry at index 0 and a row-0 entry at index 1, row 0 uses entry 1 and row 1
    // uses entry 0; a row with no matching entry gets no page.
    for (std::size_t kindRow = 0; kindRow < 2; ++kindRow) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (KindRowOf(list[i]) == static_cast<int>(kindRow) &&
                list[i].role == kinds[kindRow].role) {
                CreatePage(kindRow, i);
                break;
            }
        }
    }
    platform::Trace("pages of the mouse and the keyboard made");
    return true;
}

bool CPageHost::CreatePage(std::size_t kindRow, std::size_t entry) {
    const device::DeviceKindRow& kind = device::DeviceKindTable()[kindRow];
    const device::DevicePageRow& pageRow = device::DevicePageTable()[kindRow];
    auto* powers = m_pm.FindControl<DuiLib::CTabLayoutUI>(kind.powerSwitch);
    auto* tabs = m_pm.FindControl<DuiLib::CTabLayoutUI>(kPageTab);
    auto* strip = m_pm.FindControl<DuiLib::CContainerUI>(kStrip);
    // All three containers are looked up first; if any is missing, the call returns false before a
    // layout is built or a session is added.
    if (powers == nullptr || tabs == nullptr || strip == nullptr) {
        return false;
    }
    // Built into unique_ptrs so that when a cast below fails, all three trees are destroyed on
    // return; a builder that returns null also lands there, because the cast of null yields null.
    std::unique_ptr<CControlUI> powerControl(m_buildLayout(kPowerLayout));
    std::unique_ptr<CControlUI> pageControl(m_buildLayout(pageRow.pageLayout));
    std::unique_ptr<CControlUI> optionControl(m_buildLayout(kind.optionLayout));
    auto* power = dynamic_cast<ui::CMpDevicePowerUI*>(powerControl.get());
    auto* page = dynamic_cast<pages::CVexmoorUSBDevice*>(pageControl.get());
    auto* option = dynamic_cast<ui::CDeviceOptionUI*>(optionControl.get());
    if (power == nullptr || page == nullptr || option == nullptr) {
        platform::TraceF("设备页面创建失败：%s", kind.kindName);
        return false;
    }
    // entry must index the discovery list; the record is read through a reference into that list.
    const device::DeviceIdentity& record = m_discovery.Devices()[entry];

    // The power control joins its switch before its index there is asked for, when the option is
    // bound.
    powers->Add(powerControl.release());
    power->SetKindAndRole(record.kind, record.role);
    power->SetPowerLayoutVisible(pageRow.hasPower != 0);

    // The session goes into the registry first and is then used through the reference the registry
    // returns; the stored screen size covers a size that was set before this page existed.
    devices::DeviceSession& session = m_sessions.Add(CreateDeviceSession(kindRow, record));
    session.SetScreenSize(m_screenWidth, m_screenHeight);

    // Every setter runs before InitPage, so the page is initialised with its manager, layout,
    // window, counts, session and power control in place.
    page->AttachManager(&m_pm);
    page->SetPageXml(pageRow.pageLayout);
    page->SetMainWindow(m_mainWnd);
    page->SetKeyButtonCount(pageRow.keyCount);
    page->SetLedCount(pageRow.ledCount);
    page->AttachSession(session);
    page->SetPowerControl(power);
    page->InitPage();
    // The page shows the profile, and takes what the user changes into it,
    // while the device is still being read.
    session.LoadProfile();
    // RefreshUi follows LoadProfile so the controls show the profile just loaded; the optional
    // set-up callback runs after that.
    page->RefreshUi();
    if (m_setUp) {
        m_setUp(*page);
    }
    // The page is added to the tab layout before its index is asked for. It is also recorded under
    // its kind row so PageOfEntry and EventPageOf can find it.
    tabs->Add(pageControl.release());
    m_pages[kindRow].push_back(page);

    // The option starts unselected and hidden; for a non-receiver kind, AddCommandInterface shows
    // it when a command interface is added.
    strip->Add(optionControl.release());
    option->SetGroup(kind.tabHeader);
    option->SetSelected(false);
    option->BindTab(kPageTab, tabs->GetItemIndex(page));
    option->SetPowerBinding(kind.powerSwitch, powers->GetItemIndex(power));
    option->SetKind(record.kind, record.role);
    option->SetKindName(kind.kindName);
    option->SetPage(page);
    option->SetPicture(page->Picture().Container());
    option->SetHasPowerStatus(pageRow.hasPower != 0);
    option->SetVisible(false);
    return true;
}

pages::CVexmoorUSBDevice* CPageHost::PageOfEntry(std::size_t entry) {
    const auto& list = m_discovery.Devices();
    // The entry is first mapped to the entry that names its page; a negative result means there is
    // none. Pages are then matched by comparing each session's record with that entry's identity.
    int identity = PageIdentityOf(list, entry);
    if (identity < 0) {
        return nullptr;
    }
    for (const auto& kindPages : m_pages) {
        for (pages::CVexmoorUSBDevice* page : kindPages) {
            if (device::IdentityEquals(page->Session().DeviceRecord(), list[identity])) {
                return page;
            }
        }
    }
    return nullptr;
}

void CPageHost::OnFound(std::size_t index) {
    // Called first so the pages of the first two rows exist before any other page, whichever event
    // comes first.
    CreateFirstPages();
    const auto& list = m_discovery.Devices();
    // A device seen for the first time gets its page, named by its
    // cable-side command interface.
    int cableSide = CableSideIdentityOf(list, index);
    // Only a cable-side identity with no page yet gets one, so a device seen again reuses its
    // page; a negative kind row makes no page.
    if (cableSide >= 0 && PageOfEntry(static_cast<std::size_t>(cableSide)) == nullptr) {
        int kindRow = KindRowOf(list[cableSide]);
        if (kindRow >= 0) {
            CreatePage(static_cast<std::size_t>(kindRow), static_cast<std::size_t>(cableSide));
        }
    }
    // The page is made before the action runs, so the action's PageOfEntry lookup can already find
    // it.
    switch (DecideFound(list, index)) {
        case FoundAction::kAddCommand:
            AddCommandInterface(index);
            break;
        case FoundAction::kAddEvent:
            AddEventInterface(index);
            break;
        case FoundAction::kSwitchToCable:
            SwitchPath(index);
            break;
        case FoundAction::kIgnore:
        case FoundAction::kNothing:
            break;
    }
}

void CPageHost::OnLost(std::size_t index) {
    // No page is destroyed here: losing an interface only closes paths or hides the option.
    switch (DecideLost(m_discovery.Devices(), index)) {
        case LostAction::kHide:
            LoseCommandInterface(index);
            break;
        case LostAction::kCloseEvent:
            LoseEventInterface(index);
            break;
        case LostAction::kSwitchToReceiver:
            SwitchPath(index);
            break;
        case LostAction::kIgnore:
        case LostAction::kNothing:
            break;
    }
}

void CPageHost::AddCommandInterface(std::size_t entry) {
    const auto& list = m_discovery.Devices();
    pages::CVexmoorUSBDevice* page = PageOfEntry(entry);
    if (page == nullptr) {
        return;
    }
    devices::DeviceSession& session = page->Session();
    // The record is replaced only when the command slot opened.
    if (OpenCommandSlot(session.Link(), list, entry)) {
        // Taken so the record does not change while another holder of the link's I/O lock is using
        // the link.
        std::lock_guard<std::recursive_mutex> lock(session.Link().IoLock());
        // PageOfEntry succeeded above, so PageIdentityOf is not negative here.
        session.SetDeviceRecord(list[PageIdentityOf(list, entry)]);
    }
    int position = m_strip.OptionIndexOf(page);
    ui::CDeviceOptionUI* option = m_strip.Option(position);
    if (option == nullptr) {
        return;
    }
    // A device behind its receiver shows itself once it answers there.
    if (!IsReceiverKind(list[entry].kind)) {
        int first = 0;
        int shown = 0;
        m_strip.FirstShown(first, shown);
        // Selected when no option is shown yet, or when exactly one is shown and it is this one.
        // Example: shown 0 gives select true; shown 2 shows the option without selecting it.
        bool select = shown == 0 || (shown == 1 && option->IsShown());
        m_strip.ShowOption(position, true, select);
    }
    // Timers start for receiver kinds too, whose option's visibility is left as it was.
    option->StartTimers();
}

void CPageHost::AddEventInterface(std::size_t entry) {
    const auto& list = m_discovery.Devices();
    if (pages::CVexmoorUSBDevice* page = EventPageOf(m_pages, list, entry)) {
        // An entry with no owning page is ignored.
        page->Session().OpenEventInterface(EventSlotOf(list[entry].kind), list[entry].path);
    }
}

void CPageHost::LoseCommandInterface(std::size_t entry) {
    pages::CVexmoorUSBDevice* page = PageOfEntry(entry);
    if (page == nullptr) {
        return;
    }
    // The link closes before the session is told the device is gone; the page stays in m_pages for
    // the device's return.
    CloseLink(page->Session().Link());
    // What still waits for the device ends: it is gone.
    page->Session().DeviceGone();
    m_strip.HideOption(m_strip.OptionIndexOf(page));
}

void CPageHost::LoseEventInterface(std::size_t entry) {
    const auto& list = m_discovery.Devices();
    if (pages::CVexmoorUSBDevice* page = EventPageOf(m_pages, list, entry)) {
        // Same slot computation as the open, so the slot that was opened is the one closed.
        page->Session().CloseEventInterface(EventSlotOf(list[entry].kind));
    }
}

void CPageHost::SwitchPath(std::size_t entry) {
    const auto& list = m_discovery.Devices();
    pages::CVexmoorUSBDevice* page = PageOfEntry(entry);
    if (page == nullptr) {
        return;
    }
    ui::CDeviceOptionUI* option = m_strip.Option(m_strip.OptionIndexOf(page));
    devices::DeviceSession& session = page->Session();
    // What follows depends on which path the link now uses; a failed switch changes nothing, and a
    // missing option only skips the option steps.
    switch (SwitchLinkPath(session.Link(), list, entry)) {
        case SwitchResult::kNowReceiver:
            // The receiver is asked until it reaches the device, on the
            // session's thread.
            if (page->GetPowerControl() != nullptr) {
                session.AwaitReceiver();
            }
            if (option != nullptr) {
                option->SetPresenceTimer(2000);
            }
            break;
        case SwitchResult::kNowCable:
            if (option != nullptr) {
                option->StartTimers();
            }
            m_strip.OnSelectorEntry(page->GetDeviceTableIndex(), true);
            if (page->GetPowerControl() != nullptr) {
                session.FirstContact();
            }
            break;
        case SwitchResult::kFailed:
            break;
    }
}

}  // namespace app
