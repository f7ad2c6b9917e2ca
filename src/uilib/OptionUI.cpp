/*
 * Implements a button that stays selected, with its groups kept by the paint manager. An option
 * registers under its group name when it gets a manager or a group, and selecting it unselects
 * every other selected member of that group. Activation selects a grouped option and toggles an
 * option with no group. Becoming selected can switch a named tab layout to a bound page. While
 * selected, the option's own colours and images are used before the button's.
 */
#include "uilib/OptionUI.h"

#include "uilib/AttributeTable.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/TabLayoutUI.h"

namespace DuiLib {
namespace {

const AttributeTable<COptionUI>& OptionAttributes() {
    // Attribute names are looked up here first; unknown names go to CButtonUI. The selected
    // attribute sets the state without raising selectchanged.
    static const AttributeTable<COptionUI> table = {
        {"group", [](COptionUI& c, const std::string& v) { c.SetGroup(v); }},
        {"selected", [](COptionUI& c, const std::string& v) { c.Selected(ParseBool(v), false); }},
        {"selectedimage", [](COptionUI& c, const std::string& v) { c.SetSelectedImage(v); }},
        {"selectedhotimage", [](COptionUI& c, const std::string& v) { c.SetSelectedHotImage(v); }},
        {"selectedtextcolor",
         [](COptionUI& c, const std::string& v) { c.SetSelectedTextColor(ParseColorValue(v)); }},
        {"selectedbkcolor",
         [](COptionUI& c, const std::string& v) { c.SetSelectedBkColor(ParseColorValue(v)); }},
        {"bindtabindex",
         [](COptionUI& c, const std::string& v) { c.SetBindTabLayoutIndex(ParseInt(v, -1)); }},
        {"bindtablayoutname",
         [](COptionUI& c, const std::string& v) { c.SetBindTabLayoutName(v); }},
    };
    return table;
}

}  // namespace

COptionUI::~COptionUI() {
    // The option leaves its group, so the manager's member list keeps no pointer to a destroyed
    // option.
    if (m_pManager != nullptr && !m_sGroupName.empty()) {
        m_pManager->RemoveOptionGroup(m_sGroupName, this);
    }
}

void* COptionUI::GetInterface(const std::string& name) {
    return name == "Option" ? this : CButtonUI::GetInterface(name);
}

void COptionUI::SetGroup(const std::string& group) {
    // The option leaves the old group before joining the new one. An empty name joins no group.
    if (m_pManager != nullptr && !m_sGroupName.empty()) {
        m_pManager->RemoveOptionGroup(m_sGroupName, this);
    }
    m_sGroupName = group;
    if (m_pManager != nullptr && !m_sGroupName.empty()) {
        m_pManager->AddOptionGroup(m_sGroupName, this);
    }
    // The selection is applied again, so a selected option that joins a group unselects that
    // group's other selected members.
    Selected(m_bSelected, false);
}

void COptionUI::Selected(bool selected, bool triggerEvent) {
    // The call returns early when nothing changes, except for a selected option that has a group,
    // which goes on to clear the group's other members again. For example, Selected(true) on an
    // already selected grouped option unselects the others but raises no event and leaves the tab
    // alone.
    if (m_bSelected == selected && !(selected && !m_sGroupName.empty())) {
        return;
    }
    bool changed = m_bSelected != selected;
    m_bSelected = selected;
    if (selected) {
        m_uButtonState |= UISTATE_SELECTED;
    } else {
        m_uButtonState &= ~UISTATE_SELECTED;
    }
    if (m_pManager != nullptr && selected && !m_sGroupName.empty()) {
        if (const auto* group = m_pManager->GetOptionGroup(m_sGroupName)) {
            // The loop iterates over a copy of the member list, because selectchanged handlers
            // reached through the nested Selected calls may change the group.
            std::vector<CControlUI*> members = *group;
            for (CControlUI* member : members) {
                auto* option = dynamic_cast<COptionUI*>(member);
                if (option != nullptr && option != this && option->IsSelected()) {
                    // triggerEvent is passed on, so each unselected member raises its own
                    // selectchanged when events are on.
                    option->Selected(false, triggerEvent);
                }
            }
        }
    }
    // What follows runs only when the state actually flipped.
    if (!changed) {
        return;
    }
    // A tab is switched only when the option becomes selected, and only when both a layout name
    // and an index of 0 or more are set.
    if (m_pManager != nullptr && selected && !m_sBindTabLayoutName.empty() &&
        m_iBindTabIndex >= 0) {
        if (auto* tab = m_pManager->FindControl<CTabLayoutUI>(m_sBindTabLayoutName)) {
            tab->SelectItem(m_iBindTabIndex, triggerEvent);
        }
    }
    Invalidate();
    if (triggerEvent) {
        // wParam is 1 when the option became selected and 0 when it became unselected.
        SendNotify("selectchanged", selected ? 1 : 0);
    }
}

void COptionUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
    CButtonUI::SetManager(manager, parent, init);
    // The option joins its group under the new manager after the base has stored it.
    // AddOptionGroup ignores a control that is already listed.
    if (manager != nullptr && !m_sGroupName.empty()) {
        manager->AddOptionGroup(m_sGroupName, this);
    }
}

bool COptionUI::Activate() {
    if (!CButtonUI::Activate()) {
        return false;
    }
    // A grouped option only ever becomes selected on activation, so clicking the selected one
    // keeps it selected. An option with no group toggles.
    if (!m_sGroupName.empty()) {
        Selected(true);
    } else {
        Selected(!m_bSelected);
    }
    return true;
}

bool COptionUI::SetAttribute(const std::string& name, const std::string& value) {
    return ApplyAttribute(OptionAttributes(), *this, name, value) ||
           CButtonUI::SetAttribute(name, value);
}

uint32_t COptionUI::CurrentBkColor() const {
    // A selected colour of 0 counts as unset and falls back to the button's colour. The selected
    // text colour is used only while the option is enabled.
    return m_bSelected && m_dwSelectedBkColor != 0 ? m_dwSelectedBkColor
                                                   : CButtonUI::CurrentBkColor();
}

uint32_t COptionUI::CurrentTextColor() const {
    return m_bSelected && m_dwSelectedTextColor != 0 && IsEnabled() ? m_dwSelectedTextColor
                                                                    : CButtonUI::CurrentTextColor();
}

void COptionUI::PaintStatusImage(HDC hDC) {
    if (m_bSelected) {
        // A selected option that is hot uses the selected hot image first, then the selected
        // image. When neither is set, the button's own state images are drawn.
        if ((m_uButtonState & UISTATE_HOT) != 0 && !m_sSelectedHotImage.empty()) {
            DrawImage(hDC, m_sSelectedHotImage);
            return;
        }
        if (!m_sSelectedImage.empty()) {
            DrawImage(hDC, m_sSelectedImage);
            return;
        }
    }
    CButtonUI::PaintStatusImage(hDC);
}

}  // namespace DuiLib
