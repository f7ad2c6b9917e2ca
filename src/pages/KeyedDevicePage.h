// CKeyedDevicePage: what the keyboard's and the mouse's pages share over
// their sessions' key lists: the editors they carry (profile selector,
// lighting, macros, key assignments), the key assignment editor following
// the key the user selects, the key tooltips of the picture, and the lighting
// editor showing the session's lighting.
#pragma once

#include "devices/KeyedSession.h"
#include "pages/PageEditors.h"
#include "pages/VexmoorUSBDevice.h"

namespace pages {

class CKeyedDevicePage : public CVexmoorUSBDevice {
public:
    using KeyList = devices::KeyedSession::KeyList;

    devices::KeyedSession& Keyed();

    // The session's key list.
    KeyList KeyAssignments();
    // Stores the index and opens the key editor on the key's entry.
    void SelectKey(int index) override;
    // A new entry for the selected key, taken into the profile document (not
    // yet saved) and shown in the key tooltips.
    void StoreSelectedKey(const profile::KeyEntry& entry);
    // The whole list, taken into the profile document (not yet saved).
    void ReplaceKeyAssignments(const KeyList& keys);
    // The macro store changed: the names are read again and the keys of
    // deleted macros get their default codes back.
    void OnMacrosChanged();
    // The names the editors list (macros, modes), read again.
    void LoadNameLists();
    // The names, the tooltips and the lighting editor; each page adds its own.
    void RefreshUi() override;
    // After a language switch: the texts the page and its editors set
    // themselves, in the new language.
    void ShowTextsAgain();

protected:
    // Binds the editors the layout has: each takes the device's kind and
    // what it lists.
    void BindEditors();
    // The key shown in the editor shows its entry of the key list just
    // loaded: otherwise the editor would go on showing the previous
    // profile's assignment, and a change made there would carry that
    // profile's code into this one.
    void FollowSelectedKey() override;
    // The names come from the key assignment editor; a layout without one
    // has no tooltips to give.
    void ShowTooltips();

    PageAnchors m_anchors;
};

}  // namespace pages
