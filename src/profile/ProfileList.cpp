#include "profile/ProfileList.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "platform/Trace.h"
#include "profile/JsonAccess.h"
#include "profile/JsonFile.h"
#include "profile/JsonMembers.h"
#include "profile/ProfileId.h"
#include "profile/ProfileNames.h"

namespace profile {
namespace fs = std::filesystem;
namespace {

constexpr char kList[] = "profilelist";
constexpr char kSelect[] = "profileselect";
constexpr char kDevice[] = "Device";
constexpr char kProfileFileExtension[] = ".Json";
constexpr int kHeadsetKind = 7;
// The members of the headset's device entry a reset keeps: the user's own
// equalisers.
constexpr const char* kKeptByHeadsetReset[] = {"CustomEQNameInfo", "CustomEQHzValueInfo"};

constexpr JsonTextMember<ProfileEntry> kEntryTexts[] = {
    {"profilename", &ProfileEntry::name},
    {"profileUUID", &ProfileEntry::id},
    {"profilelinkmame", &ProfileEntry::linkName},
};
constexpr JsonMember<ProfileEntry, int> kEntryNumbers[] = {
    {"profileislink", &ProfileEntry::link},
};
// A profile file names itself with the entry's first two members.
constexpr JsonTextMember<ProfileEntry> kProfileFileTexts[] = {
    {"profilename", &ProfileEntry::name},
    {"profileUUID", &ProfileEntry::id},
};

// An identifier becomes a file name in the user's folder: it must not reach
// out of it.
bool UsableId(const std::string& id) {
    return !id.empty() && id.size() <= 128 && id[0] != '.' &&
           id.find_first_of(std::string("/\\\0:", 4)) == std::string::npos;
}

ProfileEntry EntryOf(const Json::Value& value) {
    ProfileEntry entry;
    ReadTexts(value, kEntryTexts, entry);
    ReadMembers(value, kEntryNumbers, entry);
    if (entry.name.empty()) {
        entry.name = entry.id;
    }
    return entry;
}

// The usable entries of a list document, each identifier once.
std::vector<ProfileEntry> EntriesOf(const Json::Value& list) {
    std::vector<ProfileEntry> entries;
    std::set<std::string> ids;
    const Json::Value& array = MemberOf(list, kList);
    for (Json::ArrayIndex i = 0; array.isArray() && i < array.size(); ++i) {
        ProfileEntry entry = EntryOf(array[i]);
        if (UsableId(entry.id) && ids.insert(entry.id).second) {
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

Json::Value ListDocument(const std::vector<ProfileEntry>& entries, int selected) {
    Json::Value document(Json::objectValue);
    Json::Value& array = document[kList] = Json::Value(Json::arrayValue);
    for (const ProfileEntry& entry : entries) {
        Json::Value value(Json::objectValue);
        ProfileEntry written = entry;
        written.link = 0;
        WriteTexts(value, kEntryTexts, written);
        WriteMembers(value, kEntryNumbers, written);
        array.append(value);
    }
    document[kSelect] = selected;
    return document;
}

}  // namespace

ProfileList::ProfileList(Clock clock) : m_clock(std::move(clock)) {
    if (!m_clock) {
        m_clock = [] { return std::chrono::system_clock::now(); };
    }
}

void ProfileList::SetPaths(const fs::path& userFolder, const fs::path& defaultProfile) {
    m_folder = userFolder;
    m_defaultProfile = defaultProfile;
}

fs::path ProfileList::ListPath() const {
    return m_folder / kListFileName;
}

fs::path ProfileList::ProfilePath(const std::string& id) const {
    return m_folder / (id + kProfileFileExtension);
}

bool ProfileList::IsProfileDocument(const Json::Value& document) {
    const Json::Value& device = ElementOf(MemberOf(document, kDevice), 0);
    return document.isObject() && MemberOf(document, "profilename").isString() &&
           MemberOf(document, "profileUUID").isString() && device.isObject();
}

bool ProfileList::TakeList(const Json::Value& list) {
    if (!MemberOf(list, kList).isArray()) {
        return false;
    }
    m_entries = EntriesOf(list);
    const Json::Value& select = MemberOf(list, kSelect);
    const int64_t stored = select.isNumeric() ? IntegerOf(select) : 0;
    m_selected = static_cast<int>(std::clamp<int64_t>(stored, 0, std::max(0, Count() - 1)));
    return true;
}

bool ProfileList::Read() {
    return TakeList(ReadJsonFile(ListPath()));
}

std::vector<ProfileEntry> ProfileList::ProfilesInFolder() const {
    std::vector<ProfileEntry> found;
    std::error_code error;
    for (fs::directory_iterator it(m_folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() != kProfileFileExtension) {
            continue;
        }
        const Json::Value document = ReadJsonFile(it->path());
        ProfileEntry entry = EntryOf(document);
        if (IsProfileDocument(document) && UsableId(entry.id) &&
            entry.id == it->path().stem().string()) {
            found.push_back(entry);
        }
    }
    // Identifiers are time stamps: their order is the order the profiles were made in.
    std::sort(found.begin(), found.end(),
              [](const ProfileEntry& a, const ProfileEntry& b) { return a.id < b.id; });
    return found;
}

bool ProfileList::Load() {
    const Json::Value stored = ReadJsonFile(ListPath());
    if (TakeList(stored) && !m_entries.empty()) {
        // A list that lost entries or whose selection lay outside it is
        // written as it is used.
        if (stored != ListDocument(m_entries, m_selected)) {
            WriteList(m_entries, m_selected);
        }
        return true;
    }
    // Without a list the profiles of the folder are kept; only a folder
    // without any gets the first profile.
    std::vector<ProfileEntry> found = ProfilesInFolder();
    if (!found.empty()) {
        WriteList(found, 0);
        m_entries = found;
        m_selected = 0;
        return true;
    }
    m_entries.clear();
    m_selected = 0;
    ProfileEntry first;
    first.name = kFirstName;
    first.id = NewId();
    if (!WriteProfile(ReadDefault(), first)) {
        return false;
    }
    m_entries.push_back(first);
    WriteList(m_entries, m_selected);
    return true;
}

bool ProfileList::WriteList(const std::vector<ProfileEntry>& entries, int selected) {
    if (!TryWriteJsonFile(ListDocument(entries, selected), ListPath())) {
        return false;
    }
    m_entries = entries;
    m_selected = selected;
    return true;
}

bool ProfileList::WriteProfile(Json::Value document, const ProfileEntry& entry) const {
    if (!document.isObject()) {
        document = Json::Value(Json::objectValue);
    }
    WriteTexts(document, kProfileFileTexts, entry);
    return TryWriteJsonFile(document, ProfilePath(entry.id));
}

Json::Value ProfileList::ReadDefault() const {
    return ReadJsonFile(m_defaultProfile);
}

std::string ProfileList::NewId() const {
    return UniqueTimeStampId(m_clock(), [this](const std::string& id) {
        std::error_code error;
        const bool listed = std::any_of(m_entries.begin(), m_entries.end(),
                                        [&id](const ProfileEntry& e) { return e.id == id; });
        return listed || fs::exists(ProfilePath(id), error);
    });
}

std::vector<std::string> ProfileList::Names() const {
    std::vector<std::string> names;
    for (const ProfileEntry& entry : m_entries) {
        names.push_back(entry.name);
    }
    return names;
}

ProfileResult ProfileList::Select(int index) {
    Read();
    if (!Valid(index)) {
        return ProfileResult::kRefused;
    }
    if (index == m_selected) {
        return ProfileResult::kDone;
    }
    return WriteList(m_entries, index) ? ProfileResult::kDone : ProfileResult::kFileFailed;
}

ProfileChange ProfileList::AppendProfile(const std::string& name, const Json::Value& document,
                                         bool select) {
    ProfileEntry entry;
    entry.name = name;
    entry.id = NewId();
    if (!WriteProfile(document, entry)) {
        return {ProfileResult::kFileFailed, -1};
    }
    std::vector<ProfileEntry> entries = m_entries;
    entries.push_back(entry);
    const int index = static_cast<int>(entries.size()) - 1;
    if (!WriteList(entries, select ? index : m_selected)) {
        std::error_code error;
        fs::remove(ProfilePath(entry.id), error);
        return {ProfileResult::kFileFailed, -1};
    }
    return {ProfileResult::kDone, index};
}

ProfileChange ProfileList::Add() {
    Read();
    if (Count() >= kMaxAdded) {
        return {};
    }
    const std::string name = UniqueName(kFirstName, Names(), [](const std::string&, int n) {
        return "profile" + std::to_string(n + 1);
    });
    return AppendProfile(name, ReadDefault(), true);
}

ProfileChange ProfileList::Copy(int index) {
    Read();
    if (!Valid(index)) {
        return {};
    }
    const Json::Value source = ReadJsonFile(ProfilePath(m_entries[index].id));
    if (!source.isObject()) {
        platform::TraceF("profile copy: %s cannot be read", m_entries[index].id.c_str());
        return {ProfileResult::kFileFailed, -1};
    }
    const std::string name =
        UniqueName(m_entries[index].name + " copy", Names(),
                   [](const std::string& current, int) { return current + " copy"; });
    return AppendProfile(name, source, false);
}

RenameResult ProfileList::Rename(int index, const std::string& name) {
    Read();
    if (IsBlankName(name)) {
        return RenameResult::kNameBlank;
    }
    for (int i = 0; i < Count(); ++i) {
        if (i != index && SameNameIgnoringCase(m_entries[i].name, name)) {
            return RenameResult::kNameTaken;
        }
    }
    if (!Valid(index)) {
        return RenameResult::kNameTaken;
    }
    std::vector<ProfileEntry> entries = m_entries;
    entries[index].name = name;
    if (!WriteList(entries, m_selected)) {
        return RenameResult::kNotWritten;
    }
    // The list holds the name; the profile file repeats it for an export.
    const ProfileEntry& entry = m_entries[index];
    WriteProfile(ReadJsonFile(ProfilePath(entry.id)), entry);
    return RenameResult::kRenamed;
}

ProfileChange ProfileList::Delete(int index) {
    Read();
    if (!Valid(index) || Count() < 2) {
        return {};
    }
    std::vector<ProfileEntry> entries = m_entries;
    const std::string id = entries[index].id;
    entries.erase(entries.begin() + index);
    const int selected = std::max(0, index - 1);
    if (!WriteList(entries, selected)) {
        return {ProfileResult::kFileFailed, -1};
    }
    std::error_code error;
    fs::remove(ProfilePath(id), error);
    return {ProfileResult::kDone, selected};
}

ProfileChange ProfileList::Import(const fs::path& file) {
    Read();
    const Json::Value document = ReadJsonFile(file);
    if (!IsProfileDocument(document)) {
        return {ProfileResult::kNotAProfile, -1};
    }
    const std::string name = UniqueName(
        file.stem().string(), Names(),
        [](const std::string& current, int n) { return current + "(" + std::to_string(n) + ")"; });
    return AppendProfile(name, document, false);
}

ProfileResult ProfileList::Export(int index, const fs::path& file) const {
    if (!Valid(index)) {
        return ProfileResult::kRefused;
    }
    const Json::Value document = ReadJsonFile(ProfilePath(m_entries[index].id));
    if (!document.isObject()) {
        return ProfileResult::kFileFailed;
    }
    return TryWriteJsonFile(document, file) ? ProfileResult::kDone : ProfileResult::kFileFailed;
}

ProfileResult ProfileList::Reset(int index, int deviceKind) {
    Read();
    if (!Valid(index)) {
        return ProfileResult::kRefused;
    }
    Json::Value document = ReadDefault();
    if (!document.isObject()) {
        // Without the default nothing can replace the user's settings.
        return ProfileResult::kFileFailed;
    }
    const ProfileEntry& entry = m_entries[index];
    if (deviceKind == kHeadsetKind) {
        const Json::Value old = ReadJsonFile(ProfilePath(entry.id));
        const Json::Value& oldDevice = ElementOf(MemberOf(old, kDevice), 0);
        Json::Value& device = ArrayElement(ObjectMember(document, kDevice), 0);
        for (const char* key : kKeptByHeadsetReset) {
            if (!MemberOf(oldDevice, key).isNull()) {
                ObjectMember(device, key) = MemberOf(oldDevice, key);
            }
        }
    }
    return WriteProfile(document, entry) ? ProfileResult::kDone : ProfileResult::kFileFailed;
}

}  // namespace profile
