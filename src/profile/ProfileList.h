// ProfileList: the named profiles of one device, kept in the list file
// "ProfileList.ini" (a JSON document) of the device's user folder, and the
// operations on them: add, copy, rename, delete, import, export, reset and
// the choice of the selected profile. Each profile is one file in the same
// folder, named by its time-stamp identifier, holding the device settings
// with its display name and identifier.
//
// The list file is read again at the start of every operation and written at
// its end; a list file that cannot be read keeps the list last read, so an
// operation never builds on a list it did not see. Every file is written
// through the safe replacement, the new content read whole first; an
// operation that cannot write a file changes nothing. The rendered text of
// the default profile and of the profile files last written or read here is
// kept, so that add, copy, rename, reset and export neither parse nor render
// them again; a kept text is used only while its file holds the same bytes.
#pragma once

#include <json/json.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "profile/ProfileText.h"

namespace profile {

struct ProfileEntry {
    std::string name;  // shown to the user, unique without regard to case
    std::string id;    // the profile file's base name
    int link = 0;      // "profileislink", always 0
    std::string linkName;
};

enum class ProfileResult {
    kDone,
    kRefused,      // not allowed now: the 51st profile, the last one, no such entry
    kNotAProfile,  // an import file that is no profile document
    kFileFailed,   // a file could not be read or written; nothing changed
};

// What an operation did, and the entry it made or selected (-1 when none).
struct ProfileChange {
    ProfileResult result = ProfileResult::kRefused;
    int index = -1;
};

// Results of Rename, in the numbers the selector returns.
enum class RenameResult { kNameTaken = 0, kRenamed = 1, kNameBlank = 2, kNotWritten = 3 };

class ProfileList {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // Adding stops at this many profiles; copies and imports do not.
    static constexpr int kMaxAdded = 50;
    static constexpr const char* kListFileName = "ProfileList.ini";
    static constexpr const char* kFirstName = "profile1";

    // Identifiers come from the clock (the system's when none is given).
    explicit ProfileList(Clock clock = {});

    void SetPaths(const std::filesystem::path& userFolder,
                  const std::filesystem::path& defaultProfile);
    std::filesystem::path ListPath() const;
    std::filesystem::path ProfilePath(const std::string& id) const;

    // Reads the list. A list without entries (no file, an empty list, or one
    // that is no list, which is set aside) is made anew from every profile
    // file of the folder, those that cannot be read included, or, in a
    // folder without any, as one profile "profile1" with the default
    // content. A list that is there but cannot be read now is left as it is
    // and the folder's profiles are shown. Entries without a usable
    // identifier are left out, and a stored selection outside the list is
    // taken as the nearest entry. False when the first profile could not be
    // written.
    bool Load();

    // Reads the list file again without writing anything (the list last
    // read stays when the file holds none).
    bool Refresh() { return Read(); }

    const std::vector<ProfileEntry>& Entries() const { return m_entries; }
    int Count() const { return static_cast<int>(m_entries.size()); }
    // The stored selection ("profileselect"), always an entry of the list.
    int Selected() const { return m_selected; }
    bool Valid(int index) const { return index >= 0 && index < Count(); }

    // Stores index as the selection; refused outside the list.
    ProfileResult Select(int index);
    // A new profile "profileN" with the default content, stored as the
    // selection for the next start.
    ProfileChange Add();
    // A copy of the entry's profile named "<name> copy" (copy copy, ...).
    ProfileChange Copy(int index);
    RenameResult Rename(int index, const std::string& name);
    // Removes the entry and its file; the result's index is the entry now
    // selected (the one before, or the first). The last profile stays.
    ProfileChange Delete(int index);
    // A new profile from a profile document named after the file ("A(1)",
    // "A(1)(2)", ... while the name is taken).
    ProfileChange Import(const std::filesystem::path& file);
    // The entry's profile document into the file, as it is.
    ProfileResult Export(int index, const std::filesystem::path& file) const;
    // The entry's profile gets the default content; the headset (kind 7)
    // keeps its custom equalisers.
    ProfileResult Reset(int index, int deviceKind);

    // Whether a document is one the import takes: an object with the
    // display name, the identifier and the device entry.
    static bool IsProfileDocument(const Json::Value& document);

    // The name the list file of folder gives the profile id; id itself when
    // the list does not name it.
    static std::string StoredName(const std::filesystem::path& folder, const std::string& id);

private:
    // Takes the usable entries and the selection of a list document; false
    // when it holds no list (the list last read stays).
    bool TakeList(const Json::Value& list);
    bool Read();
    // The profile files of the folder that name themselves, oldest first.
    std::vector<ProfileEntry> ProfilesInFolder() const;
    bool WriteList(const std::vector<ProfileEntry>& entries, int selected);
    // Writes the profile file of entry with the document's content.
    bool WriteProfile(Json::Value document, const ProfileEntry& entry) const;
    // Appends a profile of the name written by write, keeping the stored
    // selection unless select is set; the new file goes again when the list
    // cannot be written.
    using ProfileWriter = std::function<bool(const ProfileEntry& entry)>;
    ProfileChange AppendProfile(const std::string& name, const ProfileWriter& write, bool select);
    // Writes the profile file of entry with the default content.
    bool WriteDefault(const ProfileEntry& entry) const;
    std::string NewId() const;
    std::vector<std::string> Names() const;
    Json::Value ReadDefault() const;
    // The text kept for a file that holds bytes; null when none is.
    const ProfileText* KeptText(const std::filesystem::path& path, const std::string& bytes) const;
    void KeepText(const std::filesystem::path& path, std::string bytes, ProfileText text) const;
    // The text of a profile file, kept or read. kGone: there is no profile
    // file (none, or it was no profile and is set aside); kUnreadable: it is
    // there but cannot be read, and must not be written over.
    enum class FileState { kRead, kGone, kUnreadable };
    FileState ReadProfileText(const std::filesystem::path& path, ProfileText& text) const;
    // The default profile's text, rendered once while its file is unchanged.
    const ProfileText* DefaultText() const;
    // Writes the profile file of entry from the text, keeping it.
    bool WriteProfileText(const ProfileText& text, const ProfileEntry& entry) const;

    Clock m_clock;
    std::filesystem::path m_folder;
    std::filesystem::path m_defaultProfile;
    std::vector<ProfileEntry> m_entries;
    int m_selected = 0;
    struct KeptFile {
        std::filesystem::path path;
        std::string bytes;  // what the file held when kept
        ProfileText text;
    };
    mutable std::vector<KeptFile> m_kept;  // the last few, oldest first
};

}  // namespace profile
