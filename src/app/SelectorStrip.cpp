/*
 * Drives the device selector strip from the items of one container, addressing entries by
 * position; every walk built on Option stops at the first item that is not a device option.
 * ShowOption and HideOption change visibility and selection, and then AfterShowOrHide brings the
 * tabs, the notice, the frames, the lighting editors and the sync flags in line with what is
 * shown. Choose records the chosen entry's position, kind and role. HideOption is the only code
 * here that clears the position, and only when no other entry is shown.
 */
#include "app/SelectorStrip.h"

#include "app/PageHost.h"
#include "lighting/LightControlUI.h"
#include "pages/VexmoorUSBDevice.h"
#include "platform/Trace.h"
#include "ui/DeviceOptionUI.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/TabLayoutUI.h"

namespace app {
namespace {

constexpr char kStrip[] = "device_select_layout";

}  // namespace

CSelectorStrip::CSelectorStrip(DuiLib::CPaintManagerUI& pm, CPageHost& pages,
                               std::function<void()> closeAuxiliaryWindows)
    : m_pm(pm), m_pages(pages), m_closeAuxiliaryWindows(std::move(closeAuxiliaryWindows)) {}

ui::CDeviceOptionUI* CSelectorStrip::Option(int index) {
    auto* strip = m_pm.FindControl<DuiLib::CContainerUI>(kStrip);
    // Returns nullptr past either end, when the strip is missing, or when the item is not a device
    // option; the loops that call Option until it returns nullptr rely on this to stop.
    if (strip == nullptr || index < 0 || index >= strip->GetCount()) {
        return nullptr;
    }
    return dynamic_cast<ui::CDeviceOptionUI*>(strip->GetItemAt(index));
}

int CSelectorStrip::OptionIndexOf(const pages::CVexmoorUSBDevice* page) {
    auto* strip = m_pm.FindControl<DuiLib::CContainerUI>(kStrip);
    if (strip == nullptr || page == nullptr) {
        return -1;
    }
    // Scans every strip item and skips those that are not device options, so unlike the loops
    // built on Option it does not stop at one.
    for (int i = 0; i < strip->GetCount(); ++i) {
        auto* option = dynamic_cast<ui::CDeviceOptionUI*>(strip->GetItemAt(i));
        if (option != nullptr && option->GetPage() == page) {
            return i;
        }
    }
    return -1;
}

bool CSelectorStrip::FirstShown(int& first, int& count) {
    first = -1;
    count = 0;
    // For example, shown entries at positions 1 and 3 give first 1 and count 2.
    for (int i = 0; ui::CDeviceOptionUI* option = Option(i); ++i) {
        if (option->IsShown()) {
            if (count == 0) {
                first = i;
            }
            ++count;
        }
    }
    return count > 0;
}

pages::CVexmoorUSBDevice* CSelectorStrip::SelectedPage() {
    for (int i = 0; ui::CDeviceOptionUI* option = Option(i); ++i) {
        // Entries that are selected but hidden are skipped.
        if (option->IsShown() && option->IsSelected()) {
            return option->GetPage();
        }
    }
    return nullptr;
}

void CSelectorStrip::Choose(int index, const ui::CDeviceOptionUI& option) {
    m_selectedOption = index;
    m_selectedKind = option.GetKind();
    m_selectedRole = option.GetRole();
}

void CSelectorStrip::ShowPowerOf(const ui::CDeviceOptionUI& option) {
    auto* powers = m_pm.FindControl<DuiLib::CTabLayoutUI>(option.GetPowerContainer());
    if (powers != nullptr) {
        // A negative power index hides the power tabs instead of selecting an item.
        powers->SetVisible(option.GetPowerIndex() >= 0);
        if (option.GetPowerIndex() >= 0) {
            powers->SelectItem(option.GetPowerIndex());
        }
    }
}

void CSelectorStrip::ShowOption(int index, bool visible, bool select) {
    if (ui::CDeviceOptionUI* option = Option(index)) {
        option->SetVisible(visible);
        bool bound = true;
        // Selecting needs a tab name, a tab index of at least 0 and that tab control; without them
        // the entry's selection is left as it was. A call that does not select always clears the
        // selection.
        if (select) {
            auto* tabs = m_pm.FindControl<DuiLib::CTabLayoutUI>(option->GetTabName());
            bound = !option->GetTabName().empty() && option->GetTabIndex() >= 0 && tabs != nullptr;
            if (bound) {
                tabs->SelectItem(option->GetTabIndex());
                ShowPowerOf(*option);
            }
        }
        if (bound) {
            option->SetSelected(select);
            if (select) {
                Choose(index, *option);
            }
        }
    }
    // Runs even when index names no entry.
    AfterShowOrHide();
}

// With nothing shown the page and power tabs go back to their empty first
// items; with fewer than two devices shown there is nothing to keep in step.
void CSelectorStrip::AfterShowOrHide() {
    int shown = 0;
    int synchro = 0;
    for (int i = 0; ui::CDeviceOptionUI* option = Option(i); ++i) {
        if (option->IsShown()) {
            ++shown;
            synchro += option->IsSynchro() ? 1 : 0;
        }
    }
    if (shown == 0) {
        for (const char* name : {"device_power_switch", "device_switch"}) {
            if (auto* tabs = m_pm.FindControl<DuiLib::CTabLayoutUI>(name)) {
                tabs->SelectItem(0);
            }
        }
    }
    UpdateNoDeviceNotice();
    ShowFrames();
    // Every lighting editor offers to give its mode to all devices only
    // while there are several.
    m_pages.ForEachPage([this, shown](pages::CVexmoorUSBDevice& page) {
        if (auto* editor = dynamic_cast<lighting::CLightControlUI*>(
                m_pm.FindSubControlByName(&page, "LightControlItem"))) {
            editor->SetSameModeAvailable(shown > 1);
        }
    });
    if (shown < 2) {
        m_pages.ForEachPage([](pages::CVexmoorUSBDevice& page) { page.Session().SetSync(false); });
    }
    // For example, three shown entries with one in step clear that flag.
    if (synchro < 2) {
        for (int i = 0; ui::CDeviceOptionUI* option = Option(i); ++i) {
            option->SetSynchro(false);
        }
    }
}

void CSelectorStrip::HideOption(int index) {
    ui::CDeviceOptionUI* option = Option(index);
    if (option == nullptr) {
        return;
    }
    // The replacement is the first other shown entry from the start of the strip, and it is found
    // before the entry is hidden.
    int replacement = -1;
    if (option->IsShown() && option->IsSelected()) {
        // Auxiliary windows close only when the hidden entry was both shown and selected.
        if (m_closeAuxiliaryWindows) {
            m_closeAuxiliaryWindows();
        }
        for (int i = 0; ui::CDeviceOptionUI* other = Option(i); ++i) {
            if (i != index && other->IsShown()) {
                replacement = i;
                break;
            }
        }
        if (replacement < 0) {
            m_selectedOption = -1;
        }
    }
    // Hiding runs AfterShowOrHide before any replacement is selected; the tabs reset to item 0
    // only when there is no replacement.
    ShowOption(index, false, false);
    if (replacement >= 0) {
        ShowOption(replacement, true, true);
    }
}

void CSelectorStrip::OnSelectorEntry(int position, bool show) {
    if (!show) {
        platform::Trace("2.4gcesvdfherhue 1");
        HideOption(position);
        return;
    }
    ui::CDeviceOptionUI* option = Option(position);
    // An entry that is already shown is left alone, so a repeated show keeps the selection; a
    // newly shown entry is selected only when no other entry is shown.
    if (option != nullptr && !option->IsShown()) {
        int first = 0;
        int shown = 0;
        FirstShown(first, shown);
        ShowOption(position, true, shown == 0);
    }
}

void CSelectorStrip::OnDeviceSelected() {
    for (int i = 0; ui::CDeviceOptionUI* option = Option(i); ++i) {
        // Takes the first selected entry, shown or not; when none is selected, only the frames are
        // refreshed.
        if (option->IsSelected()) {
            Choose(i, *option);
            ShowPowerOf(*option);
            break;
        }
    }
    ShowFrames();
}

void CSelectorStrip::ShowFrames() {
    for (int i = 0; ui::CDeviceOptionUI* option = Option(i); ++i) {
        option->ShowNewFrame();
    }
}

void CSelectorStrip::Scroll(bool next) {
    // Next picks the first shown entry after the selected one, and previous the last shown entry
    // before it; with shown entries 0, 2 and 3 and entry 2 selected, next chooses 3 and previous
    // chooses 0. With nothing selected, nothing happens.
    int previousShown = -1;
    bool passedSelected = false;
    for (int i = 0; ui::CDeviceOptionUI* option = Option(i); ++i) {
        if (passedSelected) {
            if (option->IsShown()) {
                ShowOption(i, true, true);
                return;
            }
            continue;
        }
        if (option->IsSelected()) {
            if (!next) {
                if (previousShown >= 0) {
                    ShowOption(previousShown, true, true);
                }
                return;
            }
            passedSelected = true;
            continue;
        }
        if (option->IsShown()) {
            previousShown = i;
        }
    }
}

void CSelectorStrip::UpdateNoDeviceNotice() {
    int visible = 0;
    if (auto* strip = m_pm.FindControl<DuiLib::CContainerUI>(kStrip)) {
        for (int i = 0; i < strip->GetCount(); ++i) {
            // Counts every strip item that is visible itself, device option or not, unlike the
            // loops built on Option.
            visible += strip->GetItemAt(i)->IsOwnVisible() ? 1 : 0;
        }
    }
    if (DuiLib::CControlUI* notice = m_pm.FindControl("No_device_Link")) {
        notice->SetVisible(visible == 0);
    }
    // Without a device there is neither a page nor a power status to show.
    for (const char* tabs : {"device_switch", "device_power_switch"}) {
        if (DuiLib::CControlUI* control = m_pm.FindControl(tabs)) {
            control->SetVisible(visible != 0);
        }
    }
    // The strip's arrows only make sense with something to scroll through.
    for (const char* arrow : {"device_select_prev", "device_select_next"}) {
        if (DuiLib::CControlUI* button = m_pm.FindControl(arrow)) {
            button->SetVisible(visible != 0);
        }
    }
}

}  // namespace app
