/*
 * Reads and writes the macro store (a JSON index plus one .mac file per macro), rebuilds a lost
 * index from the macro files, and turns key entries and macros into the bytes the device takes.
 * CollectMacroRefs gives store indexes in first-use order, and BuildKeyTable renumbers macro codes
 * in that same order. So the macros read with those refs by ReadReferencedMacros and laid out by
 * BuildMacroImage sit at the numbers the table uses. Both walks go through ForMappedKeys and see
 * the same positions in the same order.
 */
#include "devices/KeyboardMacros.h"

#include <algorithm>
#include <cctype>

#include "platform/Trace.h"
#include "profile/JsonAccess.h"
#include "profile/JsonFile.h"

namespace devices {
namespace {

// Image header: marker at bytes 0-1, total size at 2-3, macro count at 4-5; the remaining bytes
// stay zero.
constexpr std::size_t kImageHeader = 16;
// Each record starts with its event count in two bytes followed by two zero bytes; its events
// begin after these four.
constexpr std::size_t kRecordHeader = 4;
// Delays go into two bytes of an event, so 65535 is the largest that fits.
constexpr uint32_t kMaxDelay = 65535;
// Set in an event's type byte when its "Action" is "down".
constexpr uint8_t kPressBit = 0x80;

bool IsMacroCode(const profile::AssignmentCode& code) {
    return code.type == kMacroFamily || code.type == kMacroRepeatFamily;
}

// Little-endian: 300 gives bytes 0x2C, 0x01.
void Put16(std::vector<uint8_t>& image, std::size_t at, std::size_t value) {
    image[at] = static_cast<uint8_t>(value & 0xFF);
    image[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// The leading decimal digits of the text of a "Delay", held at 65535.
uint32_t DelayOf(const Json::Value& value) {
    // A non-string delay is taken as a number and clamped: -5 gives 0 and 70000 gives 65535.
    if (!value.isString()) {
        const int64_t number = profile::IntegerOf(value);
        return static_cast<uint32_t>(std::clamp<int64_t>(number, 0, kMaxDelay));
    }
    uint32_t delay = 0;
    for (char c : value.asString()) {
        // Reading stops at the first non-digit, so "120ms" gives 120 and "ms" gives 0.
        if (c < '0' || c > '9') {
            break;
        }
        // Clamping at every step keeps the value from growing: "99999" reaches 65535 at its fifth
        // digit and stays there for any further digits.
        delay = std::min<uint32_t>(delay * 10 + static_cast<uint32_t>(c - '0'), kMaxDelay);
    }
    return delay;
}

// Runs fn(position, key) over the positions the device has a key for, in
// position order.
template <class Fn>
void ForMappedKeys(const std::vector<profile::KeyEntry>& keys, const KeyTableMap& map, Fn fn) {
    // Limited by both the key list and the map's position count, so neither keys nor positionMap
    // is indexed past its size.
    const int count = std::min<int>(static_cast<int>(keys.size()), map.positions);
    for (int j = 0; j < count; ++j) {
        if (map.positionMap[j] != map.noKey) {
            fn(j, map.positionMap[j]);
        }
    }
}

// The returned map refers into tables' storage, so it is only used while tables lives, as in the
// overloads below.
KeyTableMap KeyboardMap(const KeyboardTables& tables) {
    return {tables.keyTable, tables.positionMap.data(), kKeyPositions, kNoKey};
}

bool IsMacroIndex(const Json::Value& root) {
    return root.isObject() && profile::MemberOf(root, "MacroInfo").isArray();
}

// Used as kMacroFileKind's check: an "Events" array longer than kMaxMacroEvents rejects the file.
bool IsMacroFile(const Json::Value& root) {
    const Json::Value& events = profile::MemberOf(root, "Events");
    return root.isObject() && events.isArray() &&
           events.size() <= static_cast<Json::ArrayIndex>(kMaxMacroEvents);
}

// Equal length, then byte-by-byte comparison through tolower, so "Run" and "rUN" count as the same
// name.
bool SameLetters(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// A name longer than any the editor lets the user type is not taken from a file.
constexpr std::size_t kMaxRebuiltName = 256;

// The macro files of a folder as index entries, in the order they were made.
std::vector<MacroStoreEntry> MacroFilesIn(const std::filesystem::path& folder) {
    std::vector<MacroStoreEntry> found;
    std::error_code error;
    // The error_code form does not throw: a missing folder or a failed step ends the walk with
    // what was found so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string guid = it->path().stem().string();
        // Only ".mac" files whose stem passes UsableMacroGuid become entries.
        if (it->path().extension() == ".mac" && UsableMacroGuid(guid)) {
            found.push_back({{}, guid});
        }
    }
    std::sort(found.begin(), found.end(),
              [](const MacroStoreEntry& a, const MacroStoreEntry& b) { return a.guid < b.guid; });
    std::vector<std::string> names;
    for (MacroStoreEntry& entry : found) {
        // Each file is read for its "MacroName"; when none comes out, the identifier is used as
        // the name.
        const profile::UserFileRead macro =
            profile::ReadUserFile(folder / (entry.guid + ".mac"), kMacroFileKind);
        std::string name = profile::StringOf(profile::MemberOf(macro.value, "MacroName"));
        const bool taken = std::any_of(names.begin(), names.end(), [&name](const std::string& n) {
            return SameLetters(n, name);
        });
        // Names are checked against those already given, including identifiers used as names:
        // files named "Run" then "run" give "Run" and the second file's identifier.
        entry.name = name.empty() || name.size() > kMaxRebuiltName || taken ? entry.guid : name;
        names.push_back(entry.name);
    }
    return found;
}

}  // namespace

const profile::UserFileKind kMacroIndexKind = {"macro index", 64 * 1024, IsMacroIndex};
const profile::UserFileKind kMacroFileKind = {"macro file", std::size_t{1} << 20, IsMacroFile};

StoreRead ReadMacroStore(const std::filesystem::path& path, std::vector<MacroStoreEntry>& entries) {
    // Cleared first, so a failed or unreadable read hands back no entries.
    entries.clear();
    const profile::UserFileRead read = profile::ReadUserFile(path, kMacroIndexKind);
    switch (read.state) {
        case profile::UserFileState::kRead:
            // Every element is taken as it stands, empty name or identifier included; identifiers
            // are checked later by UsableMacroGuid before any file is opened.
            for (const Json::Value& entry : profile::MemberOf(read.value, "MacroInfo")) {
                entries.push_back({profile::StringOf(profile::MemberOf(entry, "MacroName")),
                                   profile::StringOf(profile::MemberOf(entry, "Guid"))});
            }
            return StoreRead::kRead;
        case profile::UserFileState::kUnreadable:
            // No rebuild here: an empty list would make ForgetDeletedMacros reset every macro key.
            return StoreRead::kUnreadable;
        case profile::UserFileState::kMissing:
        // A missing index, or one set aside as not an index, falls through to the rebuild from the
        // files beside it.
        case profile::UserFileState::kSetAside:
            break;
    }
    entries = MacroFilesIn(path.parent_path());
    if (entries.empty()) {
        return StoreRead::kMissing;
    }
    platform::TraceF("macro store: %s made again from %zu macro files", path.c_str(),
                     entries.size());
    // The rebuilt entries are returned as read even if writing them fails; the next read then
    // rebuilds again.
    WriteMacroStore(path, entries);
    return StoreRead::kRead;
}

bool WriteMacroStore(const std::filesystem::path& path,
                     const std::vector<MacroStoreEntry>& entries) {
    Json::Value root(Json::objectValue);
    // The array is present even for no entries, so IsMacroIndex accepts the file later.
    Json::Value& info = root["MacroInfo"] = Json::Value(Json::arrayValue);
    for (const MacroStoreEntry& entry : entries) {
        Json::Value element(Json::objectValue);
        element["Guid"] = entry.guid;
        element["MacroName"] = entry.name;
        info.append(element);
    }
    return profile::TryWriteJsonFile(root, path);
}

std::vector<int> CollectMacroRefs(const std::vector<profile::KeyEntry>& keys,
                                  const KeyboardTables& tables, int macroCount) {
    return CollectMacroRefs(keys, KeyboardMap(tables), macroCount);
}

std::vector<uint8_t> BuildKeyTable(const std::vector<profile::KeyEntry>& keys,
                                   const KeyboardTables& tables, int macroCount) {
    return BuildKeyTable(keys, KeyboardMap(tables), macroCount);
}

std::vector<int> CollectMacroRefs(const std::vector<profile::KeyEntry>& keys,
                                  const KeyTableMap& map, int macroCount) {
    std::vector<int> refs;
    ForMappedKeys(keys, map, [&](int j, uint8_t) {
        const profile::AssignmentCode& code = keys[static_cast<std::size_t>(j)].code;
        // Positions referring to store macros 5, 2, 5 give refs {5, 2}; an index at or past
        // macroCount is left out.
        if (IsMacroCode(code) && code.param1 < macroCount &&
            std::find(refs.begin(), refs.end(), code.param1) == refs.end()) {
            refs.push_back(code.param1);
        }
    });
    return refs;
}

std::vector<uint8_t> BuildKeyTable(const std::vector<profile::KeyEntry>& keys,
                                   const KeyTableMap& map, int macroCount) {
    // A copy of the device's own table: keys no position maps to keep the device's bytes.
    std::vector<uint8_t> table = map.keyTable;
    std::vector<int> refs;
    ForMappedKeys(keys, map, [&](int j, uint8_t key) {
        const profile::KeyEntry& entry = keys[static_cast<std::size_t>(j)];
        profile::AssignmentCode code = entry.code;
        if (IsMacroCode(code)) {
            if (code.param1 < macroCount) {
                auto it = std::find(refs.begin(), refs.end(), code.param1);
                if (it == refs.end()) {
                    it = refs.insert(refs.end(), code.param1);
                }
                // Same first-use order as CollectMacroRefs: with refs {5, 2}, store macro 5
                // becomes device macro 0 and macro 2 becomes 1.
                code.param1 = static_cast<uint8_t>(it - refs.begin());
            } else {
                code = entry.defaultCode;
            }
        }
        // Three bytes per device key; a key beyond the table's length writes nothing.
        const std::size_t at = 3 * static_cast<std::size_t>(key);
        if (at + 3 <= table.size()) {
            table[at] = code.type;
            table[at + 1] = code.param1;
            table[at + 2] = code.param2;
        }
    });
    return table;
}

bool ReadMacroEvents(const std::filesystem::path& path, std::vector<MacroEventBytes>& events) {
    events.clear();
    const profile::UserFileRead macro = profile::ReadUserFile(path, kMacroFileKind);
    // Any state but kRead gives false with events left empty.
    if (macro.state != profile::UserFileState::kRead) {
        return false;
    }
    const Json::Value& list = profile::MemberOf(macro.value, "Events");
    for (const Json::Value& event : list) {
        const uint32_t delay = DelayOf(profile::MemberOf(event, "Delay"));
        // The type's low byte is kept; a "down" action adds the press bit.
        uint8_t type = static_cast<uint8_t>(profile::IntegerOf(profile::MemberOf(event, "Type")));
        if (profile::StringOf(profile::MemberOf(event, "Action")) == "down") {
            type |= kPressBit;
        }
        // A code or distance outside one byte (a file edited by hand) is held
        // at its nearest end rather than cut to its low byte.
        const auto button = static_cast<uint8_t>(
            std::clamp<int64_t>(profile::IntegerOf(profile::MemberOf(event, "Button")), 0, 255));
        // Delay 300 goes out as 0x2C, 0x01, then type and button.
        events.push_back(
            {static_cast<uint8_t>(delay & 0xFF), static_cast<uint8_t>(delay >> 8), type, button});
    }
    return true;
}

std::size_t MacroImageSize(const std::vector<std::vector<MacroEventBytes>>& macros) {
    std::size_t size = kImageHeader;
    for (const auto& events : macros) {
        // Each macro adds 2 bytes of offset table, a 4-byte record header and 4 bytes per event:
        // macros of 3 and 1 events give 16 + 18 + 10 = 44.
        size += 2 + kRecordHeader + 4 * events.size();
    }
    return size;
}

std::vector<uint8_t> BuildMacroImage(const std::vector<std::vector<MacroEventBytes>>& macros) {
    const std::size_t size = MacroImageSize(macros);
    std::vector<uint8_t> image(size, 0);
    image[0] = 0xAA;
    image[1] = 0x55;
    Put16(image, 2, size);
    Put16(image, 4, macros.size());
    // The first record follows the header and the offset table: with two macros it starts at 20.
    std::size_t record = kImageHeader + 2 * macros.size();
    for (std::size_t m = 0; m < macros.size(); ++m) {
        // Offset table entry m holds where record m starts, so device macro m is found through it.
        Put16(image, kImageHeader + 2 * m, record);
        Put16(image, record, macros[m].size());
        std::size_t at = record + kRecordHeader;
        for (const MacroEventBytes& event : macros[m]) {
            std::copy(event.begin(), event.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
            at += event.size();
        }
        // The next record starts right after this one's last event.
        record = at;
    }
    return image;
}

bool UsableMacroGuid(const std::string& guid) {
    // Rejects an empty identifier, any containing '/' or '\\', and "." and "..".
    return !guid.empty() && guid.find_first_of("/\\") == std::string::npos && guid != "." &&
           guid != "..";
}

bool ReadReferencedMacros(const std::filesystem::path& folder,
                          const std::vector<MacroStoreEntry>& store, const std::vector<int>& refs,
                          std::vector<std::vector<MacroEventBytes>>& macros) {
    macros.clear();
    for (int index : refs) {
        // One bad index fails the whole read; macros may then hold the ones read before it.
        if (index < 0 || index >= static_cast<int>(store.size())) {
            return false;
        }
        const std::string& guid = store[static_cast<std::size_t>(index)].guid;
        std::vector<MacroEventBytes> events;
        if (!UsableMacroGuid(guid) || !ReadMacroEvents(folder / (guid + ".mac"), events)) {
            return false;
        }
        // Pushed in refs order, so macros[k] is the keyboard's macro k.
        macros.push_back(std::move(events));
    }
    return true;
}

}  // namespace devices
