#include "device/DeviceList.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "device/DeviceListLine.h"
#include "platform/FileStore.h"
#include "platform/Paths.h"
#include "platform/Trace.h"

namespace device {
namespace {

namespace fs = std::filesystem;

// A row as its list numbers it. A row left out keeps its number, so that the
// numbers the user wrote (partners) still name the rows meant.
struct NumberedRow {
    DeviceIdentity row;
    int line = 0;  // 0: a shipped row
    bool kept = true;
};
using NumberedRows = std::vector<NumberedRow>;

std::string Where(const fs::path& file, int line) {
    return file.string() + ":" + std::to_string(line) + ": ";
}

std::string ReadFault(const fs::path& file, int error) {
    return file.string() + ": cannot be read (" + std::strerror(error) + ")";
}

std::vector<std::string_view> Lines(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

// Discovery tells rows apart by these fields; two rows equal on all of them
// take the same interfaces.
bool SameMatch(const DeviceIdentity& a, const DeviceIdentity& b) {
    return a.vendorId == b.vendorId && a.productId == b.productId &&
           a.interfaceNumber == b.interfaceNumber && a.collection == b.collection &&
           a.usagePage == b.usagePage && a.usage == b.usage;
}

// The kind of the same device on its other path (0: it has only one path).
uint16_t OtherPathKind(uint16_t kind) {
    switch (kind) {
        case kKindKeyboard:
            return kKindKeyboardReceiver;
        case kKindKeyboardReceiver:
            return kKindKeyboard;
        case kKindMouse:
            return kKindMouseReceiver;
        case kKindMouseReceiver:
            return kKindMouse;
        default:
            return 0;
    }
}

// Why row `index` cannot have the partner it names; empty when it can or
// names none. The main window moves a device's link between partners, so a
// partner must be the same interface of the same kind of device on its other
// path, and name this row back.
std::string PartnerFault(const NumberedRows& rows, std::size_t index) {
    const DeviceIdentity& row = rows[index].row;
    if (row.hasPartner == 0) {
        return {};
    }
    const std::size_t partner = row.partnerIndex;
    const std::string name = "partner row " + std::to_string(partner);
    if (partner >= rows.size() || partner == index) {
        return name + " is not another row of the list";
    }
    if (!rows[partner].kept) {
        return name + " was left out";
    }
    const DeviceIdentity& other = rows[partner].row;
    const uint16_t wanted = OtherPathKind(row.kind);
    if (wanted == 0) {
        return std::string("a ") + KindWord(row.kind) + " has no other path, so no partner";
    }
    if (other.kind != wanted || other.role != row.role) {
        return name + " is not the " + (row.role == kRoleCommand ? "command" : "event") +
               " row of a " + KindWord(wanted);
    }
    if (other.hasPartner == 0 || other.partnerIndex != index) {
        return name + " does not name row " + std::to_string(index) + " as its partner";
    }
    return {};
}

// The first kept row other than `skip` that takes the same interfaces as row.
int Clash(const NumberedRows& rows, const DeviceIdentity& row, std::size_t skip) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i != skip && rows[i].kept && SameMatch(rows[i].row, row)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string ClashFault(const std::string& what, int other) {
    return what + " would take the same interfaces as row " + std::to_string(other);
}

bool ReadShipped(const fs::path& file, NumberedRows& rows, std::string& fault) {
    std::string text;
    int error = 0;
    if (!platform::ReadWholeFile(file, text, error)) {
        fault = ReadFault(file, error);
        return false;
    }
    int number = 0;
    for (std::string_view written : Lines(text)) {
        ++number;
        DeviceListLine line;
        std::string reason;
        if (!ParseDeviceListLine(written, line, reason)) {
            fault = Where(file, number) + reason;
            return false;
        }
        if (line.type == DeviceListLineType::kProduct) {
            fault = Where(file, number) + "product lines belong in the user's list";
            return false;
        }
        if (line.type == DeviceListLineType::kRow) {
            rows.push_back({line.row, number, true});
        }
    }
    if (rows.empty() || rows.size() > kMaxDeviceListRows) {
        fault = file.string() + ": holds " + std::to_string(rows.size()) + " rows (1 to " +
                std::to_string(kMaxDeviceListRows) + ")";
        return false;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string reason = PartnerFault(rows, i);
        if (!reason.empty()) {
            fault = Where(file, rows[i].line) + reason;
            return false;
        }
    }
    return true;
}

// Gives the shipped rows a product line names their new product ID; false
// with the reason when it names none or a changed row would take the same
// interfaces as another row (then nothing changes).
bool ApplyProduct(NumberedRows& rows, std::size_t shipped, const ProductChange& change,
                  std::string& reason) {
    std::vector<std::size_t> named;
    for (std::size_t i = 0; i < shipped; ++i) {
        const DeviceIdentity& row = rows[i].row;
        if (change.row >= 0
                ? static_cast<int>(i) == change.row
                : row.kind == change.kind && (change.anyRole || row.role == change.role)) {
            named.push_back(i);
        }
    }
    if (named.empty()) {
        reason = change.row >= 0
                     ? "row " + std::to_string(change.row) + " is not a shipped row (0 to " +
                           std::to_string(shipped - 1) + ")"
                     : std::string("no shipped row is of this kind and role");
        return false;
    }
    NumberedRows changed = rows;
    for (std::size_t i : named) {
        changed[i].row.productId = change.productId;
    }
    for (std::size_t i : named) {
        const int other = Clash(changed, changed[i].row, i);
        if (other >= 0) {
            reason = ClashFault("row " + std::to_string(i), other);
            return false;
        }
    }
    rows = std::move(changed);
    return true;
}

// Takes one line of the user's list; false with the reason when it is left out.
bool ApplyUserLine(std::string_view text, NumberedRows& rows, std::size_t shipped, int number,
                   std::string& reason) {
    DeviceListLine line;
    if (!ParseDeviceListLine(text, line, reason)) {
        if (line.type == DeviceListLineType::kRow) {
            rows.push_back({DeviceIdentity(), number, false});
        }
        return false;
    }
    if (line.type == DeviceListLineType::kProduct) {
        return ApplyProduct(rows, shipped, line.product, reason);
    }
    if (line.type == DeviceListLineType::kEmpty) {
        return true;
    }
    const int other = Clash(rows, line.row, rows.size());
    if (other >= 0) {
        reason = ClashFault("the row", other);
    } else if (rows.size() >= kMaxDeviceListRows) {
        reason = "the list holds " + std::to_string(kMaxDeviceListRows) + " rows at most";
    }
    rows.push_back({line.row, number, reason.empty()});
    return reason.empty();
}

// Leaves out the user's rows whose partner cannot be, until no further row is
// left out (a row whose partner was left out goes too).
void CheckUserPartners(NumberedRows& rows, std::size_t shipped, const fs::path& file,
                       std::vector<std::string>& messages) {
    for (bool again = true; again;) {
        again = false;
        for (std::size_t i = shipped; i < rows.size(); ++i) {
            const std::string reason = rows[i].kept ? PartnerFault(rows, i) : std::string();
            if (!reason.empty()) {
                rows[i].kept = false;
                messages.push_back(Where(file, rows[i].line) + reason + "; the line is left out");
                again = true;
            }
        }
    }
}

void ApplyUserList(const fs::path& file, NumberedRows& rows, std::vector<std::string>& messages) {
    std::string text;
    int error = 0;
    if (!platform::ReadWholeFile(file, text, error)) {
        if (error != ENOENT) {
            messages.push_back(ReadFault(file, error) + "; only the shipped rows are used");
        }
        return;
    }
    const std::size_t shipped = rows.size();
    int number = 0;
    for (std::string_view line : Lines(text)) {
        std::string reason;
        if (!ApplyUserLine(line, rows, shipped, ++number, reason)) {
            messages.push_back(Where(file, number) + reason + "; the line is left out");
        }
    }
    CheckUserPartners(rows, shipped, file, messages);
}

// The kept rows, their partners renumbered past the rows left out.
InterfaceTable KeptRows(const NumberedRows& rows) {
    std::vector<uint16_t> renumbered(rows.size(), 0);
    uint16_t next = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        renumbered[i] = next;
        next += rows[i].kept ? 1 : 0;
    }
    InterfaceTable table;
    for (const NumberedRow& numbered : rows) {
        if (numbered.kept) {
            table.push_back(numbered.row);
            if (numbered.row.hasPartner != 0 && numbered.row.partnerIndex < rows.size()) {
                table.back().partnerIndex = renumbered[numbered.row.partnerIndex];
            }
        }
    }
    return table;
}

}  // namespace

InterfaceTable BuiltInInterfaceTable() {
    const auto& table = SupportedInterfaceTable();
    return InterfaceTable(table.begin(), table.end());
}

DeviceListLoad LoadDeviceList(const fs::path& shipped, const fs::path& user) {
    DeviceListLoad load;
    NumberedRows rows;
    std::string fault;
    if (!ReadShipped(shipped, rows, fault)) {
        load.builtIn = true;
        load.messages.push_back(fault + "; the built-in device list is used");
        rows.clear();
        for (const DeviceIdentity& row : SupportedInterfaceTable()) {
            rows.push_back({row, 0, true});
        }
    }
    load.shippedRows = rows.size();
    ApplyUserList(user, rows, load.messages);
    load.rows = KeptRows(rows);
    for (const std::string& message : load.messages) {
        platform::TraceF("设备列表：%s", message.c_str());
    }
    return load;
}

fs::path ShippedDeviceListPath() {
    return platform::DefaultDataFolder() / kDeviceListFileName;
}

fs::path UserDeviceListPath() {
    return platform::UserDataFolder() / kDeviceListFileName;
}

InterfaceTable LoadProgramDeviceList() {
    DeviceListLoad load = LoadDeviceList(ShippedDeviceListPath(), UserDeviceListPath());
    // Traced lines reach stderr already when tracing is on.
    for (const std::string& message : load.messages) {
        if (!platform::TraceEnabled()) {
            std::fprintf(stderr, "Zentor Keyboard: %s\n", message.c_str());
        }
    }
    return std::move(load.rows);
}

}  // namespace device
