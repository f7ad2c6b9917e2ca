/*
 * Keeps a device's macro index and macro files in step. Each change builds a new entry list,
 * writes it as the index, and only then takes it into m_entries, so a failed write leaves memory
 * and disk as they were. Load sets m_unreadable, which then blocks every index write. Macro files
 * are named by each entry's guid and reached through MacroPath. MacroPath is empty for an invalid
 * index or an unusable guid, and every file operation stops on that empty path.
 */
#include "macro/MacroStore.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/FileNotices.h"
#include "platform/FileStore.h"
#include "platform/Trace.h"
#include "profile/JsonAccess.h"
#include "profile/JsonFile.h"
#include "profile/ProfileId.h"

namespace macro {
namespace fs = std::filesystem;
namespace {

// Compares byte by byte with case folding, so names that differ only in letter case collide.
bool SameLetters(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// An empty string counts as blank too, so Add gives it the next free name and Rename ignores it.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isspace(c) != 0; });
}

// Takes guid and name from the entry, so a written file always carries the identity of its index
// entry.
Json::Value MacroDocument(const MacroStoreEntry& entry, const std::vector<MacroEvent>& events) {
    Json::Value root(Json::objectValue);
    Json::Value& list = root["Events"] = Json::Value(Json::arrayValue);
    for (const MacroEvent& event : events) {
        list.append(EventToJson(event));
    }
    root["Guid"] = entry.guid;
    root["MacroName"] = entry.name;
    root["Version"] = kMacroFileVersion;
    return root;
}

}  // namespace

fs::path MacroStore::MacroPath(int index) const {
    // Checking the guid keeps a file name from being built out of an identifier that cannot name a
    // file in the folder.
    if (!Valid(index) || !devices::UsableMacroGuid(m_entries[static_cast<size_t>(index)].guid)) {
        return {};
    }
    return m_folder / (m_entries[static_cast<size_t>(index)].guid + ".mac");
}

void MacroStore::Load() {
    const devices::StoreRead read = devices::ReadMacroStore(IndexPath(), m_entries);
    // Only kUnreadable blocks later writes, but any result other than kRead leaves the store
    // empty.
    m_unreadable = read == devices::StoreRead::kUnreadable;
    if (read != devices::StoreRead::kRead) {
        m_entries.clear();
    }
}

std::vector<std::string> MacroStore::Names() const {
    std::vector<std::string> names;
    names.reserve(m_entries.size());
    for (const MacroStoreEntry& entry : m_entries) {
        names.push_back(entry.name);
    }
    return names;
}

bool MacroStore::NameTaken(const std::string& name) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const MacroStoreEntry& e) { return SameLetters(e.name, name); });
}

std::string MacroStore::NextName() const {
    // Counts up from 1 and returns the first name no entry holds, ignoring case. With macro_1 and
    // MACRO_2 taken, it gives macro_3.
    for (int n = 1;; ++n) {
        std::string name = "macro_" + std::to_string(n);
        if (!NameTaken(name)) {
            return name;
        }
    }
}

bool MacroStore::WriteIndex(const std::vector<MacroStoreEntry>& entries) const {
    if (m_unreadable) {
        // The index on disk could not be read: writing the entries known
        // here would drop the macros it holds.
        platform::ReportNotSaved(IndexPath(), "it could not be read, so it is not written over");
        return false;
    }
    std::error_code error;
    // A failure to create the folder is not checked here; only the result of WriteMacroStore
    // decides.
    fs::create_directories(m_folder, error);
    return devices::WriteMacroStore(IndexPath(), entries);
}

std::string MacroStore::Add(std::chrono::system_clock::time_point now, const std::string& name) {
    // A blank name skips the taken check, because NextName then supplies a free one.
    if (Count() >= kMaxMacros || (!Blank(name) && NameTaken(name))) {
        return {};
    }
    MacroStoreEntry entry;
    entry.name = Blank(name) ? NextName() : name;
    // The identifier must match neither an existing file in the folder nor another entry's guid,
    // so a new macro never picks up a leftover file.
    entry.guid = profile::UniqueTimeStampId(now, [&](const std::string& id) {
        std::error_code error;
        return fs::exists(m_folder / (id + ".mac"), error) ||
               std::any_of(m_entries.begin(), m_entries.end(),
                           [&](const MacroStoreEntry& e) { return e.guid == id; });
    });
    std::vector<MacroStoreEntry> entries = m_entries;
    entries.push_back(entry);
    if (!WriteIndex(entries)) {
        platform::Trace("macro store: the index cannot be written, no macro added");
        return {};
    }
    m_entries = std::move(entries);
    return entry.name;
}

