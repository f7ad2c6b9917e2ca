// The program's view of the system's HID layer: a backend lists the present
// top-level collections and opens one of them as a handle that moves single
// reports. Two backends exist: hidapi for real devices and the simulator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/hid/HidListWatch.h"

namespace platform {

// One top-level collection of one USB interface, as enumeration reports it.
struct HidDeviceEntry {
    std::string path;  // contains "vid_XXXX&pid_XXXX&mi_XX&colXX"
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t versionNumber = 0;
    int interfaceNumber = -1;  // -1 when the device is not a USB interface
    int collectionNumber = 0;  // 1-based position in the descriptor; 0 when it is the only one
    uint16_t usagePage = 0;
    uint16_t usage = 0;
};

// How a single transfer ended. A time-out and a failure stay apart.
enum class HidIoResult { kOk, kTimeout, kStopped, kError };

// What an opened collection may do, and whether others may share it: an
// exclusive handle lets others read the device but not write to it, and is
// refused while another handle writes to it.
struct HidOpenMode {
    bool read = true;
    bool write = true;
    bool exclusive = false;
};

// One opened collection. Reads deliver only input reports whose report ID
// belongs to the collection. Read and Write may run at the same time on two
// threads; each watches the given stop event (auto-reset: a signal ends one
// waiting transfer) besides its time-out (-1 waits without limit).
class HidHandle {
public:
    virtual ~HidHandle() = default;

    virtual HidIoResult Read(uint8_t* buffer, std::size_t length, std::size_t& bytesRead,
                             int timeoutMs, Event& stop) = 0;
    virtual HidIoResult Write(const uint8_t* data, std::size_t length, std::size_t& bytesWritten,
                              int timeoutMs, Event& stop) = 0;

    // Ends a transfer that waits in Read or Write at once, and every later
    // one on this handle: the handle is about to be closed.
    virtual void Interrupt() {}

    // The raw report descriptor of the whole interface, and the 0-based index
    // of this handle's top-level collection in it.
    virtual const std::vector<uint8_t>& ReportDescriptor() const = 0;
    virtual int CollectionIndex() const = 0;

    virtual uint16_t VendorId() const = 0;
    virtual uint16_t ProductId() const = 0;
    virtual uint16_t VersionNumber() const = 0;
};

class HidBackend {
public:
    virtual ~HidBackend() = default;

    // Fills entries with every present top-level collection; false when the
    // system cannot be asked.
    virtual bool Enumerate(std::vector<HidDeviceEntry>& entries) = 0;

    // Opens the collection of a path from Enumerate with the given access and
    // sharing; null when it is gone or cannot be opened so.
    virtual std::shared_ptr<HidHandle> Open(const std::string& path, const HidOpenMode& mode) = 0;

    // True while the device behind the path is present (a cheap check that
    // opens nothing for I/O).
    virtual bool IsPresent(const std::string& path) = 0;

    // What tells the discovery worker that the list of devices may have
    // changed; null when only listing them again can tell.
    virtual std::unique_ptr<HidListWatch> MakeListWatch() { return nullptr; }
};

// The backend every HidInterface uses. Installing null removes it; the next
// ActiveHidBackend call then installs its default again.
void InstallHidBackend(std::shared_ptr<HidBackend> backend);

// The installed backend; when none is installed, the result of makeDefault is
// installed first (the device layer passes the hidapi backend).
std::shared_ptr<HidBackend> ActiveHidBackend(
    const std::function<std::shared_ptr<HidBackend>()>& makeDefault);

}  // namespace platform
