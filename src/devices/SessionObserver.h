// ISessionObserver: how a session tells whoever shows its device (the page in
// the main window) that something changed. Every call may come from any of
// the session's threads (its transfers, its lighting worker, its event
// readers); a window hands it to its own thread and reads the session's
// state there. None is called while the observer is being detached.
#pragma once

#include <array>
#include <cstdint>

namespace devices {

class ISessionObserver {
public:
    virtual ~ISessionObserver() = default;

    // The settings changed (read from the device, a profile loaded or reset,
    // a slot chosen on the device): show them again.
    virtual void OnSessionRefresh() {}
    // A new key list was loaded: the key editor, when open, shows the
    // selected key's entry of it.
    virtual void OnFollowSelectedKey() {}
    // The device's own layout is known (its keys, its DPI range): the
    // picture and the controls fit it.
    virtual void OnFitPicture() {}
    // The custom colour group the lighting editor shows.
    virtual void OnCustomGroup(int /*group*/) {}
    // A new LED frame for the picture (only while the picture is shown).
    virtual void OnFrameReady() {}
    // The device's status block: battery level, power state, the wireless
    // flag (byte 3), ...
    virtual void OnStatus(const std::array<uint8_t, 6>& /*status*/) {}
    // Transfers the user waits for began or all ended (the session's Busy()).
    virtual void OnBusyChanged() {}
};

}  // namespace devices
