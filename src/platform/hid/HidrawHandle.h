// One opened top-level collection of a hidraw node, for the hidapi backend.
// The node is reached either through hidapi (a handle that reads and writes)
// or through a file of our own opened read-only or write-only, which hidapi
// cannot do. Reads wait in slices that watch the stop event and Interrupt and
// keep only the collection's own reports; writes run on a HidWriteThread, so
// a device that does not take a report holds nobody longer than the time-out.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/hid/HidBackend.h"
#include "platform/hid/HidWriteThread.h"

namespace platform {

// How a handle reaches its node. Each function keeps the node open for as
// long as it lives.
struct HidNodeIo {
    // One read that waits at most sliceMs: the bytes read, 0 when nothing
    // came, -1 on failure. Null when the handle may not read.
    std::function<int(uint8_t* buffer, std::size_t length, int sliceMs)> readSlice;
    // One blocking write. Null when the handle may not write.
    HidWriteThread::WriteFunction write;
};

// The node through hidapi (read and write access).
HidNodeIo HidapiNodeIo(void* hidDevice);
// The node through a file of our own (one of O_RDONLY, O_WRONLY); empty
// functions when it cannot be opened.
HidNodeIo RawNodeIo(const std::string& node, int accessFlags);

struct HidHandleIdentity {
    std::vector<uint8_t> descriptor;
    int collectionIndex = 0;
    std::vector<uint8_t> reportIds;  // empty: every report of the node is this collection's
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t versionNumber = 0;
};

class HidrawHandle : public HidHandle {
public:
    // Reads wait in slices of this length and look at the stop event between
    // slices: neither hidapi nor a plain read can be aborted.
    static constexpr int kReadSliceMs = 100;

    // keepAlive is held for the handle's life (the node's sharing lock).
    HidrawHandle(HidNodeIo io, HidHandleIdentity identity, std::shared_ptr<void> keepAlive);
    ~HidrawHandle() override;

    HidIoResult Read(uint8_t* buffer, std::size_t length, std::size_t& bytesRead, int timeoutMs,
                     Event& stop) override;
    HidIoResult Write(const uint8_t* data, std::size_t length, std::size_t& bytesWritten,
                      int timeoutMs, Event& stop) override;
    void Interrupt() override;

    const std::vector<uint8_t>& ReportDescriptor() const override { return m_id.descriptor; }
    int CollectionIndex() const override { return m_id.collectionIndex; }
    uint16_t VendorId() const override { return m_id.vendorId; }
    uint16_t ProductId() const override { return m_id.productId; }
    uint16_t VersionNumber() const override { return m_id.versionNumber; }

private:
    bool Mine(uint8_t reportId) const;

    HidNodeIo m_io;
    HidHandleIdentity m_id;
    std::shared_ptr<void> m_keepAlive;
    std::unique_ptr<HidWriteThread> m_writer;
    std::atomic<bool> m_interrupted{false};
};

}  // namespace platform
