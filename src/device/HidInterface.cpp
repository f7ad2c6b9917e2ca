/*
 * Wraps one HID device opened through the active platform backend, together with the device paths
 * found by the last enumeration. Enumerate fills the path list that NextPath walks. Open stores
 * the path and mode, and Reopen opens the handle, reads the IDs and version, builds the collection
 * tables and parses the interface and collection numbers from the path. ReadReport and WriteReport
 * take a shared copy of the handle under m_handleMutex, so Close and Interrupt from another thread
 * can signal m_stopEvent and interrupt the handle without freeing it under a running transfer.
 */
#include "device/HidInterface.h"

#include <algorithm>
#include <cctype>

#include "device/HidBackendDefault.h"

namespace device {
namespace {

// Reads the hexadecimal number right after a four-character marker found
// case-insensitively; 0 when the marker is absent.
uint16_t ParseField(std::string_view path, std::string_view marker) {
    auto lower = [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    auto it = std::search(path.begin(), path.end(), marker.begin(), marker.end(),
                          [&](char a, char b) { return lower(a) == lower(b); });
    if (it == path.end()) {
        return 0;
    }
    uint32_t value = 0;
    // Digits are read up to the first non-hexadecimal character, so "&mi_01&col03" gives 1 for
    // "&mi_" and 3 for "&col"; a marker with no digits after it gives 0 too.
    for (it += static_cast<std::ptrdiff_t>(marker.size()); it != path.end(); ++it) {
        char c = lower(*it);
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            break;
        }
        // Only the low 16 bits are returned; keep the sum from overflowing.
        value = ((value << 4) | static_cast<uint32_t>(digit)) & 0xFFFFF;
    }
    return static_cast<uint16_t>(value & 0xFFFF);
}

}  // namespace

HidInterface::HidInterface() = default;

HidInterface::~HidInterface() {
    Close();
    FreePaths();
}

bool HidInterface::Enumerate() {
    // Starts over: the cursor returns to 0, so NextPath walks the new list from its start.
    FreePaths();
    std::shared_ptr<platform::HidBackend> backend = ActiveBackend();
    if (!backend || !backend->Enumerate(m_entries)) {
        m_entries.clear();
        return false;
    }
    // The paths are copied into strings this object owns, so the pointers NextPath hands out stay
    // valid until the next Enumerate or FreePaths.
    m_paths.reserve(m_entries.size());
    for (const platform::HidDeviceEntry& entry : m_entries) {
        m_paths.push_back(entry.path);
    }
    return true;
}

const char* HidInterface::NextPath() {
    if (m_cursor >= m_paths.size()) {
        return nullptr;
    }
    return m_paths[m_cursor++].c_str();
}

void HidInterface::FreePaths() {
    m_paths.clear();
    m_entries.clear();
    m_cursor = 0;
}

bool HidInterface::Open(const std::string& path, bool read, bool write, bool overlapped,
                        bool exclusive) {
    m_read = read;
    m_write = write;
    m_overlapped = overlapped;
    m_exclusive = exclusive;
    // An overlong path closes any open device and clears the stored path, so the old path is no
    // longer kept.
    if (path.size() > kMaxPathLength) {
        Close();
        std::lock_guard<std::mutex> lock(m_handleMutex);
        m_path.clear();
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_handleMutex);
        m_path = path;
    }
    return Reopen();
}

bool HidInterface::Reopen() {
    std::lock_guard<std::mutex> lock(m_handleMutex);
    // Any earlier handle is closed first, and transfers still running on it are told to stop.
    CloseLocked();
    // A stop signalled for a transfer that had already ended must not fail
    // the first transfer on the new handle.
    m_stopEvent.Reset();
    std::shared_ptr<platform::HidBackend> backend = ActiveBackend();
    if (!backend) {
        return false;
    }
    m_handle = backend->Open(m_path, platform::HidOpenMode{m_read, m_write, m_exclusive});
    if (!m_handle) {
        return false;
    }
    // When the descriptor cannot be turned into tables, the handle is dropped, so IsOpen reports
    // false and transfers find no handle.
    if (!FillDeviceInformation()) {
        m_handle.reset();
        m_tables = HidCollectionTables{};
        return false;
    }
    return true;
}

bool HidInterface::FillDeviceInformation() {
    m_attributes.vendorId = m_handle->VendorId();
    m_attributes.productId = m_handle->ProductId();
    m_attributes.versionNumber = m_handle->VersionNumber();
    if (!BuildCollectionTables(m_handle->ReportDescriptor(), m_handle->CollectionIndex(),
                               m_tables)) {
        return false;
    }
    // These come from the path text, not from the device, and are 0 when the path lacks "&mi_" or
    // "&col".
    m_interfaceNumber = ParseInterfaceNumber(m_path);
    m_collectionNumber = ParseCollection(m_path);
    return true;
}

