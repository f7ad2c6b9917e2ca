/*
 * Carries out the probe's two device commands. RunDeviceProbe parses the arguments and calls
 * RunInfoCommand or RunListCommand, each of which first installs the HID backend, hidapi alone or
 * merged with simulated devices by CombinedBackend, so every later enumeration and open goes
 * through it. The list command describes each collection as JSON with the device-list rows it
 * fits, gathers advice for those that fit none and groups collections wanting the same lines. The
 * info command opens one target on the link and runs Begin, ReadInfo and End.
 */
#include "DeviceProbe.h"

#include <json/json.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "DeviceListAdvice.h"
#include "device/DeviceLink.h"
#include "device/DeviceList.h"
#include "device/DeviceListLine.h"
#include "device/DeviceTables.h"
#include "device/HidBackendDefault.h"
#include "firmware/SimBackend.h"
#include "platform/hid/HidapiBackend.h"

namespace {

// Real devices and simulated ones side by side: each path belongs to the
// backend that listed it.
class CombinedBackend : public platform::HidBackend {
public:
    CombinedBackend(std::shared_ptr<platform::HidBackend> real,
                    std::shared_ptr<sim::SimBackend> simulated)
        : m_real(std::move(real)), m_sim(std::move(simulated)) {}

    // Simulated entries come first, then the real ones. Success when the real listing worked or
    // anything at all was listed, so simulated devices still show when hidapi fails.
    bool Enumerate(std::vector<platform::HidDeviceEntry>& entries) override {
        std::vector<platform::HidDeviceEntry> real;
        const bool realOk = m_real->Enumerate(real);
        m_sim->Enumerate(entries);
        entries.insert(entries.end(), real.begin(), real.end());
        return realOk || !entries.empty();
    }
    std::shared_ptr<platform::HidHandle> Open(const std::string& path,
                                              const platform::HidOpenMode& mode) override {
        // A path the simulation knows is opened there; any other path goes to hidapi.
        if (m_sim->IsPresent(path)) {
            return m_sim->Open(path, mode);
        }
        return m_real->Open(path, mode);
    }
    bool IsPresent(const std::string& path) override {
        return m_sim->IsPresent(path) || m_real->IsPresent(path);
    }

private:
    std::shared_ptr<platform::HidBackend> m_real;
    std::shared_ptr<sim::SimBackend> m_sim;
};

// Zero-padded to at least digits hex digits: Hex(0x1c, 4) is "0x001c". Sixteen bytes hold the
// prefix, eight digits of a 32-bit value and the terminator.
std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*x", digits, value);
    return text;
}

// Installs the backend the options ask for; false for unknown kinds.
bool InstallBackend(const DeviceProbeOptions& options, std::ostream& err) {
    // Built even when simulating, since CombinedBackend wraps it.
    auto real = std::make_shared<platform::HidapiBackend>(&device::SplitTopLevelCollections);
    if (options.simulate.empty()) {
        platform::InstallHidBackend(real);
        return true;
    }
    auto simulated = std::make_shared<sim::SimBackend>();
    // Only unparsable kinds fail; the message names the accepted ones.
    if (!sim::PlugKinds(*simulated, options.simulate)) {
        err << "zentor-probe: --simulate takes keyboard, mouse, pad and headset, each "
               "optionally with :receiver, separated by commas\n";
        return false;
    }
    platform::InstallHidBackend(std::make_shared<CombinedBackend>(real, simulated));
    return true;
}

Json::Value Describe(const platform::HidDeviceEntry& entry, const device::InterfaceTable& table) {
    Json::Value item;
    item["Path"] = entry.path;
    item["VendorID"] = Hex(entry.vendorId, 4);
    item["ProductID"] = Hex(entry.productId, 4);
    // The printed numbers are the entry's own fields, while the row match below uses the numbers
    // parsed from the path, as the advice does.
    item["Interface"] = entry.interfaceNumber;
    item["Collection"] = entry.collectionNumber;
    item["UsagePage"] = Hex(entry.usagePage, 4);
    item["Usage"] = Hex(entry.usage, 4);
    // Every row of the device list this collection could fill; several rows
    // share the same identity (as shipped, the receiver, mouse and pad rows
    // all use product ID 0).
    Json::Value rows(Json::arrayValue);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const device::DeviceIdentity& row = table[i];
        if (row.vendorId == entry.vendorId && row.productId == entry.productId &&
            row.interfaceNumber == device::HidInterface::ParseInterfaceNumber(entry.path) &&
            row.collection == device::HidInterface::ParseCollection(entry.path) &&
            row.usagePage == entry.usagePage && row.usage == entry.usage) {
            Json::Value match;
            // Row is the row's position in the loaded table.
            match["Row"] = static_cast<int>(i);
            match["Kind"] = row.kind;
            match["KindName"] = device::KindCodeName(row.kind);
            // Every role other than the command role is reported as event.
            match["Role"] = row.role == device::kRoleCommand ? "command" : "event";
            rows.append(match);
        }
    }
    item["TableRows"] = rows;
    return item;
}

