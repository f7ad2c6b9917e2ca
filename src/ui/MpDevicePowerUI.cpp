/*
 * Shows a device's power state on the named children of this row: the charge as a ring, a battery
 * glyph and a percentage text, the charging state as the glyph's image, the receiver link as a
 * logo, and for kind 3 the phone on the charger. Children are looked up by name through the
 * manager on every call and are not cached, so each setter does nothing until the control is
 * attached to a manager. ShowStatus reads a fixed-layout status record, and SetKindAndRole must
 * come first because the kind decides which of its bytes are shown.
 */
#include "ui/MpDevicePowerUI.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "ui/BatteryGlyphUI.h"
#include "ui/CircleProgressUI.h"
#include "uilib/PaintManagerUI.h"

namespace ui {

void* CMpDevicePowerUI::GetInterface(const std::string& name) {
    if (name == "MpDevicePower") {
        return this;
    }
    return CHorizontalLayoutUI::GetInterface(name);
}

// The "selectchanged" notification is sent only when the base layout accepted the activation.
bool CMpDevicePowerUI::Activate() {
    if (!CHorizontalLayoutUI::Activate()) {
        return false;
    }
    if (m_pManager != nullptr) {
        m_pManager->SendNotify(this, "selectchanged");
    }
    return true;
}

// Returns null when there is no manager, so every caller treats that like a missing child.
DuiLib::CControlUI* CMpDevicePowerUI::Child(const char* name) const {
    return m_pManager != nullptr
               ? m_pManager->FindSubControlByName(const_cast<CMpDevicePowerUI*>(this), name)
               : nullptr;
}

void CMpDevicePowerUI::SetKindAndRole(int kind, int role) {
    m_kind = kind;
    m_role = role;
    // Only the mouse pad carries a phone charger.
    if (DuiLib::CControlUI* phone = Child("device_phone_type")) {
        phone->SetVisible(kind == 3);
    }
}

void CMpDevicePowerUI::SetPowerLayoutVisible(bool visible) {
    if (DuiLib::CControlUI* layout = Child("device_power_Layout")) {
        layout->SetVisible(visible);
    }
}

void CMpDevicePowerUI::ShowStatus(const uint8_t* bytes, std::size_t length) {
    // The buffer starts at zero, so a short or null record reads its missing bytes as 0. Bytes
    // beyond the buffer are dropped.
    std::array<uint8_t, kStatusBufferSize> status{};
    if (bytes != nullptr) {
        std::memcpy(status.data(), bytes, std::min(length, status.size()));
    }
    DuiLib::CControlUI* value = Child("device_power_value");
    DuiLib::CControlUI* wireless = Child("device_wuxian_logo");
    auto* ring = dynamic_cast<DuiLib::CCircleProgressUI*>(Child("device_Power_progress"));
    auto* state = dynamic_cast<DuiLib::CBatteryGlyphUI*>(Child("device_power_status"));
    DuiLib::CControlUI* phone = Child("device_phone_type");
    // If any of the five children is missing, nothing is changed at all.
    if (value == nullptr || wireless == nullptr || ring == nullptr || state == nullptr ||
        phone == nullptr) {
        return;
    }
    // The ring and the battery fill their part for the charge (the ring's
    // value is its filled sweep).
    ring->SetValue(status[0]);
    state->SetLevel(status[0]);
    char text[16];
    // For example, a charge byte of 75 gives "75%".
    std::snprintf(text, sizeof text, "%d%s", status[0], "%");
    value->SetText(text);
    const bool onReceiver = status[3] != 0;
    // Only kind 2 shows the receiver logo. For other kinds the logo keeps whatever visibility it
    // had.
    if (m_kind == 2) {
        wireless->SetVisible(onReceiver);
    }
    // Charging state 1 hides the ring when the device is on the receiver. A state other than 0, 1
    // or 2 leaves the ring's visibility and the glyph's image as they were.
    switch (status[1]) {
        case 0:
            ring->SetVisible(true);
            state->SetBkImage("file='power/powered.png'");
            break;
        case 1:
            ring->SetVisible(!onReceiver);
            state->SetBkImage(onReceiver ? "file='power/wuxian_powering.png'"
                                         : "file='power/powering.png'");
            break;
        case 2:
            ring->SetVisible(true);
            state->SetBkImage("file='power/power.png'");
            break;
        default:
            break;
    }
    if (m_kind == 3) {
        const char* type = "Phone_type_no_device";
        // Byte 5 is the phone type, and any value other than 1, 2 or 3 means no phone. The chosen
        // name becomes both the tooltip and the image file, so 3 gives "Phone_type_other" and
        // "file='power/Phone_type_other.png'".
        switch (status[5]) {
            case 1:
                type = "Phone_type_iphone";
                break;
            case 2:
                type = "Phone_type_samsung";
                break;
            case 3:
                type = "Phone_type_other";
                break;
            default:
                break;
        }
        phone->SetToolTip(type);
        phone->SetBkImage(std::string("file='power/") + type + ".png'");
    }
}

}  // namespace ui
