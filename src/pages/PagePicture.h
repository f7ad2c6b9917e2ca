// The device picture of a page: the container of its key and light buttons
// and the buttons bound to key and LED numbers. A button named "key_N" is key
// button N; user data "light_N" (and, where the page asks for it, the name
// "light_N") makes it light button N, which shows LED N's colour.
#pragma once

#include <vector>

#include "pages/PageTypes.h"

namespace DuiLib {
class CControlUI;
class CContainerUI;
}  // namespace DuiLib

namespace pages {

class PagePicture {
public:
    // How many key and light buttons the page binds, at most 171 each (LED
    // 170 is shown on the picture but never streamed). Resets the binding.
    void SetKeyCount(int count);
    void SetLedCount(int count);
    int KeyCount() const { return m_keyCount; }
    int LedCount() const { return m_ledCount; }

    // Binds every "DeviceKeyButton" child of container, light buttons lit white.
    void Bind(DuiLib::CContainerUI* container, bool lightNames);
    // Forgets the picture: no buttons, no keys, no LEDs.
    void Clear();

    void SetContainer(DuiLib::CContainerUI* container) { m_container = container; }
    DuiLib::CContainerUI* Container() const { return m_container; }
    DuiLib::CControlUI* KeyButton(int n) const;
    DuiLib::CControlUI* LightButton(int n) const;
    // The key-light interface of light button i, found once at binding.
    IKeyLightButton* LightKey(int i) const {
        return i >= 0 && i < static_cast<int>(m_lightKeys.size()) ? m_lightKeys[i] : nullptr;
    }

private:
    void BindLight(DuiLib::CControlUI* child, int index);

    DuiLib::CContainerUI* m_container = nullptr;
    int m_keyCount = 0;
    int m_ledCount = 0;
    std::vector<DuiLib::CControlUI*> m_keyButtons;
    std::vector<DuiLib::CControlUI*> m_lightButtons;
    std::vector<IKeyLightButton*> m_lightKeys;
};

}  // namespace pages
