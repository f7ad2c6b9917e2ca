// The macro store of a device page: "macro.config" in the device's user data
// folder lists the macros in index order ("MacroInfo": "MacroName", "Guid"),
// and each macro's events are in "<Guid>.mac" beside it ("Events", "Guid",
// "MacroName", "Version" 64). Every operation works on the files at once;
// the entries kept here are the index as last read or written.
//
// Key assignments name macros by their index, so deleting a macro goes with
// a repair of the profiles (MacroRepair.h).
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "devices/KeyboardMacros.h"
#include "macro/MacroEvent.h"

namespace macro {

constexpr int kMaxMacros = 50;

using devices::MacroStoreEntry;

enum class RenameResult {
    kRenamed,
    kTaken,      // another macro (or this one) has that name, letter case aside
    kIgnored,    // no such macro, or a blank name: nothing to do and nothing to say
    kNotWritten  // the index could not be written; nothing changed
};

enum class ImportResult {
    kImported,
    kFull,        // the store holds 50 macros
    kNotAMacro,   // the file cannot be read or has no "Events" list
    kNotWritten,  // a file of the store could not be written; nothing changed
};

class MacroStore {
public:
    // The device's user data folder; the store's files are in it.
    void SetFolder(const std::filesystem::path& folder) { m_folder = folder; }
    const std::filesystem::path& Folder() const { return m_folder; }
    std::filesystem::path IndexPath() const { return m_folder / "macro.config"; }
    // The macro's file; empty when its identifier cannot name a file here.
    std::filesystem::path MacroPath(int index) const;

    // Reads "macro.config" (devices::ReadMacroStore: an index that is missing
    // or no index is made again from the macro files). An index that cannot
    // be read now is shown as an empty store, and no operation writes over it.
    void Load();
    const std::vector<MacroStoreEntry>& Entries() const { return m_entries; }
    int Count() const { return static_cast<int>(m_entries.size()); }
    std::vector<std::string> Names() const;

    // The first free "macro_<n>" (names compared without regard to case).
    std::string NextName() const;
    // Adds a macro named `name` (the next free name when it is blank) with a
    // new identifier of `now`; its name, or empty when the store is full, the
    // name is taken or the index cannot be written.
    std::string Add(std::chrono::system_clock::time_point now, const std::string& name = {});
    // Whether a macro has that name, letter case aside.
    bool NameTaken(const std::string& name) const;
    RenameResult Rename(int index, const std::string& text);
    // Removes the macro from the index, then its file. False (and nothing
    // changed) when the index cannot be written.
    bool Remove(int index);

    // The macro's events; none when it was never saved or its file is not a
    // macro (that file is set aside and told).
    std::vector<MacroEvent> LoadEvents(int index) const;
    // Writes the macro's file with these events (delays held at 0..65535).
    bool SaveEvents(int index, const std::vector<MacroEvent>& events) const;

    // Adds a macro whose file is a copy of `source`, which must be a macro
    // file (an object with an "Events" list of at most 4000 events, at most
    // 1 MB). `name` receives the new name.
    ImportResult Import(const std::filesystem::path& source,
                        std::chrono::system_clock::time_point now, std::string& name);
    // Copies the macro's file to `target` (a macro never saved is exported
    // without events).
    bool Export(int index, const std::filesystem::path& target) const;

private:
    bool WriteIndex(const std::vector<MacroStoreEntry>& entries) const;
    bool Valid(int index) const { return index >= 0 && index < Count(); }

    std::filesystem::path m_folder;
    std::vector<MacroStoreEntry> m_entries;
    bool m_unreadable = false;
};

}  // namespace macro