// Two-byte values are little-endian: byte 9 = 0x10 and byte 10 = 0x27 give 0x2710, 10000. Macro
// capacity counts 128-byte units, so 4 means 512 bytes.
void PrintInfo(const uint8_t* info, std::ostream& out) {
    out << "DeviceInfo:";
    for (std::size_t i = 0; i < device::DeviceLink::kInfoSize; ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, " %02x", info[i]);
        out << byte;
    }
    out << "\n";
    const unsigned keys = info[5];
    const unsigned macroUnits = info[6];
    out << "  key table entries (byte 5): " << keys << "\n"
        << "  macro capacity (byte 6): " << macroUnits << " x 128 = " << macroUnits * 128
        << " bytes\n"
        << "  mouse sensor code (bytes 9-10): " << (info[9] | info[10] << 8) << "\n"
        << "  mouse DPI step (byte 11): " << unsigned(info[11]) << "\n"
        << "  mouse slider maximum (bytes 12-13): " << (info[12] | info[13] << 8) << "\n"
        << "  mouse DPI minimum (bytes 14-15): " << (info[14] | info[15] << 8) << "\n";
}

// Collections that want the same lines: the interfaces of one device.
struct AdviceGroup {
    std::vector<DeviceListAdvice> advice;
    std::vector<int> indexes;
    // Points into the HidInterface's entry list, so it is valid only while that list lives;
    // RunListCommand prints the groups before its HidInterface goes.
    const platform::HidDeviceEntry* first = nullptr;
};

// Only the lines are compared, in order; lists of different lengths are unequal.
bool SameLines(const std::vector<DeviceListAdvice>& a, const std::vector<DeviceListAdvice>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x.line == y.line; });
}

Json::Value AdviceJson(const std::vector<DeviceListAdvice>& advice) {
    Json::Value json(Json::arrayValue);
    for (const DeviceListAdvice& a : advice) {
        Json::Value line;
        line["Kind"] = device::KindWord(a.kind);
        line["Line"] = a.line;
        json.append(line);
    }
    return json;
}

// A collection joins the first group with the same lines, else starts one whose entry stands for
// all its members when printed.
void AddToGroups(std::vector<AdviceGroup>& groups, int index, const platform::HidDeviceEntry& entry,
                 const std::vector<DeviceListAdvice>& advice) {
    for (AdviceGroup& group : groups) {
        if (SameLines(group.advice, advice)) {
            group.indexes.push_back(index);
            return;
        }
    }
    groups.push_back({advice, {index}, &entry});
}

// The advice in words, on stderr beside the JSON.
void PrintAdvice(const std::vector<AdviceGroup>& groups, const std::string& userList,
                 std::ostream& err) {
    for (const AdviceGroup& group : groups) {
        std::string indexes;
        for (int index : group.indexes) {
            // Comma-joined list indexes, e.g. "3, 4".
            indexes += (indexes.empty() ? "" : ", ") + std::to_string(index);
        }
        char id[16];
        std::snprintf(id, sizeof id, "%04x:%04x", group.first->vendorId, group.first->productId);
        err << "zentor-probe: " << (group.indexes.size() > 1 ? "interfaces " : "interface ")
            << indexes << " (USB ID " << id << ", interface " << group.first->interfaceNumber
            << ") look" << (group.indexes.size() > 1 ? "" : "s")
            << " like a Zentor device that the device list lacks.\n"
            << "  Add the line of its kind to \"" << userList
            << "\", then start Zentor Keyboard again:\n";
        // Every line is padded to the longest plus two spaces so the # comments line up: lines of
        // 20 and 25 characters get 7 and 2 spaces.
        std::size_t width = 0;
        for (const DeviceListAdvice& a : group.advice) {
            width = std::max(width, a.line.size());
        }
        for (const DeviceListAdvice& a : group.advice) {
            err << "    " << a.line << std::string(width - a.line.size() + 2, ' ') << "# "
                << KindDescription(a.kind) << "\n";
        }
    }
}

}  // namespace

int RunListCommand(const DeviceProbeOptions& options, std::ostream& out, std::ostream& err) {
    if (!InstallBackend(options, err)) {
        return 2;
    }
    // Enumerated after InstallBackend, so simulated collections are listed too.
    device::HidInterface hid;
    if (!hid.Enumerate()) {
        err << "zentor-probe: the HID interfaces cannot be listed\n";
        return 1;
    }
    const std::string userList = device::UserDeviceListPath().string();
    // Loads the shipped and the user's list together; its messages go to err before any JSON.
    const device::DeviceListLoad deviceList =
        device::LoadDeviceList(device::ShippedDeviceListPath(), userList);
    for (const std::string& message : deviceList.messages) {
        err << "zentor-probe: " << message << "\n";
    }
    Json::Value list(Json::arrayValue);
    std::vector<AdviceGroup> groups;
    const std::vector<platform::HidDeviceEntry>& entries = hid.Entries();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        Json::Value item = Describe(entries[index], deviceList.rows);
        item["Index"] = static_cast<int>(index);
        // Advice reads the whole entry list, since a consumer collection needs its vendor
        // neighbour.
        const std::vector<DeviceListAdvice> advice = AdviceFor(entries, index, deviceList);
        if (!advice.empty()) {
            item["AddToDeviceList"] = AdviceJson(advice);
            AddToGroups(groups, static_cast<int>(index), entries[index], advice);
        }
        list.append(item);
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "  ";
    // The array is written whole after every entry is described; the advice in words follows on
    // err.
    out << Json::writeString(writer, list) << "\n";
    PrintAdvice(groups, userList, err);
    return 0;
}

