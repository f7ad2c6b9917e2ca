// The device's notification interfaces and the reader thread waiting on each:
// up to two per device (the cable's and the receiver's). A reader takes the
// first value of each input report as a 16-bit code and hands it to its
// session's handler, on the reader's thread.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "device/HidInterface.h"
#include "platform/WorkerThread.h"

namespace devices {

class DeviceEventReaders {
public:
    static constexpr int kSlots = 2;
    static constexpr int kStopMs = 500;
    // The codes by which the device says that it changed its settings, or
    // was reset to its factory state.
    static constexpr int kCodeSettingsChanged = 0x0401;
    static constexpr int kCodeDeviceReset = 0x0402;

    // Gets the slot and the code of each report read, on the reader's thread.
    using Handler = std::function<void(int slot, int code)>;

    explicit DeviceEventReaders(Handler handler);
    ~DeviceEventReaders();

    // Opens the interface of a slot on path and (re)starts its reader. A reader
    // whose interface could not be opened stays idle; false then, and for a
    // slot out of range.
    bool Open(int slot, const std::string& path);
    // Stops the slot's reader, then closes its interface.
    platform::WorkerThread::StopOutcome Close(int slot);
    void CloseAll();
    bool IsReaderRunning(int slot) const;
    // The last code the slot's reader parsed (0 before any).
    int LastCode(int slot) const;

private:
    struct Slot {
        device::HidInterface iface;
        platform::WorkerThread reader;
        std::atomic<int> lastCode{0};
    };
    void ReaderBody(Slot& slot, int index, platform::Event& stop);
    const Slot* SlotAt(int slot) const;

    Handler m_handler;
    std::array<std::unique_ptr<Slot>, kSlots> m_slots;
};

}  // namespace devices