RenameResult MacroStore::Rename(int index, const std::string& text) {
    if (!Valid(index) || Blank(text)) {
        return RenameResult::kIgnored;
    }
    // The check covers every entry, this one included, so renaming a macro to its own name in
    // other letter case gives kTaken.
    if (NameTaken(text)) {
        return RenameResult::kTaken;
    }
    std::vector<MacroStoreEntry> entries = m_entries;
    entries[static_cast<size_t>(index)].name = text;
    if (!WriteIndex(entries)) {
        return RenameResult::kNotWritten;
    }
    m_entries = std::move(entries);
    return RenameResult::kRenamed;
}

bool MacroStore::Remove(int index) {
    if (!Valid(index)) {
        return false;
    }
    // The path is taken before the erase, because the entries after the index shift down
    // afterwards.
    const fs::path file = MacroPath(index);
    std::vector<MacroStoreEntry> entries = m_entries;
    entries.erase(entries.begin() + index);
    if (!WriteIndex(entries)) {
        return false;
    }
    m_entries = std::move(entries);
    std::error_code error;
    // The file is removed only after the index is written. A failed removal is not reported, and
    // an entry with an unusable guid has no file to remove.
    if (!file.empty()) {
        fs::remove(file, error);
    }
    return true;
}

std::vector<MacroEvent> MacroStore::LoadEvents(int index) const {
    std::vector<MacroEvent> events;
    const fs::path file = MacroPath(index);
    if (file.empty()) {
        return events;
    }
    // A file that is no macro file is set aside and told; the macro then has
    // no events until it is saved again.
    const profile::UserFileRead read = profile::ReadUserFile(file, devices::kMacroFileKind);
    // A missing or non-array "Events" member gives an empty list rather than an error.
    const Json::Value& list = profile::MemberOf(read.value, "Events");
    if (list.isArray()) {
        events.reserve(list.size());
        for (const Json::Value& element : list) {
            events.push_back(EventFromJson(element));
        }
    }
    return events;
}

bool MacroStore::SaveEvents(int index, const std::vector<MacroEvent>& events) const {
    const fs::path file = MacroPath(index);
    if (file.empty()) {
        return false;
    }
    // A non-empty path means index was valid, so the entry lookup stays in range.
    return profile::TryWriteJsonFile(MacroDocument(m_entries[static_cast<size_t>(index)], events),
                                     file);
}

ImportResult MacroStore::Import(const fs::path& source, std::chrono::system_clock::time_point now,
                                std::string& name) {
    // Cleared first so that every failure return leaves name empty.
    name.clear();
    if (Count() >= kMaxMacros) {
        return ImportResult::kFull;
    }
    if (source.empty()) {
        return ImportResult::kNotAMacro;
    }
    const profile::JsonFileRead read =
        profile::ReadJson(source, devices::kMacroFileKind.maxBytes, true);
    // Refused when the file cannot be read or does not fit the macro file kind; the trace gives
    // which of the two.
    if (read.result != profile::JsonRead::kRead || !devices::kMacroFileKind.fits(read.value)) {
        platform::TraceF("macro import: %s is refused: %s", source.c_str(),
                         read.result != profile::JsonRead::kRead
                             ? profile::JsonReadText(read.result, read.error).c_str()
                             : "it is not a macro file of at most 4000 events");
        return ImportResult::kNotAMacro;
    }
    // The source bytes are written as read, so the new file keeps the source's own Guid and
    // MacroName members, while the index gets the new entry's.
    const std::string& bytes = read.bytes;
    const std::vector<MacroStoreEntry> before = m_entries;
    // Add appends, so the new macro is the last entry, at Count() - 1.
    name = Add(now);
    if (name.empty()) {
        return ImportResult::kNotWritten;
    }
    if (!platform::ReplaceFile(MacroPath(Count() - 1), bytes)) {
        // The new entry goes again, so the store is as it was.
        WriteIndex(before);
        m_entries = before;
        name.clear();
        return ImportResult::kNotWritten;
    }
    return ImportResult::kImported;
}

bool MacroStore::Export(int index, const fs::path& target) const {
    const fs::path file = MacroPath(index);
    if (file.empty() || target.empty()) {
        return false;
    }
    profile::UserFileRead read = profile::ReadUserFile(file, devices::kMacroFileKind, true);
    // A file that cannot be read now is not exported. A file that is missing or set aside is
    // exported as an empty macro built from the entry's name and guid.
    if (read.state == profile::UserFileState::kUnreadable) {
        return false;
    }
    if (read.state != profile::UserFileState::kRead) {
        read.bytes =
            profile::RenderJsonFileText(MacroDocument(m_entries[static_cast<size_t>(index)], {}));
    }
    return platform::ReplaceFile(target, read.bytes);
}

}  // namespace macro
