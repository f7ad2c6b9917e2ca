/*
 * Holds the profile entries and selected index read from a JSON list file, and creates, copies,
 * renames, deletes, imports, exports and resets the profile files beside it. Each changing
 * operation calls Read to refresh m_entries and m_selected from disk, edits a copy of the entries,
 * and commits it only through WriteList once the list file is written. m_kept caches up to eight
 * rendered ProfileTexts by path and exact bytes, so an unchanged file is not parsed again.
 */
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
#include "profile/UserFile.h"

namespace profile {
namespace fs = std::filesystem;
namespace {

constexpr char kList[] = "profilelist";
constexpr char kSelect[] = "profileselect";
constexpr char kDevice[] = "Device";
constexpr char kProfileFileExtension[] = ".Json";
constexpr int kHeadsetKind = 7;
// Profile texts kept: the default and the few files an operation works on.
constexpr size_t kKeptTexts = 8;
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
    // Refuses empty ids, ids over 128 bytes, a leading dot (which rules out "." and "..") and any
    // slash, backslash, NUL or colon; the explicit length 4 keeps the NUL in the set, where a
    // plain literal would stop before it.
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
    // The isArray test in the condition turns a missing or non-array member into no entries; a
    // repeated id is dropped after its first occurrence because set::insert then reports false.
    for (Json::ArrayIndex i = 0; array.isArray() && i < array.size(); ++i) {
        ProfileEntry entry = EntryOf(array[i]);
        if (UsableId(entry.id) && ids.insert(entry.id).second) {
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

// Builds the list document in the form WriteList stores; Load compares the stored document with
// this one, so a field that does not come back the same through EntriesOf makes Load rewrite the
// list each time.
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
    // A stored 9 with 3 entries becomes 2 and a negative value becomes 0; with no entries the
    // bound max(0, -1) is 0, so the selection is 0. A non-numeric value counts as 0.
    const int64_t stored = select.isNumeric() ? IntegerOf(select) : 0;
    m_selected = static_cast<int>(std::clamp<int64_t>(stored, 0, std::max(0, Count() - 1)));
    return true;
}

bool ProfileList::Read() {
    const UserFileRead list = ReadUserFile(ListPath(), kProfileListKind);
    // m_entries and m_selected change only when the file was read and holds a list array;
    // otherwise the list last read stays.
    return list.state == UserFileState::kRead && TakeList(list.value);
}

std::string ProfileList::StoredName(const fs::path& folder, const std::string& id) {
    ProfileList list;
    list.SetPaths(folder, {});
    if (list.Read()) {
        for (const ProfileEntry& entry : list.Entries()) {
            if (entry.id == id) {
                return entry.name;
            }
        }
    }
    return id;
}

std::vector<ProfileEntry> ProfileList::ProfilesInFolder() const {
    std::vector<ProfileEntry> found;
    std::error_code error;
    // The error_code overloads end the loop on a missing folder or a failing step instead of
    // throwing, giving fewer or no entries.
    for (fs::directory_iterator it(m_folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string id = it->path().stem().string();
        if (it->path().extension() != kProfileFileExtension || !UsableId(id)) {
            continue;
        }
        // Every profile file is listed, named as it names itself; one that
        // cannot be read (or is set aside now) keeps its identifier as its
        // name, and gets the default content when it is next loaded.
        const UserFileRead read = ReadUserFile(it->path(), kProfileFileKind);
        ProfileEntry entry = EntryOf(read.value);
        // The file name decides the id, not the document, and the link fields are cleared so the
        // rebuilt list matches what ListDocument writes.
        entry.id = id;
        entry.link = 0;
        entry.linkName.clear();
        if (entry.name.empty()) {
            entry.name = id;
        }
        found.push_back(entry);
    }
    // Identifiers are time stamps: their order is the order the profiles were made in.
    std::sort(found.begin(), found.end(),
              [](const ProfileEntry& a, const ProfileEntry& b) { return a.id < b.id; });
    // Names stay told apart: a name met twice becomes "name(2)", ...
    std::vector<std::string> names;
    // Suffixes are built from base, not the changed name: three files named "A" in id order become
    // "A", "A(2)" and "A(3)", the third meeting "A" (n = 1) and then "A(2)" (n = 2).
    for (ProfileEntry& entry : found) {
        const std::string base = entry.name;
        entry.name = UniqueName(base, names, [&base](const std::string&, int n) {
            return base + "(" + std::to_string(n + 1) + ")";
        });
        names.push_back(entry.name);
    }
    return found;
}

bool ProfileList::Load() {
    const UserFileRead read = ReadUserFile(ListPath(), kProfileListKind);
    const Json::Value& stored = read.value;
    if (read.state == UserFileState::kUnreadable) {
        // The list is there but cannot be read now: the profiles of the
        // folder are shown, and the list file is left as it is.
        m_entries = ProfilesInFolder();
        m_selected = 0;
        // False when the folder has no usable profile file; nothing is created here, so the
        // unreadable list file is never replaced.
        return !m_entries.empty();
    }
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
    // When the default content cannot be written the list stays empty and Load reports false.
    if (!WriteDefault(first)) {
        return false;
    }
    m_entries.push_back(first);
    WriteList(m_entries, m_selected);
    return true;
}

bool ProfileList::WriteList(const std::vector<ProfileEntry>& entries, int selected) {
    // The members change only after the file is written, so a failed write leaves the in-memory
    // list as last read and the operation reports failure.
    if (!TryWriteJsonFile(ListDocument(entries, selected), ListPath())) {
        return false;
    }
    m_entries = entries;
    m_selected = selected;
    return true;
}

bool ProfileList::WriteProfile(Json::Value document, const ProfileEntry& entry) const {
    // A non-object document becomes an empty object. When ProfileText can be made from it, the
    // rendered text is written and kept; otherwise the document gets the entry's name and id and
    // is written as JSON without being kept.
    if (!document.isObject()) {
        document = Json::Value(Json::objectValue);
    }
    ProfileText text;
    if (text.Make(document)) {
        return WriteProfileText(text, entry);
    }
    WriteTexts(document, kProfileFileTexts, entry);
    return TryWriteJsonFile(document, ProfilePath(entry.id));
}

bool ProfileList::WriteProfileText(const ProfileText& text, const ProfileEntry& entry) const {
    const fs::path path = ProfilePath(entry.id);
    std::string bytes = text.Text(entry.name, entry.id);
    // An empty rendering counts as failure, so no profile file is replaced with nothing; the bytes
    // are kept only after the replacement succeeded, so they equal what the file holds.
    if (bytes.empty() || !platform::ReplaceFile(path, bytes)) {
        return false;
    }
    KeepText(path, std::move(bytes), text);
    return true;
}

// A kept text is taken only while the file holds the very bytes it was kept
// with: reading and comparing them costs a fraction of parsing them, and no
// change made outside (in place, within one tick of the clock) goes unseen.
const ProfileText* ProfileList::KeptText(const fs::path& path, const std::string& bytes) const {
    for (const KeptFile& kept : m_kept) {
        // Empty bytes never match, so a file that could not be read cannot pick up a kept text.
        if (kept.path == path && !bytes.empty() && kept.bytes == bytes) {
            return &kept.text;
        }
    }
    return nullptr;
}

void ProfileList::KeepText(const fs::path& path, std::string bytes, ProfileText text) const {
    // A path is kept once: its older entry goes first, then, with eight left, the oldest at the
    // front. Any pointer from KeptText or DefaultText into m_kept may dangle after this call.
    std::erase_if(m_kept, [&path](const KeptFile& kept) { return kept.path == path; });
    if (m_kept.size() >= kKeptTexts) {
        m_kept.erase(m_kept.begin());
    }
    m_kept.push_back({path, std::move(bytes), std::move(text)});
}

const ProfileText* ProfileList::DefaultText() const {
    // The default file's bytes are read on every call; when they equal the kept bytes the earlier
    // rendering is reused, otherwise they are parsed, rendered and kept.
    std::string bytes = ReadFileText(m_defaultProfile);
    if (const ProfileText* kept = KeptText(m_defaultProfile, bytes)) {
        return kept;
    }
    const Json::Value document = ParseJsonText(bytes);
    ProfileText text;
    if (!document.isObject() || !text.Make(document)) {
        return nullptr;
    }
    KeepText(m_defaultProfile, std::move(bytes), std::move(text));
    return &m_kept.back().text;
}

ProfileList::FileState ProfileList::ReadProfileText(const fs::path& path, ProfileText& text) const {
    UserFileRead read = ReadUserFile(path, kProfileFileKind, true);
    if (read.state != UserFileState::kRead) {
        // Every state other than read and unreadable is reported as kGone, which lets Rename make
        // the file again.
        return read.state == UserFileState::kUnreadable ? FileState::kUnreadable : FileState::kGone;
    }
    std::string& bytes = read.bytes;
    if (const ProfileText* kept = KeptText(path, bytes)) {
        text = *kept;
        return FileState::kRead;
    }
    const Json::Value& document = read.value;
    if (!text.Make(document)) {
        return FileState::kUnreadable;
    }
    // A file as this program writes it is kept for the next operation.
    const Json::Value& name = MemberOf(document, "profilename");
    const Json::Value& id = MemberOf(document, "profileUUID");
    // Kept only when rendering the document with its own name and id gives the file byte for byte;
    // a file edited or formatted differently is parsed on each read.
    if (name.isString() && id.isString() && text.Text(name.asString(), id.asString()) == bytes) {
        KeepText(path, std::move(bytes), text);
    }
    return FileState::kRead;
}

Json::Value ProfileList::ReadDefault() const {
    return ReadJsonFile(m_defaultProfile);
}

std::string ProfileList::NewId() const {
    // An id is taken when a listed entry uses it or a file of that name exists; a failing
    // existence check counts as no file.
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
    // The index is checked against the list just read from disk; choosing the current selection
    // writes nothing.
    Read();
    if (!Valid(index)) {
        return ProfileResult::kRefused;
    }
    if (index == m_selected) {
        return ProfileResult::kDone;
    }
    return WriteList(m_entries, index) ? ProfileResult::kDone : ProfileResult::kFileFailed;
}

bool ProfileList::WriteDefault(const ProfileEntry& entry) const {
    const ProfileText* text = DefaultText();
    return text != nullptr ? WriteProfileText(*text, entry) : WriteProfile(ReadDefault(), entry);
}

ProfileChange ProfileList::AppendProfile(const std::string& name, const ProfileWriter& write,
                                         bool select) {
    ProfileEntry entry;
    entry.name = name;
    entry.id = NewId();
    // The profile file is written before the list, so the list never names a file that was not
    // made; if the list write fails the new file is removed again. The index returned is the new
    // last position.
    if (!write(entry)) {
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
    // With "profile1" and "profile2" taken, the first change (n = 1) gives "profile2", which is
    // taken, so the second gives "profile3".
    const std::string name = UniqueName(kFirstName, Names(), [](const std::string&, int n) {
        return "profile" + std::to_string(n + 1);
    });
    return AppendProfile(
        name, [this](const ProfileEntry& entry) { return WriteDefault(entry); }, true);
}

ProfileChange ProfileList::Copy(int index) {
    Read();
    if (!Valid(index)) {
        return {};
    }
    ProfileText source;
    // The source is read before naming, so an unreadable or missing source fails without writing
    // any file.
    if (ReadProfileText(ProfilePath(m_entries[index].id), source) != FileState::kRead) {
        platform::TraceF("profile copy: %s cannot be read", m_entries[index].id.c_str());
        return {ProfileResult::kFileFailed, -1};
    }
    // Each change appends " copy" to the current name: with "A copy" taken the result is "A copy
    // copy".
    const std::string name =
        UniqueName(m_entries[index].name + " copy", Names(),
                   [](const std::string& current, int) { return current + " copy"; });
    return AppendProfile(
        name, [&](const ProfileEntry& entry) { return WriteProfileText(source, entry); }, false);
}

RenameResult ProfileList::Rename(int index, const std::string& name) {
    Read();
    // Blank names are refused first, then a name any other entry holds; the entry's own name is
    // skipped, so a change of case only, "a" to "A", is allowed.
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
    ProfileText text;
    switch (ReadProfileText(ProfilePath(entry.id), text)) {
        case FileState::kRead:
            WriteProfileText(text, entry);
            break;
        case FileState::kGone:
            WriteProfile(Json::Value(), entry);
            break;
        case FileState::kUnreadable:
            // A file that cannot be read is never written over; the list
            // holds the new name.
            break;
    }
    return RenameResult::kRenamed;
}

ProfileChange ProfileList::Delete(int index) {
    Read();
    // Refused when only one profile is left, so the list never becomes empty.
    if (!Valid(index) || Count() < 2) {
        return {};
    }
    std::vector<ProfileEntry> entries = m_entries;
    const std::string id = entries[index].id;
    entries.erase(entries.begin() + index);
    // The entry before the deleted one is selected whatever was selected before: deleting index 3
    // selects 2, deleting index 0 selects the former second entry, now 0.
    const int selected = std::max(0, index - 1);
    if (!WriteList(entries, selected)) {
        return {ProfileResult::kFileFailed, -1};
    }
    std::error_code error;
    // The file goes only after the list no longer names it; its kept text is dropped so it does
    // not hold one of the eight slots.
    fs::remove(ProfilePath(id), error);
    const fs::path removed = ProfilePath(id);
    std::erase_if(m_kept, [&removed](const KeptFile& kept) { return kept.path == removed; });
    return {ProfileResult::kDone, selected};
}

ProfileChange ProfileList::Import(const fs::path& file) {
    Read();
    const JsonFileRead read = ReadJson(file, kProfileFileKind.maxBytes);
    const Json::Value& document = read.value;
    // A file that fails to read or parse, or lacks the members IsProfileDocument needs, is refused
    // before anything is written.
    if (read.result != JsonRead::kRead || !IsProfileDocument(document)) {
        platform::TraceF("profile import: %s is refused: %s", file.c_str(),
                         read.result != JsonRead::kRead
                             ? JsonReadText(read.result, read.error).c_str()
                             : "it is not a profile");
        return {ProfileResult::kNotAProfile, -1};
    }
    // From "A.Json" with "A" taken the name is "A(1)"; with "A(1)" also taken the current name is
    // extended to "A(1)(2)".
    const std::string name = UniqueName(
        file.stem().string(), Names(),
        [](const std::string& current, int n) { return current + "(" + std::to_string(n) + ")"; });
    return AppendProfile(
        name, [&](const ProfileEntry& entry) { return WriteProfile(document, entry); }, false);
}

// Export does not call Read, so it works on the list as last read.
ProfileResult ProfileList::Export(int index, const fs::path& file) const {
    if (!Valid(index)) {
        return ProfileResult::kRefused;
    }
    const ProfileEntry& entry = m_entries[index];
    const UserFileRead read = ReadUserFile(ProfilePath(entry.id), kProfileFileKind, true);
    if (read.state != UserFileState::kRead) {
        return ProfileResult::kFileFailed;
    }
    // Bytes matching a kept text are copied unchanged; any other file is rewritten from its parsed
    // value, so its formatting may differ from the source.
    if (KeptText(ProfilePath(entry.id), read.bytes) != nullptr) {
        // The file is as this program writes it: its bytes are the export.
        return platform::ReplaceFile(file, read.bytes) ? ProfileResult::kDone
                                                       : ProfileResult::kFileFailed;
    }
    return TryWriteJsonFile(read.value, file) ? ProfileResult::kDone : ProfileResult::kFileFailed;
}

ProfileResult ProfileList::Reset(int index, int deviceKind) {
    Read();
    if (!Valid(index)) {
        return ProfileResult::kRefused;
    }
    const ProfileEntry& entry = m_entries[index];
    // The headset never takes the cached default text, because its equaliser members must be
    // merged into a parsed document.
    const ProfileText* defaultText = deviceKind == kHeadsetKind ? nullptr : DefaultText();
    if (defaultText != nullptr) {
        // Copied first: WriteProfileText calls KeepText, which can erase or move the m_kept
        // element defaultText points into.
        const ProfileText text = *defaultText;
        return WriteProfileText(text, entry) ? ProfileResult::kDone : ProfileResult::kFileFailed;
    }
    Json::Value document = ReadDefault();
    if (!document.isObject()) {
        // Without the default nothing can replace the user's settings.
        return ProfileResult::kFileFailed;
    }
    if (deviceKind == kHeadsetKind) {
        const UserFileRead oldFile = ReadUserFile(ProfilePath(entry.id), kProfileFileKind);
        if (!MayWrite(oldFile.state)) {
            return ProfileResult::kFileFailed;
        }
        const Json::Value& old = oldFile.value;
        const Json::Value& oldDevice = ElementOf(MemberOf(old, kDevice), 0);
        Json::Value& device = ArrayElement(ObjectMember(document, kDevice), 0);
        // Only members present in the old device entry are carried over; a missing one keeps the
        // default's value.
        for (const char* key : kKeptByHeadsetReset) {
            if (!MemberOf(oldDevice, key).isNull()) {
                ObjectMember(device, key) = MemberOf(oldDevice, key);
            }
        }
    }
    return WriteProfile(document, entry) ? ProfileResult::kDone : ProfileResult::kFileFailed;
}

}  // namespace profile