int RunInfoCommand(const DeviceProbeOptions& options, std::ostream& out, std::ostream& err) {
    if (!InstallBackend(options, err)) {
        return 2;
    }
    std::string path = options.target;
    // An all-digit target is an Index of the list, resolved to its path by a fresh enumeration;
    // anything else is taken as a path.
    if (!path.empty() && path.find_first_not_of("0123456789") == std::string::npos) {
        device::HidInterface lister;
        const std::size_t index = std::stoul(path);
        // A failed listing or an index past the list is a bad target, exit status 2.
        if (!lister.Enumerate() || index >= lister.Entries().size()) {
            err << "zentor-probe: there is no interface " << path << " in the list\n";
            return 2;
        }
        path = lister.Entries()[index].path;
    }
    device::DeviceLink link;
    // The target fills the wireless or the wired slot, and the mode set below matches it.
    device::HidInterface& slot =
        options.wireless ? link.WirelessInterface() : link.WiredInterface();
    {
        // Open, SetOpen and SetMode run under the link's IO lock; its scope ends before Begin.
        std::lock_guard<std::recursive_mutex> lock(link.IoLock());
        if (!slot.Open(path, true, true, true, false)) {
            err << "zentor-probe: cannot open " << path << "\n";
            return 2;
        }
        link.SetOpen(true);
        link.SetMode(options.wireless ? device::LINK_MODE_24G : device::LINK_MODE_WIRED);
    }
    out << "Interface: " << path << "\n";
    // Zero-filled; the bytes are decoded only when ReadInfo reports success.
    uint8_t info[device::DeviceLink::kInfoSize] = {};
    const int begin = link.Begin();
    out << "Begin: " << begin << "\n";
    const int read = link.ReadInfo(info);
    out << "ReadInfo: " << read << "\n";
    const int end = link.End();
    out << "End: " << end << "\n";
    if (read == device::kResultSuccess) {
        PrintInfo(info, out);
    }
    // All three results must be 1 for exit status 0.
    return begin == 1 && read == 1 && end == 1 ? 0 : 1;
}

// Any position counts; --wireless alone is not a device command.
bool IsDeviceProbeCommand(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--list" || arg == "--simulate" || arg == "--info") {
            return true;
        }
    }
    return false;
}

int RunDeviceProbe(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    DeviceProbeOptions options;
    bool info = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A value is the next argument and must be non-empty; without one, --simulate and --info
        // fall to the error branch.
        const bool hasValue = i + 1 < args.size() && !args[i + 1].empty();
        // --list takes no value and changes nothing, since listing is the default.
        if (arg == "--list") {
            continue;
        }
        if (arg == "--wireless") {
            options.wireless = true;
        } else if (arg == "--simulate" && hasValue) {
            options.simulate = args[++i];
        } else if (arg == "--info" && hasValue) {
            // A later --info replaces the target; e.g. "--info 3 --wireless" opens index 3 as a
            // receiver.
            options.target = args[++i];
            info = true;
        } else {
            err << "zentor-probe: unknown option or missing value: " << arg << "\n"
                << DeviceProbeUsage();
            return 2;
        }
    }
    // --info anywhere selects the info command; otherwise the list runs.
    return info ? RunInfoCommand(options, out, err) : RunListCommand(options, out, err);
}

const char* DeviceProbeUsage() {
    return "       zentor-probe --list [--simulate KINDS]\n"
           "       zentor-probe --info TARGET [--wireless] [--simulate KINDS]\n"
           "  --list           list the HID collections (JSON) with the rows of the device\n"
           "                   list they fit; for one that looks like a Zentor device but\n"
           "                   fits no row, the lines that add it to the user's list\n"
           "  --simulate KINDS add simulated devices: keyboard, mouse, pad, headset, comma\n"
           "                   separated; KIND:receiver plugs one in through its receiver\n"
           "  --info TARGET    run Begin, ReadInfo, End on TARGET (a path, or an Index of\n"
           "                   the list) and print the device information; ZENTOR_TRACE=1\n"
           "                   prints the packet trace\n"
           "  --wireless       talk to TARGET as to a receiver (2.4G mode)\n";
}