void HidInterface::Close() {
    std::lock_guard<std::mutex> lock(m_handleMutex);
    CloseLocked();
}

void HidInterface::CloseLocked() {
    // m_reading and m_writing change only under this same mutex (BeginTransfer, EndTransfer), so a
    // transfer that has begun is always seen here and told to stop.
    if (m_reading || m_writing) {
        m_stopEvent.Set();
    }
    if (m_handle) {
        // The handle itself lives on in a waiting transfer until that returns,
        // so the backend never closes a device under a running read.
        m_handle->Interrupt();
        m_handle.reset();
    }
    m_tables = HidCollectionTables{};
}

// Stops running transfers but keeps the handle; the stop event stays set until the next Reopen
// resets it.
void HidInterface::Interrupt() {
    std::lock_guard<std::mutex> lock(m_handleMutex);
    if (m_reading || m_writing) {
        m_stopEvent.Set();
    }
    if (m_handle) {
        m_handle->Interrupt();
    }
}

bool HidInterface::IsOpen() const {
    std::lock_guard<std::mutex> lock(m_handleMutex);
    return m_handle != nullptr;
}

std::shared_ptr<platform::HidHandle> HidInterface::BeginTransfer(bool& flag) {
    std::lock_guard<std::mutex> lock(m_handleMutex);
    // The flag is set only when there is a handle to transfer on, and the returned copy keeps that
    // handle alive after a Close drops this object's reference.
    if (m_handle) {
        flag = true;
    }
    return m_handle;
}

void HidInterface::EndTransfer(bool& flag) {
    std::lock_guard<std::mutex> lock(m_handleMutex);
    flag = false;
}

bool HidInterface::ReadReport(uint8_t* buffer, uint32_t length, uint32_t& bytesRead, int timeoutMs,
                              platform::HidIoResult* outcome) {
    // bytesRead is 0 on every failure path; a missing handle reports kError without calling the
    // backend.
    bytesRead = 0;
    std::shared_ptr<platform::HidHandle> handle = BeginTransfer(m_reading);
    if (!handle) {
        if (outcome != nullptr) {
            *outcome = platform::HidIoResult::kError;
        }
        return false;
    }
    std::size_t n = 0;
    platform::HidIoResult result = handle->Read(buffer, length, n, timeoutMs, m_stopEvent);
    EndTransfer(m_reading);
    if (outcome != nullptr) {
        *outcome = result;
    }
    if (result != platform::HidIoResult::kOk) {
        return false;
    }
    bytesRead = static_cast<uint32_t>(n);
    // m_readEvent is set only after a read that returned kOk.
    m_readEvent.Set();
    return true;
}

bool HidInterface::WriteReport(const uint8_t* data, uint32_t length, uint32_t& bytesWritten,
                               int timeoutMs, platform::HidIoResult* outcome) {
    bytesWritten = 0;
    std::shared_ptr<platform::HidHandle> handle = BeginTransfer(m_writing);
    if (!handle) {
        if (outcome != nullptr) {
            *outcome = platform::HidIoResult::kError;
        }
        return false;
    }
    std::size_t n = 0;
    platform::HidIoResult result = handle->Write(data, length, n, timeoutMs, m_stopEvent);
    EndTransfer(m_writing);
    if (outcome != nullptr) {
        *outcome = result;
    }
    if (result != platform::HidIoResult::kOk) {
        return false;
    }
    bytesWritten = static_cast<uint32_t>(n);
    m_writeEvent.Set();
    return true;
}

bool HidInterface::UnpackInputReport(const uint8_t* report, uint32_t length) {
    // Uses the tables built by the last successful open; after Close they are empty.
    return device::UnpackInputReport(m_tables.caps, m_tables.Of(HidReportType::kInput).items,
                                     report, length);
}

bool HidInterface::PathPresent(const std::string& path) {
    std::shared_ptr<platform::HidBackend> backend = ActiveBackend();
    return backend && backend->IsPresent(path);
}

uint16_t HidInterface::ParseVid(std::string_view path) {
    return ParseField(path, "vid_");
}
uint16_t HidInterface::ParsePid(std::string_view path) {
    return ParseField(path, "pid_");
}
uint16_t HidInterface::ParseInterfaceNumber(std::string_view path) {
    return ParseField(path, "&mi_");
}
uint16_t HidInterface::ParseCollection(std::string_view path) {
    return ParseField(path, "&col");
}

}  // namespace device
