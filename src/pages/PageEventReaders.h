// The device's notification interfaces and the reader thread waiting on each:
// up to two per page (the cable's and the receiver's). A reader takes the
// first value of each input report as a 16-bit code and hands it to the UI
// thread through the page's channel: 0x0401 and 0x0402 (the device changed its
// settings, or was reset) as a reload request, codes above as device codes.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string>

#include "device/HidInterface.h"
#include "platform/WorkerThread.h"
#include "uilib/WindowChannel.h"

namespace pages {

class PageEventReaders {
public:
    static constexpr int kSlots = 2;
    static constexpr int kStopMs = 500;
    // The messages a reader posts to the channel: a reload request (no
    // parameters) and a device code (wParam the slot, lParam the code).
    static constexpr DuiLib::UINT kMsgSyncRequest = 1;
    static constexpr DuiLib::UINT kMsgDeviceCode = 2;

    explicit PageEventReaders(std::shared_ptr<DuiLib::CWindowChannel> channel);
    ~PageEventReaders();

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

    std::shared_ptr<DuiLib::CWindowChannel> m_channel;
    std::array<std::unique_ptr<Slot>, kSlots> m_slots;
};

}  // namespace pages
