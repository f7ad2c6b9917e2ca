#include "macro/MacroStore.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/FileStore.h"
#include "platform/Trace.h"
#include "profile/JsonAccess.h"
#include "profile/JsonFile.h"
#include "profile/ProfileId.h"

namespace macro {
namespace fs = std::filesystem;
namespace {

bool SameLetters(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isspace(c) != 0; });
}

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
    if (!Valid(index) || !devices::UsableMacroGuid(m_entries[static_cast<size_t>(index)].guid)) {
        return {};
    }
    return m_folder / (m_entries[static_cast<size_t>(index)].guid + ".mac");
}

void MacroStore::Load() {
    if (devices::ReadMacroStore(IndexPath(), m_entries) != devices::StoreRead::kRead) {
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
    for (int n = 1;; ++n) {
        std::string name = "macro_" + std::to_string(n);
        if (!NameTaken(name)) {
            return name;
        }
    }
}

bool MacroStore::WriteIndex(const std::vector<MacroStoreEntry>& entries) const {
    Json::Value root(Json::objectValue);
    Json::Value& info = root["MacroInfo"] = Json::Value(Json::arrayValue);
    for (const MacroStoreEntry& entry : entries) {
        Json::Value element(Json::objectValue);
        element["Guid"] = entry.guid;
        element["MacroName"] = entry.name;
        info.append(element);
    }
    std::error_code error;
    fs::create_directories(m_folder, error);
    return profile::TryWriteJsonFile(root, IndexPath());
}

std::string MacroStore::Add(std::chrono::system_clock::time_point now, const std::string& name) {
    if (Count() >= kMaxMacros || (!Blank(name) && NameTaken(name))) {
        return {};
    }
    MacroStoreEntry entry;
    entry.name = Blank(name) ? NextName() : name;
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
    const fs::path file = MacroPath(index);
    std::vector<MacroStoreEntry> entries = m_entries;
    entries.erase(entries.begin() + index);
    if (!WriteIndex(entries)) {
        return false;
    }
    m_entries = std::move(entries);
    std::error_code error;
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
    const Json::Value document = profile::ReadJsonFile(file);
    const Json::Value& list = profile::MemberOf(document, "Events");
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
    return profile::TryWriteJsonFile(MacroDocument(m_entries[static_cast<size_t>(index)], events),
                                     file);
}

ImportResult MacroStore::Import(const fs::path& source, std::chrono::system_clock::time_point now,
                                std::string& name) {
    name.clear();
    if (Count() >= kMaxMacros) {
        return ImportResult::kFull;
    }
    std::string bytes;
    int error = 0;
    if (source.empty() || !platform::ReadWholeFile(source, bytes, error)) {
        return ImportResult::kNotAMacro;
    }
    Json::Value document;
    Json::Reader reader;
    if (!reader.parse(bytes, document, false) || !profile::MemberOf(document, "Events").isArray()) {
        return ImportResult::kNotAMacro;
    }
    const std::vector<MacroStoreEntry> before = m_entries;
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
    std::string bytes;
    int error = 0;
    if (!platform::ReadWholeFile(file, bytes, error)) {
        bytes =
            profile::RenderJsonFileText(MacroDocument(m_entries[static_cast<size_t>(index)], {}));
    }
    return platform::ReplaceFile(target, bytes);
}

}  // namespace macro
