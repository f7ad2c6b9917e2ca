#include "platform/hid/HidapiBackend.h"

#include <fcntl.h>
#include <hidapi/hidapi.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/hid/HidPath.h"
#include "platform/hid/HidrawHandle.h"

namespace platform {
namespace {

bool InitHidapi() {
    static const bool ok = hid_init() == 0;
    return ok;
}

// The "&col" field of one of our own paths (hexadecimal, 0 when absent).
int PathCollection(const std::string& path) {
    std::string lower(path);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::size_t at = lower.find("&col");
    if (at == std::string::npos) {
        return 0;
    }
    return static_cast<int>(std::strtoul(lower.c_str() + at + 4, nullptr, 16) & 0xFFFF);
}

// Sharing between handles, as the system's share modes would keep it: a
// handle that writes holds a shared lock on the node, an exclusive one an
// exclusive lock, and plain readers take none. Writers are therefore refused
// while an exclusive handle is open, and an exclusive handle while a writer is.
class NodeLock {
public:
    ~NodeLock() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    bool Take(const std::string& node, const HidOpenMode& mode) {
        if (!mode.write && !mode.exclusive) {
            return true;
        }
        m_fd = ::open(node.c_str(), (mode.read ? O_RDONLY : O_WRONLY) | O_CLOEXEC | O_NONBLOCK);
        return m_fd >= 0 && ::flock(m_fd, (mode.exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0;
    }

private:
    int m_fd = -1;
};

// The identity hidapi lists for a node; false when it lists no such node.
bool ListedIdentity(const std::string& node, HidHandleIdentity& id) {
    hid_device_info* list = hid_enumerate(0, 0);
    bool found = false;
    for (const hid_device_info* info = list; info != nullptr && !found; info = info->next) {
        if (info->path != nullptr && node == info->path) {
            id.vendorId = info->vendor_id;
            id.productId = info->product_id;
            id.versionNumber = info->release_number;
            found = true;
        }
    }
    hid_free_enumeration(list);
    return found;
}

}  // namespace

HidapiBackend::HidapiBackend(HidCollectionSplitter splitter) : m_splitter(std::move(splitter)) {}

HidapiBackend::~HidapiBackend() = default;

std::vector<uint8_t> HidapiBackend::ReadNodeDescriptor(const std::string& node) {
    std::size_t slash = node.rfind('/');
    std::string name = slash == std::string::npos ? node : node.substr(slash + 1);
    if (name.empty()) {
        return {};
    }
    std::ifstream file("/sys/class/hidraw/" + name + "/device/report_descriptor", std::ios::binary);
    if (!file) {
        return {};
    }
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>());
}

bool HidapiBackend::Split(const std::vector<uint8_t>& descriptor,
                          std::vector<HidTopCollection>& out) const {
    out.clear();
    return m_splitter && !descriptor.empty() && m_splitter(descriptor, out) && !out.empty();
}

bool HidapiBackend::Enumerate(std::vector<HidDeviceEntry>& entries) {
    entries.clear();
    if (!InitHidapi()) {
        return false;
    }
    hid_device_info* list = hid_enumerate(0, 0);
    // hidapi lists one entry per collection it sees, nested ones included;
    // group them by node and keep hidapi's own list only as a fallback.
    std::map<std::string, std::vector<const hid_device_info*>> nodes;
    std::vector<std::string> order;
    for (const hid_device_info* info = list; info != nullptr; info = info->next) {
        std::string node = info->path != nullptr ? info->path : "";
        if (nodes.find(node) == nodes.end()) {
            order.push_back(node);
        }
        nodes[node].push_back(info);
    }
    for (const std::string& node : order) {
        const auto& infos = nodes[node];
        const hid_device_info& first = *infos.front();
        HidDeviceEntry entry;
        entry.vendorId = first.vendor_id;
        entry.productId = first.product_id;
        entry.versionNumber = first.release_number;
        entry.interfaceNumber = first.interface_number;
        std::vector<HidTopCollection> tops;
        if (Split(ReadNodeDescriptor(node), tops)) {
            for (std::size_t i = 0; i < tops.size(); ++i) {
                entry.collectionNumber = tops.size() > 1 ? static_cast<int>(i) + 1 : 0;
                entry.usagePage = tops[i].usagePage;
                entry.usage = tops[i].usage;
                entry.path = FormatHidPath(entry.vendorId, entry.productId, entry.interfaceNumber,
                                           entry.collectionNumber, node);
                entries.push_back(entry);
            }
            continue;
        }
        for (std::size_t i = 0; i < infos.size(); ++i) {
            entry.collectionNumber = infos.size() > 1 ? static_cast<int>(i) + 1 : 0;
            entry.usagePage = infos[i]->usage_page;
            entry.usage = infos[i]->usage;
            entry.path = FormatHidPath(entry.vendorId, entry.productId, entry.interfaceNumber,
                                       entry.collectionNumber, node);
            entries.push_back(entry);
        }
    }
    hid_free_enumeration(list);
    return true;
}

std::shared_ptr<HidHandle> HidapiBackend::Open(const std::string& path, const HidOpenMode& mode) {
    std::string node = HidPathNode(path);
    if (node.empty() || (!mode.read && !mode.write) || !InitHidapi()) {
        return nullptr;
    }
    auto lock = std::make_shared<NodeLock>();
    if (!lock->Take(node, mode)) {
        return nullptr;
    }
    HidHandleIdentity id;
    id.descriptor = ReadNodeDescriptor(node);
    id.collectionIndex = std::max(PathCollection(path), 1) - 1;
    std::vector<HidTopCollection> tops;
    if (Split(id.descriptor, tops)) {
        if (id.collectionIndex >= static_cast<int>(tops.size())) {
            return nullptr;
        }
        // With a single collection every report of the node is its own.
        if (tops.size() > 1) {
            id.reportIds = tops[static_cast<std::size_t>(id.collectionIndex)].reportIds;
        }
    }
    HidNodeIo io;
    if (mode.read && mode.write) {
        hid_device* device = hid_open_path(node.c_str());
        if (device == nullptr) {
            return nullptr;
        }
        if (const hid_device_info* info = hid_get_device_info(device)) {
            id.vendorId = info->vendor_id;
            id.productId = info->product_id;
            id.versionNumber = info->release_number;
        }
        io = HidapiNodeIo(device);
    } else {
        // hidapi opens every node for reading and writing; a node this user
        // may only read is opened by hand.
        io = RawNodeIo(node, mode.read ? O_RDONLY : O_WRONLY);
        if ((!io.readSlice && !io.write) || !ListedIdentity(node, id)) {
            return nullptr;
        }
    }
    return std::make_shared<HidrawHandle>(std::move(io), std::move(id), std::move(lock));
}

bool HidapiBackend::IsPresent(const std::string& path) {
    std::string node = HidPathNode(path);
    if (node.empty()) {
        return false;
    }
    // Existence only, as the presence check opens the node without access
    // rights: a node we may not read is still a present device.
    return access(node.c_str(), F_OK) == 0;
}

std::unique_ptr<HidListWatch> HidapiBackend::MakeListWatch() {
    return std::make_unique<HidrawFolderWatch>();
}

}  // namespace platform
