/*
 * Reads the firmware version by trying each known session type in turn; other sessions give 0.
 * Also formats a version for display.
 */
#include "app/FirmwareVersion.h"

#include <cstdio>

#include "devices/KeyboardSession.h"
#include "devices/MouseSession.h"
#include "devices/PadSession.h"

namespace app {
namespace {

template <class Info>
uint32_t VersionOf(const Info& info) {
    // Byte 1 is the low half and byte 2 the high half. Example: info[1]=0x07 and info[2]=0x01 give
    // 0x0107.
    return static_cast<uint32_t>(info[1] | info[2] << 8);
}

}  // namespace

uint32_t FirmwareVersion(devices::DeviceSession& session) {
    if (auto* keyboard = dynamic_cast<devices::KeyboardSession*>(&session)) {
        return VersionOf(keyboard->Tables().info);
    }
    if (auto* mouse = dynamic_cast<devices::MouseSession*>(&session)) {
        return VersionOf(mouse->Tables().info);
    }
    if (auto* pad = dynamic_cast<devices::PadSession*>(&session)) {
        return VersionOf(pad->DeviceInfo());
    }
    return 0;
}

std::string FirmwareVersionText(uint32_t version) {
    char text[16];
    // %04x pads to at least four digits; a version above 0xffff prints more digits, up to the
    // buffer's size.
    std::snprintf(text, sizeof text, "V%04x", version);
    return text;
}

}  // namespace app
