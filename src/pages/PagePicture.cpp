/*
 * Binds the picture's key and light buttons to their numbers. SetKeyCount and SetLedCount size the
 * tables and clear them, so Bind must run after them. Bind then walks the container's
 * DeviceKeyButton children once and fills the tables from their names and user data.
 */
#include "pages/PagePicture.h"

#include <algorithm>
#include <string>

#include "pages/NumberedName.h"
#include "uilib/ContainerUI.h"

namespace pages {
namespace {

// Full channel value, packed below into R | G << 8 | B << 16 for white.
constexpr uint32_t kWhite = 255;

}  // namespace

void PagePicture::SetKeyCount(int count) {
    // The clamp to kMaxLedCount + 1 leaves room for number kMaxLedCount itself. assign resets
    // every entry to null, dropping any earlier binding.
    m_keyCount = std::clamp(count, 0, kMaxLedCount + 1);
    m_keyButtons.assign(m_keyCount, nullptr);
}

void PagePicture::SetLedCount(int count) {
    m_ledCount = std::clamp(count, 0, kMaxLedCount + 1);
    m_lightButtons.assign(m_ledCount, nullptr);
    m_lightKeys.assign(m_ledCount, nullptr);
}

void PagePicture::Clear() {
    m_keyCount = 0;
    m_ledCount = 0;
    m_keyButtons.clear();
    m_lightButtons.clear();
    m_lightKeys.clear();
}

DuiLib::CControlUI* PagePicture::KeyButton(int n) const {
    return n >= 0 && n < static_cast<int>(m_keyButtons.size()) ? m_keyButtons[n] : nullptr;
}

DuiLib::CControlUI* PagePicture::LightButton(int n) const {
    return n >= 0 && n < static_cast<int>(m_lightButtons.size()) ? m_lightButtons[n] : nullptr;
}

void PagePicture::BindLight(DuiLib::CControlUI* child, int index) {
    // Numbers at or past the LED count are ignored, so the vectors sized by SetLedCount are never
    // indexed past their end.
    if (index >= m_ledCount) {
        return;
    }
    m_lightButtons[index] = child;
    // The key-light interface is looked up once here, so later frames need no cast.
    m_lightKeys[index] = dynamic_cast<IKeyLightButton*>(child);
    if (m_lightKeys[index] != nullptr) {
        m_lightKeys[index]->SetKeyLight(kWhite | kWhite << 8 | kWhite << 16, 255, true);
    }
}

void PagePicture::Bind(DuiLib::CContainerUI* container, bool lightNames) {
    std::string prefix;
    int n = 0;
    for (int i = 0; i < container->GetCount(); ++i) {
        DuiLib::CControlUI* child = container->GetItemAt(i);
        if (child->GetClass() != "DeviceKeyButton") {
            continue;
        }
        // A child can be bound twice. With the name key_N and user data light_M, it is key button
        // N and light button M.
        if (SplitNumberedName(child->GetName(), prefix, n)) {
            if (DuiLib::EqualsNoCase(prefix, "key_") && n < m_keyCount) {
                m_keyButtons[n] = child;
            } else if (lightNames && DuiLib::EqualsNoCase(prefix, "light_")) {
                BindLight(child, n);
            }
        }
        // User data light_N binds regardless of lightNames; only the name form depends on it.
        if (SplitNumberedName(child->GetUserData(), prefix, n) &&
            DuiLib::EqualsNoCase(prefix, "light_")) {
            BindLight(child, n);
        }
    }
}

}  // namespace pages
