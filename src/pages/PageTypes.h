// Small types shared by the device pages and the controls and editors they
// drive: the device kinds and LED colour of the devices, and the narrow interfaces
// through which a page reaches a key button, its selector entry and its
// power control without knowing their classes.
#pragma once

#include <cstdint>

#include "devices/DeviceTypes.h"

namespace pages {

// The kinds and the LED colour of the device a page shows.
using devices::DeviceKind;
using devices::kDeviceHeadset;
using devices::kDeviceKeyboard;
using devices::kDeviceMouse;
using devices::kDeviceMousePad;
using devices::kMaxLedCount;
using devices::LedColor;

// A button of the device picture that shows the colour of one LED.
class IKeyLightButton {
public:
    virtual ~IKeyLightButton() = default;
    // Stores colour (R | G << 8 | B << 16), alpha and lit without repainting.
    virtual void SetKeyLight(uint32_t color, int alpha, bool lit) = 0;
    virtual uint32_t GetKeyLightColor() const = 0;
    virtual int GetKeyLightAlpha() const = 0;
    virtual bool IsKeyLit() const = 0;
    // Marks the key as having an assignment other than its default.
    virtual void SetAssignmentMark(bool) {}
};

// The page's selector entry, as the page asks it to show a new frame of the
// lighting at once.
class IPageFrameView {
public:
    virtual ~IPageFrameView() = default;
    virtual void ShowNewFrame() = 0;
};

// The device's power status control, as the page talks to it.
class IPagePowerControl {
public:
    virtual ~IPagePowerControl() = default;
    virtual void SetHasPowerStatus(int flag) = 0;
    // The device's status block: battery level, power state, wireless flag, ...
    virtual void ShowStatus(const uint8_t* bytes, std::size_t length) = 0;
};

}  // namespace pages
