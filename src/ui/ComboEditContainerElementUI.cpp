/*
 * Builds the item's content from its layout file when it is initialised and routes its events. The
 * three state-image attributes are accepted and dropped. Right presses go to the owning list
 * without touching the selection, and context menus are kept. Enter on an enabled item gets the
 * usual list item handling and then raises "return".
 */
#include "ui/ComboEditContainerElementUI.h"

#include "uilib/DialogBuilder.h"

namespace DuiLib {

void* CComboEditContainerElementUI::GetInterface(const std::string& name) {
    if (name == "ComboEditContainerElement") {
        return this;
    }
    return CListContainerElementUI::GetInterface(name);
}

void CComboEditContainerElementUI::DoInit() {
    CDialogBuilder builder;
    CControlUI* content = builder.Create(kLayoutFile, {}, nullptr, m_pManager);
    if (content == nullptr) {
        return;
    }
    // The old content is cleared only once the layout has been built, so a missing or broken
    // layout file leaves the old content in place. A second DoInit replaces the content instead of
    // adding a second copy.
    RemoveAll();
    Add(content);
}

bool CComboEditContainerElementUI::SetAttribute(const std::string& name, const std::string& value) {
    if (name == "normalimage" || name == "hotimage" || name == "selectedimage") {
        return true;
    }
    // Other attributes go straight to CContainerUI, past CListContainerElementUI's own attribute
    // handling.
    return CContainerUI::SetAttribute(name, value);
}

void CComboEditContainerElementUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
        case UIEVENT_RBUTTONDOWN:
            // A right press is for the item's menu: the selection stays.
            if (m_pOwner != nullptr) {
                m_pOwner->DoEvent(event);
            }
            return;
        case UIEVENT_CONTEXTMENU:
            KeepContextMenu(event);
            return;
        case UIEVENT_KEYDOWN:
            if (IsEnabled() && event.chKey == kVkReturn) {
                // The base handling runs before the notification, so whatever it does with Enter
                // is already done when "return" is heard.
                CListContainerElementUI::DoEvent(event);
                SendNotify("return");
                return;
            }
            break;
        default:
            break;
    }
    CListContainerElementUI::DoEvent(event);
}

}  // namespace DuiLib
