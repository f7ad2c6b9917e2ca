// The HID backend for real devices: hidapi's hidraw implementation. One hidraw
// node carries every top-level collection of a USB interface; this backend
// lists each collection separately (taken from the node's report descriptor,
// not from hidapi's own list, which also counts nested collections) and lets
// an opened collection see only the input reports of its own report IDs.
#pragma once

#include <functional>

#include "platform/hid/HidBackend.h"

namespace platform {

// A top-level collection as the descriptor parser finds it.
struct HidTopCollection {
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    std::vector<uint8_t> reportIds;  // every ID of its input, output and feature reports
};

// Splits a report descriptor into its top-level collections; false when the
// descriptor cannot be parsed.
using HidCollectionSplitter =
    std::function<bool(const std::vector<uint8_t>& descriptor, std::vector<HidTopCollection>&)>;

class HidapiBackend : public HidBackend {
public:
    explicit HidapiBackend(HidCollectionSplitter splitter);
    ~HidapiBackend() override;

    bool Enumerate(std::vector<HidDeviceEntry>& entries) override;
    // Read and write access goes through hidapi; read-only or write-only
    // access opens the node by hand. Writes end within their time-out (see
    // HidrawHandle).
    std::shared_ptr<HidHandle> Open(const std::string& path, const HidOpenMode& mode) override;
    bool IsPresent(const std::string& path) override;
    // The hidraw folder, told of changes by the kernel's device events.
    std::unique_ptr<HidListWatch> MakeListWatch() override;

private:
    // The node's report descriptor from sysfs; empty when it cannot be read.
    static std::vector<uint8_t> ReadNodeDescriptor(const std::string& node);
    bool Split(const std::vector<uint8_t>& descriptor, std::vector<HidTopCollection>& out) const;

    HidCollectionSplitter m_splitter;
};

}  // namespace platform
